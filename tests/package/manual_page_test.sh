#!/usr/bin/env bash
# The manual pages as built: groff reads them without a single warning, man
# formats them, fc-table's page has a section for each of its commands, every
# line of a no-fill block (an example, a session, a command's help) is shown as
# a line of its own, and each of fc-table's examples is a line of its own.
# Arguments: the folder holding the built pages.
set -euo pipefail
pages=$1
fail() { echo "manual page test: $*" >&2; exit 1; }
for page in fcsens.1 fc-table.1; do
  warnings=$(groff -man -ww -z "$pages/$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  MANWIDTH=80 man -l "$pages/$page" > "$pages/$page.txt" 2>&1 || fail "man -l $page failed"
  grep -q '^NAME' "$pages/$page.txt" || fail "$page has no NAME section"

  # The text of each no-fill line, as roff shows it: \e is a backslash, \- a
  # minus, \& nothing; requests are not text.
  sed -n '/^\.nf$/,/^\.fi$/p' "$pages/$page" | grep -v '^\.' |
    sed -e 's/\\e/\\/g' -e 's/\\-/-/g' -e 's/\\&//g' -e 's/^ *//' -e 's/ *$//' | grep . > "$pages/$page.nf" || true
  [ -s "$pages/$page.nf" ] || fail "$page has no no-fill block"
  sed -e 's/^ *//' -e 's/ *$//' "$pages/$page.txt" > "$pages/$page.lines"
  while IFS= read -r line; do
    grep -qxF -- "$line" "$pages/$page.lines" || fail "$page does not show this line as a line of its own: $line"
  done < "$pages/$page.nf"
done
for command in table sensitivity interval belt coverage accuracy; do
  grep -q "fc-table $command\$" "$pages/fc-table.1.txt" || fail "fc-table.1 has no section for $command"
done
grep -q 'F6407' "$pages/fcsens.1.txt" || fail "fcsens.1 does not list the reports"

# fc-table's examples: the EXAMPLES section and each command's "Examples:".
# Every line starts one example, or continues the line above, which then ends
# in a backslash.
awk '
  function endBlock() { if (inside && !examples) { print "fc-table.1: a block of examples shows none"; bad = 1 } inside = 0 }
  /^EXAMPLES$/ || /^ *Examples:$/ { endBlock(); inside = 1; blocks++; examples = 0; continued = 0; next }
  inside && /^ *$/ { endBlock(); next }
  inside {
    sub(/^ +/, "")
    if (!continued && ($0 !~ /^fc-table / || gsub(/fc-table /, "&") > 1)) {
      print "fc-table.1 runs examples together: " $0; bad = 1
    }
    examples += !continued
    continued = / \\$/
  }
  END {
    endBlock()
    if (blocks != 7) { print "fc-table.1 has " blocks " blocks of examples, not 7"; bad = 1 }
    exit bad
  }
' "$pages/fc-table.1.txt" >&2 || fail "fc-table.1's examples are not one to a line"
echo "manual page test: passed"
