# The layers of the platform layer (display/): each folder a static library
# linking only the layers defined before it. display/CMakeLists.txt adds them
# from the bottom up, and that order is the one list of them: the build
# follows it, and it is written with the front doors below into
# generated/layers for the layers test (tests/check-layers).

# The front-door headers: the only headers of the platform layer that the
# programs (birth/, pictures/) include.
set(ORGANCLOCK_FRONT_DOORS
    console/console.h
    printer/printer.h
    program/program.h
    screen/graph.h
    text/cp866.h
    text/keys.h)

# The link-alone check of the layers: each layer's library linked alone as a
# shared object, with -Wl,--no-undefined, against only the layers below it, so
# that a call that climbs fails the build. Only where shared objects can be
# made and checked: not in the web build, not under the sanitizers.
if(EMSCRIPTEN OR ORGANCLOCK_SANITIZED OR NOT BUILD_TESTING)
    set(ORGANCLOCK_LAYER_CHECK OFF)
else()
    set(ORGANCLOCK_LAYER_CHECK ON)
endif()

# organclock_layer(NAME SOURCES file... [LINKS lower-layer-or-package...]
#                  [PRIVATE_LINKS package...] [PRIVATE_INCLUDES folder...])
#
# One layer of the platform layer (display/FOLDER): a static library of its
# SOURCES, its headers included as "FOLDER/name.h", linking only the layers
# below it (LINKS), which are defined before it. In the web build with the
# tests, also NAME_throwing, the same compiled with exceptions, for the unit
# tests that throw the program's ends.
function(organclock_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;PRIVATE_LINKS;PRIVATE_INCLUDES")
    get_property(below GLOBAL PROPERTY ORGANCLOCK_LAYERS)
    foreach(link IN LISTS arg_LINKS)
        if(link MATCHES "^organclock_" AND NOT link IN_LIST below)
            message(FATAL_ERROR "${name} links ${link}, which is not a layer below it "
                                "(one added before it in display/CMakeLists.txt)")
        endif()
    endforeach()
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${ORGANCLOCK_TOP}/display)
    target_include_directories(${name} PRIVATE ${arg_PRIVATE_INCLUDES})
    target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
    organclock_warnings(${name})
    organclock_no_static_constructors(${name})
    file(RELATIVE_PATH folder ${ORGANCLOCK_TOP}/display ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY ORGANCLOCK_LAYERS ${name})
    set_property(GLOBAL APPEND PROPERTY ORGANCLOCK_LAYER_FOLDERS ${folder})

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

# Writes generated/layers once display/ is added: "layer FOLDER LIBRARY" for
# each layer from the bottom up, then "front-door HEADER" for each front door.
function(organclock_write_layers)
    get_property(names GLOBAL PROPERTY ORGANCLOCK_LAYERS)
    get_property(folders GLOBAL PROPERTY ORGANCLOCK_LAYER_FOLDERS)
    set(text "# The platform layer's layers from the bottom up, and its front doors (cmake/layers.cmake).\n")
    foreach(name folder IN ZIP_LISTS names folders)
        string(APPEND text "layer ${folder} ${name}\n")
    endforeach()
    foreach(header IN LISTS ORGANCLOCK_FRONT_DOORS)
        string(APPEND text "front-door ${header}\n")
    endforeach()
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/layers CONTENT "${text}")
endfunction()
