# The files installed for a program besides itself (its man page, desktop
# entry, icons and AppStream metainfo), with ORGANCLOCK_INSTALL_DATA: built
# under share/ in the build tree as they are laid out when installed, and
# dated with the release's time.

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
