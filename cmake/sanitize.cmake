# The sanitized build: ORGANCLOCK_SANITIZE names the sanitizers as
# -fsanitize= takes them (the sanitize preset: address,undefined), and every
# target is compiled and linked with them, the first error ending the run.
# This is the one place that says whether the tree is sanitized
# (ORGANCLOCK_SANITIZED) and whether it builds the fuzz target
# (ORGANCLOCK_FUZZ: with clang, whose libFuzzer it links, under
# AddressSanitizer; everything is then compiled with the fuzzer's coverage).
set(ORGANCLOCK_SANITIZE "" CACHE STRING
    "The sanitizers to build with, as -fsanitize= takes them (address,undefined); empty: none")

if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_EXE_LINKER_FLAGS MATCHES "-fsanitize")
    message(FATAL_ERROR "The sanitizers are chosen with ORGANCLOCK_SANITIZE (the sanitize preset), "
                        "not in CMAKE_CXX_FLAGS or CMAKE_EXE_LINKER_FLAGS")
endif()

set(ORGANCLOCK_SANITIZED OFF)
set(ORGANCLOCK_FUZZ OFF)
if(NOT ORGANCLOCK_SANITIZE STREQUAL "")
    if(EMSCRIPTEN)
        message(FATAL_ERROR "The web build is not sanitized (ORGANCLOCK_SANITIZE is \"${ORGANCLOCK_SANITIZE}\")")
    endif()
    set(ORGANCLOCK_SANITIZED ON)
    add_compile_options(-fsanitize=${ORGANCLOCK_SANITIZE} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORGANCLOCK_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND ORGANCLOCK_SANITIZE MATCHES "(^|,)address(,|$)")
        set(ORGANCLOCK_FUZZ ON)
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
endif()
