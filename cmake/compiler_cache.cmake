# A compiler cache where ccache is on PATH: a tree built afresh (a new clone,
# another build folder) takes from the user's cache what an earlier tree
# compiled from the same sources with the same flags. Paths under the source
# folder are relative for it, in the debug information too, so that one
# clone's objects serve another's. Off for the package, whose reproducibility
# check compares two real compilations. Only PATH is searched: a machine
# whose PATH has no ccache compiles without it.
option(ORGANCLOCK_CCACHE "Compile through ccache where it is on PATH" ON)
if(ORGANCLOCK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(ORGANCLOCK_CCACHE_PROGRAM ccache NO_CMAKE_SYSTEM_PATH)
    find_program(ORGANCLOCK_ENV_PROGRAM env NO_CMAKE_SYSTEM_PATH)
    if(ORGANCLOCK_CCACHE_PROGRAM AND ORGANCLOCK_ENV_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${ORGANCLOCK_ENV_PROGRAM} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${ORGANCLOCK_CCACHE_PROGRAM})
        add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
    endif()
endif()
