#!/usr/bin/env bash
# The manual page and the bash completion the build made, checked against
# the program itself: every subcommand that `tbres --help` lists and every
# option that `tbres SUBCOMMAND --help` lists are in the page's section of
# that subcommand, typed as the program takes them (ASCII hyphens), and are
# exactly what the completion offers after `tbres SUBCOMMAND --` (--help,
# which the page describes once for every subcommand, included); the page
# has no roff warnings; and the completion of values, from a table of cases.
set -euo pipefail
tbres=$(realpath "$1")
made=$(realpath "$2")
page=$made/tbres.1
completion=$made/tbres.bash
status=0
fail() { echo "$*"; status=1; }

# The words the completion offers for the command line WORD... (the last
# word is the one being completed), one a line, sorted.
offered() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _tbres
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sed '/^$/d' | sort
}

# The long options and positional parameters of a subcommand's --help.
help_options() {
  "$tbres" "$1" --help | sed -nE 's/^  (-h,)?(--[a-z0-9-]+|[A-Z]+)( .*|$)/\2/p' | sort
}

warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "roff warnings in tbres.1: $warnings"
# A bare '-' is a hyphen, which groff may print as U+2010: every one is
# written '\-', so that options copied from the page work.
if grep -nE '(^|[^\\])-' "$page"; then
  fail "tbres.1: the lines above have a '-' not written '\\-'"
fi
text=$(groff -man -Tutf8 -P -cbou "$page")

subcommands=$("$tbres" --help | sed -n '/^Subcommands:/,$p' | sed -nE 's/^([a-z]+)$/\1/p')
[ "$(offered tbres '' | grep -v '^-')" = "$(sort <<<"$subcommands")" ] ||
  fail "the completion after tbres offers: $(offered tbres '' | tr '\n' ' ')"
for subcommand in $subcommands; do
  section=$(awk -v head="   tbres $subcommand" \
    '$0 == head {on = 1; next} on && /^   [^ ]/ {exit} on' <<<"$text")
  [ -n "$section" ] || fail "tbres.1 has no section 'tbres $subcommand'"
  for option in $(help_options "$subcommand" | grep -vx -- --help); do
    grep -qE "^       $option( |$)" <<<"$section" ||
      fail "tbres.1, tbres $subcommand: no entry $option"
  done
  expected=$(help_options "$subcommand" | grep '^--')
  got=$(offered tbres "$subcommand" --)
  [ "$got" = "$expected" ] ||
    fail "completion of 'tbres $subcommand --': $(diff <(echo "$expected") <(echo "$got") | tr '\n' ' ')"
done

# Values: WORDS (the last being completed) | what is offered, in a folder
# holding the files cat.txt and out.csv.
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
touch cat.txt out.csv
while IFS='|' read -r words expected; do
  read -ra line <<<"$words"
  [[ $words == *' ' ]] && line+=('')
  got=$(offered tbres "${line[@]}" | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "completion of 'tbres $words': '$got', expected '$expected'"
done <<'CASES'
survey --max|--max-p --max-q 
survey --system j|jupiter 
survey --system |cat.txt jupiter out.csv solar-system trappist-1 
bodies |cat.txt out.csv 
bodies cat.txt --wi|--window --window-on 
map --output o|out.csv 
map --output = o|out.csv 
verify --e |
strength --rho --thr|--threads 
systems --|--format --help 
CASES
exit $status
