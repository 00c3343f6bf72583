# organclock_program(NAME LIBRARY library SOURCES file... [APPSTREAM_ID id])
#
# Defines the program NAME in the calling folder: its code (SOURCES) as the
# static library LIBRARY that its tests link too, over the model and the
# platform layer; the executable from main.cpp, installed into bin/, linked
# against the system's C++ run time (libstdc++) as the distribution's
# programs are. With ORGANCLOCK_INSTALL_DATA also the files installed for it
# (cmake/installed_files.cmake). In the web build: the program for the page
# (NAME.js and NAME.wasm in the page folder) and the same for node
# (node/NAME.js), headless (cmake/web.cmake).
function(organclock_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;APPSTREAM_ID" "SOURCES")
    add_library(${arg_LIBRARY} STATIC ${arg_SOURCES})
    target_include_directories(${arg_LIBRARY} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${arg_LIBRARY} PUBLIC organclock_model organclock_program)
    organclock_warnings(${arg_LIBRARY})

    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARY})
    organclock_warnings(${name})
    if(EMSCRIPTEN)
        organclock_web_program(${name} ${arg_LIBRARY})
        return()
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    if(ORGANCLOCK_INSTALL_DATA)
        organclock_program_files(${name} ${arg_APPSTREAM_ID})
    endif()
endfunction()
