"""Bad arguments raise ValueError or TypeError with the command line's words, and nothing else."""

import math

import numpy
import pytest

import tbres
from conftest import run_tool

SURVEY = dict(max_p=8, max_q=4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3, inc=35, argper=127)
STRENGTH = dict(pair=(5, 6), k=(1, -2, -1), e=0.3, inc=35, argper=127)

RULE = dict(
    max_p="a whole number from 1 to 100",
    max_q="a whole number from 0 to 300",
    planet="a planet is a number 1 (Mercury) to 8 (Neptune) or a name such as jupiter",
    range="FIRST-LAST with the first planet below the last, such as 5-6, 2-7 or jupiter-saturn",
    pair="P1,P2 with the first planet below the second, such as 5,6 or jupiter,saturn",
    a_range="MIN,MAX in au with 0 < MIN < MAX",
    e="an eccentricity in [0, 1)",
    angle="a finite number of degrees",
    a="a semi-major axis above 0 au and at most 1e100 au",
    k="three whole numbers K0,K1,K2 with k0 at least 1 and k1, k2 not 0, none beyond 1000 in "
      "size, such as 1,-2,-1",
    located="a resonance some body can be in: k1 n1 + k2 n2 must be negative",
    threads="a whole number from 1 to 4096",
)


def survey(**changes):
    return tbres.survey(**{**SURVEY, **changes})


def strength(**changes):
    return tbres.strength(**{**STRENGTH, **changes})


# (call, changed keywords, exception, whole message)
REFUSALS = [
    (survey, dict(max_p=0), ValueError, f"max_p: '0' is not allowed: {RULE['max_p']}"),
    (survey, dict(max_p=10**30), ValueError,
     f"max_p: '{10**30}' is not allowed: {RULE['max_p']}"),
    (survey, dict(max_p=8.0), TypeError, f"max_p: '8.0' is not allowed: {RULE['max_p']}"),
    (survey, dict(max_p=True), TypeError, f"max_p: 'True' is not allowed: {RULE['max_p']}"),
    (survey, dict(max_q=301), ValueError, f"max_q: '301' is not allowed: {RULE['max_q']}"),
    (survey, dict(planets=(6, 5)), ValueError, f"planets: '(6, 5)' is not allowed: {RULE['range']}"),
    (survey, dict(planets=(5, 6, 7)), ValueError,
     f"planets: '(5, 6, 7)' is not allowed: {RULE['range']}"),
    (survey, dict(planets="pluto-saturn"), ValueError,
     f"planets: 'pluto' is not allowed: {RULE['planet']}"),
    (survey, dict(planets=(0, 6)), ValueError, f"planets: '0' is not allowed: {RULE['planet']}"),
    (survey, dict(planets=None), TypeError, "planets or pairs is required"),
    (survey, dict(planets=None, pairs=[]), TypeError, "planets or pairs is required"),
    (survey, dict(pairs=[(5, 6)]), TypeError, "planets excludes pairs: give one of them"),
    (survey, dict(planets=None, pairs=[(5, 6), (8, 7)]), ValueError,
     f"pairs: '(8, 7)' is not allowed: {RULE['pair']}"),
    (survey, dict(planets=None, pairs=(5, 6)), TypeError,
     f"pairs: '5' is not allowed: {RULE['pair']}"),
    (survey, dict(a_range=(3.0, 2.8)), ValueError,
     f"a_range: '(3.0, 2.8)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(0, 3)), ValueError, f"a_range: '(0, 3)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(math.nan, 3)), ValueError,
     f"a_range: '(nan, 3)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(2.8,)), ValueError, f"a_range: '(2.8,)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range="2.8,3.0"), TypeError,
     f"a_range: '2.8,3.0' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(2.8, 10**400)), ValueError,
     f"a_range: '{str((2.8, 10**400))[:77]}...' is not allowed: {RULE['a_range']}"),
    (survey, dict(e=1.0), ValueError, f"e: '1.0' is not allowed: {RULE['e']}"),
    (survey, dict(e=-0.0001), ValueError, f"e: '-0.0001' is not allowed: {RULE['e']}"),
    (survey, dict(e=math.nan), ValueError, f"e: 'nan' is not allowed: {RULE['e']}"),
    (survey, dict(e=None), TypeError, f"e: 'None' is not allowed: {RULE['e']}"),
    (survey, dict(e="0.3"), TypeError, f"e: '0.3' is not allowed: {RULE['e']}"),
    (survey, dict(inc=math.inf), ValueError, f"inc: 'inf' is not allowed: {RULE['angle']}"),
    (survey, dict(argper=[127]), TypeError, f"argper: '[127]' is not allowed: {RULE['angle']}"),
    (survey, dict(threads=0), ValueError, f"threads: '0' is not allowed: {RULE['threads']}"),
    (survey, dict(threads=-2), ValueError, f"threads: '-2' is not allowed: {RULE['threads']}"),
    (survey, dict(threads=4097), ValueError, f"threads: '4097' is not allowed: {RULE['threads']}"),
    (survey, dict(rho="yes"), TypeError, "rho: 'yes' is not allowed: True or False"),
    (survey, dict(sigma_step=7), ValueError,
     "sigma_step: '7' is not allowed: a step in degrees that divides 360 into 3 to 36000 "
     "samples, such as 10, 5 or 2.5"),
    (survey, dict(sigma_step=180), ValueError,
     "sigma_step: '180' is not allowed: a step in degrees that divides 360 into 3 to 36000 "
     "samples, such as 10, 5 or 2.5"),
    (survey, dict(samples=35), ValueError,
     "samples: '35' is not allowed: a whole number from 36 to 2000"),
    (survey, dict(samples=1001, convergence=True), ValueError,
     "samples: '1001' is not allowed: at most 1000 with --convergence, which computes with "
     "twice as many"),
    (strength, dict(k=(1, 2, 3)), ValueError, f"k: '(1, 2, 3)' is not allowed: {RULE['located']}"),
    (strength, dict(k=(0, -2, -1)), ValueError, f"k: '(0, -2, -1)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, -2)), ValueError, f"k: '(1, -2)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, -2, 2**31)), ValueError,
     f"k: '(1, -2, 2147483648)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, 1, -2000000000)), ValueError,
     f"k: '(1, 1, -2000000000)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1001, -2, -1)), ValueError, f"k: '(1001, -2, -1)' is not allowed: {RULE['k']}"),
    (strength, dict(a=1e308), ValueError, f"a: '1e+308' is not allowed: {RULE['a']}"),
    (strength, dict(a=1.0000000000000002e100), ValueError,
     f"a: '1.0000000000000002e+100' is not allowed: {RULE['a']}"),
    (strength, dict(k=(1, -2.0, -1)), TypeError, f"k: '(1, -2.0, -1)' is not allowed: {RULE['k']}"),
    (strength, dict(pair=(5,)), ValueError, f"pair: '(5,)' is not allowed: {RULE['pair']}"),
    (strength, dict(pair="saturn,jupiter"), ValueError,
     f"pair: 'saturn,jupiter' is not allowed: {RULE['pair']}"),
    (strength, dict(a=0), ValueError, f"a: '0' is not allowed: {RULE['a']}"),
    (strength, dict(a="3"), TypeError, f"a: '3' is not allowed: {RULE['a']}"),
    # A str that UTF-8 cannot hold (a lone surrogate) is quoted with its escape.
    (survey, dict(planets="\udcff-6"), ValueError,
     f"planets: '\\udcff' is not allowed: {RULE['planet']}"),
    (survey, dict(planets=None, pairs=["5,\ud800"]), ValueError,
     f"pairs: '\\ud800' is not allowed: {RULE['planet']}"),
    (strength, dict(pair=(5, "\udcff")), ValueError,
     f"pair: '\\udcff' is not allowed: {RULE['planet']}"),
    (strength, dict(e="\udcff"), TypeError, f"e: '\\udcff' is not allowed: {RULE['e']}"),
]


@pytest.mark.parametrize("call, changes, error, message", REFUSALS,
                         ids=[f"{c.__name__}-{next(iter(k))}-{j}" for j, (c, k, _, _) in
                              enumerate(REFUSALS)])
def test_a_bad_argument_is_refused_with_its_name_value_and_rule(call, changes, error, message):
    with pytest.raises(error) as refused:
        call(**changes)
    assert str(refused.value) == message


# (command-line option, its text, keyword, the same value in Python)
SAME_WORDS = [
    ("--max-p", "101", "max_p", 101),
    ("--max-q", "-1", "max_q", -1),
    ("--planets", "6-5", "planets", "6-5"),
    ("--a-range", "3,2", "a_range", (3, 2)),
    ("--e", "1.5", "e", 1.5),
    ("--inc", "nan", "inc", math.nan),
    ("--threads", "0", "threads", 0),
    ("--sigma-step", "7", "sigma_step", 7),
    ("--samples", "2001", "samples", 2001),
]


@pytest.mark.parametrize("option, text, keyword, value", SAME_WORDS)
def test_the_rule_is_worded_as_on_the_command_line(option, text, keyword, value):
    options = dict(zip(["--max-p", "--max-q", "--planets", "--a-range", "--e", "--inc", "--argper"],
                       ["8", "4", "5-6", "2.8,3.0", "0.3", "35", "127"]))
    options[option] = text
    done = run_tool(["survey", *[part for pair in options.items() for part in pair]])
    assert done.returncode == 2
    cli_rule = done.stderr.strip().split(" is not allowed: ", 1)[1]
    with pytest.raises((ValueError, TypeError)) as refused:
        survey(**{keyword: value})
    assert str(refused.value) == f"{keyword}: '{value}' is not allowed: {cli_rule}"


class Unprintable:
    def __str__(self):
        raise RuntimeError("no text")


HOSTILE = [None, math.nan, -math.inf, "", "x" * 10_000, b"5", 10**1000, -(10**1000), (), (1,),
           (1, 2, 3, 4), [[5, 6]], {"a": 1}, {5, 6}, numpy.array([]), numpy.zeros((2, 2)),
           numpy.float64(math.nan), numpy.bool_(True), object(), Unprintable(), 1j]

# The hostile values that a keyword takes.
TAKEN = {"pairs": HOSTILE[11], "rho": HOSTILE[17], "convergence": HOSTILE[17], "threads": None,
         "a": None}


@pytest.mark.parametrize("keyword", ["max_p", "max_q", "planets", "pairs", "a_range", "e", "inc",
                                     "argper", "rho", "threads", "sigma_step", "samples",
                                     "convergence"])
def test_no_survey_argument_crashes_the_interpreter(keyword):
    for value in HOSTILE:
        if keyword in TAKEN and value is TAKEN[keyword]:
            continue
        changes = {keyword: value}
        if keyword == "pairs":
            changes["planets"] = None
        with pytest.raises((ValueError, TypeError)) as refused:
            survey(**changes)
        assert keyword in str(refused.value) or "planets" in str(refused.value), value


@pytest.mark.parametrize("keyword", ["pair", "k", "a", "e", "threads"])
def test_no_strength_argument_crashes_the_interpreter(keyword):
    for value in HOSTILE:
        if keyword in TAKEN and value is TAKEN[keyword]:
            continue
        with pytest.raises((ValueError, TypeError)) as refused:
            strength(**{keyword: value})
        assert str(refused.value).startswith(f"{keyword}: "), value


def test_numpy_values_names_and_texts_are_taken():
    reference = survey(rho=True)
    same = [
        dict(max_p=numpy.int64(8), max_q=numpy.int32(4)),
        dict(planets="Jupiter-SATURN"),
        dict(planets=("jupiter", 6)),
        dict(planets=None, pairs=[("5", "saturn")]),
        dict(planets=None, pairs=["5,6"]),
        dict(a_range=numpy.array([2.8, 3.0])),
        dict(e=numpy.float64(0.3), inc=numpy.float32(35), argper=numpy.int16(127)),
        dict(threads=numpy.uint8(2), sigma_step=10.0, samples=numpy.int64(180)),
    ]
    for changes in same:
        assert survey(rho=numpy.bool_(True), **changes).tobytes() == reference.tobytes(), changes


def test_an_angle_of_any_size_is_taken_as_its_remainder_by_360():
    for given, rest in [(1e308, math.fmod(1e308, 360)), (-1e9, -280.0), (400, 40)]:
        big = strength(argper=given, inc=given)
        small = strength(argper=rest, inc=rest)
        assert big.rho.tobytes() == small.rho.tobytes(), given
        assert (big.moid1, big.moid2) == (small.moid1, small.moid2), given
        assert big.argper == given
