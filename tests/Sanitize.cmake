# The sanitizer tree (tests/sanitize), built by clang in build/<dir>/sanitize so the main build
# stays on GCC. Not part of "all": scripts/test builds it (target `sanitized`) after the main
# tree, and the test `sanitize_build` builds whatever is still out of date before the soak, the
# fuzz targets and the sanitized unit tests run.
find_program(ZV_CLANGXX NAMES clang++ clang++-14)
find_program(ZV_CLANG NAMES clang clang-14)
if(NOT ZV_CLANGXX OR NOT ZV_CLANG)
  message(FATAL_ERROR "The sanitizer tree needs clang and clang++ (Debian packages clang and "
    "libclang-rt-14-dev; bash scripts/test installs them), or configure with -DZV_BUILD_TESTS=OFF.")
endif()
include(ExternalProject)
include(ProcessorCount)
ProcessorCount(ZV_JOBS)
if(ZV_JOBS EQUAL 0)
  set(ZV_JOBS 2)
endif()
set(ZV_SANITIZE_DIR ${CMAKE_BINARY_DIR}/sanitize)
set(ZV_SANITIZE_ARGS -DCMAKE_CXX_COMPILER=${ZV_CLANGXX} -DCMAKE_C_COMPILER=${ZV_CLANG}
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DZV_RUN_DIR=${ZV_RUN_DIR})
# The caller's compiler launcher, if any, serves this tree too.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND ZV_SANITIZE_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(sanitized
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/sanitize
  BINARY_DIR ${ZV_SANITIZE_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS ${ZV_SANITIZE_ARGS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${ZV_SANITIZE_DIR} -j ${ZV_JOBS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  EXCLUDE_FROM_ALL TRUE)

add_test(NAME sanitize_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target sanitized)
set_tests_properties(sanitize_build PROPERTIES FIXTURES_SETUP sanitized TIMEOUT 3600)

# What every sanitized run is held to: a report ends it with a failure.
set(ZV_SANITIZE_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/soak/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")

# The unit tests once more under the sanitizers (without the game's object families, see
# tests/UnitTests.cmake), in two halves (GoogleTest's shards) that run side by side.
foreach(number 1 2)
  math(EXPR index "${number} - 1")
  add_test(NAME unit_tests_sanitized_${number}of2 COMMAND ${ZV_SANITIZE_DIR}/unit_tests
    --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # Among the longest tests: started first (COST), so nothing waits for them at the end.
  set_tests_properties(unit_tests_sanitized_${number}of2 PROPERTIES FIXTURES_REQUIRED sanitized
    COST 80 ENVIRONMENT "${ZV_SANITIZE_ENV};GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${index}"
    TIMEOUT 1200 LABELS sanitize)
endforeach()
