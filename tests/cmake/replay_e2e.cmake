# End-to-end test of a best run's replay: recorded through the real window under Xvfb, watched
# from the table, and played to the same score by the runner.
add_test(NAME e2e_replay
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/replay_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/replay)
set_tests_properties(e2e_replay PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
