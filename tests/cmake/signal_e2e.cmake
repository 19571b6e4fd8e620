# End-to-end test of the real program ended by SIGTERM and SIGHUP under Xvfb.
add_test(NAME e2e_signals
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/signal_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/signals)
set_tests_properties(e2e_signals PROPERTIES TIMEOUT 120)
