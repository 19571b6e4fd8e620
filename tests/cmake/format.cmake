# One formatting style for the whole tree: every C++ file of src/, tests/, bench/ and tools/ is as
# clang-format (the checked-in .clang-format) writes it. The browser's own files are left out
# (platform/web/, the page's message box): their EM_JS blocks hold JavaScript, which
# clang-format would rewrite as C++.
add_test(NAME format
  COMMAND bash -c "cd '${ZV_SOURCE_DIR}' && find src tests bench tools \\( -name '*.cpp' -o -name '*.h' \\) -not -path 'src/platform/web/*' -not -name 'SdlMessageBoxWeb.cpp' -print0 | xargs -0 clang-format --dry-run --Werror")
set_tests_properties(format PROPERTIES TIMEOUT 120)
