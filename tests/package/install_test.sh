#!/usr/bin/env bash
# The installed tree, as a user gets it from `cmake --install --strip` into a
# prefix of their own: what is where, stripped; the manual page naming the
# table under that prefix; the README's C++ example built against the
# installed library with CMake (shared and static) and with pkg-config, and
# run; the Python module imported from where it was installed.
# Arguments: the build tree, the README, the C++ compiler, the python3 the
# module is built for (empty when it is not built).
set -euo pipefail
build=$1
readme=$2
compiler=$3
python=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip > "$work/install.log" ||
  { cat "$work/install.log"; exit 1; }
(cd "$prefix" && find . -type f -o -type l | sort) > "$work/tree"
for path in bin/fcsens bin/fc-table share/fcsens/fc_tab12.dat share/man/man1/fcsens.1.gz \
            share/man/man1/fc-table.1.gz include/fcsens/library.h include/fcsens/intervals.h \
            include/fcsens/bands.h lib/libfcsens.a lib/libfcsens.so lib/libfcsens.so.0 \
            lib/cmake/fcsens/fcsensConfig.cmake lib/cmake/fcsens/fcsensTargets.cmake \
            lib/pkgconfig/fcsens.pc; do
  grep -qx "\./$path" "$work/tree" || fail "$path is not installed"
done
# Nothing of Debian's packaging in a plain install.
! grep -q 'copyright\|changelog' "$work/tree" || fail "a Debian file is in a plain install"
for program in bin/fc-table bin/fcsens lib/libfcsens.so.0; do
  ! readelf -S "$prefix/$program" | grep -q '\.debug_info' || fail "$program is not stripped"
done
zcat "$prefix/share/man/man1/fcsens.1.gz" | grep -qF "$prefix/share/fcsens/fc_tab12.dat" ||
  fail "fcsens.1 does not name the table under $prefix"
! zcat "$prefix/share/man/man1/fcsens.1.gz" | grep -q '/usr/share/fcsens' ||
  fail "fcsens.1 still names /usr/share/fcsens"

# The README's C++ example: the block after <!-- file: limits.cpp -->.
mkdir "$work/example"
awk '/^<!-- file: limits.cpp -->$/ { found = 1; next }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$readme" > "$work/example/limits.cpp"
grep -q 'computeInterval' "$work/example/limits.cpp" || fail "no C++ example in the README"
expected='[0.00, 1.06]'
grep -qF "// $expected" "$work/example/limits.cpp" || fail "the README's example does not say it prints $expected"
cat > "$work/example/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(limits LANGUAGES CXX)
find_package(fcsens 0.1 REQUIRED)
add_executable(limits limits.cpp)
target_link_libraries(limits PRIVATE fcsens::fcsens)
add_executable(limits_static limits.cpp)
target_link_libraries(limits_static PRIVATE fcsens::fcsens_static)
CMAKE
cmake -S "$work/example" -B "$work/example/build" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_PREFIX_PATH="$prefix" > "$work/example.log" 2>&1 &&
  cmake --build "$work/example/build" >> "$work/example.log" 2>&1 ||
  { cat "$work/example.log"; fail "the example does not build with find_package(fcsens)"; }
[ "$("$work/example/build/limits")" = "$expected" ] || fail "the shared-library example printed otherwise"
[ "$("$work/example/build/limits_static")" = "$expected" ] || fail "the static example printed otherwise"
! ldd "$work/example/build/limits_static" | grep -q libfcsens || fail "the static example loads libfcsens"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
"$compiler" -std=c++20 "$work/example/limits.cpp" $(pkg-config --cflags --libs fcsens) \
  -o "$work/example/limits_pc" || fail "the example does not build with pkg-config"
[ "$(LD_LIBRARY_PATH=$prefix/lib "$work/example/limits_pc")" = "$expected" ] ||
  fail "the pkg-config example printed otherwise"
[ "$(pkg-config --variable=includedir fcsens)" -ef "$prefix/include" ] ||
  fail "fcsens.pc does not find the prefix it lies under"

if [ -n "$python" ]; then
  site=$(ls -d "$prefix"/lib/python3.*/dist-packages) || fail "no Python package directory"
  [ "$(PYTHONPATH=$site "$python" -c 'import fcsens; print(fcsens.__file__)')" = \
    "$site/fcsens/__init__.py" ] || fail "fcsens is not imported from $site"
  for file in __init__.pyi py.typed; do
    [ -f "$site/fcsens/$file" ] || fail "fcsens/$file is not installed"
  done
  ! readelf -S "$site"/fcsens/_fcsens*.so | grep -q '\.debug_info' || fail "the module is not stripped"
  [ "$(PYTHONPATH=$site "$python" -c 'import fcsens; print(f"{fcsens.interval(0, 3.5).upper:.2f}")')" = 1.06 ] ||
    fail "the installed module computes otherwise"
fi
echo "install test: passed"
