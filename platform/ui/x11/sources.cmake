# The X11 display backend (xcb, pictures drawn with Cairo, the keyboard through XKB) and the panels a person answers
# on a display: popup menus, alerts, open and save dialogs.
pkg_check_modules(QV_X11 REQUIRED IMPORTED_TARGET xcb xcb-xkb xkbcommon xkbcommon-x11)

list(APPEND QV_PLATFORM_SOURCES
    ui/x11/keyboard.cpp
    ui/x11/native_window.cpp
    ui/x11/display.cpp
    ui/x11/display_events.cpp
    ui/x11/display_clipboard.cpp
    ui/x11/desktop.cpp
    ui/panels/menu_panel.cpp
    ui/panels/alert_panel.cpp
    ui/panels/file_list_view.cpp
    ui/panels/file_panel.cpp
)
list(APPEND QV_PLATFORM_LIBS PkgConfig::QV_X11)
