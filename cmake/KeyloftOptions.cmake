# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the language level, warnings and Qt strictness for every target.
add_library(keyloft_options INTERFACE)
target_compile_features(keyloft_options INTERFACE cxx_std_20)
target_compile_options(keyloft_options INTERFACE -Wall -Wextra -Wpedantic -Woverloaded-virtual
    -Wnon-virtual-dtor -Wshadow -Wcast-qual -Wformat=2)
target_compile_definitions(keyloft_options INTERFACE
    QT_DISABLE_DEPRECATED_UP_TO=0x060400
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CAST_TO_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_STRICT_ITERATORS)
# Qt before 6.5 knows the deprecation cut-off only by its older name.
if(Qt6_VERSION VERSION_LESS 6.5)
    target_compile_definitions(keyloft_options INTERFACE QT_DISABLE_DEPRECATED_BEFORE=0x060400)
endif()
# Hardened release builds. Distributions may already define _FORTIFY_SOURCE: undefine it first,
# so that no redefinition warning breaks -Werror.
target_compile_options(keyloft_options INTERFACE
    "$<$<CONFIG:Release>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
# The version is project()'s alone.
target_compile_definitions(keyloft_options INTERFACE KEYLOFT_VERSION="${PROJECT_VERSION}")

if(KEYLOFT_WERROR)
    target_compile_options(keyloft_options INTERFACE -Werror)
endif()

if(KEYLOFT_SANITIZE)
    target_compile_options(keyloft_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(keyloft_options INTERFACE -fsanitize=address,undefined)
endif()

# Coverage for libFuzzer in all of Keyloft's code; only the fuzz targets link its engine.
if(KEYLOFT_FUZZ)
    target_compile_options(keyloft_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Registers one QtTest program with CTest; every test runs on Qt's offscreen platform.
function(keyloft_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE keyloft_options keyloft_testsupport Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KEYLOFT_BIN_DIR=${PROJECT_BINARY_DIR}/bin"
        TIMEOUT 300)
endfunction()
