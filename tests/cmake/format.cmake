# One formatting style for the whole tree: every C++ file of src/, tests/, bench/ and tools/ is as
# clang-format (the checked-in .clang-format) writes it. The browser back end is left out: its
# EM_JS blocks hold JavaScript, which clang-format would rewrite as C++.
add_test(NAME format
  COMMAND bash -c "cd '${ZV_SOURCE_DIR}' && find src tests bench tools \\( -name '*.cpp' -o -name '*.h' \\) -not -path 'src/platform/web/*' -print0 | xargs -0 clang-format --dry-run --Werror")
set_tests_properties(format PROPERTIES TIMEOUT 120)
