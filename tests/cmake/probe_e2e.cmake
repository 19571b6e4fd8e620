# The real program and its replay runner meeting hostile files and signals (offscreen driver).
add_test(NAME e2e_probe
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/probe_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/replays)
set_tests_properties(e2e_probe PROPERTIES TIMEOUT 180)
