# The layers of src/ as static libraries, each linked only to the one below:
#   platform <- engine <- text <- publisher <- shell <- game <- the programs.
# A static library cannot call up a layer: the program would not link. The SDL back end is a
# library of its own, the only one compiled against SDL and X; the platform layer reaches it
# through the back-end contract (Backend.h), so the link between the two runs both ways.
# Used by the main build and the sanitizer tree; ZV_SOURCE_DIR is the repository.
set(ZV_SRC ${ZV_SOURCE_DIR}/src)

file(GLOB_RECURSE ZV_PLATFORM_SOURCES CONFIGURE_DEPENDS ${ZV_SRC}/platform/*.cpp)
file(GLOB_RECURSE ZV_PLATFORM_SDL_SOURCES CONFIGURE_DEPENDS ${ZV_SRC}/platform/sdl/*.cpp)
file(GLOB_RECURSE ZV_PLATFORM_WEB_SOURCES CONFIGURE_DEPENDS ${ZV_SRC}/platform/web/*.cpp)
list(REMOVE_ITEM ZV_PLATFORM_SOURCES ${ZV_PLATFORM_SDL_SOURCES} ${ZV_PLATFORM_WEB_SOURCES})
# The SDL back end's message box drawn in the page: SDL's, so it lives in platform/sdl/, and the
# browser's alone.
list(REMOVE_ITEM ZV_PLATFORM_SDL_SOURCES ${ZV_SRC}/platform/sdl/SdlMessageBoxWeb.cpp)
if(EMSCRIPTEN)
  # The browser's back end is the SDL one on SDL's Emscripten port, with the browser's HTTP
  # client, links, message box and frame loop in place of the desktop's (platform/web/).
  list(REMOVE_ITEM ZV_PLATFORM_SOURCES ${ZV_SRC}/platform/Http.cpp ${ZV_SRC}/platform/Shell.cpp)
  list(REMOVE_ITEM ZV_PLATFORM_SDL_SOURCES ${ZV_SRC}/platform/sdl/SdlMessageBox.cpp)
  list(APPEND ZV_PLATFORM_SDL_SOURCES ${ZV_SRC}/platform/sdl/SdlMessageBoxWeb.cpp)
  set_source_files_properties(${ZV_SRC}/platform/sdl/SdlMessageBoxWeb.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  list(APPEND ZV_PLATFORM_SDL_SOURCES ${ZV_PLATFORM_WEB_SOURCES})
  set_source_files_properties(${ZV_PLATFORM_WEB_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()

add_library(zv_platform STATIC ${ZV_PLATFORM_SOURCES})
target_include_directories(zv_platform PUBLIC ${ZV_SRC})
# No platform header names these libraries, so no layer above compiles with their flags.
target_link_libraries(zv_platform PRIVATE zv_platform_sdl PkgConfig::PNG ZLIB::ZLIB
  PkgConfig::FREETYPE PkgConfig::FONTCONFIG PkgConfig::OPENMPT Threads::Threads)
if(NOT EMSCRIPTEN)
  # libcurl is opened on the first request (platform/Http.cpp): its headers only.
  target_include_directories(zv_platform PRIVATE
    $<TARGET_PROPERTY:PkgConfig::CURL,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(zv_platform PRIVATE ${CMAKE_DL_LIBS})
endif()

add_library(zv_platform_sdl STATIC ${ZV_PLATFORM_SDL_SOURCES})
target_link_libraries(zv_platform_sdl PRIVATE zv_platform PkgConfig::SDL2 PkgConfig::X11)

foreach(pair engine:platform text:engine publisher:text shell:publisher game:shell)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 layer)
  list(GET pair 1 below)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ZV_SRC}/${layer}/*.cpp)
  add_library(zv_${layer} STATIC ${sources})
  target_link_libraries(zv_${layer} PUBLIC zv_${below})
endforeach()

# Each layer compiles in batches of files: most sources include the same big headers, which a
# batch then reads once (a fifth of the compile time on two cores).
set_target_properties(zv_platform zv_platform_sdl zv_engine zv_text zv_publisher zv_shell zv_game
  PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
# A screen keeps its routines (Enter, Tick, Leave...) under the same names as every other screen.
file(GLOB_RECURSE ZV_SCREEN_SOURCES CONFIGURE_DEPENDS ${ZV_SRC}/*/screens/*.cpp)
set_source_files_properties(${ZV_SCREEN_SOURCES} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The replay tap's class is the viewer's and the recorder's front: batched with them, its code
# would be inlined into theirs, and the call check would see a circle where calls run one way.
set_source_files_properties(${ZV_SRC}/game/replay/ReplayHooks.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The game's logic rests on these routines giving the same bits in every build: no a*b+c in one
# rounding, whatever a compiler's default.
set_source_files_properties(${ZV_SRC}/platform/ExactMath.cpp PROPERTIES
  COMPILE_OPTIONS -ffp-contract=off SKIP_UNITY_BUILD_INCLUSION ON)
