#!/usr/bin/env bash
# Runs every example of a page of documentation (the README, a page under
# docs/): each line "$ COMMAND" of a fenced block is run with the built
# programs first on PATH, in a fresh directory holding the shipped table and
# every file the page gives (the fenced block right after a line
# "<!-- file: NAME -->"). It must exit with status 0 and print exactly the
# lines that follow it in the block (up to the next "$ " line or the block's
# end). A pipeline's status is its
# last command's: the calculator itself always ends with 1.
# Arguments: the page, the folder of the built programs, the shipped table.
set -euo pipefail
page=$1
bin=$2
table=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"

# Each example is written as its command, \x1f, the output it must print,
# \x1e; the files go to $work/files.
awk -v files="$work/files" '
  function endExample() { if (open) printf "\x1e"; open = 0 }
  /^<!-- file: [^ ]+ -->$/ { pending = $3; next }
  /^```/ {
    inside = !inside
    if (inside) { file = pending; pending = "" } else if (file != "") close(files "/" file)
    else endExample()
    next
  }
  !inside { next }
  file != "" { print > (files "/" file); next }
  /^\$ / {
    endExample(); open = 1
    printf "%s\x1f", substr($0, 3)
    next
  }
  open { print }
' "$page" > "$work/examples"

count=0
failures=0
while IFS= read -r -d $'\x1e' example; do
  command=${example%%$'\x1f'*}
  expected=${example#*$'\x1f'}
  expected=${expected%$'\n'}
  count=$((count + 1))
  run=$work/run$count
  mkdir "$run"
  cp "$table" "$run/fc_tab12.dat"
  cp -R "$work/files/." "$run/"
  mkdir -p "$run/docs/plots"
  status=0
  actual=$(cd "$run" && PATH="$bin:$PATH" bash -c "$command" 2>"$run/stderr") || status=$?
  if [ "$status" != 0 ]; then
    echo "FAILED (exit $status): $command"; cat "$run/stderr"; failures=$((failures + 1)); continue
  fi
  if [ "$actual" != "$expected" ]; then
    echo "FAILED (output differs): $command"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
    failures=$((failures + 1))
  fi
done < "$work/examples"
[ "$count" -gt 0 ] || { echo "no example found in $page"; exit 1; }
echo "$page: $count examples run, $failures failed"
[ "$failures" = 0 ]
