# Layer rules of src/, checked on the targets' link graph:
#   - each layer library links only the one below (zv_game -> zv_shell -> zv_publisher ->
#     zv_text -> zv_engine -> zv_platform, and the program only zv_game); the SDL back end (zv_platform_sdl)
#     and the platform layer link each other;
#   - only zv_platform_sdl links SDL and X, and no other layer compiles with their include paths;
# and on every file's include lines and code (comments and string literals left out):
#   - engine and platform include nothing of shell/, game/, publisher/ or text/; platform
#     nothing of engine/; text nothing of publisher/, shell/ or game/; publisher nothing of
#     shell/ or game/; shell nothing of game/;
#   - only platform/sdl names SDL (its API, its headers, the platform/sdl/ headers), and only
#     platform/headless includes the headless headers;
#   - engine, publisher, shell and game never include platform/Backend.h;
#   - no circle of includes in game/ (a file and its header counted as one);
# and, by game_calls.py beside it, no circle of calls among the files of game/ (each family of
# game objects a unit of its own there) and of shell/ (beside the form and its screens).
# This file is also the check itself when run with cmake -P -DSOURCE_DIR=<repository>
# -DGRAPH=<the link graph written at generation time>.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(SET CMP0057 NEW)
  # Files allowed to break one rule for now, each with the rule it breaks.
  set(allowed
  )
  set(failures "")

  include(${GRAPH})
  # The system's own include folder is everybody's.
  list(REMOVE_ITEM sdl_includes "" /usr/include)
  # target -> the one layer library it may link
  set(below
    zv_platform_sdl:zv_platform zv_platform:zv_platform_sdl zv_engine:zv_platform
    zv_text:zv_engine zv_publisher:zv_text zv_shell:zv_publisher zv_game:zv_shell zvezdolom:zv_game)
  foreach(pair ${below})
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 target)
    list(GET pair 1 expected)
    set(layers ${links_${target}})
    list(FILTER layers INCLUDE REGEX "^zv_")
    if(NOT layers STREQUAL expected)
      string(APPEND failures "  ${target}: links ${layers}, only ${expected} allowed\n")
    endif()
    if(NOT target STREQUAL "zv_platform_sdl")
      foreach(library PkgConfig::SDL2 PkgConfig::X11)
        if(library IN_LIST links_${target})
          string(APPEND failures "  ${target}: links ${library} (only zv_platform_sdl may)\n")
        endif()
      endforeach()
      foreach(directory ${sdl_includes})
        if(directory IN_LIST includes_${target})
          string(APPEND failures "  ${target}: compiles with SDL's or X's ${directory}\n")
        endif()
      endforeach()
    endif()
  endforeach()

  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
  foreach(path ${files})
    file(READ ${SOURCE_DIR}/${path} text)
    # Comments and string literals may name anything (an SDL variable set before SDL starts);
    # only code counts.
    string(REGEX REPLACE "//[^\n]*" "" code "${text}")
    string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'" "\"\"" code "${code}")
    string(REGEX MATCHALL "#include [\"<][^\">]+[\">]" includes "${code}")
    set(broken "")
    if(path MATCHES "^src/(engine|platform)/" AND includes MATCHES "[\"<](shell|game|publisher|text)/")
      list(APPEND broken "includes shell, game, publisher or text")
    endif()
    if(path MATCHES "^src/text/" AND includes MATCHES "[\"<](shell|game|publisher)/")
      list(APPEND broken "includes publisher, shell or game")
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
    if(path MATCHES "^src/(engine|text|publisher|shell|game)/|^src/main.cpp"
       AND includes MATCHES "platform/Backend.h")
      list(APPEND broken "includes platform/Backend.h")
    endif()
    foreach(rule ${broken})
      string(APPEND failures "  ${path}: ${rule}\n")
    endforeach()
  endforeach()

  # No include circle inside the game: a file and its header are one unit, and the families of
  # game objects directly in game/ (which hit, spawn and score on each other) are one unit
  # together; units that include nothing still left are taken away until none goes, and what
  # stays is on a circle or leads into one.
  file(GLOB_RECURSE game_files RELATIVE ${SOURCE_DIR}/src
    ${SOURCE_DIR}/src/game/*.h ${SOURCE_DIR}/src/game/*.cpp)
  function(game_unit path out)
    string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${path}")
    string(REGEX REPLACE "^game/[^/]+$" "game/(object families)" unit "${unit}")
    set(${out} "${unit}" PARENT_SCOPE)
  endfunction()
  set(units "")
  foreach(path ${game_files})
    game_unit(${path} unit)
    list(APPEND units ${unit})
    file(STRINGS ${SOURCE_DIR}/src/${path} lines REGEX "^#include \"game/")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"(game/[^\"]+)\".*" "\\1" used "${line}")
      game_unit(${used} used)
      if(NOT used STREQUAL unit)
        list(APPEND uses_${unit} ${used})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES units)
  set(left ${units})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(unit ${left})
      set(pending ${uses_${unit}})
      list(FILTER pending INCLUDE REGEX ".")
      set(waiting "")
      foreach(used ${pending})
        if(used IN_LIST left)
          list(APPEND waiting ${used})
        endif()
      endforeach()
      if(NOT waiting)
        list(REMOVE_ITEM left ${unit})
        set(changed TRUE)
      endif()
    endforeach()
  endwhile()
  foreach(unit ${left})
    set(waiting "")
    foreach(used ${uses_${unit}})
      if(used IN_LIST left)
        list(APPEND waiting ${used})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES waiting)
    string(REPLACE ";" ", " waiting "${waiting}")
    string(APPEND failures "  src/${unit}: on or into an include circle through ${waiting}\n")
  endforeach()

  if(failures)
    message(FATAL_ERROR "layer rules broken:\n${failures}")
  endif()
  list(LENGTH files count)
  list(LENGTH units unit_count)
  message(STATUS "layer rules hold in ${count} files; no include circle among ${unit_count} game units")
  return()
endif()

# The link graph as the generator sees it: each target's direct links, and the include
# directories it compiles with (its own and those its links hand down).
set(graph "set(sdl_includes \"${SDL2_INCLUDE_DIRS};${X11_INCLUDE_DIRS}\")\n")
foreach(target zv_platform_sdl zv_platform zv_engine zv_text zv_publisher zv_shell zv_game zvezdolom)
  string(APPEND graph
    "set(links_${target} \"$<TARGET_PROPERTY:${target},LINK_LIBRARIES>\")\n"
    "set(includes_${target} \"$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>\")\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/layer_graph.cmake CONTENT "${graph}")

add_test(NAME layers
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DGRAPH=${CMAKE_CURRENT_BINARY_DIR}/layer_graph.cmake -P ${CMAKE_CURRENT_LIST_FILE})

# The call check itself, on two-file games and shells of its own that it must find circles in.
add_test(NAME layers_calls_check
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/cmake/game_calls_test.py
    ${CMAKE_SOURCE_DIR}/tests/cmake/game_calls.py)

# No circle of calls inside the game and the shell either: read from the compiled objects and
# their line tables, so only trees built with debugging lines (the test tree's -g1) run it.
if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
  add_test(NAME layers_calls
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/cmake/game_calls.py ${CMAKE_SOURCE_DIR}
      "$<TARGET_OBJECTS:zv_game>" "$<TARGET_OBJECTS:zv_shell>"
    COMMAND_EXPAND_LISTS)
endif()
