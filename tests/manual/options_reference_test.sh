#!/usr/bin/env bash
# The option reference the build made from the command line's table of
# options: each row of its tables has two cells (no '|' of a help text
# left unescaped), and the committed docs/manual/options.md is that file,
# byte for byte, so that the reference read on the web is the program's.
set -euo pipefail
made=$1
committed=$2
build_dir=$3
status=0

torn=$(sed 's/\\|//g' "$made" | awk -F'|' '/^\|/ && NF != 4 {print NR": "$0}')
if [ -n "$torn" ]; then
  echo "options.md: table rows without exactly two cells:"; echo "$torn"
  status=1
fi

if ! cmp -s "$made" "$committed"; then
  echo "docs/manual/options.md is not the reference the command line's options give now:"
  diff -u "$committed" "$made" | head -40 || true
  echo "Regenerate it with: cmake --build $build_dir --target options_reference"
  status=1
fi
exit $status
