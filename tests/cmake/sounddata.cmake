# Checks of the generated sound effects and music modules (made by running sfxgen and
# xmcompose into a temporary directory), and of the composer's writer and instruments.
file(GLOB ZV_SOUNDDATA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/SoundData*.cpp)
add_executable(sound_data_tests ${ZV_SOUNDDATA_TEST_SOURCES})
target_link_libraries(sound_data_tests PRIVATE zv_compose GTest::gtest GTest::gtest_main
  PkgConfig::OPENMPT)
target_compile_definitions(sound_data_tests PRIVATE
  ZV_SFXGEN="$<TARGET_FILE:sfxgen>" ZV_XMCOMPOSE="$<TARGET_FILE:xmcompose>")
add_dependencies(sound_data_tests sfxgen xmcompose)
gtest_discover_tests(sound_data_tests DISCOVERY_TIMEOUT 60)
