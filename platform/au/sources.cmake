# The Audio Unit stand-in: component registry, the Audio Unit interface and its base classes.
list(APPEND QV_PLATFORM_SOURCES
    au/types.cpp
    au/registry.cpp
    au/au_base.cpp
    au/audio_unit.cpp
    au/carbon_view_control.cpp
    au/carbon_view_base.cpp
)
list(APPEND QV_PLATFORM_LIBS ${CMAKE_DL_LIBS})
# The build's own plug-in folder is the last place the registry looks.
set_source_files_properties(au/registry.cpp PROPERTIES
    COMPILE_DEFINITIONS "QV_BUILD_PLUGIN_DIR=\"${QV_PLUGIN_DIR}\"")
