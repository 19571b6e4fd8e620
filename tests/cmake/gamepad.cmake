# A virtual SDL game controller driving the real SDL back end and the real game: SDL's offscreen
# video and dummy audio, so neither a display, a sound card nor a pad is needed.
add_executable(gamepad_sdl_tests ${CMAKE_CURRENT_SOURCE_DIR}/e2e/GamepadSdlTest.cpp)
target_include_directories(gamepad_sdl_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gamepad_sdl_tests PRIVATE zv_game GTest::gtest PkgConfig::SDL2)
target_compile_definitions(gamepad_sdl_tests PRIVATE ZV_RUN_DIR="${ZV_RUN_DIR}")
add_dependencies(gamepad_sdl_tests gamedata)
add_test(NAME gamepad_sdl COMMAND gamepad_sdl_tests)
set_tests_properties(gamepad_sdl PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_RENDER_DRIVER=opengl;SDL_RENDER_BATCHING=1;SDL_AUDIODRIVER=dummy"
  TIMEOUT 180)
