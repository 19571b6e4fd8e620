# Checks of the craft and structure pictures: names, sizes and pattern counts the game objects
# use, cannons and guns landing on the hull, and solid texels in the invisible sensors.
file(GLOB ZV_SHIPART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/ships_*.cpp)
file(GLOB ZV_SHIPART_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/ShipArt*.cpp)
add_executable(ship_art_tests ${ZV_SHIPART_TEST_SOURCES} ${ZV_SHIPART_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/artgen/Art.cpp)
target_include_directories(ship_art_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/artgen)
target_link_libraries(ship_art_tests PRIVATE PkgConfig::CAIRO m GTest::gtest GTest::gtest_main)
gtest_discover_tests(ship_art_tests DISCOVERY_TIMEOUT 60)
