#!/usr/bin/env bash
# Installs the project from its build directory into a fresh prefix, moves
# the installed tree elsewhere, builds the consumer program outside the tree
# against the moved copy with find_package, and checks what it computes: an
# installed package must not depend on where it was installed or built.
set -euo pipefail
# The compiler and linker flags of the build (sanitizers, say) are the
# consumer's too, so that it links the library as built.
build_dir=$1
cxx_flags=${2:-}
linker_flags=${3:-}
source_dir=$(cd "$(dirname "$0")" && pwd)
project_dir=$(cd "$source_dir/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved

# No file of the CMake package names a path of the machine that built it:
# the first prefix, the build or source tree, or a library file.
package_dir=$(dirname "$(find "$prefix" -name tbresConfig.cmake)")
if grep -nE "$work/installed|$build_dir|$project_dir|(^|[ \";(])/[^ \";]*\.(so|a)\b" "$package_dir"/*.cmake; then
  echo "the installed CMake package names the paths above"
  exit 1
fi

cmake -S "$source_dir/consumer" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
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
test -f "$prefix/bin/tbres"
test -f "$prefix/include/tbres/core/strength_engine.hpp"
test -f "$prefix/include/tbres/dynamics/verification_grid.hpp"
test -f "$prefix/include/tbres/systems/system_file.hpp"
grep -q "BSD 3-Clause License" "$prefix/share/doc/tbres/LICENSE"
test -f "$prefix/share/man/man1/tbres.1"
grep -q "^complete -F _tbres tbres" "$prefix/share/bash-completion/completions/tbres"
echo "the installed package, moved, builds a consumer that computes the worked strength, a Trojan" \
     "and the Laplace resonance; it carries its licence, manual page and completion"
