#!/usr/bin/env bash
# Checks that a library's machine code holds no fused multiply-add: the
# lanes' AVX-512 kernels are compiled for a processor that has one, and a
# fused operation rounds once where the formulas as written round twice,
# which would give the wide paths other bits than the plain one. Prints the
# offending instructions.
set -euo pipefail
# OBJDUMP is the build's own (the cross build's reads arm64 code); the
# pattern holds x86-64's fused instructions (vfmadd..., vfnmsub...) and
# arm64's (fmadd, fnmsub, and the vectors' fmla, fmls).
library=${1:?usage: no_fused_multiply_add.sh LIBRARY [OBJDUMP]}
objdump=${2:-objdump}
"$objdump" -d "$library" > /dev/null
found=$("$objdump" -d --no-show-raw-insn "$library" | grep -E '\s(v?fn?m(add|sub)|vfmaddsub|vfmsubadd|fml[as])[0-9a-z]*\s' || true)
if [ -n "$found" ]; then
  echo "fused multiply-add instructions in $library:"
  echo "$found" | head -20
  exit 1
fi
