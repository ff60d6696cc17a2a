# Plug-in bundles: a folder holding the plug-in's shared library, its manifest and its resources,
# laid out under the build's plug-in folder so the component registry finds it:
#
#   <plugins>/<name>/manifest.plist     (configured from MANIFEST; @QV_BUNDLE_LIBRARY@ is the
#                                        library's file name)
#   <plugins>/<name>/<name>.qvplugin
#   <plugins>/<name>/Resources/...      (copied from RESOURCES after each build)
#
# The library is named by the manifest and loaded by the registry alone. Its name ends neither in
# ".so" nor in ".so.<number>": VST bundles carry editor bundles, and Linux VST hosts search their
# folders recursively for those names and would report each one as a broken VST plug-in.
#
# The library is built with hidden visibility and a version script that exports only the ENTRY
# symbols; the system's static libraries linked into it stay private to the plug-in.
#
# Bundles laid out in the build's plug-in folder are installed the same way under
# <prefix>/lib/qv-edit/plugins/<name>/; installed, the library finds the platform library two
# folders up (lib/qv-edit/, or the VST bundle that carries a copy of the plug-in).
#
# qv_add_plugin_bundle(name ENTRY sym... MANIFEST file [RESOURCES dir] [OUTPUT_ROOT dir]
#                      SOURCES ... LIBS ...)

set(QV_PLUGIN_DIR ${CMAKE_BINARY_DIR}/plugins CACHE INTERNAL "Where plug-in bundles are laid out")
set(QV_BUNDLE_LIBRARY_SUFFIX .qvplugin)

# qv_add_hidden_module(name dir SUFFIX suffix ENTRY sym... SOURCES ... LIBS ... [LINK_OPTIONS ...]):
# a shared library `name``suffix` in `dir`, linked with platform, built with hidden visibility,
# exporting only the ENTRY symbols.
function(qv_add_hidden_module name dir)
    cmake_parse_arguments(ARG "" "SUFFIX" "ENTRY;SOURCES;LIBS;LINK_OPTIONS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE platform ${ARG_LIBS})
    qv_target_defaults(${name})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ${ARG_SUFFIX}
        LIBRARY_OUTPUT_DIRECTORY ${dir}
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    list(JOIN ARG_ENTRY ";\n        " global_symbols)
    file(CONFIGURE OUTPUT ${exports}
         CONTENT "{\n    global:\n        ${global_symbols};\n    local: *;\n};\n")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}" ${ARG_LINK_OPTIONS})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

function(qv_add_plugin_bundle name)
    cmake_parse_arguments(ARG "" "MANIFEST;RESOURCES;OUTPUT_ROOT" "ENTRY;SOURCES;LIBS" ${ARGN})
    if(NOT ARG_ENTRY OR NOT ARG_MANIFEST)
        message(FATAL_ERROR "qv_add_plugin_bundle(${name}): ENTRY and MANIFEST are required")
    endif()
    if(ARG_OUTPUT_ROOT)
        set(bundle_dir ${ARG_OUTPUT_ROOT}/${name})
    else()
        set(bundle_dir ${QV_PLUGIN_DIR}/${name})
    endif()

    qv_add_hidden_module(${name} ${bundle_dir} SUFFIX ${QV_BUNDLE_LIBRARY_SUFFIX}
                         ENTRY ${ARG_ENTRY} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})

    set(QV_BUNDLE_LIBRARY ${name}${QV_BUNDLE_LIBRARY_SUFFIX})
    configure_file(${ARG_MANIFEST} ${bundle_dir}/manifest.plist @ONLY)

    if(ARG_RESOURCES AND IS_DIRECTORY ${ARG_RESOURCES})
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${ARG_RESOURCES} ${bundle_dir}/Resources
            VERBATIM)
        # A changed resource (a nib) links the bundle again, so the copy above runs.
        file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${ARG_RESOURCES}/*)
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${resource_files})
    endif()
    set_target_properties(${name} PROPERTIES
        QV_BUNDLE_DIR ${bundle_dir}
        INSTALL_RPATH "$ORIGIN/../..")
    if(NOT ARG_OUTPUT_ROOT)
        qv_install_plugin_bundle(${name} ${QV_INSTALL_PLUGIN_DIR}/${name})
    endif()
endfunction()

# qv_install_plugin_bundle(name destination): installs bundle `name` (library, manifest,
# resources) as the folder `destination`.
function(qv_install_plugin_bundle name destination)
    get_target_property(bundle_dir ${name} QV_BUNDLE_DIR)
    install(TARGETS ${name} LIBRARY DESTINATION ${destination})
    install(FILES ${bundle_dir}/manifest.plist DESTINATION ${destination})
    install(DIRECTORY ${bundle_dir}/Resources DESTINATION ${destination})
endfunction()
