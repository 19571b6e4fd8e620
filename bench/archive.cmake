# Archive load (reader, decoder, texture creation) against libpng alone.
add_executable(bench_archive ${CMAKE_CURRENT_LIST_DIR}/archive_load.cpp)
target_link_libraries(bench_archive PRIVATE zv_engine oilwriter PkgConfig::PNG)
