"""fcsens.belt and fcsens.coverage: the paper's belt, fc-table's values,
broadcasting, the holes of a region and the lowest coverage."""

import math

import numpy as np
import pytest

import fcsens


def test_the_belt_of_the_papers_figure_7():
    # The acceptance regions at b = 3, 90%, as the README's example shows them.
    belt = fcsens.belt([0.5, 2, 5], 3.0)
    assert belt.n1.tolist() == [0, 2, 4] and belt.n2.tolist() == [6, 9, 13]
    assert [f"{p:.4f}" for p in belt.probability] == ["0.9347", "0.9277", "0.9234"]
    assert belt.holes == [[], [], []]
    assert belt.n1.dtype.kind == "i"


@pytest.mark.parametrize("options, keywords", [
    ([], {}),
    (["--efficiency", "0.5"], {"efficiency": 0.5}),
    (["--background-uncertainty", "0.5", "--efficiency-uncertainty", "0.4"],
     {"background_uncertainty": 0.5, "efficiency_uncertainty": 0.4}),
])
def test_the_belt_equals_the_command_lines_json(fc_table_json, options, keywords):
    mus = np.arange(0, 15.01, 0.25)
    rows = fc_table_json("belt", "--b", "2.5", "--cl", "0.95", "--mu", "0:15:0.25", *options)
    rows = rows["results"]
    belt = fcsens.belt(mus, 2.5, 0.95, **keywords)
    assert belt.n1.tolist() == [row["n1"] for row in rows]
    assert belt.n2.tolist() == [row["n2"] for row in rows]
    assert belt.probability.tolist() == [row["probability"] for row in rows]
    assert belt.holes == [row.get("missing", []) for row in rows]


def test_a_region_with_a_hole_lists_it(fc_table_json):
    # Wide uncertainties leave counts out inside [n1, n2] somewhere on this
    # range of mu, as fc-table reports them.
    mus = np.arange(300) / 100  # each the double nearest its decimal, as fc-table steps
    belt = fcsens.belt(mus, 3.0, 0.9, background_uncertainty=0.8, efficiency_uncertainty=0.5)
    holed = [i for i, holes in enumerate(belt.holes) if holes]
    assert holed, "no region with a hole"
    rows = fc_table_json("belt", "--b", "3", "--cl", "0.9", "--mu", "0:2.99:0.01",
                         "--background-uncertainty", "0.8", "--efficiency-uncertainty", "0.5")
    assert belt.holes == [row.get("missing", []) for row in rows["results"]]
    assert belt.probability.tolist() == [row["probability"] for row in rows["results"]]
    for i in holed:
        assert all(belt.n1[i] < count < belt.n2[i] for count in belt.holes[i])
        one = fcsens.belt(mus[i], 3.0, background_uncertainty=0.8, efficiency_uncertainty=0.5)
        assert one.holes == belt.holes[i] and one.probability == belt.probability[i]


def test_the_belt_broadcasts_over_mu_background_and_level():
    belt = fcsens.belt(np.array([0.0, 1.0, 4.0])[:, None], [[0.5, 3.0]], [[0.9], [0.68], [95]])
    assert belt.n1.shape == (3, 2) and len(belt.holes) == 3
    for i, mu in enumerate([0.0, 1.0, 4.0]):
        for j, b in enumerate([0.5, 3.0]):
            one = fcsens.belt(mu, b, [0.9, 0.68, 0.95][i])
            assert (belt.n1[i, j], belt.n2[i, j]) == (one.n1, one.n2)


def test_the_coverage_equals_the_command_lines_json(fc_table_json):
    document = fc_table_json("coverage", "--b", "3", "--cl", "90%", "--mu", "0:3:0.5")
    coverage = fcsens.coverage(np.arange(0, 3.01, 0.5), 3.0, 0.9)
    assert coverage.coverage.tolist() == [row["coverage"] for row in document["results"]]
    minimum = document["minimum"]
    assert float(coverage.minimum) == minimum["coverage"]
    assert float(coverage.minimum_mu) == minimum["mu"]
    assert coverage.minimum_side == minimum["approached_from"] == "below"
    assert coverage.conventions.startswith("conventions: A on")


def test_the_coverage_with_uncertainties_equals_the_command_lines(fc_table_json):
    document = fc_table_json("coverage", "--b", "2", "--cl", "68.27%", "--mu", "0:4:0.25",
                             "--efficiency-uncertainty", "0.3", "--no-monotone")
    coverage = fcsens.coverage(np.arange(0, 4.01, 0.25), 2.0, 0.6827, efficiency_uncertainty=0.3,
                               monotone=None)
    assert coverage.coverage.tolist() == [row["coverage"] for row in document["results"]]
    assert float(coverage.minimum) == document["minimum"]["coverage"]


def test_the_lowest_coverage_is_per_background_and_level_over_the_mu_given_with_it():
    mus = np.arange(0, 5.01, 0.5)
    coverage = fcsens.coverage(mus[:, None], [1.0, 3.0], 0.9)
    assert coverage.coverage.shape == (11, 2)
    assert coverage.minimum.shape == (2,) and len(coverage.minimum_side) == 2
    for j, b in enumerate([1.0, 3.0]):
        alone = fcsens.coverage(mus, b, 0.9)
        assert coverage.coverage[:, j].tolist() == alone.coverage.tolist()
        assert coverage.minimum[j] == alone.minimum
        assert coverage.minimum_mu[j] == alone.minimum_mu
        # The lowest over the whole range lies below every value at the mu given.
        assert alone.minimum <= alone.coverage.min()
    # One mu per background: the range is that one mu.
    paired = fcsens.coverage([0.5, 2.0], [1.0, 3.0])
    for j, (mu, b) in enumerate([(0.5, 1.0), (2.0, 3.0)]):
        assert paired.minimum[j] <= paired.coverage[j]
        assert paired.minimum_mu[j] == mu
    # A background that meets no mu has no lowest coverage.
    none = fcsens.coverage(np.zeros((0, 1)), [1.0, 3.0])
    assert none.coverage.shape == (0, 2)
    assert all(math.isnan(value) for value in none.minimum) and none.minimum_side == [None, None]
