#!/usr/bin/env bash
# Every link between the pages (the README and docs/*.md) leads to a file that
# exists, and a link to a section of a page to one of its headings (named as
# the markdown renderers name them: lower case, punctuation dropped, spaces
# as hyphens).
# Arguments: the project's source folder.
set -euo pipefail
root=$1
failures=0
anchors() {
  sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}
for page in "$root/README.md" "$root"/docs/*.md; do
  dir=$(dirname "$page")
  while IFS= read -r target; do
    case $target in http://* | https://* | mailto:*) continue ;; esac
    file=${target%%#*}
    anchor=
    [ "$file" = "$target" ] || anchor=${target#*#}
    [ -n "$file" ] && path=$dir/$file || path=$page
    if [ ! -e "$path" ]; then
      echo "${page#"$root"/}: the link to $target leads nowhere"; failures=$((failures + 1)); continue
    fi
    if [ -n "$anchor" ] && ! anchors "$path" | grep -qxF "$anchor"; then
      echo "${page#"$root"/}: $file has no section #$anchor"; failures=$((failures + 1))
    fi
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
done
[ "$failures" = 0 ] && echo "every link leads to its page"
[ "$failures" = 0 ]
