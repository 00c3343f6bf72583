# What the project's targets share: warnings, the table of exit codes, the
# layers of the platform layer, the unit tests, and one function that defines
# a program with everything installed for it. The desktop build and the web
# build (emscripten) both come through here.

# The project's warnings, on one target. The stricter ones (conversions,
# shadowing) are errors in every build; all are with ORGANCLOCK_WERROR.
function(organclock_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion
                                             -Wsign-conversion -Wshadow
                                             -Werror=conversion -Werror=sign-conversion
                                             -Werror=shadow
                                             $<$<BOOL:${ORGANCLOCK_WERROR}>:-Werror>)
endfunction()

# The platform layer runs no code before main: its program-wide values are
# constant-initialised, and the program's start does the start-up work. Clang
# checks it.
function(organclock_no_static_constructors target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE -Wglobal-constructors
                                                 -Werror=global-constructors)
    endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/project_facts.cmake)

# The link-alone check of the layers: each layer's library linked alone as a
# shared object, with -Wl,--no-undefined, against only the layers below it, so
# that a call that climbs fails the build. Only where shared objects can be
# made and checked: not in the web build, not under the sanitizers.
if(EMSCRIPTEN OR CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR NOT BUILD_TESTING)
    set(ORGANCLOCK_LAYER_CHECK OFF)
else()
    set(ORGANCLOCK_LAYER_CHECK ON)
endif()

# organclock_layer(NAME SOURCES file... [LINKS lower-layer-or-package...]
#                  [PRIVATE_LINKS package...] [PRIVATE_INCLUDES folder...])
#
# One layer of the platform layer (display/FOLDER): a static library of its
# SOURCES, its headers included as "FOLDER/name.h", linking only the layers
# below it (LINKS). In the web build with the tests, also NAME_throwing, the
# same compiled with exceptions, for the unit tests that throw the program's
# ends.
function(organclock_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;PRIVATE_LINKS;PRIVATE_INCLUDES")
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${ORGANCLOCK_TOP}/display)
    target_include_directories(${name} PRIVATE ${arg_PRIVATE_INCLUDES})
    target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
    organclock_warnings(${name})
    organclock_no_static_constructors(${name})
    set_property(GLOBAL APPEND PROPERTY ORGANCLOCK_LAYERS ${name})

    if(EMSCRIPTEN AND BUILD_TESTING)
        set(links "")
        foreach(link IN LISTS arg_LINKS)
            if(link MATCHES "^organclock_")
                set(link ${link}_throwing)
            endif()
            list(APPEND links ${link})
        endforeach()
        add_library(${name}_throwing STATIC ${arg_SOURCES})
        target_include_directories(${name}_throwing PUBLIC ${ORGANCLOCK_TOP}/display)
        target_include_directories(${name}_throwing PRIVATE ${arg_PRIVATE_INCLUDES})
        target_link_libraries(${name}_throwing PUBLIC ${links} PRIVATE ${arg_PRIVATE_LINKS})
        target_compile_options(${name}_throwing PRIVATE ${ORGANCLOCK_WEB_EXCEPTIONS})
        organclock_warnings(${name}_throwing)
    endif()

    if(ORGANCLOCK_LAYER_CHECK)
        set(links "")
        foreach(link IN LISTS arg_LINKS)
            if(link MATCHES "^organclock_")
                list(APPEND links ${link}-alone)
            else()
                list(APPEND links ${link})
            endif()
        endforeach()
        add_library(${name}-alone SHARED ${arg_SOURCES})
        target_include_directories(${name}-alone PRIVATE ${ORGANCLOCK_TOP}/display
                                                         ${arg_PRIVATE_INCLUDES})
        target_link_libraries(${name}-alone PRIVATE ${links} ${arg_PRIVATE_LINKS})
        target_link_options(${name}-alone PRIVATE -Wl,--no-undefined)
        set_target_properties(${name}-alone PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                                       ${PROJECT_BINARY_DIR}/layers)
    endif()
endfunction()

# organclock_unit_test(NAME SOURCES file... LIBRARIES library... [WEB])
#
# A GoogleTest program of the calling folder's tests, run by ctest. With WEB
# it is built for node in the web build too, into the one web_unit_tests
# program there (the libraries' _throwing variants).
function(organclock_unit_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WEB" "" "SOURCES;LIBRARIES")
    if(EMSCRIPTEN)
        if(arg_WEB)
            list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
            set_property(GLOBAL APPEND PROPERTY ORGANCLOCK_WEB_TEST_SOURCES ${arg_SOURCES})
            foreach(library IN LISTS arg_LIBRARIES)
                if(library MATCHES "^organclock_")
                    set(library ${library}_throwing)
                endif()
                set_property(GLOBAL APPEND PROPERTY ORGANCLOCK_WEB_TEST_LIBRARIES ${library})
            endforeach()
        endif()
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
    organclock_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    organclock_sanitized_test(${name})
endfunction()

# The C++ run-time library linked into the program itself: a run then starts
# without loading libstdc++ and binding its symbols (with -z now, as the
# package links, every one at the start), three quarters of the instructions
# of a short run. Not under the sanitizers, whose run time brings its own.
function(organclock_static_runtime target)
    if(NOT EMSCRIPTEN AND NOT ORGANCLOCK_SANITIZED)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()

# organclock_program(NAME LIBRARY library SOURCES file... [APPSTREAM_ID id])
#
# Defines the program NAME in the calling folder: its code (SOURCES) as the
# static library LIBRARY that its tests link too, over the model and the
# platform layer; the executable from main.cpp, installed into bin/. With
# ORGANCLOCK_INSTALL_DATA also its man page (doc/NAME.1.scd), desktop entry
# (desktop/NAME.desktop), icons (desktop/icons/NAME.svg, as it is and drawn at
# the hicolor sizes) and AppStream metainfo (desktop/APPSTREAM_ID.metainfo.xml).
# In the web build: the program for the page (NAME.js and NAME.wasm in the
# page folder) and the same for node (node/NAME.js), headless.
function(organclock_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;APPSTREAM_ID" "SOURCES")
    add_library(${arg_LIBRARY} STATIC ${arg_SOURCES})
    target_include_directories(${arg_LIBRARY} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${arg_LIBRARY} PUBLIC organclock_model organclock_program)
    organclock_warnings(${arg_LIBRARY})

    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARY})
    organclock_warnings(${name})
    organclock_static_runtime(${name})
    if(EMSCRIPTEN)
        organclock_web_program(${name} ${arg_LIBRARY})
        return()
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    if(ORGANCLOCK_INSTALL_DATA)
        organclock_program_files(${name} ${arg_APPSTREAM_ID})
    endif()
endfunction()

# The release's time, as reproducible builds take it (SOURCE_DATE_EPOCH): the
# environment's when it is set there, else the date of the changelog's latest
# entry. It dates the man pages, and make-package stamps the package with it.
# generated/source_date_epoch holds it, rewritten only when it changes, so
# that what is made from it is made again.
function(organclock_source_date_epoch)
    set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                 ${changelog})
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    else()
        # The latest entry's trailer: " -- NAME <EMAIL>  DATE" (RFC 5322).
        file(STRINGS ${changelog} trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
        execute_process(COMMAND date -u -d "${date}" +%s OUTPUT_VARIABLE epoch
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "No release time: SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", "
                            "the changelog's latest trailer \"${trailer}\"")
    endif()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/source_date_epoch CONTENT "${epoch}\n")
    set(ORGANCLOCK_SOURCE_DATE_EPOCH ${epoch} PARENT_SCOPE)
endfunction()
if(ORGANCLOCK_INSTALL_DATA)
    organclock_source_date_epoch()
endif()

# The sizes of the hicolor icons drawn from each program's SVG.
set(ORGANCLOCK_ICON_SIZES 48 64 128 256)

# The files installed for a program besides itself, built under share/ in the
# build tree as they are laid out when installed.
function(organclock_program_files name appstream_id)
    find_program(SCDOC scdoc REQUIRED)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    find_program(GZIP gzip REQUIRED)
    set(share ${PROJECT_BINARY_DIR}/share)

    # The man page: its scdoc source with the version and the exit codes filled
    # in, dated with the release's time.
    set(ORGANCLOCK_PROGRAM ${name})
    configure_file(${PROJECT_SOURCE_DIR}/doc/${name}.1.scd ${PROJECT_BINARY_DIR}/doc/${name}.1.scd
                   @ONLY)
    set(page ${share}/man/man1/${name}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${share}/man/man1
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ORGANCLOCK_SOURCE_DATE_EPOCH} sh -c
                "\"$0\" <\"$1\" >\"$2\" && \"$3\" -9nf \"$2\"" ${SCDOC}
                ${PROJECT_BINARY_DIR}/doc/${name}.1.scd ${page} ${GZIP}
        DEPENDS ${PROJECT_BINARY_DIR}/doc/${name}.1.scd
                ${PROJECT_BINARY_DIR}/generated/source_date_epoch
        COMMENT "Man page ${name}(1)"
        VERBATIM)
    set(outputs ${page}.gz)

    set(svg ${PROJECT_SOURCE_DIR}/desktop/icons/${name}.svg)
    foreach(size IN LISTS ORGANCLOCK_ICON_SIZES)
        set(folder ${share}/icons/hicolor/${size}x${size}/apps)
        add_custom_command(
            OUTPUT ${folder}/${name}.png
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output
                    ${folder}/${name}.png ${svg}
            DEPENDS ${svg}
            COMMENT "Icon ${name} at ${size}x${size}"
            VERBATIM)
        list(APPEND outputs ${folder}/${name}.png)
        install(FILES ${folder}/${name}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(${name}-files ALL DEPENDS ${outputs})

    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/${name}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/desktop/${appstream_id}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endfunction()

# The sanitizer run: the build of the sanitize preset (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer) runs the tests marked here, labelled
# "sanitize"; leaks inside SDL and the X libraries are not counted.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
    set(ORGANCLOCK_SANITIZED ON)
else()
    set(ORGANCLOCK_SANITIZED OFF)
endif()
function(organclock_sanitized_test test)
    if(NOT ORGANCLOCK_SANITIZED)
        return()
    endif()
    set(suppressions ${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp)
    set_tests_properties(${test} PROPERTIES LABELS sanitize ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${suppressions}:print_suppressions=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endfunction()
