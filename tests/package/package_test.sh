#!/usr/bin/env bash
# Installs the project from its build directory into a fresh prefix, builds
# the consumer program outside the tree against it with find_package, and
# checks what it computes.
set -euo pipefail
# The compiler and linker flags of the build (sanitizers, say) are the
# consumer's too, so that it links the library as built.
build_dir=$1
cxx_flags=${2:-}
linker_flags=${3:-}
source_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$source_dir/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" >/dev/null
cmake --build "$work/build" >/dev/null
output=$("$work/build/consumer")
expected=$'0.0013389666695620582\n2\n1 61\n421765 421765'
if [ "$output" != "$expected" ]; then
  echo "consumer printed:"; echo "$output"
  echo "expected:"; echo "$expected"
  exit 1
fi
test -f "$work/prefix/bin/tbres"
test -f "$work/prefix/include/tbres/core/strength_engine.hpp"
test -f "$work/prefix/include/tbres/dynamics/verification_grid.hpp"
test -f "$work/prefix/include/tbres/systems/system_file.hpp"
echo "the installed package builds a consumer that computes the worked strength, a Trojan and the Laplace resonance"
