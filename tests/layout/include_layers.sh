#!/usr/bin/env bash
# Checks the layering of the sources: a folder includes only the folders
# beneath it (and itself), as listed here from the bottom up. A folder of
# src/ that the list does not name fails the check too, so that a new one
# is given its place. Prints every include that breaks the order.
set -euo pipefail
src=${1:?usage: include_layers.sh SRC_DIR}

declare -A below=(
  [core]=""
  [dynamics]="core"
  [systems]="core"
  [textio]="core"
  [posix]=""
  [catalogue]="core"
  [frontend]="core dynamics systems posix catalogue"
  [console]="core posix textio"
  [cli]="core dynamics systems textio posix catalogue frontend"
  [mpi]="core dynamics systems textio posix catalogue frontend cli"
  [manual]="core dynamics systems textio posix catalogue frontend cli"
)

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [[ -z ${below[$folder]+set} ]]; then
    echo "src/$folder: a folder the layer list does not name"
    status=1
    continue
  fi
  allowed=" $folder ${below[$folder]} "
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$text")
    if [[ $allowed != *" $target "* ]]; then
      echo "${file#"$src"/}:$line: $folder includes $target, which is not beneath it"
      status=1
    fi
  done < <(grep -rnE '#include "[a-z_]+/' "$dir" || true)
  if grep -rnE '#include "[^/"]+"' "$dir" | grep -v 'git_description.hpp'; then
    echo "src/$folder: includes a project header by its bare name; write FOLDER/NAME.hpp"
    status=1
  fi
done
exit $status
