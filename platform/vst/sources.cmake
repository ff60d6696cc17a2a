# The VST 2.4 plug-in frame: the interface header, the effect base classes, the loop thread that
# runs the main loop inside a foreign host, and the editor kit drawn with the user-interface layer.
list(APPEND QV_PLATFORM_SOURCES
    vst/loop_thread.cpp
    vst/effect_link.cpp
    vst/audio_effect.cpp
    vst/gui/kit_types.cpp
    vst/gui/bitmap.cpp
    vst/gui/view.cpp
    vst/gui/frame.cpp
    vst/gui/controls.cpp
    vst/gui/option_menu.cpp
    vst/gui/param_display.cpp
    vst/gui/gui_editor.cpp
)
