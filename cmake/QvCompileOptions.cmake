# Project-wide compile settings: warnings for everything we write, sanitizers on request.

# -Wswitch-enum: a switch over an enum names every enumerator, even beside a default, so a new
# enumerator is reported at every switch that must take it. QV_WERROR (the CI build) makes a
# warning fail the build.
set(QV_WARNING_FLAGS -Wall -Wextra -Wswitch-enum)
if(QV_WERROR)
    list(APPEND QV_WARNING_FLAGS -Werror)
endif()
add_library(qv_warnings INTERFACE)
target_compile_options(qv_warnings INTERFACE ${QV_WARNING_FLAGS})
# g++ 12 at -O3 (the release build) reports, inside the standard library's inlined string, vector
# and variant code, overlaps, bounds, over-reads, frees and uninitialised members that cannot
# happen ("literal" + std::string, a copied settings struct, a vector's first byte). The release
# build alone leaves those five flow warnings out; the sanitizer (-O2) and fuzz builds keep them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    foreach(flag -Wno-restrict -Wno-array-bounds -Wno-stringop-overread -Wno-free-nonheap-object
                 -Wno-maybe-uninitialized)
        target_compile_options(qv_warnings INTERFACE $<$<CONFIG:Release>:${flag}>)
    endforeach()
endif()

if(QV_SANITIZE)
    set(QV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    add_compile_options(${QV_SANITIZER_FLAGS})
    add_link_options(${QV_SANITIZER_FLAGS})
endif()

# qv_target_defaults(target): the settings every target of ours takes.
function(qv_target_defaults target)
    target_link_libraries(${target} PRIVATE qv_warnings)
endfunction()

# qv_add_subdirectories(): adds every immediate subfolder that has a CMakeLists.txt, in name order.
function(qv_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
