"""Bad arguments raise ValueError with the command line's words or TypeError naming the type."""

import math

import numpy
import pytest

import tbres
from conftest import run_tool

SURVEY = dict(max_p=8, max_q=4, planets=(5, 6), a_range=(2.8, 3.0), e=0.3, inc=35, argper=127)
STRENGTH = dict(pair=(5, 6), k=(1, -2, -1), e=0.3, inc=35, argper=127)
MAP = dict(e=0.1, inc=5, argper=60, pair=(5, 6), k=(1, -2, -1))

RULE = dict(
    max_p="a whole number from 1 to 100",
    max_q="a whole number from 0 to 300",
    planet="a planet is a number 1 (Mercury) to 8 (Neptune) or a name such as jupiter",
    range="FIRST-LAST with the first planet below the last, such as 5-6, 2-7 or jupiter-saturn",
    pair="P1,P2 with the first planet below the second, such as 5,6 or jupiter,saturn",
    a_range="MIN,MAX in au with 0 < MIN < MAX",
    e="an eccentricity in [0, 1)",
    inc="an inclination in degrees from 0 to 180",
    angle="a finite number of degrees",
    a="a semi-major axis above 0 au and at most 1e100 au",
    k="three whole numbers K0,K1,K2 with k0 at least 1 and k1, k2 not 0, none beyond 1000 in "
      "size, such as 1,-2,-1 (with one planet as the pair, K0,K1 or the ratio A:B of the mean "
      "motions, such as 2,-3 or 3:2)",
    located="a resonance some body can be in: k1 n1 + k2 n2 must be negative",
    threads="a whole number from 1 to 4096",
    grid="START:STOP:STEP (finite, STOP not below START, STEP above 0) or one finite value",
)


def survey(**changes):
    return tbres.survey(**{**SURVEY, **changes})


def strength(**changes):
    return tbres.strength(**{**STRENGTH, **changes})


def grid(**changes):
    return tbres.map(**{**MAP, **changes})


# (call, changed keywords, exception, whole message)
REFUSALS = [
    (survey, dict(max_p=0), ValueError, f"max_p: '0' is not allowed: {RULE['max_p']}"),
    (survey, dict(max_p=10**30), ValueError,
     f"max_p: '{10**30}' is not allowed: {RULE['max_p']}"),
    (survey, dict(max_p=8.0), TypeError, "max_p must be a whole number, not float"),
    (survey, dict(max_p=True), TypeError, "max_p must be a whole number, not bool"),
    (survey, dict(max_q=301), ValueError, f"max_q: '301' is not allowed: {RULE['max_q']}"),
    (survey, dict(planets=(6, 5)), ValueError, f"planets: '(6, 5)' is not allowed: {RULE['range']}"),
    (survey, dict(planets=(5, 6, 7)), ValueError,
     f"planets: '(5, 6, 7)' is not allowed: {RULE['range']}"),
    (survey, dict(planets="pluto-saturn"), ValueError,
     f"planets: 'pluto-saturn' is not allowed: {RULE['planet']}"),
    (survey, dict(planets=(0, 6)), ValueError, f"planets: '(0, 6)' is not allowed: {RULE['planet']}"),
    (survey, dict(planets=(5.0, 6)), TypeError,
     "planets must be planets, each a number 1 to 8 or a name, not float"),
    (survey, dict(planets="2,7"), ValueError,
     f"planets: '2,7' is not allowed: {RULE['range']} (a range is written with '-'; the one "
     "pair 2,7 is given with pair)"),
    (survey, dict(planets=None), TypeError, "planets or pair is required"),
    (survey, dict(planets=None, pair=[]), TypeError, "planets or pair is required"),
    (survey, dict(pair=[(5, 6)]), TypeError, "planets excludes pair: give one of them"),
    (survey, dict(planets=None, pair=[(5, 6), (8, 7)]), ValueError,
     f"pair: '(8, 7)' is not allowed: {RULE['pair']}"),
    (survey, dict(planets=None, pair="5-6"), ValueError,
     f"pair: '5-6' is not allowed: {RULE['pair']} (a pair is written with ','; every pair of "
     "planets from the first to the last is given with planets)"),
    (survey, dict(a_range=(3.0, 2.8)), ValueError,
     f"a_range: '(3.0, 2.8)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(0, 3)), ValueError, f"a_range: '(0, 3)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(math.nan, 3)), ValueError,
     f"a_range: '(nan, 3)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range=(2.8,)), ValueError, f"a_range: '(2.8,)' is not allowed: {RULE['a_range']}"),
    (survey, dict(a_range="2.8,3.0"), TypeError, "a_range must be 2 real numbers, not str"),
    (survey, dict(a_range=(2.8, "3")), TypeError, "a_range must be 2 real numbers, not str"),
    (survey, dict(a_range=(2.8, 10**400)), ValueError,
     f"a_range: '{str((2.8, 10**400))[:77]}...' is not allowed: {RULE['a_range']}"),
    (survey, dict(e=1.0), ValueError, f"e: '1.0' is not allowed: {RULE['e']}"),
    (survey, dict(e=-0.0001), ValueError, f"e: '-0.0001' is not allowed: {RULE['e']}"),
    (survey, dict(e=math.nan), ValueError, f"e: 'nan' is not allowed: {RULE['e']}"),
    (survey, dict(e=None), TypeError, "e is required"),
    (survey, dict(e="0.3"), TypeError, "e must be a real number, not str"),
    (survey, dict(inc=math.inf), ValueError, f"inc: 'inf' is not allowed: {RULE['inc']}"),
    (survey, dict(inc=180.5), ValueError, f"inc: '180.5' is not allowed: {RULE['inc']}"),
    (survey, dict(inc=-1), ValueError, f"inc: '-1' is not allowed: {RULE['inc']}"),
    (survey, dict(argper=[127]), TypeError, "argper must be a real number, not list"),
    (survey, dict(threads=0), ValueError, f"threads: '0' is not allowed: {RULE['threads']}"),
    (survey, dict(threads=-2), ValueError, f"threads: '-2' is not allowed: {RULE['threads']}"),
    (survey, dict(threads=4097), ValueError, f"threads: '4097' is not allowed: {RULE['threads']}"),
    (survey, dict(rho="yes"), TypeError, "rho must be True or False, not str"),
    (survey, dict(sort="name"), ValueError, "sort: 'name' is not allowed: location or strength"),
    (survey, dict(sort=1), TypeError, "sort must be a str: location or strength, not int"),
    (survey, dict(top=0), ValueError, "top: '0' is not allowed: a whole number from 1 up"),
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
    (strength, dict(k="4J-2Sat-1"), ValueError,
     "k: '4J-2Sat-1' is not allowed: 'Sat' is not the symbol of a planet of the system "
     "(Me, V, E, M, J, S, U, N)"),
    (strength, dict(pair=(2, 7), k="4J-2S-1"), ValueError,
     "pair: '(2, 7)' is not allowed: the planets that k '4J-2S-1' names, 5,6 (Jupiter and "
     "Saturn), or none"),
    (strength, dict(k=(0, -2, -1)), ValueError, f"k: '(0, -2, -1)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, -2, -1, 3)), ValueError,
     f"k: '(1, -2, -1, 3)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, -2)), ValueError,
     "pair: '(5, 6)' is not allowed: one planet for the two-body k (1, -2): a planet is a number "
     "1 (Mercury) to 8 (Neptune) or a name such as jupiter (a pair P1,P2 takes K0,K1,K2)"),
    (strength, dict(k=(1, -2, 2**31)), ValueError,
     f"k: '(1, -2, 2147483648)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, -2, 2**70)), ValueError,
     f"k: '(1, -2, {2**70})' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, 1, -2000000000)), ValueError,
     f"k: '(1, 1, -2000000000)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1001, -2, -1)), ValueError, f"k: '(1001, -2, -1)' is not allowed: {RULE['k']}"),
    (strength, dict(k=(1, -2.0, -1)), TypeError,
     "k must be two or three whole numbers, or 'A:B', not float"),
    (strength, dict(k="1,-2,-1"), TypeError,
     "k must be two or three whole numbers, or 'A:B', not str"),
    (strength, dict(a=1e308), ValueError, f"a: '1e+308' is not allowed: {RULE['a']}"),
    (strength, dict(a=1.0000000000000002e100), ValueError,
     f"a: '1.0000000000000002e+100' is not allowed: {RULE['a']}"),
    (strength, dict(pair=(5,)), ValueError, f"pair: '(5,)' is not allowed: {RULE['pair']}"),
    (strength, dict(pair="saturn,jupiter"), ValueError,
     f"pair: 'saturn,jupiter' is not allowed: {RULE['pair']}"),
    (strength, dict(pair=[(5, 6), (7, 8)]), ValueError,
     f"pair: '[(5, 6), (7, 8)]' is not allowed: {RULE['pair']}"),
    (strength, dict(pair=5), TypeError, "pair must be a pair (p1, p2) or 'P1,P2', not int"),
    (strength, dict(a=0), ValueError, f"a: '0' is not allowed: {RULE['a']}"),
    (strength, dict(a="3"), TypeError, "a must be a real number, not str"),
    (strength, dict(e=[0.1, 1.5, 0.2]), ValueError, f"e[1]: '1.5' is not allowed: {RULE['e']}"),
    (strength, dict(e=[[0.1], [0.2]], inc=[5, 200]), ValueError,
     f"inc[0, 1]: '200.0' is not allowed: {RULE['inc']}"),
    (strength, dict(e=["0.1", "0.2"]), TypeError, "e must be real numbers, not an array of dtype <U3"),
    (strength, dict(e=[0.1, 0.2], inc=[5, 6, 7]), ValueError, None),
    (grid, dict(e=(0, 1, 0.1)), ValueError,
     "e: '(0, 1, 0.1)' is not allowed: eccentricities in [0, 1): START:STOP:STEP (STOP not "
     "below START, STEP above 0) or one value"),
    (grid, dict(inc=(10, 0, 1)), ValueError, f"inc: '(10, 0, 1)' is not allowed: {RULE['grid']}"),
    (grid, dict(inc=(0, 10)), ValueError, f"inc: '(0, 10)' is not allowed: {RULE['grid']}"),
    (grid, dict(inc="0:10:1"), TypeError,
     "inc must be a real number or a (start, stop, step) tuple, not str"),
    (grid, dict(argper=(0, 360, 1e-4)), ValueError,
     "argper: '(0, 360, 0.0001)' is not allowed: a grid of at most 1000000 points"),
    (grid, dict(pair=None), TypeError, "k maps one resonance: give one pair and no planets"),
    (grid, dict(max_p=8), TypeError,
     "k maps one resonance: max_p, max_q and a_range are for the map of a survey"),
    (grid, dict(k=None, a=3.0), TypeError,
     "a goes with k: the map of a survey has each resonance at its location"),
    (grid, dict(k=None), TypeError,
     "k with pair (one resonance), or max_p, max_q and a_range (the resonances of a survey) is "
     "required"),
    # A str that UTF-8 cannot hold (a lone surrogate) is quoted with its escape.
    (survey, dict(planets="\udcff-6"), ValueError,
     f"planets: '\\udcff-6' is not allowed: {RULE['planet']}"),
    (survey, dict(planets=None, pair=["5,\ud800"]), ValueError,
     f"pair: '5,\\ud800' is not allowed: {RULE['planet']}"),
    (strength, dict(pair=(5, "\udcff")), ValueError,
     f"pair: '(5, '\\udcff')' is not allowed: {RULE['planet']}"),
    (strength, dict(e="\udcff"), TypeError, "e must be a real number, not str"),
]


@pytest.mark.parametrize("call, changes, error, message", REFUSALS,
                         ids=[f"{c.__name__}-{next(iter(k))}-{j}" for j, (c, k, _, _) in
                              enumerate(REFUSALS)])
def test_a_bad_argument_is_refused_with_its_name_value_and_rule(call, changes, error, message):
    with pytest.raises(error) as refused:
        call(**changes)
    if message is not None:
        assert str(refused.value) == message


# (command-line option, its text, keyword, the same value in Python)
SAME_WORDS = [
    ("--max-p", "101", "max_p", 101),
    ("--max-q", "-1", "max_q", -1),
    ("--planets", "6-5", "planets", "6-5"),
    ("--planets", "2,7", "planets", "2,7"),
    ("--a-range", "3,2", "a_range", (3, 2)),
    ("--e", "1.5", "e", 1.5),
    ("--inc", "nan", "inc", math.nan),
    ("--inc", "190", "inc", 190),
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
    cli_rule = done.stderr.strip().split(" is not allowed: ", 1)[1].replace("--pair", "pair")
    with pytest.raises(ValueError) as refused:
        survey(**{keyword: value})
    assert str(refused.value) == f"{keyword}: '{value}' is not allowed: {cli_rule}"


class Unprintable:
    def __str__(self):
        raise RuntimeError("no text")


HOSTILE = [None, math.nan, -math.inf, "", "x" * 10_000, b"5", 10**1000, -(10**1000), (), (1,),
           (1, 2, 3, 4), [[5, 6]], {"a": 1}, {5, 6}, numpy.array([]), numpy.zeros((2, 2)),
           numpy.float64(math.nan), numpy.bool_(True), object(), Unprintable(), 1j]

# The hostile values that a keyword takes: a flag, None for the default of a
# keyword that has one, a list of one pair, and for strength's orbit the
# arrays that broadcast to orbits.
TAKEN = {"pair": [HOSTILE[11]], "rho": [None, HOSTILE[17]], "convergence": [None, HOSTILE[17]],
         "threads": [None], "sort": [None], "top": [None], "sigma_step": [None],
         "samples": [None],
         "a": [None, (), (1,), (1, 2, 3, 4), HOSTILE[11], HOSTILE[14]],
         "e": [(), HOSTILE[14], HOSTILE[15]]}


def hostile_values(keyword):
    return [value for value in HOSTILE
            if not any(value is taken for taken in TAKEN.get(keyword, []))]


@pytest.mark.parametrize("keyword", ["max_p", "max_q", "planets", "pair", "a_range", "e", "inc",
                                     "argper", "rho", "threads", "sigma_step", "samples",
                                     "convergence", "sort", "top"])
def test_no_survey_argument_crashes_the_interpreter(keyword):
    for value in hostile_values(keyword):
        changes = {keyword: value}
        if keyword == "pair":
            changes["planets"] = None
        with pytest.raises((ValueError, TypeError)) as refused:
            survey(**changes)
        assert keyword in str(refused.value) or "planets" in str(refused.value), value


@pytest.mark.parametrize("keyword", ["pair", "k", "a", "e", "threads"])
def test_no_strength_argument_crashes_the_interpreter(keyword):
    for value in hostile_values(keyword):
        with pytest.raises((ValueError, TypeError)) as refused:
            strength(**{keyword: value})
        assert str(refused.value).startswith(keyword), value


def test_numpy_values_names_and_texts_are_taken():
    reference = survey(rho=True)
    same = [
        dict(max_p=numpy.int64(8), max_q=numpy.int32(4)),
        dict(planets="Jupiter-SATURN"),
        dict(planets=("jupiter", 6)),
        dict(planets=None, pair=[("5", "saturn")]),
        dict(planets=None, pair=["5,6"]),
        dict(planets=None, pair="5,6"),
        dict(planets=None, pair=("jupiter", "saturn")),
        dict(a_range=numpy.array([2.8, 3.0])),
        dict(e=numpy.float64(0.3), inc=numpy.float32(35), argper=numpy.int16(127)),
        dict(threads=numpy.uint8(2), sigma_step=10.0, samples=numpy.int64(180)),
    ]
    for changes in same:
        assert survey(rho=numpy.bool_(True), **changes).tobytes() == reference.tobytes(), changes


def test_pairs_of_earlier_versions_is_pair():
    with pytest.warns(DeprecationWarning, match="pairs= is now pair="):
        older = survey(planets=None, pairs=[(5, 6)])
    assert older.tobytes() == survey().tobytes()


def test_an_argument_of_perihelion_of_any_size_is_taken_as_its_remainder_by_360():
    for given, rest in [(1e308, math.fmod(1e308, 360)), (-1e9, -280.0), (400, 40)]:
        big = strength(argper=given)
        small = strength(argper=rest)
        assert big.rho.tobytes() == small.rho.tobytes(), given
        assert (big.moid1, big.moid2) == (small.moid1, small.moid2), given
        assert big.argper == given


def test_a_label_is_the_resonance_it_names():
    labelled = tbres.strength(None, "4J-2S-1", e=0.1, inc=5, argper=0)
    numbers = tbres.strength((5, 6), (1, -4, 2), e=0.1, inc=5, argper=0)
    assert (labelled.k, labelled.pair, labelled.label) == ((1, -4, 2), (5, 6), "4J-2S-1")
    assert labelled.rho.tobytes() == numbers.rho.tobytes()
