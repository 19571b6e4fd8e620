# The busy field of play: CollideAll over it (Google Benchmark) and its frame against plain quads
# on the SDL renderer. Both build the field from the real sprite classes and pictures.
find_package(benchmark REQUIRED)
add_executable(bench_collide ${CMAKE_CURRENT_LIST_DIR}/collide.cpp)
target_include_directories(bench_collide PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_collide PRIVATE zv_game benchmark::benchmark)
add_dependencies(bench_collide gamedata)

add_executable(bench_fill ${CMAKE_CURRENT_LIST_DIR}/fill.cpp)
target_include_directories(bench_fill PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_fill PRIVATE zv_game)
add_dependencies(bench_fill gamedata)

# Pixels drawn and CPU spent by the menu screens against busy play.
add_executable(bench_menu_frames ${CMAKE_CURRENT_LIST_DIR}/menu_frames.cpp)
target_include_directories(bench_menu_frames PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_menu_frames PRIVATE zv_game)
add_dependencies(bench_menu_frames gamedata)
