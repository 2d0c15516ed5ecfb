# SPDX-License-Identifier: GPL-3.0-or-later
# What Keyloft carries besides its code: the resource pack of its interface texts and its
# help pages.

# The resource pack's version. Keyloft builds in the pack and the local service serves the same
# archive under the same number. Raised with every change of the message files, so that
# installed packs are replaced.
set(KEYLOFT_RESOURCES_VERSION 15)
set(KEYLOFT_RESOURCE_PACK ${PROJECT_BINARY_DIR}/resource-pack/resources.zip)

set(messages_dir ${PROJECT_SOURCE_DIR}/resources/messages)
file(GLOB message_files CONFIGURE_DEPENDS RELATIVE ${messages_dir} ${messages_dir}/*.keyloft-gui)
list(TRANSFORM message_files PREPEND ${messages_dir}/ OUTPUT_VARIABLE message_paths)
add_custom_command(
    OUTPUT ${KEYLOFT_RESOURCE_PACK}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/resource-pack
    COMMAND ${CMAKE_COMMAND} -E tar cf ${KEYLOFT_RESOURCE_PACK} --format=zip ${message_files}
    WORKING_DIRECTORY ${messages_dir}
    DEPENDS ${message_paths}
    COMMENT "Packing the resource pack")
add_custom_target(keyloft_resource_pack DEPENDS ${KEYLOFT_RESOURCE_PACK})

# The help pages, where Keyloft finds them beside its program folder: in the build tree as
# where it is installed (share/keyloft/help/<language>/).
set(KEYLOFT_HELP_SOURCE ${PROJECT_SOURCE_DIR}/resources/help)
file(GLOB_RECURSE help_pages CONFIGURE_DEPENDS RELATIVE ${KEYLOFT_HELP_SOURCE}
    ${KEYLOFT_HELP_SOURCE}/*.html)
foreach(page IN LISTS help_pages)
    configure_file(${KEYLOFT_HELP_SOURCE}/${page} ${PROJECT_BINARY_DIR}/share/keyloft/help/${page}
        COPYONLY)
endforeach()
