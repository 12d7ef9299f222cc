"""The project's metadata agree with the build: CITATION.cff and CHANGELOG.md
name the version CMakeLists.txt builds, and LICENSE, pyproject.toml and
CITATION.cff the same licence; every reference of CITATION.cff has the type,
title and authors the format requires.

    python3 metadata_test.py SOURCE_DIR
"""

import pathlib
import re
import sys
import tomllib

import yaml

LICENCE = "BSD-3-Clause"

root = pathlib.Path(sys.argv[1])
version = re.search(r"project\(tbres VERSION ([0-9.]+)", (root / "CMakeLists.txt").read_text())[1]
citation = yaml.safe_load((root / "CITATION.cff").read_text())
project = tomllib.loads((root / "pyproject.toml").read_text())["project"]

problems = []
if str(citation["version"]) != version:
    problems.append(f"CITATION.cff: version {citation['version']}, the build's is {version}")
if not re.search(rf"^## {re.escape(version)}\b", (root / "CHANGELOG.md").read_text(), re.M):
    problems.append(f"CHANGELOG.md: no section '## {version}' for the version the build makes")
if not (root / "LICENSE").read_text().startswith("BSD 3-Clause License"):
    problems.append("LICENSE: not the BSD 3-Clause License")
if citation["license"] != LICENCE:
    problems.append(f"CITATION.cff: license {citation['license']}, not {LICENCE}")
if project["license"] != {"text": LICENCE}:
    problems.append(f"pyproject.toml: license {project['license']}, not {LICENCE}")
for number, reference in enumerate(citation["references"], 1):
    missing = [key for key in ("type", "title", "authors") if not reference.get(key)]
    if missing:
        problems.append(f"CITATION.cff: reference {number} has no {', '.join(missing)}")

print("\n".join(problems) or f"version {version} and licence {LICENCE} agree everywhere")
sys.exit(1 if problems else 0)
