add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/audio_mix.cpp)
target_link_libraries(bench_audio PRIVATE zv_engine)
target_include_directories(bench_audio PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# The game's mix through the headless output: loudness of the menu music and of a level, its
# true peak and clipped samples, music against effects.
add_executable(bench_mix_levels ${CMAKE_CURRENT_LIST_DIR}/mix_levels.cpp)
target_include_directories(bench_mix_levels PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_mix_levels PRIVATE zv_game)
add_dependencies(bench_mix_levels gamedata)
