# The Debian package: cmake --build build --target package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessovar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen player for the programme Tessovar")
set(CPACK_PACKAGE_DESCRIPTION
  "Tessovar plays the viewer's own copy of the long-form programme
Tessovar (1 h 12 min 36 s) through libVLC in a borderless black window
that fills the screen, and drives the programme's timeline: it pauses by
itself at the hold points, jumps to a stage on a digit key, leaves a stage
for its exit segment on Enter, and takes the timed final decision that
decides whether the finale plays. It checks the file's length first, and
takes an offset for a copy with other material before the programme.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessovar developers <tessovar@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libVLC opens its demuxers, decoders and video outputs as plugins at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "vlc-plugin-base, vlc-plugin-video-output")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
