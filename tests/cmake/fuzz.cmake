# Fuzz targets (libFuzzer), built by the sanitizer tree (tests/Sanitize.cmake): the first test
# writes the seed corpus, then each target runs for ZV_FUZZ_SECONDS and fails the test on any
# crash. New inputs and crashes go to build/<dir>/fuzz and are read again by the next run, so a
# tree that runs the suite often fuzzes on from where it stopped.
set(ZV_FUZZ_SECONDS 6 CACHE STRING "How long each fuzz target runs in the test suite")
set(ZV_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(ZV_FUZZ_BIN ${ZV_SANITIZE_DIR})

add_test(NAME fuzz_seeds COMMAND ${ZV_FUZZ_BIN}/fuzz_seeds ${ZV_FUZZ_DIR}/seeds)
set_tests_properties(fuzz_seeds PROPERTIES
  FIXTURES_REQUIRED sanitized FIXTURES_SETUP fuzz_corpus)

foreach(target archive png bmp share_config shortcut)
  file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/corpus/${target} ${ZV_FUZZ_DIR}/crashes)
  # New inputs go to corpus/<target>, the seeds are read alongside; stderr of the target is
  # closed (message boxes print there) while libFuzzer's own report still shows.
  add_test(NAME fuzz_${target}
    COMMAND ${ZV_FUZZ_BIN}/fuzz_${target} -max_total_time=${ZV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
      -close_fd_mask=2 -print_final_stats=1 -artifact_prefix=${ZV_FUZZ_DIR}/crashes/${target}-
      ${ZV_FUZZ_DIR}/corpus/${target} ${ZV_FUZZ_DIR}/seeds/${target})
  set_tests_properties(fuzz_${target} PROPERTIES
    FIXTURES_REQUIRED "sanitized;fuzz_corpus" TIMEOUT 120 LABELS fuzz)
endforeach()

# The leaderboard reply reader starts from the small corpus kept in the sources.
file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/corpus/reply)
add_test(NAME fuzz_reply
  COMMAND ${ZV_FUZZ_BIN}/fuzz_reply -max_total_time=${ZV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix=${ZV_FUZZ_DIR}/crashes/reply-
    ${ZV_FUZZ_DIR}/corpus/reply ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/reply)
set_tests_properties(fuzz_reply PROPERTIES
  FIXTURES_REQUIRED sanitized TIMEOUT 120 LABELS fuzz)

# Replay files: the test replays are the seeds.
file(MAKE_DIRECTORY ${ZV_FUZZ_DIR}/corpus/replay)
add_test(NAME fuzz_replay
  COMMAND ${ZV_FUZZ_BIN}/fuzz_replay -max_total_time=${ZV_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix=${ZV_FUZZ_DIR}/crashes/replay-
    ${ZV_FUZZ_DIR}/corpus/replay ${CMAKE_SOURCE_DIR}/tests/replays)
set_tests_properties(fuzz_replay PROPERTIES
  FIXTURES_REQUIRED sanitized TIMEOUT 120 LABELS fuzz)
