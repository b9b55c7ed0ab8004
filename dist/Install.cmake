# Installing the game where a Linux desktop expects it, and packaging it as a Debian package:
#
#   <prefix>/bin/P_Kelvarn                                   the game
#   <prefix>/share/kelvarn/*.txt                             the eight story files
#   <prefix>/share/applications/<id>.desktop                 the menu entry; it starts the game
#                                                            in the story folder
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/<id>.png       the player's head, 16 to 256 px
#   <prefix>/share/metainfo/<id>.metainfo.xml                AppStream metainfo
#
# `cmake --install build [--prefix DIR]` installs; `cmake --build build --target package` (or
# `make package`) builds the .deb, always for the prefix /usr.
include(GNUInstallDirs)

set(KELVARN_APP_ID "io.github.kelvarn.Kelvarn")
set(KELVARN_INSTALL_STORYDIR "${CMAKE_INSTALL_DATADIR}/kelvarn"
    CACHE STRING "Where the story files are installed (relative to the prefix, or absolute)")
set(KELVARN_MAINTAINER "The Kelvarn developers <kelvarn@example.invalid>"
    CACHE STRING "The maintainer named in the Debian package")

set(KELVARN_DIST_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(KELVARN_DIST_BINARY_DIR "${CMAKE_BINARY_DIR}/dist")

# The game names its desktop entry (for Wayland) and takes its window icon from the icon theme.
target_compile_definitions(kelvarn_qt PRIVATE KELVARN_APP_ID="${KELVARN_APP_ID}")

install(TARGETS P_Kelvarn RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" BUNDLE DESTINATION .)

# The game reads these from its working directory, which the desktop entry sets to their folder.
install(FILES
  data/coded.txt data/translation.txt data/assignment.txt data/explanation.txt
  data/codedoor1.txt data/codedoor2.txt data/Cubenumbers.txt data/theirplan.txt
  DESTINATION "${KELVARN_INSTALL_STORYDIR}")

# The icon: the painter draws the player's head anew at each size.
set(KELVARN_ICON_DIR "${KELVARN_DIST_BINARY_DIR}/icons")
set(KELVARN_ICONS)
foreach(size 16 32 48 64 128 256)
  list(APPEND KELVARN_ICONS "${KELVARN_ICON_DIR}/${size}x${size}/apps/${KELVARN_APP_ID}.png")
endforeach()
add_custom_command(
  OUTPUT ${KELVARN_ICONS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:kelvarn-painter> --icons "${KELVARN_ICON_DIR}" "${KELVARN_APP_ID}"
  DEPENDS kelvarn-painter
  COMMENT "Painting the icon at 16 to 256 pixels"
  VERBATIM)
add_custom_target(kelvarn-icons ALL DEPENDS ${KELVARN_ICONS})
install(DIRECTORY "${KELVARN_ICON_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

configure_file("${KELVARN_DIST_DIR}/kelvarn.metainfo.xml.in"
               "${KELVARN_DIST_BINARY_DIR}/${KELVARN_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${KELVARN_DIST_BINARY_DIR}/${KELVARN_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The desktop entry names the game and its story folder by their full paths. They are filled in
# when installing, from the prefix of that install: `cmake --install --prefix` and the package
# (prefix /usr) then get the paths where the files really go.
install(CODE "
  set(KELVARN_APP_ID \"${KELVARN_APP_ID}\")
  set(KELVARN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(KELVARN_STORYDIR \"${KELVARN_INSTALL_STORYDIR}\")
  set(KELVARN_APPLICATIONSDIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(KELVARN_DESKTOP_IN \"${KELVARN_DIST_DIR}/kelvarn.desktop.in\")
  set(KELVARN_STAGING \"${KELVARN_DIST_BINARY_DIR}/install\")
  include(\"${KELVARN_DIST_DIR}/install-desktop-entry.cmake\")
")

# The same entry for the install's default prefix, checked by the tests below.
set(KELVARN_FULL_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}")
if(IS_ABSOLUTE "${KELVARN_INSTALL_STORYDIR}")
  set(KELVARN_FULL_STORYDIR "${KELVARN_INSTALL_STORYDIR}")
else()
  set(KELVARN_FULL_STORYDIR "${CMAKE_INSTALL_PREFIX}/${KELVARN_INSTALL_STORYDIR}")
endif()
configure_file("${KELVARN_DIST_DIR}/kelvarn.desktop.in"
               "${KELVARN_DIST_BINARY_DIR}/${KELVARN_APP_ID}.desktop" @ONLY)

if(BUILD_TESTING)
  find_program(KELVARN_DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(KELVARN_DESKTOP_FILE_VALIDATE)
    add_test(NAME dist.desktop_entry_valid
             COMMAND "${KELVARN_DESKTOP_FILE_VALIDATE}"
                     "${KELVARN_DIST_BINARY_DIR}/${KELVARN_APP_ID}.desktop")
  endif()
  find_program(KELVARN_APPSTREAMCLI appstreamcli)
  if(KELVARN_APPSTREAMCLI)
    add_test(NAME dist.metainfo_valid
             COMMAND "${KELVARN_APPSTREAMCLI}" validate --no-net --pedantic
                     "${KELVARN_DIST_BINARY_DIR}/${KELVARN_APP_ID}.metainfo.xml")
  endif()
  # An install under another prefix, into a staging folder: every file in its place, and the
  # desktop entry pointing at that prefix.
  add_test(NAME dist.install_layout
           COMMAND "${CMAKE_COMMAND}" -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DSTAGING=${KELVARN_DIST_BINARY_DIR}/install-test
                   -DAPP_ID=${KELVARN_APP_ID}
                   -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR}
                   -DSTORYDIR=${KELVARN_INSTALL_STORYDIR}
                   -P "${KELVARN_DIST_DIR}/check-install.cmake")
endif()

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kelvarn")
set(CPACK_PACKAGE_VENDOR "The Kelvarn developers")
set(CPACK_PACKAGE_CONTACT "${KELVARN_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small spy adventure game for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Type a codename, read an intercepted message, watch a helicopter fly over a night city,\n"
    "steer a figure past walls and guards on two maps, crack two door codes and a cube cipher,\n"
    "and read the enemy's plan.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# CPack installs with this prefix into a staging folder (DESTDIR), so that the desktop entry
# names /usr and not the staging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELVARN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The Qt 6 libraries from the executable; the font that the game draws its texts in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)
