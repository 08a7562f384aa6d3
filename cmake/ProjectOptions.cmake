# Compile options for the project's own targets. The printed digits depend on
# every rounding, so no multiply-add may be fused and fast-math is never used.
add_library(fcsens_options INTERFACE)
target_compile_options(fcsens_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror
  -ffp-contract=off -fno-fast-math)

if(FCSENS_SANITIZE)
  target_compile_options(fcsens_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(fcsens_options INTERFACE -fsanitize=address,undefined)
endif()

if(FCSENS_FUZZ)
  target_compile_options(fcsens_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(fcsens_options INTERFACE -fsanitize=address,undefined)
endif()
