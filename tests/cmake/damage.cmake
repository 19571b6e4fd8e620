# End-to-end test of damaged installations and contested folders on the real program under Xvfb.
add_test(NAME e2e_damage COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/damage_e2e.sh ${ZV_RUN_DIR})
set_tests_properties(e2e_damage PROPERTIES TIMEOUT 300)
