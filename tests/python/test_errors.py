"""Bad input: ValueError with fc-table's own one-line message, each option
named as its keyword."""

import re

import numpy as np
import pytest

import fcsens


def in_keyword_words(message):
    """fc-table's message as the module words it: "option --b-step needs"
    becomes "b_step needs", "--b-step 0.002" becomes "b_step=0.002"."""
    keyword = lambda name: name.replace("-", "_")
    message = re.sub(r"option --([a-z-]+)", lambda m: keyword(m[1]), message)
    message = re.sub(r"--([a-z-]+) (?=[\w.-])", lambda m: keyword(m[1]) + "=", message)
    return re.sub(r"--([a-z-]+)", lambda m: keyword(m[1]), message)


INTERVAL = ["interval", "--n", "1", "--b", "3"]
BELT = ["belt", "--b", "3", "--cl", "0.9"]

# A bad value given to the module, and the same given to fc-table.
CASES = [
    (lambda: fcsens.interval(2.5, 3.0), ["interval", "--b", "3", "--n", "2.5"]),
    (lambda: fcsens.interval([0, -1], 3.0), ["interval", "--b", "3", "--n", "-1"]),
    (lambda: fcsens.interval(1000001, 3.0), ["interval", "--b", "3", "--n", "1000001"]),
    (lambda: fcsens.interval(1, [3.0, -0.5]), ["interval", "--n", "1", "--b", "-0.5"]),
    (lambda: fcsens.interval(1, 1000000.5), ["interval", "--n", "1", "--b", "1000000.5"]),
    (lambda: fcsens.interval(1, 3.0, 1.0), INTERVAL + ["--cl", "1"]),
    (lambda: fcsens.interval(1, 3.0, [0.9, 0.0]), INTERVAL + ["--cl", "0"]),
    (lambda: fcsens.interval(1, 3.0, b_step=2), INTERVAL + ["--b-step", "2"]),
    (lambda: fcsens.interval(1, 3.0, monotone="max"), INTERVAL + ["--monotone", "max"]),
    (lambda: fcsens.interval(1, 3.0, efficiency=0.0), INTERVAL + ["--efficiency", "0"]),
    (lambda: fcsens.interval(1, 3.0, efficiency_uncertainty=1.5),
     INTERVAL + ["--efficiency-uncertainty", "1.5"]),
    (lambda: fcsens.interval(1, 3.0, background_uncertainty=-0.1),
     INTERVAL + ["--background-uncertainty=-0.1"]),
    (lambda: fcsens.interval(1, 3.0, uncertainty_shape="box"),
     INTERVAL + ["--uncertainty-shape", "box"]),
    (lambda: fcsens.interval(1, 3.0, ordering="best"), INTERVAL + ["--ordering", "best"]),
    (lambda: fcsens.belt(-1.0, 3.0), BELT + ["--mu", "-1"]),
    (lambda: fcsens.belt(1.0, 3.0, ordering="x"), BELT + ["--ordering", "x"]),
    (lambda: fcsens.coverage(np.array([1.0, 2000000.0]), 3.0),
     ["coverage", "--b", "3", "--cl", "0.9", "--mu", "2000000"]),
    (lambda: fcsens.coverage(1.0, 3.0, b_step=0.0), ["coverage", "--b", "3", "--cl", "0.9",
                                                     "--mu", "1", "--b-step", "0"]),
    (lambda: fcsens.sensitivity(float("nan")), ["sensitivity", "--b", "nan"]),
    (lambda: fcsens.sensitivity(3.0, cl=-0.5), ["sensitivity", "--b", "3", "--cl=-0.5"]),
]


@pytest.mark.parametrize("call, command_line", CASES)
def test_raises_value_error_with_the_command_lines_message(fc_table_refusal, call, command_line):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == in_keyword_words(fc_table_refusal(*command_line))


def test_messages_name_the_keyword():
    with pytest.raises(ValueError, match=r"^b_step needs a step from 0\.0001 to 1, not '2'; "
                                         r"give e\.g\. b_step=0\.002$"):
        fcsens.sensitivity(3.0, b_step=2)
    with pytest.raises(ValueError, match=r"^unknown shape 'box'; give uncertainty_shape=gauss "
                                         r"or lognormal$"):
        fcsens.belt(1.0, 3.0, uncertainty_shape="box")


@pytest.mark.parametrize("call, message", [
    # The construction's own refusals.
    (lambda: fcsens.belt(1e6, 1e6, efficiency=5.0), "signal mean outside"),
    (lambda: fcsens.sensitivity(1500.0, background_uncertainty=0.1),
     "with an uncertainty the background is at most 1000"),
    (lambda: fcsens.interval(1, 3.0, uncertainty_shape="lognormal"),
     "a log-normal uncertainty needs a width above 0"),
    # numpy's.
    (lambda: fcsens.interval([1, 2, 3], [3.0, 4.0]), "broadcast"),
    (lambda: fcsens.sensitivity("three"), "could not convert"),
])
def test_other_refusals_are_value_errors_too(call, message):
    with pytest.raises(ValueError, match=message):
        call()
