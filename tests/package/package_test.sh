#!/usr/bin/env bash
# The Debian packages, as a user gets them: built by CPack from the build
# tree, listed, checked by lintian, unpacked into a temporary root, and the
# programs, the C++ headers and the Python module used from there.
# Arguments: the build tree, the version the project declares, the python3
# the module is built for (empty when it is not built).
set -euo pipefail
build=$1
version=$2
python=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }

fail() { echo "package test: $*" >&2; exit 1; }

packages="fcsens libfcsens0 libfcsens-dev"
[ -z "$python" ] || packages="$packages python3-fcsens"
for package in $packages; do
  deb=$work/out/${package}_${version}_amd64.deb
  [ -f "$deb" ] || fail "no package $package: $(ls "$work/out")"
  dpkg-deb -c "$deb" | sed -e 's|^.* \./||' -e 's| -> .*||' > "$work/$package.list"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package's version is not $version"
  # Each package's own copyright file and Debian changelog.
  for path in copyright changelog.gz; do
    grep -qx "usr/share/doc/$package/$path" "$work/$package.list" || fail "$package has no $path"
  done
done
has() { grep -qx "$2" "$work/$1.list" || fail "$2 is not in $1"; }
for path in usr/bin/fcsens usr/bin/fc-table usr/share/fcsens/fc_tab12.dat \
            usr/share/man/man1/fcsens.1.gz usr/share/man/man1/fc-table.1.gz \
            usr/share/doc/fcsens/README.md usr/share/doc/fcsens/NOTICE; do
  has fcsens "$path"
done
has libfcsens0 usr/lib/libfcsens.so.$version.0
has libfcsens0 usr/lib/libfcsens.so.0
for path in usr/include/fcsens/library.h usr/lib/libfcsens.a usr/lib/libfcsens.so \
            usr/lib/cmake/fcsens/fcsensConfig.cmake usr/lib/pkgconfig/fcsens.pc; do
  has libfcsens-dev "$path"
done
if [ -n "$python" ]; then
  has python3-fcsens usr/lib/python3/dist-packages/fcsens/__init__.py
  has python3-fcsens usr/lib/python3/dist-packages/fcsens/__init__.pyi
fi

# Dependencies: the programs' computed from their shared libraries, the
# development files' on the library of the same version, the module's on
# python3 and numpy.
depends() { dpkg-deb -f "$work/out/${1}_${version}_amd64.deb" Depends; }
for library in libc6 libstdc++6 libdouble-conversion3; do
  grep -q "$library" <<< "$(depends fcsens)" || fail "fcsens's Depends lacks $library: $(depends fcsens)"
done
grep -qF "libfcsens0 (= $version)" <<< "$(depends libfcsens-dev)" || fail "libfcsens-dev: $(depends libfcsens-dev)"
dpkg-deb -I "$work/out/libfcsens0_${version}_amd64.deb" shlibs > /dev/null || fail "libfcsens0 has no shlibs file"
if [ -n "$python" ]; then
  grep -q 'python3-numpy' <<< "$(depends python3-fcsens)" || fail "python3-fcsens: $(depends python3-fcsens)"
fi

# lintian finds no error in any package.
lintian --fail-on error --tag-display-limit 0 "$work"/out/*.deb > "$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt"; fail "lintian reports errors"; }

for package in $packages; do dpkg-deb -x "$work/out/${package}_${version}_amd64.deb" "$work/root"; done
root=$work/root/usr

[ "$("$root/bin/fc-table" --version)" = "fc-table $version" ] || fail "fc-table --version"
zcat "$root/share/man/man1/fcsens.1.gz" | grep -q '^\.IR /usr/share/fcsens/fc_tab12.dat ;$' ||
  fail "fcsens.1 does not name /usr/share/fcsens/fc_tab12.dat"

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

if [ -n "$python" ]; then
  [ "$(PYTHONPATH=$root/lib/python3/dist-packages "$python" -c \
       'import fcsens; print(f"{fcsens.sensitivity(2.2):.2f}")')" = 4.05 ] ||
    fail "the packaged module computes otherwise"
fi
echo "package test: $packages passed; lintian:"
cat "$work/lintian.txt"
