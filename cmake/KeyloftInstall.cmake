# What `cmake --install` lays out under the prefix: the programs side by side (keyloft finds
# keyloft-clipboard beside itself), the desktop file, the map file type, the icons and the
# software-centre metadata.
include(GNUInstallDirs)

install(TARGETS keyloft keyloft-map keyloft-clipboard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(desktop_folder ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop_folder}/${KEYLOFT_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_folder}/${KEYLOFT_APP_ID}.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${desktop_folder}/${KEYLOFT_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/keyloft.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${KEYLOFT_APP_ID}.svg)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The help pages and the page about Keyloft, which it opens from here when it has no service.
install(DIRECTORY ${KEYLOFT_HELP_SOURCE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/keyloft/help)
