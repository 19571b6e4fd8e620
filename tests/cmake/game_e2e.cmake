# End-to-end test of a game on the real program under Xvfb, and of its result's replay: watched
# from the table and played to the same score by the runner (config_dump comes from e2e.cmake).
add_test(NAME e2e_game
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/game_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/game $<TARGET_FILE:config_dump>)
set_tests_properties(e2e_game PROPERTIES TIMEOUT 600 COST 100)
