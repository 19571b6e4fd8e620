# Makes the game's data in the run directory from the tools in tools/: pictures packed into the
# two archives, sound effects, music modules, and the font configuration. Deterministic.
set(ZV_ART_DIR ${CMAKE_BINARY_DIR}/art)

add_custom_command(
  OUTPUT ${ZV_RUN_DIR}/Data/data.oil ${ZV_RUN_DIR}/Data/data1.oil ${ZV_ART_DIR}/contact_sheet.png
    ${ZV_ART_DIR}/icons/32.png ${ZV_ART_DIR}/icons/512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_RUN_DIR}/Data
  COMMAND $<TARGET_FILE:artgen> ${ZV_ART_DIR}
  COMMAND $<TARGET_FILE:oilpack> ${ZV_ART_DIR}/data.list ${ZV_RUN_DIR}/Data/data.oil
  COMMAND $<TARGET_FILE:oilpack> ${ZV_ART_DIR}/data1.list ${ZV_RUN_DIR}/Data/data1.oil
  DEPENDS artgen oilpack
  COMMENT "Drawing the pictures and packing the image archives")
# The pictures with English words, for a player whose language is English: the archives keep
# their names in a folder of their own and hold only the pictures that differ from the Russian
# set, which the game reads first (pictures without words are stored once).
add_custom_command(
  OUTPUT ${ZV_RUN_DIR}/Data/en/data.oil ${ZV_RUN_DIR}/Data/en/data1.oil
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_RUN_DIR}/Data/en
  COMMAND $<TARGET_FILE:artgen> ${ZV_ART_DIR}/en en
  COMMAND $<TARGET_FILE:oilpack> ${ZV_ART_DIR}/en/data.list ${ZV_RUN_DIR}/Data/en/data.oil
    --base ${ZV_ART_DIR}/data.list "..\\data.oil"
  COMMAND $<TARGET_FILE:oilpack> ${ZV_ART_DIR}/en/data1.list ${ZV_RUN_DIR}/Data/en/data1.oil
    --base ${ZV_ART_DIR}/data1.list "..\\data1.oil"
  DEPENDS artgen oilpack ${ZV_RUN_DIR}/Data/data.oil
  COMMENT "Drawing the pictures with English words and packing their archives"
  VERBATIM)
add_custom_target(data_pictures DEPENDS ${ZV_RUN_DIR}/Data/data.oil ${ZV_RUN_DIR}/Data/en/data.oil)
add_dependencies(gamedata data_pictures)
# The world table page's pictures (title, sky, icon), which the service serves with --art.
set(ZV_TABLE_ART_DIR ${CMAKE_BINARY_DIR}/table)
add_custom_command(
  OUTPUT ${ZV_TABLE_ART_DIR}/title-ru.png ${ZV_TABLE_ART_DIR}/title-en.png ${ZV_TABLE_ART_DIR}/sky.png
    ${ZV_TABLE_ART_DIR}/icon.png
  COMMAND $<TARGET_FILE:artgen> --table ${ZV_TABLE_ART_DIR}
  DEPENDS artgen
  COMMENT "Drawing the world table page's pictures")
add_custom_target(data_table_pictures DEPENDS ${ZV_TABLE_ART_DIR}/sky.png)
add_dependencies(gamedata data_table_pictures)

add_custom_command(
  OUTPUT ${ZV_RUN_DIR}/Sounds/explode1.wav
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_RUN_DIR}/Sounds
  COMMAND $<TARGET_FILE:sfxgen> ${ZV_RUN_DIR}/Sounds
  DEPENDS sfxgen
  COMMENT "Synthesising the sound effects")
add_custom_target(data_sounds DEPENDS ${ZV_RUN_DIR}/Sounds/explode1.wav)
add_dependencies(gamedata data_sounds)

add_custom_command(
  OUTPUT ${ZV_RUN_DIR}/Sounds/1.xm ${ZV_RUN_DIR}/Sounds/2.xm ${ZV_RUN_DIR}/Sounds/3.xm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZV_RUN_DIR}/Sounds
  COMMAND $<TARGET_FILE:xmcompose> ${ZV_RUN_DIR}/Sounds
  DEPENDS xmcompose
  COMMENT "Composing the music modules")
add_custom_target(data_music DEPENDS ${ZV_RUN_DIR}/Sounds/1.xm)
add_dependencies(gamedata data_music)

add_custom_command(
  OUTPUT ${ZV_RUN_DIR}/fonts.conf
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/fonts.conf ${ZV_RUN_DIR}/fonts.conf
  DEPENDS ${CMAKE_SOURCE_DIR}/data/fonts.conf)
add_custom_target(data_fonts DEPENDS ${ZV_RUN_DIR}/fonts.conf)
add_dependencies(gamedata data_fonts)
