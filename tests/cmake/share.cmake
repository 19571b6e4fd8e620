# End-to-end test of the exit promotion screen on the real program under Xvfb.
add_test(NAME e2e_share
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/share_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/share)
set_tests_properties(e2e_share PROPERTIES TIMEOUT 300)
