#!/usr/bin/env bash
# Runs one whole survey (the worked example) under valgrind's memcheck in a
# fresh directory: any memory error, and any block not freed, fails.
set -euo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf '8\n4\n5,6\n2.8,3.0\n0.3,35,127\n' |
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=all --errors-for-leak-kinds=all "$tool" >/dev/null
test "$(wc -l < tbrstrength.dat)" -eq 3
