# `cmake --install` and the Debian package (cpack -G DEB): the program in bin/ (it holds all of
# the game's code), assets in share/mindloom/, a desktop entry, the icon in the hicolor theme and
# AppStream metainfo.

set(MINDLOOM_APP_ID "marlo.tiltwit.plumfable")
set(MINDLOOM_HOMEPAGE "https://github.com/mindloom-game/mindloom" CACHE STRING "Project page named in the metainfo")

install(TARGETS mindloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${MINDLOOM_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mindloom
        PATTERN "README.md" EXCLUDE)

configure_file(${MINDLOOM_ROOT}/packaging/mindloom.desktop.in ${CMAKE_BINARY_DIR}/packaging/${MINDLOOM_APP_ID}.desktop
               @ONLY)
configure_file(${MINDLOOM_ROOT}/packaging/mindloom.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${MINDLOOM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MINDLOOM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MINDLOOM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${MINDLOOM_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/mindloom.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_PACKAGE_NAME mindloom)
set(CPACK_PACKAGE_VENDOR "Mindloom developers")
set(CPACK_PACKAGE_CONTACT "Mindloom developers <mindloom@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual trick-puzzle game with 85 short levels")
set(CPACK_PACKAGE_DESCRIPTION "Mindloom is a casual trick-puzzle game: 85 short levels solved by dragging, tapping,
drawing, swiping, connecting dots or arranging a scene that physics then plays. Hints, an IQ score,
daily rewards and six languages.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${MINDLOOM_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program really links, found by dpkg-shlibdeps; fonts and the link opener are
# data and helpers it uses by path, libcurl, SDL_mixer, SDL_ttf and SDL_image libraries it opens at
# run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${MINDLOOM_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4 (>= 7.87.0), libsdl2-mixer-2.0-0 (>= 2.6.0), libsdl2-ttf-2.0-0 (>= 2.0.18), \
libsdl2-image-2.0-0 (>= 2.0.5), fonts-noto-core, fonts-noto-color-emoji, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
