add_executable(bench_timer ${CMAKE_CURRENT_LIST_DIR}/timer_idle.cpp)
target_link_libraries(bench_timer PRIVATE zv_engine)
