"""fcsens.interval: the paper's values, fc-table's values, broadcasting and
the model's keywords."""

import math

import numpy as np
import pytest

import fcsens

# The paper's Table IV (b = 3, 90%), as published to two decimals.
TABLE_IV = [(0.00, 1.08), (0.00, 1.88), (0.00, 3.04), (0.00, 4.42), (0.00, 5.60),
            (0.00, 6.99), (0.15, 8.47), (0.89, 9.53), (1.51, 10.99), (1.88, 12.30),
            (2.63, 13.50)]


def test_reproduces_the_papers_table_iv():
    result = fcsens.interval(np.arange(11), 3.0)
    assert result.lower.shape == (11,)
    for n, (lower, upper) in enumerate(TABLE_IV):
        assert f"{result.lower[n]:.2f}" == f"{lower:.2f}", n
        assert f"{result.upper[n]:.2f}" == f"{upper:.2f}", n


def test_scalar_arguments_give_scalars_and_the_list_of_stretches():
    # At b = 3.5 the accepted mu of n = 0 have a gap: two stretches.
    result = fcsens.interval(0, 3.5)
    assert isinstance(result.lower, np.float64) and isinstance(result.upper, np.float64)
    assert isinstance(result.stretches, list) and len(result.stretches) == 2
    (first_from, first_to), (second_from, second_to) = result.stretches
    assert first_from == result.lower == 0.0 and second_to == result.upper
    assert first_to < second_from
    assert f"[{first_to:.2f}, {second_from:.2f}]" == "[0.75, 1.03]"


# The same computation asked of fc-table and of the module: options and keywords.
COMMAND_LINE_AND_KEYWORDS = [
    ([], {}),
    (["--no-monotone"], {"monotone": None}),
    (["--monotone", "sup", "--cl", "68.27%"], {"monotone": "sup", "cl": 0.6827}),
    (["--b-step", "0.01", "--cl", "95"], {"b_step": 0.01, "cl": 0.95}),
    # With uncertainties convention A walks every b' of each window, seconds
    # per count: these compare the construction without it, and the test
    # after them one count with it.
    (["--efficiency-uncertainty", "20%", "--background-uncertainty", "0.1", "--no-monotone"],
     {"efficiency_uncertainty": 0.2, "background_uncertainty": 0.1, "monotone": None}),
    (["--background-uncertainty", "0.3", "--uncertainty-shape", "lognormal",
      "--ordering", "conrad", "--efficiency", "0.8", "--no-monotone"],
     {"background_uncertainty": 0.3, "uncertainty_shape": "lognormal", "ordering": "conrad",
      "efficiency": 0.8, "monotone": None}),
]


@pytest.mark.parametrize("options, keywords", COMMAND_LINE_AND_KEYWORDS)
def test_equals_the_command_lines_json(fc_table_json, options, keywords):
    rows = fc_table_json("interval", "--n", "0:12", "--b", "0.5,3.5", *options)["results"]
    n = np.array([row["n"] for row in rows])
    b = np.array([row["b"] for row in rows])
    result = fcsens.interval(n, b, **keywords)
    assert result.lower.tolist() == [row["lower"] for row in rows]
    assert result.upper.tolist() == [row["upper"] for row in rows]
    assert result.stretches == [[tuple(pair) for pair in row["stretches"]] for row in rows]


def test_convention_a_with_uncertainties_equals_the_command_lines_json(fc_table_json):
    (row,) = fc_table_json("interval", "--n", "0", "--b", "3", "--efficiency-uncertainty",
                           "20%", "--background-uncertainty", "0.1")["results"]
    result = fcsens.interval(0, 3.0, efficiency_uncertainty=0.2, background_uncertainty=0.1)
    assert (result.lower, result.upper) == (row["lower"], row["upper"])
    assert result.stretches == [tuple(pair) for pair in row["stretches"]]


def test_broadcasts_as_numpy_does():
    n = np.arange(6)
    b = np.array([0.0, 3.0, 7.5])
    grid = fcsens.interval(n[:, None], b[None, :], 0.9)
    assert grid.lower.shape == grid.upper.shape == (6, 3)
    assert len(grid.stretches) == 6 and all(len(row) == 3 for row in grid.stretches)
    for i in range(6):
        for j in range(3):
            one = fcsens.interval(int(n[i]), float(b[j]))
            assert grid.lower[i, j] == one.lower and grid.upper[i, j] == one.upper
            assert grid.stretches[i][j] == one.stretches
    # Element-wise pairs, a level per element, and a level above 1 as a percentage.
    pairs = fcsens.interval([0, 5, 5], [3.0, 3.0, 10.0], [0.9, 95, 0.6827])
    assert pairs.upper.tolist() == [fcsens.interval(0, 3.0).upper,
                                    fcsens.interval(5, 3.0, 0.95).upper,
                                    fcsens.interval(5, 10.0, 0.6827).upper]
    empty = fcsens.interval(np.zeros((0, 2)), 3.0)
    assert empty.lower.shape == (0, 2) and empty.stretches == []


def test_an_efficiency_scales_the_signal():
    # Without uncertainties the expected count is e mu + b: the limits of mu are
    # those of e = 1 divided by e.
    plain = fcsens.interval([0, 4, 9], 3.0)
    scaled = fcsens.interval([0, 4, 9], 3.0, efficiency=0.5)
    np.testing.assert_allclose(scaled.upper, plain.upper / 0.5, rtol=1e-12)
    np.testing.assert_allclose(scaled.lower, plain.lower / 0.5, rtol=1e-12)


@pytest.mark.parametrize("options, keywords", COMMAND_LINE_AND_KEYWORDS)
def test_names_the_conventions_and_model_as_fc_table_does(fc_table, options, keywords):
    # The text report's second line names them.
    line = fc_table("interval", "--n", "2", "--b", "3", *options).splitlines()[1]
    assert fcsens.interval(2, 3.0, **keywords).conventions == line


def test_an_empty_confidence_set_is_nan_with_no_stretches():
    # At a 2% level the count 1 at b = 3 is accepted by no mu.
    result = fcsens.interval([0, 1], 3.0, 0.02)
    assert math.isnan(result.lower[1]) and math.isnan(result.upper[1])
    assert result.stretches[1] == []
    assert result.stretches[0] != []


@pytest.mark.parametrize("documented", [fcsens, fcsens.interval])
def test_the_docstrings_examples_print_what_they_show(documented):
    import doctest
    parser = doctest.DocTestParser()
    test = parser.get_doctest(documented.__doc__, {"fcsens": fcsens}, documented.__name__,
                              None, 0)
    assert test.examples, "no example in the docstring"
    runner = doctest.DocTestRunner()
    runner.run(test)
    assert runner.summarize(verbose=False).failed == 0


@pytest.mark.parametrize("function, arguments, values", [
    (fcsens.interval, (4, 3.0), lambda r: (r.lower, r.upper, r.conventions)),
    (fcsens.belt, (2.0, 3.0), lambda r: (r.n1, r.n2, r.probability)),
    (fcsens.coverage, ([0.5, 2.0], 3.0), lambda r: (*r.coverage, r.minimum, r.minimum_mu)),
    (fcsens.sensitivity, (3.0,), lambda r: r),
])
def test_the_signature_help_shows_is_the_functions_own(function, arguments, values):
    # Each keyword of the signature help() and inspect read is taken, and its
    # default there is the function's default.
    import inspect
    parameters = inspect.signature(function).parameters
    keywords = {name: parameter.default for name, parameter in parameters.items()
                if parameter.kind is inspect.Parameter.KEYWORD_ONLY}
    assert keywords, "no keyword in the signature"
    assert values(function(*arguments, **keywords)) == values(function(*arguments))
    assert parameters["cl"].default == 0.9
