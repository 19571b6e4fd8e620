# Input on the real SDL back end and the real game: a virtual SDL game controller, and the
# screenshot key reading back the renderer's frame. SDL's offscreen video and dummy audio, so
# neither a display, a sound card nor a pad is needed.
add_executable(sdl_input_tests ${CMAKE_CURRENT_SOURCE_DIR}/e2e/SdlInputTest.cpp)
target_include_directories(sdl_input_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sdl_input_tests PRIVATE zv_game GTest::gtest PkgConfig::SDL2)
target_compile_definitions(sdl_input_tests PRIVATE ZV_RUN_DIR="${ZV_RUN_DIR}")
add_dependencies(sdl_input_tests gamedata)
add_test(NAME sdl_input COMMAND sdl_input_tests)
set_tests_properties(sdl_input PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_RENDER_DRIVER=opengl;SDL_RENDER_BATCHING=1;SDL_AUDIODRIVER=dummy"
  TIMEOUT 180)
