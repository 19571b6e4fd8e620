add_executable(bench_audio ${CMAKE_CURRENT_LIST_DIR}/audio_mix.cpp)
target_link_libraries(bench_audio PRIVATE zv_engine)
target_include_directories(bench_audio PRIVATE ${CMAKE_SOURCE_DIR}/tests)
