# Fuzz targets (libFuzzer): built by clang in their own tree, build/<dir>/fuzz, so the main
# build stays on GCC. Not part of "all": the first fuzz test builds them, the next writes the
# seed corpus, then each target runs for 30 seconds and fails the test on any crash.
find_program(ZV_CLANGXX NAMES clang++ clang++-14)
find_program(ZV_CLANG NAMES clang clang-14)
if(NOT ZV_CLANGXX OR NOT ZV_CLANG)
  message(FATAL_ERROR "The fuzz targets need clang and clang++ (Debian packages clang and "
    "libclang-rt-14-dev; bash scripts/test installs them), or configure with -DZV_BUILD_TESTS=OFF.")
endif()
include(ExternalProject)
set(ZV_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(fuzz_targets
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz
  BINARY_DIR ${ZV_FUZZ_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${ZV_CLANGXX} -DCMAKE_C_COMPILER=${ZV_CLANG}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SOURCE_DIR=${CMAKE_SOURCE_DIR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  EXCLUDE_FROM_ALL TRUE)

add_test(NAME fuzz_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target fuzz_targets)
set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP fuzz_binaries TIMEOUT 3600)

add_test(NAME fuzz_seeds COMMAND ${ZV_FUZZ_DIR}/fuzz_seeds ${ZV_FUZZ_DIR}/seeds)
set_tests_properties(fuzz_seeds PROPERTIES
  FIXTURES_REQUIRED fuzz_binaries FIXTURES_SETUP fuzz_corpus)

foreach(target archive png bmp share_config shortcut)
  file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/corpus/${target} ${ZV_FUZZ_DIR}/crashes)
  # New inputs go to corpus/<target>, the seeds are read alongside; stderr of the target is
  # closed (message boxes print there) while libFuzzer's own report still shows.
  add_test(NAME fuzz_${target}
    COMMAND ${ZV_FUZZ_DIR}/fuzz_${target} -max_total_time=30 -timeout=10 -rss_limit_mb=2048
      -close_fd_mask=2 -print_final_stats=1 -artifact_prefix=${ZV_FUZZ_DIR}/crashes/${target}-
      ${ZV_FUZZ_DIR}/corpus/${target} ${ZV_FUZZ_DIR}/seeds/${target})
  set_tests_properties(fuzz_${target} PROPERTIES
    FIXTURES_REQUIRED "fuzz_binaries;fuzz_corpus" TIMEOUT 120 LABELS fuzz)
endforeach()

# The leaderboard reply reader starts from the small corpus kept in the sources.
file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/corpus/reply)
add_test(NAME fuzz_reply
  COMMAND ${ZV_FUZZ_DIR}/fuzz_reply -max_total_time=30 -timeout=10 -rss_limit_mb=2048
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix=${ZV_FUZZ_DIR}/crashes/reply-
    ${ZV_FUZZ_DIR}/corpus/reply ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/reply)
set_tests_properties(fuzz_reply PROPERTIES
  FIXTURES_REQUIRED fuzz_binaries TIMEOUT 120 LABELS fuzz)

# Replay files: the test replays are the seeds.
file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/corpus/replay)
add_test(NAME fuzz_replay
  COMMAND ${ZV_FUZZ_DIR}/fuzz_replay -max_total_time=30 -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix=${ZV_FUZZ_DIR}/crashes/replay-
    ${ZV_FUZZ_DIR}/corpus/replay ${CMAKE_SOURCE_DIR}/tests/replays)
set_tests_properties(fuzz_replay PROPERTIES
  FIXTURES_REQUIRED fuzz_binaries TIMEOUT 120 LABELS fuzz)
