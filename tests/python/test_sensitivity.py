"""fcsens.sensitivity: the paper's Table XII, fc-table's values, broadcasting,
the conventions, and the bands of the upper limit."""

import os

import numpy as np
import pytest

import fcsens

LEVELS = [0.6827, 0.90, 0.95, 0.99]


def shipped_table():
    """The rows of the shipped fc_tab12.dat: b and the four averages."""
    with open(os.environ["FCSENS_SHIPPED_TABLE"]) as table:
        return [[float(x) for x in line.split()] for line in table.readlines()[8:] if line.strip()]


def test_reproduces_the_shipped_table_xii():
    rows = np.array(shipped_table())
    computed = fcsens.sensitivity(rows[:, :1], np.array(LEVELS)[None, :])
    assert computed.shape == (20, 4)
    for row, values in zip(rows, computed):
        assert [f"{v:.2f}" for v in values] == [f"{v:.2f}" for v in row[1:]], row[0]


@pytest.mark.parametrize("backgrounds, options, keywords", [
    ("0,1.5,7,30", [], {}),
    ("0,1.5,7,30", ["--no-round"], {"rounding": False}),
    ("0,1.5,7,30", ["--plain"], {"rounding": False, "monotone": None}),
    ("0,1.5,7,30", ["--monotone", "sup", "--b-step", "0.01"], {"monotone": "sup", "b_step": 0.01}),
    # (Convention A with an uncertainty costs seconds per count: off here.)
    ("0,1.5", ["--efficiency", "0.7", "--efficiency-uncertainty", "0.15", "--no-monotone"],
     {"efficiency": 0.7, "efficiency_uncertainty": 0.15, "monotone": None}),
])
def test_equals_the_command_lines_json(fc_table_json, backgrounds, options, keywords):
    rows = fc_table_json("sensitivity", "--b", backgrounds, "--cl", "68.27%,95%",
                         *options)["results"]
    b = np.array([row["b"] for row in rows])
    cl = np.array([row["cl"] for row in rows])
    assert fcsens.sensitivity(b, cl, **keywords).tolist() == [
        row["average_upper_limit"] for row in rows]


def test_broadcasts_and_gives_a_scalar_for_scalars():
    value = fcsens.sensitivity(3.0)
    assert isinstance(value, np.float64) and f"{value:.2f}" == "4.42"
    grid = fcsens.sensitivity([[0.5], [2.2]], [0.9, 99])
    assert grid.shape == (2, 2)
    assert grid[1, 0] == fcsens.sensitivity(2.2) and grid[0, 1] == fcsens.sensitivity(0.5, 0.99)


def test_bands_at_b_3_are_the_limits_of_table_iv_where_the_poisson_quantiles_fall():
    # P(n | 3) sums to 0.050, 0.199, 0.423, 0.647, 0.815, 0.916, 0.966, 0.988 for
    # n = 0..7: the 2.5% quantile is at n = 0, 15.865% at 1, the median at 3,
    # 84.135% at 5, 97.5% at 7. Their limits are those of Table IV.
    bands = fcsens.sensitivity(3.0, bands=True)
    assert (float(bands.lower_95), float(bands.lower_68), float(bands.median_upper_limit),
            float(bands.upper_68), float(bands.upper_95)) == (1.08, 1.88, 4.42, 6.99, 9.53)
    assert bands.average_upper_limit == fcsens.sensitivity(3.0)
    assert bands.conventions.startswith("conventions: A on") and "B on" in bands.conventions


def test_bands_without_rounding_are_the_intervals_upper_limits():
    bands = fcsens.sensitivity(3.0, rounding=False, bands=True)
    upper = fcsens.interval(np.arange(8), 3.0).upper
    assert (bands.lower_95, bands.lower_68, bands.median_upper_limit, bands.upper_68,
            bands.upper_95) == (upper[0], upper[1], upper[3], upper[5], upper[7])


def test_bands_are_ordered_and_broadcast():
    b = np.array([0.0, 0.5, 4.0, 12.0, 60.0])
    bands = fcsens.sensitivity(b[:, None], [0.9, 0.95], bands=True)
    assert bands.median_upper_limit.shape == (5, 2)
    assert np.all(bands.lower_95 <= bands.lower_68)
    assert np.all(bands.lower_68 <= bands.median_upper_limit)
    assert np.all(bands.median_upper_limit <= bands.upper_68)
    assert np.all(bands.upper_68 <= bands.upper_95)
    assert np.all(bands.lower_95[1:] < bands.upper_95[1:])  # b > 0: more than one count
    assert bands.average_upper_limit.tolist() == fcsens.sensitivity(b[:, None], [0.9, 0.95]).tolist()
    # With an uncertainty, the averaged likelihood's limits.
    uncertain = fcsens.sensitivity([0.5, 4.0], bands=True, background_uncertainty=0.3,
                                   monotone=None)
    assert np.all(uncertain.lower_95 <= uncertain.median_upper_limit)
    assert np.all(uncertain.median_upper_limit <= uncertain.upper_95)
    assert uncertain.conventions.startswith("model: background b +- 30%")
    # Without a background the count is 0: every quantile is its limit.
    zero = fcsens.sensitivity(0.0, bands=True)
    assert (zero.lower_95 == zero.lower_68 == zero.median_upper_limit == zero.upper_68 ==
            zero.upper_95 == zero.average_upper_limit == 2.44)


@pytest.mark.parametrize("options, keywords", [
    ([], {}),
    (["--plain", "--b-step", "0.01"], {"rounding": False, "monotone": None, "b_step": 0.01}),
    (["--background-uncertainty", "0.2", "--no-monotone"],
     {"background_uncertainty": 0.2, "monotone": None}),
])
def test_bands_equal_the_command_lines_json(fc_table_json, options, keywords):
    rows = fc_table_json("sensitivity", "--b", "0.5,2,9", "--cl", "90%,95%", "--bands",
                         *options)["results"]
    bands = fcsens.sensitivity([row["b"] for row in rows], [row["cl"] for row in rows],
                               bands=True, **keywords)
    for field in ["average_upper_limit", "median_upper_limit", "lower_68", "upper_68",
                  "lower_95", "upper_95"]:
        assert getattr(bands, field).tolist() == [row[field] for row in rows], field
