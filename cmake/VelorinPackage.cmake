# cpack -G DEB in the build folder: a Debian package of what cmake --install puts in place,
# under /usr, binaries stripped, its dependencies found by dpkg-shlibdeps. A distribution's
# games layout comes from configuring with -DCMAKE_INSTALL_BINDIR=games
# -DCMAKE_INSTALL_DATADIR=share/games.
set(CPACK_PACKAGE_NAME velorin)
set(CPACK_PACKAGE_VENDOR "Velorin developers")
set(CPACK_PACKAGE_CONTACT "Velorin developers <developers@velorin.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D music demo")
set(CPACK_PACKAGE_DESCRIPTION
    "Twelve OpenGL scenes timed to one music track, with a setup dialog for\n"
    "the screen mode and the sound output, and a tool that renders the show\n"
    "to PNG frames or a video.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velorin.io")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layer library is the program's own, in the program folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${VELORIN_BIN_DIR})
# The renderer is loaded at run time (no link-time dependency shows it); video needs ffmpeg.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri | libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")
include(CPack)
