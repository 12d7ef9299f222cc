"""Builds the package tbres with its extension tbres._tbres.

The extension is built by the project's CMake build (the libraries with
their own compiler flags, then the pybind11 module over them), configured
for the extension alone (no programs, tests or benchmarks), and copied into
the package, so that it computes exactly as the command-line tool does.
Needs cmake, a C++20 compiler, pybind11, the Python headers and the Debian
packages of scripts/install-deps; no network. The extension is built for
the interpreter that runs this file, and against the pybind11 that
interpreter imports, when it has one (a build environment's), else against
the one CMake finds (Debian's pybind11-dev):

    pip install --no-build-isolation .
    python3 setup.py sdist      # a source package that installs the same way
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(tbres VERSION ([0-9.]+)", text).group(1)


def pybind11_hint():
    """-Dpybind11_DIR= for the pybind11 this interpreter imports, or nothing."""
    try:
        import pybind11
    except ImportError:
        return []
    return [f"-Dpybind11_DIR={pybind11.get_cmake_dir()}"]


class CMakeBuild(build_ext):
    """Configures the project for this interpreter and builds only the module."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DTBRES_BUILD_TESTS=OFF", "-DTBRES_BUILD_BENCHMARKS=OFF",
                        "-DTBRES_BUILD_PROGRAMS=OFF", "-DTBRES_BUILD_FUZZERS=OFF",
                        f"-DPython3_EXECUTABLE={sys.executable}", *pybind11_hint()],
                       check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(6, os.cpu_count() or 1)))
        subprocess.run(["cmake", "--build", str(build), "--target", "_tbres", "--parallel", jobs],
                       check=True)
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        built = build / "python" / "tbres" / target.name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(version=project_version(),
      ext_modules=[Extension("tbres._tbres", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
