#!/usr/bin/env bash
# Runs every example of the README's user sections (everything above the
# developers' part): each line "$ COMMAND" of a fenced block is run with the
# built programs first on PATH, in a fresh directory holding the shipped
# table, and must exit with status 0 and print exactly the lines that follow
# it in the block (up to the next "$ " line or the block's end). A pipeline's
# status is its last command's: the calculator itself always ends with 1.
# Arguments: the README, the folder of the built programs, the shipped table.
set -euo pipefail
readme=$1
bin=$2
table=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk '
  /^## For developers/ { exit }
  /^```/ { inside = !inside; if (!inside && command != "") { print "\x1e" }; command = ""; next }
  inside && /^\$ / { if (command != "") print "\x1e"; command = substr($0, 3); print "\x1d" command; next }
  inside && command != "" { print }
' "$readme" > "$work/examples"

count=0
failures=0
while IFS= read -r -d $'\x1e' example; do
  example=${example#$'\n'}
  [ -n "$example" ] || continue
  command=${example%%$'\n'*}
  command=${command#$'\x1d'}
  expected=""
  [ "$example" != "${example#*$'\n'}" ] && expected=${example#*$'\n'}
  count=$((count + 1))
  run=$work/run$count
  mkdir "$run"
  cp "$table" "$run/fc_tab12.dat"
  mkdir -p "$run/docs/plots"
  status=0
  actual=$(cd "$run" && PATH="$bin:$PATH" bash -c "$command" 2>"$run/stderr") || status=$?
  if [ "$status" != 0 ]; then
    echo "FAILED (exit $status): $command"; cat "$run/stderr"; failures=$((failures + 1)); continue
  fi
  if [ "$actual" != "${expected%$'\n'}" ]; then
    echo "FAILED (output differs): $command"
    diff <(printf '%s\n' "${expected%$'\n'}") <(printf '%s\n' "$actual") || true
    failures=$((failures + 1))
  fi
done < "$work/examples"
[ "$count" -gt 0 ] || { echo "no example found in $readme"; exit 1; }
echo "$count examples run, $failures failed"
[ "$failures" = 0 ]
