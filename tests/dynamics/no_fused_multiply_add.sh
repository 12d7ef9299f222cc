#!/usr/bin/env bash
# Checks that a library's machine code holds no fused multiply-add: the
# lanes' AVX-512 kernels are compiled for a processor that has one, and a
# fused operation rounds once where the formulas as written round twice,
# which would give the wide paths other bits than the plain one. Prints the
# offending instructions.
set -euo pipefail
library=${1:?usage: no_fused_multiply_add.sh LIBRARY [OBJDUMP]}
objdump=${2:-objdump}
"$objdump" -d "$library" > /dev/null
found=$("$objdump" -d --no-show-raw-insn "$library" | grep -E '\s(v?fn?m(add|sub)|vfmaddsub|vfmsubadd|fml[as])[0-9a-z.]*\s' || true)
if [ -n "$found" ]; then
  echo "fused multiply-add instructions in $library:"
  echo "$found" | head -20
  exit 1
fi
