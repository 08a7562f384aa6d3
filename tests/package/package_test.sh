#!/usr/bin/env bash
# The Debian package, as a user gets it: built by CPack from the build tree,
# listed, unpacked into a temporary root, and both programs run from there.
# Arguments: the build tree and the version the project declares.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)

fail() { echo "package test: $*" >&2; exit 1; }

dpkg-deb -c "$deb" > "$work/listing"
for path in usr/bin/fcsens usr/bin/fc-table usr/share/fcsens/fc_tab12.dat \
            usr/share/man/man1/fcsens.1 usr/share/man/man1/fc-table.1 \
            usr/share/doc/fcsens/README.md usr/share/doc/fcsens/NOTICE; do
  grep -q " \./$path\$" "$work/listing" || fail "$path is not in the package"
done

# The package's dependencies are computed from the programs' shared libraries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libdouble-conversion3; do
  grep -q "$library" <<< "$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr

[ "$("$root/bin/fc-table" --version)" = "fc-table $version" ] || fail "fc-table --version"

# The calculator in a directory holding the installed table, one background
# piped in: the banner, one turn, and the end-of-input report.
mkdir "$work/run"
cp "$root/share/fcsens/fc_tab12.dat" "$work/run/"
status=0
(cd "$work/run" && printf '2.2\n' | "$root/bin/fcsens" > "$work/out.txt" 2> "$work/err.txt") || status=$?
[ "$status" = 1 ] || fail "fcsens exited with $status, not 1"
printf '%s\r\n' '  ' \
  '    Estimation of sensitivity of experiment in accordance' \
  '    with the Feldman-Cousins procedure (PRD 57(1998)3873)' \
  '           for given background and no true signal' \
  '                      FCS team 2026' '' \
  'background :  sensitivity is equal:' \
  'with 68.27%        2.356298' 'with 90.00%        4.049820' \
  'with 95.00%        4.891318' 'with 99.00%        6.860818' '' > "$work/expected.txt"
printf 'background : \r\n' >> "$work/expected.txt"
cmp "$work/out.txt" "$work/expected.txt" || fail "fcsens wrote other bytes: $(od -c "$work/out.txt" | head -20)"
printf '\r\nrun-time error F6501: READ(CON)\r\n- end of input: another line was needed and there is none\r\n' \
  > "$work/expected-err.txt"
cmp "$work/err.txt" "$work/expected-err.txt" || fail "fcsens reported other bytes"
echo "package test: $(basename "$deb") passed"
