# Layer rules of src/, checked on every file's include lines and code (comments left out):
#   - engine and platform include nothing of shell/, game/ or publisher/; platform nothing of
#     engine/; publisher nothing of shell/ or game/; shell nothing of game/;
#   - only platform/sdl names SDL (its API, its headers, the platform/sdl/ headers), and only
#     platform/headless includes the headless headers;
#   - engine, publisher, shell and game never include platform/Backend.h.
# This file is also the check itself when run with cmake -P -DSOURCE_DIR=<repository>.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(SET CMP0057 NEW)
  # Files allowed to break one rule for now, each with the rule it breaks.
  set(allowed
  )
  set(failures "")
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
  foreach(path ${files})
    file(READ ${SOURCE_DIR}/${path} text)
    # Comments may name anything; only code counts.
    string(REGEX REPLACE "//[^\n]*" "" code "${text}")
    string(REGEX MATCHALL "#include [\"<][^\">]+[\">]" includes "${code}")
    set(broken "")
    if(path MATCHES "^src/(engine|platform)/" AND includes MATCHES "[\"<](shell|game|publisher)/")
      list(APPEND broken "includes shell, game or publisher")
    endif()
    if(path MATCHES "^src/platform/" AND includes MATCHES "[\"<]engine/")
      list(APPEND broken "includes engine")
    endif()
    if(path MATCHES "^src/publisher/" AND includes MATCHES "[\"<](shell|game)/")
      list(APPEND broken "includes shell or game")
    endif()
    if(path MATCHES "^src/shell/" AND includes MATCHES "[\"<]game/")
      list(APPEND broken "includes game")
    endif()
    if(NOT path MATCHES "^src/platform/sdl/" AND NOT "${path}:sdl" IN_LIST allowed
       AND (code MATCHES "SDL_" OR includes MATCHES "[\"<](SDL|SDL2/)" OR includes MATCHES "platform/sdl/"))
      list(APPEND broken "names SDL outside platform/sdl")
    endif()
    if(NOT path MATCHES "^src/platform/headless/" AND includes MATCHES "platform/headless/")
      list(APPEND broken "includes a headless back-end header")
    endif()
    if(path MATCHES "^src/(engine|publisher|shell|game)/|^src/main.cpp"
       AND includes MATCHES "platform/Backend.h")
      list(APPEND broken "includes platform/Backend.h")
    endif()
    foreach(rule ${broken})
      string(APPEND failures "  ${path}: ${rule}\n")
    endforeach()
  endforeach()
  if(failures)
    message(FATAL_ERROR "layer rules broken:\n${failures}")
  endif()
  list(LENGTH files count)
  message(STATUS "layer rules hold in ${count} files")
  return()
endif()

add_test(NAME layers
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
