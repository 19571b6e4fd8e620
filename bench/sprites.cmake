# Sprite throughput: N 32x32 sprites through TSprite, the image list, the renderer and the SDL
# device, compared side by side with SDL's testsprite2 in bench/figures/sprites.sh.
add_executable(bench_sprites ${CMAKE_CURRENT_LIST_DIR}/sprites.cpp)
target_link_libraries(bench_sprites PRIVATE zv_engine)
