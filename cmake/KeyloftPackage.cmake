# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in a Release build: the Debian package of what the install lays out, to /usr,
# its dependencies read from the programs' libraries (dpkg-shlibdeps, in dpkg-dev).
# scripts/package.sh builds it and checks it with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keyloft)
set(CPACK_PACKAGE_VENDOR "The Keyloft developers")
set(CPACK_PACKAGE_CONTACT ${KEYLOFT_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KEYLOFT_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The opener, `gio launch` for a chosen .desktop application, Wayland, Qt's own texts in French.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libglib2.0-bin, qt6-wayland, qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shortcut launcher with maps of tiles")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Keyloft keeps your shortcuts in maps: documents holding an ordered list of
shortcuts drawn as tiles in columns, named parameters and a few map-wide
settings. Clicking a tile or pressing its key combination runs the shortcut:
it can ask a question, show a note, put a text on the clipboard, open files,
folders and web addresses with the default or a chosen application, or write
a small local file, such as a shell script that runs in your terminal.
.
Maps can be shared, protected by a password or made read-only. Keyloft asks
before it runs what a map from elsewhere brings, and keyloft-map shows,
lists, writes, exports and imports maps from the command line.]=])

include(CPack)
