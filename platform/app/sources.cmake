# The application layer QV-Edit is written on: the application and its main nib, the menu bar,
# the toolbar, table and outline views, timers, the splash overlay, the screen and preferences.
list(APPEND QV_PLATFORM_SOURCES
    app/main_bundle.cpp
    app/timer.cpp
    app/screen.cpp
    app/application.cpp
    app/menu_bar.cpp
    app/window_chrome.cpp
    app/toolbar.cpp
    app/cell.cpp
    app/table_view.cpp
    app/outline_view.cpp
    app/overlay.cpp
    app/main_nib.cpp
    app/preferences.cpp
)
