# Per-frame HUD text: the cost of drawing through the shared glyph textures, against rasterising
# the same texts every frame.
add_executable(bench_text ${CMAKE_CURRENT_LIST_DIR}/text_hud.cpp)
target_link_libraries(bench_text PRIVATE zv_engine)
target_compile_definitions(bench_text PRIVATE ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
