"""Type stub of the Python module fcsens (the extension fcsens._fcsens)."""

from typing import Literal, Optional, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

ArrayLike = npt.ArrayLike
Floats = Union[np.float64, npt.NDArray[np.float64]]
Counts = Union[np.int64, npt.NDArray[np.int64]]
Shape = Literal["gauss", "lognormal"]
Ordering = Literal["hill", "conrad"]
Reading = Optional[Literal["grid", "sup"]]
# For scalar arguments a list of (from, to); otherwise nested lists of them.
Stretches = Union[list[tuple[float, float]], list]

class Intervals:
    lower: Floats
    upper: Floats
    stretches: Stretches
    conventions: str

class Belt:
    n1: Counts
    n2: Counts
    probability: Floats
    holes: Union[list[int], list]

class Coverage:
    coverage: Floats
    minimum: Floats
    minimum_mu: Floats
    minimum_side: Union[Optional[Literal["at", "above", "below"]], list]
    conventions: str

class Bands:
    average_upper_limit: Floats
    median_upper_limit: Floats
    lower_68: Floats
    upper_68: Floats
    lower_95: Floats
    upper_95: Floats
    conventions: str

def interval(n: ArrayLike, b: ArrayLike, cl: ArrayLike = 0.9, *, efficiency: float = 1.0,
             efficiency_uncertainty: float = 0.0, background_uncertainty: float = 0.0,
             uncertainty_shape: Shape = "gauss", ordering: Ordering = "hill",
             monotone: Reading = "grid", b_step: float = 0.002) -> Intervals: ...

def belt(mu: ArrayLike, b: ArrayLike, cl: ArrayLike = 0.9, *, efficiency: float = 1.0,
         efficiency_uncertainty: float = 0.0, background_uncertainty: float = 0.0,
         uncertainty_shape: Shape = "gauss", ordering: Ordering = "hill") -> Belt: ...

def coverage(mu: ArrayLike, b: ArrayLike, cl: ArrayLike = 0.9, *, efficiency: float = 1.0,
             efficiency_uncertainty: float = 0.0, background_uncertainty: float = 0.0,
             uncertainty_shape: Shape = "gauss", ordering: Ordering = "hill",
             monotone: Reading = "grid", b_step: float = 0.002) -> Coverage: ...

@overload
def sensitivity(b: ArrayLike, cl: ArrayLike = 0.9, *, rounding: bool = True,
                monotone: Reading = "grid", b_step: float = 0.002, bands: Literal[False] = False,
                efficiency: float = 1.0, efficiency_uncertainty: float = 0.0,
                background_uncertainty: float = 0.0, uncertainty_shape: Shape = "gauss",
                ordering: Ordering = "hill") -> Floats: ...
@overload
def sensitivity(b: ArrayLike, cl: ArrayLike = 0.9, *, rounding: bool = True,
                monotone: Reading = "grid", b_step: float = 0.002, bands: Literal[True],
                efficiency: float = 1.0, efficiency_uncertainty: float = 0.0,
                background_uncertainty: float = 0.0, uncertainty_shape: Shape = "gauss",
                ordering: Ordering = "hill") -> Bands: ...

class GaussianIntervals:
    lower: Floats
    upper: Floats
    model: str

def gaussian_interval(x: ArrayLike, cl: ArrayLike = 0.9, *, sigma: float = 1.0,
                      range: tuple[float, float] = (0.0, float("inf"))) -> GaussianIntervals: ...

class GaussianBelt:
    x1: Floats
    x2: Floats
    probability: Floats
    model: str

class GaussianCoverage:
    coverage: Floats
    model: str

def gaussian_belt(mu: ArrayLike, cl: ArrayLike = 0.9, *, sigma: float = 1.0,
                  range: tuple[float, float] = (0.0, float("inf"))) -> GaussianBelt: ...

def gaussian_coverage(mu: ArrayLike, cl: ArrayLike = 0.9, *, sigma: float = 1.0,
                      range: tuple[float, float] = (0.0, float("inf"))) -> GaussianCoverage: ...
