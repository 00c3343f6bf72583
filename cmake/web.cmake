# The web build's settings, for emscripten (the web preset): both programs for a
# page (the page folder site/, with web/page/) and for node (node/), headless.
# Small over fast: a page is mostly waiting for keys, and what it loads first
# is its code.
set(CMAKE_CXX_FLAGS_RELEASE "-Os")
set(CMAKE_EXECUTABLE_SUFFIX ".js")
set(ORGANCLOCK_WEB_SITE ${CMAKE_BINARY_DIR}/site)
# The page's own files in web/page/, copied beside each program's page.
set(ORGANCLOCK_PAGE_FILES page.js page-input.js page-output.js page-settings.js page-view.js page.css)
set(ORGANCLOCK_WEB_EXCEPTIONS -fexceptions -sDISABLE_EXCEPTION_CATCHING=0)

# Waits for keys suspend the program (ASYNCIFY); the end of the program ends
# the run time, which tells the page (EXIT_RUNTIME, onExit).
set(ORGANCLOCK_WEB_COMMON_LINK -sASYNCIFY -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
set(ORGANCLOCK_WEB_PAGE_LINK ${ORGANCLOCK_WEB_COMMON_LINK} -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_ES6=1 -sFILESYSTEM=0
    -sEXPORT_NAME=OrganclockProgram
    -sEXPORTED_FUNCTIONS=_main,_organclock_named_key,_organclock_character,_organclock_save_picture,_malloc,_free)
# The same programs for node, headless: snapshots through a folder mounted
# from the machine (web/environment.js).
set(ORGANCLOCK_WEB_NODE_LINK ${ORGANCLOCK_WEB_COMMON_LINK} -sENVIRONMENT=node -lnodefs.js
    --pre-js ${CMAKE_SOURCE_DIR}/web/environment.js)

# The program `name` (an executable of main.cpp over `library`, made by
# organclock_program) for the page, and the same for node.
function(organclock_web_program name library)
    target_link_libraries(${name} PRIVATE organclock_web_page)
    target_link_options(${name} PRIVATE ${ORGANCLOCK_WEB_PAGE_LINK})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORGANCLOCK_WEB_SITE})

    add_executable(${name}-node main.cpp)
    target_link_libraries(${name}-node PRIVATE ${library} organclock_web_node)
    target_link_options(${name}-node PRIVATE ${ORGANCLOCK_WEB_NODE_LINK})
    organclock_warnings(${name}-node)
    set_target_properties(${name}-node PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node OUTPUT_NAME ${name})
endfunction()
