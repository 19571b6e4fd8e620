add_executable(bench_exact_math ${CMAKE_CURRENT_LIST_DIR}/exact_math.cpp)
target_link_libraries(bench_exact_math PRIVATE zv_platform)
