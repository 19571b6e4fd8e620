# Soak under sanitizers: the program of the sanitizer tree (tests/Sanitize.cmake) plays
# back-to-back games of a scripted player starting at levels 1..15 (each to game over or 20 000
# ticks) for 150 000 frames and fails on any sanitizer report.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Scripted games from the levels with a mega-station: formation shapes, ship types, grades and
# score changes in their traces stay within what each level allows.
add_test(NAME levels_replays
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/soak/check_levels.py
    $<TARGET_FILE:zvezdolom> ${ZV_RUN_DIR} ${CMAKE_SOURCE_DIR}/tests/soak/make_replays.py
    3 6 9 12 15)
set_tests_properties(levels_replays PROPERTIES TIMEOUT 300)

set(ZV_SOAK_DIR ${CMAKE_BINARY_DIR}/soak)
set(ZV_SOAK_LEVELS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)
add_test(NAME soak_replays
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/soak/make_replays.py
    ${ZV_SOAK_DIR}/replays ${ZV_SOAK_LEVELS} --prefix soak --end 20000)
set_tests_properties(soak_replays PROPERTIES FIXTURES_SETUP soak_replays)

add_test(NAME soak_asan
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/soak/soak.sh ${ZV_SANITIZE_DIR}/zvezdolom ${ZV_RUN_DIR}
    ${ZV_SOAK_DIR}/replays 150000)
set_tests_properties(soak_asan PROPERTIES
  FIXTURES_REQUIRED "sanitized;soak_replays" TIMEOUT 1800 COST 90)
