# How the project's own code is compiled: its warnings, and no code before
# main in the platform layer.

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
