# Soak under sanitizers: the program built by GCC with AddressSanitizer and UndefinedBehavior-
# Sanitizer in its own tree, build/<dir>/soak (not part of "all"; the first soak test builds it),
# plays back-to-back games of a scripted player starting at levels 1..15 (each to game over or
# 20 000 ticks) for 300 000 frames and fails on any sanitizer report.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZV_SOAK_CXX ${CMAKE_CXX_COMPILER})
  set(ZV_SOAK_CC ${CMAKE_C_COMPILER})
else()
  find_program(ZV_SOAK_CXX NAMES g++ REQUIRED)
  find_program(ZV_SOAK_CC NAMES gcc REQUIRED)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Scripted games from the levels with a mega-station: formation shapes, ship types, grades and
# score changes in their traces stay within what each level allows.
add_test(NAME levels_replays
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/soak/check_levels.py
    $<TARGET_FILE:zvezdolom> ${ZV_RUN_DIR} ${CMAKE_SOURCE_DIR}/tests/soak/make_replays.py
    3 6 9 12 15)
set_tests_properties(levels_replays PROPERTIES TIMEOUT 300)

include(ExternalProject)
set(ZV_SOAK_DIR ${CMAKE_BINARY_DIR}/soak)
set(ZV_SOAK_ARGS -DCMAKE_CXX_COMPILER=${ZV_SOAK_CXX} -DCMAKE_C_COMPILER=${ZV_SOAK_CC}
  -DZV_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DZV_RUN_DIR=${ZV_RUN_DIR})
# The caller's compiler launcher, if any, serves this tree too.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND ZV_SOAK_ARGS -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(soak_program
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/soak
  BINARY_DIR ${ZV_SOAK_DIR}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS ${ZV_SOAK_ARGS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${ZV_SOAK_DIR} -j 2
  INSTALL_COMMAND ""
  BUILD_ALWAYS TRUE
  EXCLUDE_FROM_ALL TRUE)

add_test(NAME soak_build
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target soak_program)
set_tests_properties(soak_build PROPERTIES FIXTURES_SETUP soak_binary TIMEOUT 1800)

set(ZV_SOAK_LEVELS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)
add_test(NAME soak_replays
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/soak/make_replays.py
    ${ZV_SOAK_DIR}/replays ${ZV_SOAK_LEVELS} --prefix soak --end 20000)
set_tests_properties(soak_replays PROPERTIES FIXTURES_SETUP soak_replays)

add_test(NAME soak_asan
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/soak/soak.sh ${ZV_SOAK_DIR}/zvezdolom ${ZV_RUN_DIR}
    ${ZV_SOAK_DIR}/replays 300000)
set_tests_properties(soak_asan PROPERTIES
  FIXTURES_REQUIRED "soak_binary;soak_replays" TIMEOUT 1800 RUN_SERIAL TRUE)
