"""setup.py sdist makes a source package that installs offline into a fresh environment,
with its licence and the console script tbres."""

import os
import pathlib
import shutil
import subprocess
import sys
import tarfile

import pytest

import tbres

_REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
_PROBE = ("import tbres; print(tbres.__file__); "
          "print(tbres.strength((5, 6), (1, -2, -1), e=0.3, inc=35, argper=127).drho.hex())")


def test_the_source_package_installs_offline_and_computes(tmp_path):
    if os.environ.get("TBRES_SANITIZED"):
        pytest.skip("the package is built without the sanitizers")
    # A copy of the sources, so that making the package writes nothing beside them.
    tree = tmp_path / "tree"
    shutil.copytree(_REPOSITORY, tree, ignore=shutil.ignore_patterns("build", ".git", ".venv",
                                                                      "__pycache__"))
    subprocess.run([sys.executable, "setup.py", "-q", "sdist", "--dist-dir", str(tmp_path)],
                   cwd=tree, check=True, capture_output=True)
    [package] = tmp_path.glob("tbres-*.tar.gz")
    with tarfile.open(package) as archive:
        names = {pathlib.PurePosixPath(name).relative_to(archive.getnames()[0].split("/")[0])
                 .as_posix() for name in archive.getnames()}
    for needed in ("CMakeLists.txt", "src/CMakeLists.txt", "src/core/strength.cpp",
                   "src/frontend/run_settings.cpp", "python/src/module.cpp",
                   "python/tbres/__init__.py", "cmake/TbresVersion.cmake", "CITATION.cff",
                   "LICENSE"):
        assert needed in names, needed

    environment = tmp_path / "venv"
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(environment)],
                   check=True, capture_output=True)
    python = environment / "bin" / "python"
    offline = dict(os.environ, PIP_NO_INDEX="1", PIP_CACHE_DIR=str(tmp_path / "cache"))
    offline.pop("PYTHONPATH", None)
    installed = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation",
                                "--no-index", str(package)], capture_output=True, text=True,
                               env=offline, cwd=tmp_path)
    assert installed.returncode == 0, installed.stdout[-3000:] + installed.stderr[-3000:]

    done = subprocess.run([str(python), "-c", _PROBE], capture_output=True, text=True, check=True,
                          cwd=tmp_path, env=offline)
    where, drho = done.stdout.split()
    assert pathlib.Path(where).is_relative_to(environment)
    assert drho == tbres.strength((5, 6), (1, -2, -1), e=0.3, inc=35, argper=127).drho.hex()
    [licence] = environment.glob("lib/python3*/site-packages/tbres-*.dist-info/LICENSE")
    assert licence.read_text().startswith("BSD 3-Clause License")

    # The console script is python -m tbres: the same bytes, messages and statuses.
    for args, stdin in ((["--version"], None), (["survey", "--ecc", "0.3"], None),
                        (["strength", "--pair", "5,6", "--k", "1,-2,-1", "--e", "0.3", "--inc",
                          "35", "--argper", "127"], None),
                        ([], "8\n4\n5,6\n2.8,3.0\n0.3,35,127\n")):
        script, module = (subprocess.run(command + args, capture_output=True, text=True,
                                         input=stdin, cwd=tmp_path, env=offline)
                          for command in ([str(environment / "bin" / "tbres")],
                                          [str(python), "-m", "tbres"]))
        assert (script.stdout, script.stderr, script.returncode) == (
            module.stdout, module.stderr, module.returncode), args
    assert script.returncode == 0 and "CALCULATING  2 RESONANCES" in script.stdout
    version = subprocess.run([str(environment / "bin" / "tbres"), "--version"],
                             capture_output=True, text=True, cwd=tmp_path, env=offline)
    assert version.stdout == f"tbres {tbres.__version__}\n"
