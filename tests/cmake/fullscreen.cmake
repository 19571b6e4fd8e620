# End-to-end test of full screen under a window manager (openbox) on the real program in Xvfb.
add_test(NAME e2e_fullscreen
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/fullscreen_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/fullscreen)
set_tests_properties(e2e_fullscreen PROPERTIES TIMEOUT 300)
# The same with no window manager at all: the game sizes its X window itself.
add_test(NAME e2e_fullscreen_bare
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/fullscreen_e2e.sh ${ZV_RUN_DIR}
    ${CMAKE_BINARY_DIR}/screens/fullscreen bare)
set_tests_properties(e2e_fullscreen_bare PROPERTIES TIMEOUT 300)
