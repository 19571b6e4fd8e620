# The unit and integration tests on the headless back end: one binary, mirroring src/. Built by
# the main build and again by the sanitizer tree (tests/sanitize); ZV_RUN_DIR holds the data.
set(ZV_TESTS_DIR ${ZV_SOURCE_DIR}/tests)
file(GLOB_RECURSE ZV_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${ZV_TESTS_DIR}/platform/*.cpp
  ${ZV_TESTS_DIR}/engine/*.cpp ${ZV_TESTS_DIR}/shell/*.cpp ${ZV_TESTS_DIR}/game/*.cpp
  ${ZV_TESTS_DIR}/text/*.cpp ${ZV_TESTS_DIR}/publisher/*.cpp ${ZV_TESTS_DIR}/support/*.cpp)
# The game's object families: each of their tests is a level on the real form with every archive
# loaded. The sanitizer tree leaves them out (ZV_UNIT_TESTS_WITHOUT_FAMILIES): the soak plays the
# same objects under the same sanitizers, and here they would take half of its run, mostly
# copying pictures into fresh pages.
if(ZV_UNIT_TESTS_WITHOUT_FAMILIES)
  foreach(family Player Stations Enemies Meteorites Prizes Islands Formations Creatures Hud
      Explosions World Level)
    list(REMOVE_ITEM ZV_UNIT_TEST_SOURCES ${ZV_TESTS_DIR}/game/${family}Test.cpp)
  endforeach()
endif()
add_executable(unit_tests ${ZV_UNIT_TEST_SOURCES})
# Compiled in batches of a few files: GoogleTest's and the layers' headers are then read once a
# batch instead of once a file, which halves the tree's compile time.
set_target_properties(unit_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
# The tests' own code is compiled without optimisation (the layers under test keep theirs): it
# runs once per test, and -O0 halves the compile time of the tree's largest target.
target_compile_options(unit_tests PRIVATE -O0)
target_include_directories(unit_tests PRIVATE ${ZV_TESTS_DIR})
# The image tests make their damaged files with libpng and zlib; the archive tests build archives
# with the archive writer's library and also run the oilpack tool itself.
target_link_libraries(unit_tests PRIVATE zv_game oilwriter GTest::gtest GTest::gmock
  PkgConfig::PNG ZLIB::ZLIB)
target_compile_definitions(unit_tests PRIVATE
  ZV_RUN_DIR="${ZV_RUN_DIR}" ZV_SOURCE_DIR="${ZV_SOURCE_DIR}" ZV_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(unit_tests oilpack)
