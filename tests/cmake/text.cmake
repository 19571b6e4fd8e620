# The text scene: both fonts with every face the game names on the real SDL back end (offscreen
# video driver, opengl renderer), drawn into text_scene.png in the build tree and checked.
file(GLOB ZV_TEXT_SCENE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/TextScene*.cpp)
add_executable(text_scene_tests ${ZV_TEXT_SCENE_SOURCES})
target_include_directories(text_scene_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(text_scene_tests PRIVATE zv_engine GTest::gtest)
target_compile_definitions(text_scene_tests PRIVATE
  ZV_BINARY_DIR="${CMAKE_BINARY_DIR}" ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME text_scene COMMAND text_scene_tests)
set_tests_properties(text_scene PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_RENDER_DRIVER=opengl;SDL_RENDER_BATCHING=1"
  TIMEOUT 120)
