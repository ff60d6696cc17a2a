# VST 2.4 plug-in bundles: a folder holding the plug-in's shared library and its resources, under
# the build's VST folder, as a Linux host finds them on its VST path:
#
#   <vst>/<name>/<name>.so        exports VSTPluginMain only
#   <vst>/<name>/Resources/...    its numbered bitmaps (drawn by qv-artgen, ARTWORK set)
#
# The library is built with hidden visibility and never unloaded once loaded (-z nodelete): the
# loop thread may still run its timers when a host unloads it.
#
# qv_add_vst_bundle(name [ARTWORK set] SOURCES ... LIBS ...)

set(QV_VST_DIR ${CMAKE_BINARY_DIR}/vst CACHE INTERNAL "Where VST plug-in bundles are laid out")

function(qv_add_vst_bundle name)
    cmake_parse_arguments(ARG "" "ARTWORK" "SOURCES;LIBS" ${ARGN})
    set(bundle_dir ${QV_VST_DIR}/${name})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE platform ${ARG_LIBS})
    qv_target_defaults(${name})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${bundle_dir}
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    file(CONFIGURE OUTPUT ${exports}
         CONTENT "{\n    global:\n        VSTPluginMain;\n    local: *;\n};\n")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}" "LINKER:-z,nodelete")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
    if(ARG_ARTWORK)
        qv_generate_artwork(${name} SET ${ARG_ARTWORK} DEST ${bundle_dir}/Resources)
    endif()
    set_target_properties(${name} PROPERTIES QV_BUNDLE_DIR ${bundle_dir})
endfunction()
