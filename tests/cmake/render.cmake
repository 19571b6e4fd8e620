# The render scene: the drawing stack on the real SDL back end (offscreen video driver, opengl
# renderer), drawn into render_scene.png in the build tree and checked pixel by pixel.
file(GLOB ZV_RENDER_SCENE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RenderScene*.cpp)
add_executable(render_scene_tests ${ZV_RENDER_SCENE_SOURCES})
target_include_directories(render_scene_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(render_scene_tests PRIVATE zv_engine GTest::gtest)
target_compile_definitions(render_scene_tests PRIVATE ZV_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME render_scene COMMAND render_scene_tests)
set_tests_properties(render_scene PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_RENDER_DRIVER=opengl;SDL_RENDER_BATCHING=1"
  TIMEOUT 120)
