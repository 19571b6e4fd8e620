# Checks of the interface pictures: every menu and panel picture is registered in its archives
# with its patterns, and the drawings keep the places the program draws over free.
file(GLOB ZV_UIART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/ui_*.cpp)
file(GLOB ZV_UIART_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/UiArt*.cpp)
add_executable(ui_art_tests ${ZV_UIART_TEST_SOURCES} ${ZV_UIART_SOURCES}
  ${CMAKE_SOURCE_DIR}/tools/artgen/Art.cpp)
target_include_directories(ui_art_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/artgen)
target_link_libraries(ui_art_tests PRIVATE PkgConfig::CAIRO m GTest::gtest GTest::gtest_main)
gtest_discover_tests(ui_art_tests DISCOVERY_TIMEOUT 60)
