# Artwork drawn at build time by qv-artgen (tools/artgen).
#
# qv_generate_artwork(target SET name DEST folder): before `target` builds, draws image set `name`
# into `folder` (normally the bundle's Resources folder). Runs again when qv-artgen changes.
pkg_check_modules(QV_ARTGEN_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)

function(qv_generate_artwork target)
    cmake_parse_arguments(ARG "" "SET;DEST" "" ${ARGN})
    if(NOT ARG_SET OR NOT ARG_DEST)
        message(FATAL_ERROR "qv_generate_artwork(${target}): SET and DEST are required")
    endif()
    string(MAKE_C_IDENTIFIER "${target}_${ARG_SET}" stamp_name)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${stamp_name}.artwork)
    add_custom_command(OUTPUT ${stamp}
        COMMAND qv-artgen ${ARG_SET} ${ARG_DEST}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS qv-artgen
        COMMENT "Drawing the ${ARG_SET} images"
        VERBATIM)
    add_custom_target(${stamp_name}_artwork DEPENDS ${stamp})
    add_dependencies(${target} ${stamp_name}_artwork)
endfunction()
