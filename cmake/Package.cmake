# Installing the desktop game and its Debian package (cpack in the build folder).
#
#   <prefix>/bin/game                        the game command
#   <prefix>/share/squad-run/assets/         the scenes and templates
#
# The game finds its assets relative to its own executable (src/app/AssetLocation.h); the fonts are the
# system's, from the packages declared below.
include(GNUInstallDirs)

set(GAME_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/squad-run/assets)
file(RELATIVE_PATH game_assets_from_bin /${CMAKE_INSTALL_BINDIR} /${GAME_INSTALL_ASSET_DIR})
target_compile_definitions(app PRIVATE GAME_INSTALLED_ASSET_DIR="${game_assets_from_bin}")

install(TARGETS game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${GAME_INSTALL_ASSET_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME squad-run)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(GAME_PACKAGE_MAINTAINER "Squad Run developers <squad-run@localhost>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")
set(CPACK_PACKAGE_CONTACT "${GAME_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GAME_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D run-and-shoot game")
set(CPACK_PACKAGE_DESCRIPTION "\
A squad of small characters runs along a road on its own; steer it sideways with the mouse, a finger or
the arrow keys, pass gates that add shooters or bullets, shoot enemies and obstacles for coins, and beat
a boss every fifth level. Coins buy upgrades and characters. It also plays itself without a window
(game --headless --autoplay).")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the game links (SDL2, Bullet, SQLite, FreeType, GLES, the C++ runtime) come from
# dpkg-shlibdeps (package dpkg-dev). Added by hand what it cannot see: the EGL and GLX libraries and
# Mesa's drivers, which SDL loads at run time, and the fonts, which are plain files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1, libgl1-mesa-dri, fonts-dejavu-core, fonts-droid-fallback")
include(CPack)
