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
# The registry's built-in places: the build's plug-in folder for the build's library (known by its
# folder), the installed plug-in folder of the configured prefix for an installed one.
set_property(SOURCE au/registry.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    "QV_BUILD_PLUGIN_DIR=\"${QV_PLUGIN_DIR}\""
    "QV_BUILD_LIBRARY_DIR=\"${CMAKE_LIBRARY_OUTPUT_DIRECTORY}\""
    "QV_INSTALLED_PLUGIN_DIR=\"${CMAKE_INSTALL_PREFIX}/${QV_INSTALL_PLUGIN_DIR}\"")
