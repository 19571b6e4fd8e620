# End-to-end test of the program and the window system under Xvfb: no display, message boxes
# drawn with the game's fonts, the window's close box.
add_test(NAME e2e_window
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window_e2e.sh ${ZV_RUN_DIR} ${CMAKE_BINARY_DIR}/screens/window)
set_tests_properties(e2e_window PROPERTIES TIMEOUT 300)
