# The user-interface stand-in: windows, controls, events, menus, dialogs, nib files and drawing.
if(NOT TARGET PkgConfig::QV_CAIRO)
    pkg_check_modules(QV_CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)
endif()
find_package(pugixml REQUIRED)

list(APPEND QV_PLATFORM_SOURCES
    ui/types.cpp
    ui/events.cpp
    ui/menu.cpp
    ui/graphics.cpp
    ui/resources.cpp
    ui/view.cpp
    ui/buttons.cpp
    ui/value_controls.cpp
    ui/edit_text.cpp
    ui/text_editing.cpp
    ui/clipboard.cpp
    ui/class_registry.cpp
    ui/window.cpp
    ui/input.cpp
    ui/render.cpp
    ui/dialogs.cpp
    ui/nib_parse.cpp
    ui/text_lines.cpp
    ui/nib_build.cpp
    ui/thread_check.cpp
    ui/render_attached.cpp
)
list(APPEND QV_PLATFORM_LIBS PkgConfig::QV_CAIRO pugixml::pugixml)
include(${CMAKE_CURRENT_LIST_DIR}/x11/sources.cmake)
