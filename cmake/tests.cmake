# The tests' registration. Every test is labelled: "unit" (needs only the
# build's packages, GoogleTest and libpng: code in process, and the built
# programs run headless with a stand-in lp) or "system" (needs a tool of the
# machine: a real lp and print service, a terminal under tmux, an X server, a
# browser, emscripten, a file or package checker), registered only with
# ORGANCLOCK_SYSTEM_TESTS. In the sanitized tree (cmake/sanitize.cmake) the
# tests marked SANITIZED are labelled "sanitize" too: the sanitizer run
# (ctest -L sanitize) runs them, leaks inside SDL and the X libraries not
# counted.

# organclock_test(NAME name COMMAND command... [SYSTEM] [SANITIZED]
#                 [TIMEOUT seconds] [COST cost] [WORKING_DIRECTORY folder]
#                 [ENVIRONMENT variable=value...])
function(organclock_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "SYSTEM;SANITIZED" "NAME;TIMEOUT;COST;WORKING_DIRECTORY"
                          "COMMAND;ENVIRONMENT")
    if(arg_SYSTEM AND NOT ORGANCLOCK_SYSTEM_TESTS)
        return()
    endif()
    set(directory)
    if(arg_WORKING_DIRECTORY)
        set(directory WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    endif()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND} ${directory})
    if(arg_SYSTEM)
        set(labels system)
    else()
        set(labels unit)
    endif()
    set(environment ${arg_ENVIRONMENT})
    if(arg_SANITIZED AND ORGANCLOCK_SANITIZED)
        list(APPEND labels sanitize)
        set(suppressions ${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp)
        list(APPEND environment
             "ASAN_OPTIONS=detect_leaks=1"
             "LSAN_OPTIONS=suppressions=${suppressions}:print_suppressions=0"
             "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    endif()
    set_tests_properties(${arg_NAME} PROPERTIES LABELS "${labels}")
    if(environment)
        set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    foreach(property TIMEOUT COST)
        if(DEFINED arg_${property})
            set_tests_properties(${arg_NAME} PROPERTIES ${property} ${arg_${property}})
        endif()
    endforeach()
endfunction()

# organclock_unit_test(NAME SOURCES file... LIBRARIES library... [WEB]
#                      [SYSTEM_CASES gtest-filter SYSTEM_TEST name])
#
# A GoogleTest program of the calling folder's tests, run by ctest (and by the
# sanitizer run). Its cases that need the machine's tools, SYSTEM_CASES (a
# GoogleTest filter), are left out of the test NAME and run as the system
# test SYSTEM_TEST. With WEB it is built for node in the web build too, into
# the one web_unit_tests program there (the libraries' _throwing variants).
function(organclock_unit_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WEB" "SYSTEM_CASES;SYSTEM_TEST" "SOURCES;LIBRARIES")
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
    if(arg_SYSTEM_CASES)
        organclock_test(NAME ${name} COMMAND ${name} --gtest_filter=-${arg_SYSTEM_CASES} SANITIZED)
        organclock_test(NAME ${arg_SYSTEM_TEST} COMMAND ${name} --gtest_filter=${arg_SYSTEM_CASES}
                        SYSTEM SANITIZED)
    else()
        organclock_test(NAME ${name} COMMAND ${name} SANITIZED)
    endif()
endfunction()

# organclock_scripted_test(NAME SCRIPT script PROGRAM program [ARGS arg...]
#                          [TIMEOUT seconds] [TEXT_SCREEN] [SANITIZED])
#
# A script of tests/ (SCRIPT, from there) that drives a built program as its
# user would: in a real window under a private X server (tests/window/) or in
# a real terminal (tests/terminal/). A system test, run as SCRIPT with the
# program's path and ARGS, for TIMEOUT (120) seconds at most. TEXT_SCREEN: the script reads
# the text screen in its captures with the reader in TEXT_SCREEN_ROWS.
function(organclock_scripted_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "TEXT_SCREEN;SANITIZED" "SCRIPT;PROGRAM;TIMEOUT" "ARGS")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    set(options)
    if(arg_TEXT_SCREEN)
        set(options ENVIRONMENT TEXT_SCREEN_ROWS=$<TARGET_FILE:text_screen_rows>)
    endif()
    if(arg_SANITIZED)
        list(APPEND options SANITIZED)
    endif()
    organclock_test(NAME ${name} SYSTEM TIMEOUT ${arg_TIMEOUT} ${options}
                    COMMAND ${PROJECT_SOURCE_DIR}/tests/${arg_SCRIPT} $<TARGET_FILE:${arg_PROGRAM}>
                            ${arg_ARGS})
endfunction()
