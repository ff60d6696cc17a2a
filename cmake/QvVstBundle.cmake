# VST 2.4 plug-in bundles: a folder holding the plug-in's shared library and its resources, under
# the build's VST folder, as a Linux host finds them on its VST path:
#
#   <vst>/<name>/<name>.so        exports VSTPluginMain only
#   <vst>/<name>/Resources/...    its numbered bitmaps (drawn by qv-artgen, ARTWORK set)
#
# The library is built with hidden visibility and never unloaded once loaded (-z nodelete): the
# loop thread may still run its timers when a host unloads it.
#
# Installed as <prefix>/lib/vst/<name>/, the bundle carries what it needs, so the folder can be
# copied anywhere a host looks (~/.vst):
#
#   <name>.so                   finds the platform library beside itself ($ORIGIN)
#   libqvedit-platform.qvlib    a copy of the platform library (one per process all the same:
#                               the loader takes an already loaded one by its name)
#   Resources/...
#   plugins/<editor>/...        the editor Audio Unit's bundle (EDITOR), searched first
#
# <name>.so is the only file in the folder whose name a host's recursive search for plug-ins takes
# ("*.so", or "*.so.<number>" as a library); the others are named so that none is taken for a
# broken plug-in.
#
# qv_add_vst_bundle(name [ARTWORK set] [EDITOR bundle] SOURCES ... LIBS ...)

set(QV_VST_DIR ${CMAKE_BINARY_DIR}/vst CACHE INTERNAL "Where VST plug-in bundles are laid out")

function(qv_add_vst_bundle name)
    cmake_parse_arguments(ARG "" "ARTWORK;EDITOR" "SOURCES;LIBS" ${ARGN})
    set(bundle_dir ${QV_VST_DIR}/${name})
    qv_add_hidden_module(${name} ${bundle_dir} SUFFIX .so ENTRY VSTPluginMain
                         SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} LINK_OPTIONS "LINKER:-z,nodelete")
    if(ARG_ARTWORK)
        qv_generate_artwork(${name} SET ${ARG_ARTWORK} DEST ${bundle_dir}/Resources)
    endif()
    set_target_properties(${name} PROPERTIES QV_BUNDLE_DIR ${bundle_dir} INSTALL_RPATH "$ORIGIN")

    set(destination ${QV_INSTALL_VST_DIR}/${name})
    install(TARGETS ${name} LIBRARY DESTINATION ${destination})
    install(DIRECTORY ${bundle_dir}/Resources DESTINATION ${destination})
    install(TARGETS platform LIBRARY DESTINATION ${destination})
    if(ARG_EDITOR)
        qv_install_plugin_bundle(${ARG_EDITOR} ${destination}/plugins/${ARG_EDITOR})
    endif()
endfunction()
