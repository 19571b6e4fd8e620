# End-to-end audio: the real program with SDL's disk audio driver must write menu music that
# is not silence. This file is also the check itself when run with cmake -P.
if(CMAKE_SCRIPT_MODE_FILE)
  # -DPROGRAM=<zvezdolom> -DRUN_DIR=<its directory> -DOUT=<raw file> -DSECONDS=<n>
  file(REMOVE ${OUT})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengl
      SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=${OUT}
      timeout -k 2 ${SECONDS} ${PROGRAM}
    WORKING_DIRECTORY ${RUN_DIR}
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS ${OUT})
    message(FATAL_ERROR "no audio was written to ${OUT}")
  endif()
  file(SIZE ${OUT} bytes)
  # The stream buffer starts silent and music arrives after two seconds: look past that.
  math(EXPR skip "44100 * 4 * 2")
  if(bytes LESS_EQUAL skip)
    message(FATAL_ERROR "only ${bytes} bytes of audio were written")
  endif()
  file(READ ${OUT} pcm OFFSET ${skip} HEX)
  if(NOT pcm MATCHES "[1-9a-f]")
    message(FATAL_ERROR "the menu music is silent (${bytes} bytes of zeros)")
  endif()
  message(STATUS "menu music audible: ${bytes} bytes written")
  return()
endif()

add_test(NAME audio_menu_music_disk
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:zvezdolom> -DRUN_DIR=${ZV_RUN_DIR}
    -DOUT=${CMAKE_CURRENT_BINARY_DIR}/menu_music.raw -DSECONDS=6
    -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(audio_menu_music_disk PROPERTIES TIMEOUT 60 LABELS e2e)
