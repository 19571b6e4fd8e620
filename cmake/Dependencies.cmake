# The libraries the game links, named once for every tree that builds the layers: the main
# build and the sanitizer tree (tests/sanitize). Each becomes an imported target.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The SDL back end asks X itself for what SDL does not tell (see platform/sdl/SdlWindowSize).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
