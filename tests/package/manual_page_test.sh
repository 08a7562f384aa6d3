#!/usr/bin/env bash
# The manual pages as built: groff reads them without a single warning, man
# formats them, and fc-table's page has a section for each of its commands.
# Arguments: the folder holding the built pages.
set -euo pipefail
pages=$1
fail() { echo "manual page test: $*" >&2; exit 1; }
for page in fcsens.1 fc-table.1; do
  warnings=$(groff -man -ww -z "$pages/$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  MANWIDTH=80 man -l "$pages/$page" > "$pages/$page.txt" 2>&1 || fail "man -l $page failed"
  grep -q '^NAME' "$pages/$page.txt" || fail "$page has no NAME section"
done
for command in table sensitivity interval belt coverage accuracy; do
  grep -q "fc-table $command\$" "$pages/fc-table.1.txt" || fail "fc-table.1 has no section for $command"
done
grep -q 'F6407' "$pages/fcsens.1.txt" || fail "fcsens.1 does not list the reports"
echo "manual page test: passed"
