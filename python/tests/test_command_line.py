"""python -m tbres is the command-line program: the same bytes, messages and statuses."""

import os
import subprocess
import sys

import pytest

from conftest import run_tool

SURVEY = ["survey", "--max-p", "8", "--max-q", "4", "--planets", "5-6", "--a-range", "2.8,3.0",
          "--e", "0.3", "--inc", "35", "--argper", "127"]


def run_module(args, cwd=None, stdin=None):
    return subprocess.run([sys.executable, "-m", "tbres", *args], cwd=cwd, input=stdin,
                          capture_output=True, text=True, timeout=600, env=os.environ)


@pytest.mark.parametrize("args", [SURVEY + ["--rho", "--format", "json"],
                                  ["strength", "--pair", "5,6", "--k", "1,-2,-1", "--e", "0.3",
                                   "--inc", "35", "--argper", "127", "--format", "dat"],
                                  ["survey", "--ecc", "0.3"], ["--version"]],
                         ids=["survey", "strength", "typo", "version"])
def test_a_batch_run_is_the_programs(args):
    module, tool = run_module(args), run_tool(args)
    assert (module.stdout, module.stderr, module.returncode) == (
        tool.stdout, tool.stderr, tool.returncode)


def test_without_arguments_it_asks_the_dialogues_questions(tmp_path):
    answers = "8\n4\n5,6\n2.8,3.0\n0.3,35,127\n"
    (tmp_path / "module").mkdir()
    (tmp_path / "tool").mkdir()
    module = run_module([], cwd=tmp_path / "module", stdin=answers)
    tool = run_tool([], cwd=tmp_path / "tool", stdin=answers)
    assert (module.stdout, module.returncode) == (tool.stdout, tool.returncode) == (
        tool.stdout, 0)
    results = [(tmp_path / where / "tbrstrength.dat").read_bytes() for where in ("module", "tool")]
    assert results[0] == results[1] and len(results[0]) > 0
