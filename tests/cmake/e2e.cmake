# End-to-end test of the menus on the real program under Xvfb (a game: game_e2e.cmake).
add_executable(config_dump ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ConfigDump.cpp)
target_link_libraries(config_dump PRIVATE zv_shell)
add_test(NAME e2e_menus
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/menus_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens $<TARGET_FILE:config_dump>)
# The longest test of the suite: started first (COST), so nothing waits for it at the end.
set_tests_properties(e2e_menus PROPERTIES TIMEOUT 600 COST 190)
add_test(NAME e2e_english
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/english_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/english)
set_tests_properties(e2e_english PROPERTIES TIMEOUT 300)
add_test(NAME e2e_pad
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pad_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/pad $<TARGET_FILE:config_dump>)
set_tests_properties(e2e_pad PROPERTIES TIMEOUT 300 COST 120)
