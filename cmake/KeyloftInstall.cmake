# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` lays out under the prefix, and the Debian package holds: the programs
# (keyloft-clipboard, which only Keyloft starts, under libexec), the desktop file, the map file
# type, the icons, the software-centre metadata, the manual pages, the copyright and changelog.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS keyloft keyloft-map RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS keyloft-clipboard RUNTIME DESTINATION ${KEYLOFT_INSTALL_HELPERDIR})

set(desktop_folder ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop_folder}/${KEYLOFT_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_folder}/${KEYLOFT_APP_ID}.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${desktop_folder}/${KEYLOFT_APP_ID}.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/desktop/${KEYLOFT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${KEYLOFT_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/keyloft.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${KEYLOFT_APP_ID}.svg)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The help pages and the page about Keyloft, which it opens from here when it has no service.
install(DIRECTORY ${KEYLOFT_HELP_SOURCE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/keyloft/help)

# Manual pages and the changelog carry the version and the release date; they are installed
# compressed (gzip -n: no name or time inside, so that two builds give the same bytes).
find_program(KEYLOFT_GZIP gzip REQUIRED)
execute_process(COMMAND date -u -R -d ${KEYLOFT_RELEASE_DATE}
    OUTPUT_VARIABLE KEYLOFT_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(compressed_files)
function(keyloft_compressed template output)
    configure_file(${template} ${output} @ONLY)
    add_custom_command(OUTPUT ${output}.gz
        COMMAND ${KEYLOFT_GZIP} -9 -n -k -f ${output}
        DEPENDS ${output} ${template})
    set(compressed_files ${compressed_files} ${output}.gz PARENT_SCOPE)
endfunction()

set(man_folder ${PROJECT_BINARY_DIR}/man)
foreach(page keyloft keyloft-map)
    keyloft_compressed(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${man_folder}/${page}.1)
    install(FILES ${man_folder}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The Debian revision of this version's package, which its changelog names.
set(KEYLOFT_DEB_REVISION 1)
set(doc_folder ${CMAKE_INSTALL_DATAROOTDIR}/doc/keyloft)
keyloft_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog.in
    ${PROJECT_BINARY_DIR}/doc/changelog.Debian)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.Debian.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${doc_folder})
add_custom_target(keyloft_compressed ALL DEPENDS ${compressed_files})
