# Checks of the scenery and effect pictures: names and pattern counts the game relies on, seams
# of the scrolling and turning layers, the trail geometry, and that animations change.
file(GLOB ZV_FXART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/fx_*.cpp
  ${CMAKE_SOURCE_DIR}/tools/artgen/world_*.cpp)
file(GLOB ZV_FXART_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/FxArt*.cpp)
add_executable(fx_art_tests ${ZV_FXART_TEST_SOURCES} ${ZV_FXART_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/artgen/Art.cpp)
target_include_directories(fx_art_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/artgen)
target_link_libraries(fx_art_tests PRIVATE PkgConfig::CAIRO m GTest::gtest GTest::gtest_main)
gtest_discover_tests(fx_art_tests DISCOVERY_TIMEOUT 60)
