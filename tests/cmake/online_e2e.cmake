# A result sent from the real program under Xvfb to the reference leaderboard service.
add_test(NAME e2e_online
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/online_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/online ${CMAKE_SOURCE_DIR}/tools/leaderboard/server.py)
set_tests_properties(e2e_online PROPERTIES TIMEOUT 600)
