"""fcsens.gaussian_interval: the paper's Table X, fc-table's values,
broadcasting, the range and sigma, and refusals."""

import math

import numpy as np
import pytest

import fcsens


def test_reproduces_the_papers_table_x_at_90_percent():
    # Table X, 90% column: x = -2, 0, 1, 3.
    result = fcsens.gaussian_interval([-2.0, 0.0, 1.0, 3.0], 0.9)
    assert result.lower.round(2).tolist() == [0.0, 0.0, 0.0, 1.37]
    assert result.upper.round(2).tolist() == [0.4, 1.64, 2.64, 4.64]


@pytest.mark.parametrize("options, keywords", [
    ([], {}),
    (["--sigma", "0.3", "--range", "0:1"], {"sigma": 0.3, "range": (0.0, 1.0)}),
    (["--range", "-1:inf", "--cl", "68.27,95"], {"range": (-1.0, math.inf)}),
])
def test_equals_the_command_lines_json(fc_table_json, options, keywords):
    document = fc_table_json("interval", "--x", "-3:3:0.5", *options)
    rows = document["results"]
    x = np.array([row["x"] for row in rows])
    cl = np.array([row["cl"] for row in rows])
    result = fcsens.gaussian_interval(x, cl, **keywords)
    assert result.lower.tolist() == [row["lower"] for row in rows]
    assert result.upper.tolist() == [row["upper"] for row in rows]


def test_broadcasts_and_scales_with_sigma():
    grid = fcsens.gaussian_interval(np.array([0.0, 1.0])[:, None], [0.9, 0.95])
    assert grid.upper.shape == (2, 2)
    assert grid.upper[1, 1] == fcsens.gaussian_interval(1.0, 0.95).upper
    # x = 2 with sigma 2 is x = 1 with sigma 1, twice over.
    assert fcsens.gaussian_interval(2.0, sigma=2.0).upper == pytest.approx(
        2 * fcsens.gaussian_interval(1.0).upper, rel=1e-12)
    assert isinstance(fcsens.gaussian_interval(1.0).lower, np.float64)
    assert fcsens.gaussian_interval(1.0).model.startswith("model: Gaussian measurement, sigma 1")


@pytest.mark.parametrize("call, message", [
    (lambda: fcsens.gaussian_interval(1.0, sigma=0.0), r"^sigma needs a standard deviation"),
    (lambda: fcsens.gaussian_interval(1.0, range=(1.0, 0.0)),
     r"^range needs a range LO:HI, LO below HI.*not '1:0'"),
    (lambda: fcsens.gaussian_interval(1.0, 0.0), r"^confidence level 0 is outside.*cl=0.9"),
    (lambda: fcsens.gaussian_interval(2e6), r"^measured value 2e\+06 is outside"),
])
def test_refusals_are_value_errors_naming_the_keyword(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_belt_and_coverage_equal_the_command_lines_json(fc_table_json):
    mus = np.array([0.0, 0.5, 2.0, 4.0])
    rows = fc_table_json("belt", "--gaussian", "--cl", "95", "--mu", "0,0.5,2,4",
                         "--sigma", "2")["results"]
    belt = fcsens.gaussian_belt(mus, 95, sigma=2.0)
    assert belt.x1.tolist() == [-math.inf if row["x1"] is None else row["x1"] for row in rows]
    assert belt.x2.tolist() == [row["x2"] for row in rows]
    assert belt.probability.tolist() == [row["probability"] for row in rows]
    rows = fc_table_json("coverage", "--gaussian", "--cl", "90", "--mu", "0,0.3,1",
                         "--range", "0:1")["results"]
    coverage = fcsens.gaussian_coverage(np.array([0.0, 0.3, 1.0]), range=(0.0, 1.0))
    assert coverage.coverage.tolist() == [row["coverage"] for row in rows]
    assert np.allclose(coverage.coverage, 0.9, atol=1e-9)


def test_belt_and_coverage_broadcast_and_refuse_a_mean_outside_the_range():
    belt = fcsens.gaussian_belt(np.array([1.0, 2.0])[:, None], [0.9, 0.95])
    assert belt.x2.shape == (2, 2)
    assert belt.x2[1, 1] == fcsens.gaussian_belt(2.0, 0.95).x2
    assert belt.x2[1, 0].round(2) == 3.64
    with pytest.raises(ValueError):
        fcsens.gaussian_belt(-1.0)
    with pytest.raises(ValueError):
        fcsens.gaussian_coverage(2.0, range=(0.0, 1.0))
