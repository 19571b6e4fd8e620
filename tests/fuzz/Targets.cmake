# Fuzz targets (libFuzzer) on the sanitizer tree's layers; a target links only the objects it
# needs.
set(ZV_FUZZ_DIR ${ZV_SOURCE_DIR}/tests/fuzz)

add_executable(fuzz_archive ${ZV_FUZZ_DIR}/archive_fuzz.cpp)
target_link_libraries(fuzz_archive PRIVATE zv_engine)

foreach(format Png Bitmap)
  string(TOLOWER ${format} name)
  if(name STREQUAL "bitmap")
    set(name bmp)
  endif()
  add_executable(fuzz_${name} ${ZV_FUZZ_DIR}/picture_fuzz.cpp)
  target_compile_definitions(fuzz_${name} PRIVATE FUZZ_PICTURE_FORMAT=${format})
  target_link_libraries(fuzz_${name} PRIVATE zv_platform ZLIB::ZLIB)
endforeach()

# The promotion screen's definition and shortcut readers.
foreach(reader share_config shortcut)
  string(TOUPPER ${reader} define)
  add_executable(fuzz_${reader} ${ZV_FUZZ_DIR}/share_fuzz.cpp)
  target_compile_definitions(fuzz_${reader} PRIVATE FUZZ_${define})
  target_link_libraries(fuzz_${reader} PRIVATE zv_publisher)
endforeach()

# The leaderboard client's reply reader, and the replay file reader.
add_executable(fuzz_reply ${ZV_FUZZ_DIR}/reply_fuzz.cpp)
target_link_libraries(fuzz_reply PRIVATE zv_publisher)
add_executable(fuzz_replay ${ZV_FUZZ_DIR}/replay_fuzz.cpp)
target_link_libraries(fuzz_replay PRIVATE zv_game)

foreach(target archive png bmp share_config shortcut reply replay)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()

# Writes the seed corpus (no libFuzzer main: a program of its own).
add_executable(fuzz_seeds ${ZV_FUZZ_DIR}/seeds.cpp)
target_include_directories(fuzz_seeds PRIVATE ${ZV_SOURCE_DIR}/tests)
target_link_libraries(fuzz_seeds PRIVATE oilwriter zv_platform PkgConfig::PNG ZLIB::ZLIB)
