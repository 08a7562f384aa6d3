# Compile options for the project's own targets. The printed digits depend on
# every rounding, so no multiply-add may be fused and fast-math is never used.
add_library(fcsens_options INTERFACE)
target_compile_options(fcsens_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -ffp-contract=off -fno-fast-math)

# Warnings stop the developers' and CI's builds (the presets and .ci/run turn
# this on), never a user's or a packager's build with another compiler.
if(FCSENS_WERROR)
  target_compile_options(fcsens_options INTERFACE -Werror)
endif()

# g++ 12 reports overlapping copies inside std::string's own code at -O2 and
# above when strings are concatenated (GCC bug 105329); the warning says
# nothing about the project's code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(fcsens_options INTERFACE -Wno-restrict)
endif()

if(FCSENS_SANITIZE)
  target_compile_options(fcsens_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(fcsens_options INTERFACE -fsanitize=address,undefined)
endif()

if(FCSENS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FCSENS_FUZZ needs clang (libFuzzer); configure with "
                        "-DCMAKE_CXX_COMPILER=clang++, not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  target_compile_options(fcsens_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(fcsens_options INTERFACE -fsanitize=address,undefined)
endif()
