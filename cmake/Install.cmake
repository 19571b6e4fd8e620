# Installation as a desktop game: `cmake --install <build> --prefix P` puts the program in
# P/bin, its data in P/share/zvezdolom (what the run folder holds that the game reads), the
# desktop entry, the icons in their sizes and the AppStream metainfo in their standard places.
# The installed program finds its data from its own place (platform/Paths), so the prefix may
# be chosen at install time.
include(GNUInstallDirs)

# The application's id, in reverse-DNS form after the studio: names the desktop entry, the
# metainfo and the icon.
set(ZV_APP_ID ru.novaorbita.zvezdolom)
set(ZV_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zvezdolom)

# Where the data lies as seen from the program's directory, for the program to find it.
file(RELATIVE_PATH ZV_INSTALLED_DATA ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${ZV_INSTALL_DATA_DIR})
if(IS_ABSOLUTE ${CMAKE_INSTALL_DATADIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR})
  message(WARNING "An absolute bin or data directory ties the installation to its prefix")
endif()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/Paths.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS ZV_INSTALLED_DATA="${ZV_INSTALLED_DATA}")

install(TARGETS zvezdolom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed program carries no symbol table in a build without debug information: a
# quarter of its size, and nothing a player's system uses.
if(CMAKE_STRIP AND CMAKE_BUILD_TYPE STREQUAL "Release")
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zvezdolom>\")")
endif()

# The game's data, by name: a Config.cfg or lock file left in the run folder by a game played
# there is the player's, not the game's.
install(FILES ${ZV_RUN_DIR}/Data/data.oil ${ZV_RUN_DIR}/Data/data1.oil
  DESTINATION ${ZV_INSTALL_DATA_DIR}/Data)
install(FILES ${ZV_RUN_DIR}/Data/en/data.oil ${ZV_RUN_DIR}/Data/en/data1.oil
  DESTINATION ${ZV_INSTALL_DATA_DIR}/Data/en)
install(DIRECTORY ${ZV_RUN_DIR}/Sounds DESTINATION ${ZV_INSTALL_DATA_DIR}
  FILES_MATCHING PATTERN "*.wav" PATTERN "*.xm")
install(FILES ${ZV_RUN_DIR}/fonts.conf DESTINATION ${ZV_INSTALL_DATA_DIR})
# The world table page's pictures, for a service run from the installed game (--art).
install(FILES ${ZV_TABLE_ART_DIR}/title-ru.png ${ZV_TABLE_ART_DIR}/title-en.png
  ${ZV_TABLE_ART_DIR}/sky.png ${ZV_TABLE_ART_DIR}/icon.png DESTINATION ${ZV_INSTALL_DATA_DIR}/table)

install(FILES ${CMAKE_SOURCE_DIR}/data/${ZV_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${ZV_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon sizes artgen draws (art::kIconSizes).
foreach(size 32 48 64 128 256 512)
  install(FILES ${ZV_ART_DIR}/icons/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${ZV_APP_ID}.png)
endforeach()
