"""Feldman-Cousins intervals, belts, coverage and average upper limits.

The unified approach of G. J. Feldman and R. D. Cousins (Phys. Rev. D 57
(1998) 3873) for a Poisson count with background, exact in the signal mean
mu, with optional systematic uncertainties of the efficiency and the
background, and the intervals of a Gaussian measurement in a physical
range. The array arguments broadcast as numpy arrays do; the values are
those fc-table computes.

    >>> import fcsens
    >>> fcsens.interval([0, 1, 2], 3.0).upper.round(2)
    array([1.08, 1.88, 3.04])
"""

from ._fcsens import (Bands, Belt, Coverage, GaussianBelt, GaussianCoverage, GaussianIntervals,
                      Intervals, __version__, belt, coverage, gaussian_belt, gaussian_coverage,
                      gaussian_interval, interval, sensitivity)

__all__ = ["interval", "belt", "coverage", "sensitivity", "gaussian_interval", "gaussian_belt",
           "gaussian_coverage", "Intervals", "Belt", "Coverage", "Bands", "GaussianIntervals",
           "GaussianBelt", "GaussianCoverage"]
