# Project-wide compile settings: warnings for everything we write, sanitizers on request.

add_library(qv_warnings INTERFACE)
target_compile_options(qv_warnings INTERFACE -Wall -Wextra)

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
