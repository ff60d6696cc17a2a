# The include-direction rules, as tables of cases. Run as a script with QV_SOURCE_DIR (the source
# tree) and QV_SCRATCH_DIR (a folder the script may fill).
cmake_minimum_required(VERSION 3.25)
include(${QV_SOURCE_DIR}/cmake/QvIncludeDirections.cmake)

set(failures "")

# _expect(what rule expected): "ok" expects no rule; anything else a piece of the rule broken.
function(_expect what rule expected)
    if(expected STREQUAL "ok")
        if(rule)
            set(failures "${failures}\n${what}: refused (${rule}), expected allowed" PARENT_SCOPE)
        endif()
    else()
        string(FIND "${rule}" "${expected}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n${what}: rule \"${rule}\", expected \"${expected}\""
                PARENT_SCOPE)
        endif()
    endif()
endfunction()

# _expect_rows(rule_function rows): each row "file|included|expected" checked against the rule
# `rule_function(file included out)` gives.
function(_expect_rows rule_function rows)
    foreach(row IN LISTS rows)
        string(REPLACE "|" ";" fields "${row}")
        list(GET fields 0 file)
        list(GET fields 1 included)
        list(GET fields 2 expected)
        cmake_language(CALL ${rule_function} ${file} "${included}" rule)
        _expect("${file} -> ${included}" "${rule}" "${expected}")
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# ---- The rules by path. Each row: the including file, the included path, and "ok" or a piece of
# the rule it breaks.
set(rows
    # Down the chain of folders.
    "editor/au/EditorAUVanta.cpp|device/library/XDeviceLibVanta.h|ok"
    "tarno/editor/EditorAUTarno.cpp|editor/au/EditorAUVanta.h|ok"
    "tools/auhost/main.cpp|host/program/simulated_units.h|ok"
    "platform/trace/trace.cpp|boundary/EditorAUProperties.h|ok"
    "device/protocol/XDeviceMsgBase.cpp|local_helper.h|ok"
    "tests/device/library/connection_test.cpp|tools/simunit/unit_process.h|ok"
    # Up or sideways.
    "device/library/XDeviceLibVanta.cpp|editor/au/EditorAUVanta.h|device/ includes only itself"
    "editor/au/EditorAUVanta.cpp|tarno/library/XDeviceLibTarno.h|editor/ includes only itself"
    "host/AppController.cpp|vst/WrapperEffect.h|host/ includes only itself"
    "vst/WrapperEffect.cpp|host/AppController.h|vst/ includes only itself"
    "tools/auhost/main.cpp|bench/x.h|tools/ includes only itself"
    "tools/auhost/main.cpp|tests/support/in_process_editor.h|tools/ includes only itself"
    "platform/trace/trace.h|sysex/QelSysex.h|platform/ includes only itself"
    "sysex/QelSysex.h|platform/trace/trace.h|sysex/ includes only itself"
    "boundary/EditorAUProperties.h|platform/au/types.h|boundary/ includes only itself"
    "resources/x.cpp|platform/trace/trace.h|has no place in the include chain"
    # Across the plug-in boundary: QV-Edit, the VST wrappers and the tools reach an editor only
    # through its bundle; they take boundary/, platform/, sysex/ and (QV-Edit, tools) sim/.
    "host/AppController.cpp|tarno/library/XDeviceLibTarno.h|host/ includes only itself"
    "host/AppControllerToolbar.cpp|editor/au/EditorAUVanta.h|host/ includes only itself"
    "host/XMidiPortDOVidi.cpp|device/protocol/XDeviceMsgIDs.h|host/ includes only itself"
    "host/XMidiPortDOVidi.cpp|sysex/QelSysex.h|ok"
    "host/AppController.h|platform/app/toolbar.h|ok"
    "host/AppControllerToolbar.cpp|boundary/EditorAUProperties.h|ok"
    "vst/WrapperEffect.cpp|editor/au/EditorAUVanta.h|vst/ includes only itself"
    "vst/WrapperEffect.cpp|device/library/XDeviceLibVanta.h|vst/ includes only itself"
    "vst/WrapperEffect.cpp|platform/vst/audio_effect.h|ok"
    "vst/ATarnoEditor.cpp|tarno/tables/tarno_value_strings.h|ok"
    "vst/ATarnoEditor.cpp|tarno/tables/tarno_type_maps.h|vst/ takes nothing of tarno/ but"
    "vst/ATarnoEditor.cpp|tarno/editor/EditorAUTarno.h|vst/ takes nothing of tarno/ but"
    "tools/simunit/bridge.cpp|sim/simulated_unit.h|ok"
    "tools/artgen/sets/vanta_look.h|vst/ATarnoBitmaps.h|ok"
    "tools/auhost/main.cpp|editor/au/EditorAUVanta.h|tools/ includes only itself"
    "tools/auhost/main.cpp|device/library/XDeviceLibVanta.h|tools/ includes only itself"
    "tools/vsthost/main.cpp|tarno/tables/tarno_value_strings.h|tools/ includes only itself"
    # The simulated units: platform, sysex and the message identifiers; of the products only
    # QV-Edit takes them.
    "sim/sim_types.h|device/protocol/XDeviceMsgIDs.h|ok"
    "sim/sim_types.h|device/tables/type_maps.h|sim/ takes nothing of device/ but"
    "sim/sim_types.h|editor/au/EditorAUVanta.h|sim/ includes only itself"
    "host/program/simulated_units.h|sim/simulated_unit.h|ok"
    "vst/WrapperEffect.cpp|sim/simulated_unit.h|vst/ includes only itself"
    "bench/vst/vst_bench.cpp|tools/vsthost/plugin_host.h|ok"
    "bench/editor_view/view_bench_support.h|tests/support/in_process_editor.h|ok"
    # The device floors: base, tables -> protocol -> params -> files -> library.
    "device/protocol/XDeviceMsgBase.h|device/base/DeviceStatus.h|ok"
    "device/params/XParamVanta.cpp|device/protocol/XDeviceMsgBase.h|ok"
    "device/files/XMLPresetHelper.cpp|device/params/XParamVanta.h|ok"
    "device/library/XDeviceLibVanta.h|device/files/XMLPresetHelper.h|ok"
    "device/protocol/XDeviceMsgBase.cpp|device/library/XDeviceLibBase.h|device/protocol may not include device/library/"
    "device/protocol/XDeviceMsgVantaFiles.cpp|device/files/XMLPresetHelper.h|device/protocol may not include device/files/"
    "device/params/XParamVanta.cpp|device/library/XDeviceLibBase.h|device/params may not include device/library/"
    "device/files/XMLPresetHelper.cpp|device/library/XDeviceLibVanta.h|device/files may not include device/library/"
    "device/base/DeviceStatus.h|platform/trace/trace.h|device/base includes nothing outside"
    "device/base/DeviceTargets.h|device/tables/param_map.h|device/base includes nothing outside"
    "device/tables/type_maps.h|platform/trace/trace.h|device/tables includes nothing outside"
    "device/tables/type_maps.h|boundary/EditorAUProperties.h|device/tables includes nothing outside"
    "device/stray.cpp|device/base/DeviceStatus.h|lies in no floor"
    "device/misc/stray.cpp|device/base/DeviceStatus.h|lies in no floor"
    "device/library/XDeviceLibVanta.cpp|device/misc/stray.h|lies in no floor"
    # tarno/ keeps the floors; only tarno/editor stands on editor/.
    "tarno/tables/tarno_type_maps.h|device/tables/param_map.h|ok"
    "tarno/tables/tarno_type_maps.h|device/params/param_bindings.h|tarno/tables includes nothing outside"
    "tarno/library/XDeviceLibTarno.h|device/library/XDeviceLibVanta.h|ok"
    "tarno/protocol/XDeviceMsgTarno.cpp|tarno/library/XDeviceLibTarno.h|tarno/protocol may not include tarno/library/"
    "tarno/protocol/XDeviceMsgTarno.cpp|device/params/XParamVanta.h|tarno/protocol may not include device/params/"
    "tarno/params/XParamTarno.cpp|editor/au/EditorAUVanta.h|only tarno/editor stands on editor/"
    "tarno/params/XParamTarno.cpp|tarno/editor/EditorAUTarno.h|tarno/params may not include tarno/editor/"
    "tarno/editor/EditorAUViewTarno.h|editor/view/EditorAUViewVanta.h|ok"
    "tarno/editor/TarnoStateBlock.h|editor/au/EditorStateBlock.h|ok"
    # The editor floors: builds -> au; builds -> controls, sheets -> view. The Audio Unit and its
    # view meet only through properties.
    "editor/au/EditorAUVanta.cpp|editor/builds/EditorBuildSettings.h|ok"
    "editor/controls/TImagePopup.cpp|editor/builds/EditorBuildSettings.h|ok"
    "editor/view/EditorAUViewVanta.h|editor/builds/EditorBuildSettings.h|ok"
    "editor/view/EditorAUViewVanta.cpp|editor/sheets/XBDSheet.h|ok"
    "editor/view/EditorAUViewTempo.cpp|editor/controls/TLedPushButton.h|ok"
    "editor/sheets/XBDSheet.cpp|editor/sheets/SheetControlIDs.h|ok"
    "editor/sheets/XBDSheet.cpp|editor/view/EditorAUViewControlIDs.h|editor/sheets may not include editor/view/"
    "editor/sheets/XSetupDrawer.cpp|editor/controls/TImagePopup.h|editor/sheets may not include editor/controls/"
    "editor/controls/TImagePopup.cpp|editor/sheets/XBDSheet.h|editor/controls may not include editor/sheets/"
    "editor/controls/TImagePopup.cpp|editor/view/EditorAUViewControlIDs.h|editor/controls may not include editor/view/"
    "editor/au/EditorAUVanta.cpp|editor/view/EditorAUViewVanta.h|editor/au may not include editor/view/"
    "editor/au/EditorAUVanta.cpp|editor/controls/TImagePopup.h|editor/au may not include editor/controls/"
    "editor/view/EditorAUViewVanta.cpp|editor/au/EditorAUVanta.h|editor/view may not include editor/au/"
    "editor/builds/vanta_settings.cpp|editor/au/EditorAUVanta.h|editor/builds may not include editor/au/"
    "editor/builds/EditorBuildSettings.h|editor/view/EditorAUViewLayouts.h|editor/builds may not include editor/view/"
    "editor/stray.cpp|editor/builds/EditorBuildSettings.h|lies in no floor"
    "editor/view/EditorAUViewVanta.cpp|editor/misc/x.h|lies in no floor"
    # The platform floors: its own files -> trace, cf -> runloop -> midi, ui -> au, app -> kit
    # (on au), vst (on au and midi, never kit).
    "platform/ui/types.h|platform/four_char_code.h|ok"
    "platform/runloop/runloop.cpp|platform/trace/trace.h|ok"
    "platform/midi/midi.cpp|platform/runloop/runloop.h|ok"
    "platform/midi/midi.cpp|platform/cf/value.h|ok"
    "platform/ui/window.cpp|platform/runloop/runloop.h|ok"
    "platform/ui/x11/native_window.cpp|platform/ui/window.h|ok"
    "platform/au/carbon_view_base.h|platform/ui/events.h|ok"
    "platform/app/application.cpp|platform/ui/window.h|ok"
    "platform/kit/au_carbon_view_nib.h|platform/au/carbon_view_base.h|ok"
    "platform/kit/kit_view.cpp|platform/ui/view.h|ok"
    "platform/vst/gui/view.cpp|platform/ui/x11/display.h|ok"
    "platform/vst/effect_link.cpp|platform/au/registry.h|ok"
    "platform/vst/loop_thread.cpp|platform/midi/midi.h|ok"
    "platform/four_char_code.h|platform/trace/trace.h|a file directly in platform/ may not include platform/trace/"
    "platform/trace/trace.cpp|platform/runloop/runloop.h|platform/trace may not include platform/runloop/"
    "platform/trace/trace.cpp|platform/cf/value.h|platform/trace may not include platform/cf/"
    "platform/cf/value.cpp|platform/trace/trace.h|platform/cf may not include platform/trace/"
    "platform/runloop/runloop.cpp|platform/midi/midi.h|platform/runloop may not include platform/midi/"
    "platform/runloop/runloop.cpp|platform/ui/window.h|platform/runloop may not include platform/ui/"
    "platform/midi/midi.cpp|platform/ui/events.h|platform/midi may not include platform/ui/"
    "platform/ui/view.cpp|platform/midi/midi.h|platform/ui may not include platform/midi/"
    "platform/ui/view.cpp|platform/au/audio_unit.h|platform/ui may not include platform/au/"
    "platform/ui/window.cpp|platform/kit/kit_view.h|platform/ui may not include platform/kit/"
    "platform/ui/x11/display.cpp|platform/app/application.h|platform/ui may not include platform/app/"
    "platform/au/registry.cpp|platform/kit/kit_view.h|platform/au may not include platform/kit/"
    "platform/au/audio_unit.cpp|platform/app/application.h|platform/au may not include platform/app/"
    "platform/au/audio_unit.cpp|platform/midi/midi.h|platform/au may not include platform/midi/"
    "platform/app/application.cpp|platform/au/audio_unit.h|platform/app may not include platform/au/"
    "platform/app/application.cpp|platform/midi/midi.h|platform/app may not include platform/midi/"
    "platform/app/main_nib.cpp|platform/kit/kit_view.h|platform/app may not include platform/kit/"
    "platform/kit/kit_view.cpp|platform/app/application.h|platform/kit may not include platform/app/"
    "platform/kit/kit_view.cpp|platform/vst/aeffect.h|platform/kit may not include platform/vst/"
    "platform/vst/audio_effect.cpp|platform/kit/kit_view.h|platform/vst may not include platform/kit/"
    "platform/vst/audio_effect.cpp|platform/app/application.h|platform/vst may not include platform/app/"
    "platform/stray/x.cpp|platform/trace/trace.h|lies in no floor"
)
_expect_rows(_qv_include_rule "${rows}")

# ---- Headers marked internal to their folder, as the tree marks them (the mark may run over two
# comment lines).
set(PROJECT_SOURCE_DIR ${QV_SOURCE_DIR})
set(internal_rows
    "tools/simunit/bridge.cpp|platform/midi/system_probe.h|platform/midi/system_probe.h is internal to platform/midi/"
    "tools/simunit/bridge.cpp|platform/midi/system_backend.h|is internal to platform/midi/"
    "host/XMidiPortDOVidi.cpp|platform/midi/backend.h|is internal to platform/midi/"
    "platform/vst/loop_thread.cpp|platform/midi/system_output.h|is internal to platform/midi/"
    "platform/midi/system_ports.cpp|platform/midi/system_probe.h|ok"
    "tests/platform/midi/system_pieces_test.cpp|platform/midi/system_probe.h|ok"
    "tools/simunit/bridge.cpp|platform/midi/system_ports.h|ok"
    "tools/simunit/bridge.cpp|platform/midi/midi.h|ok"
    "platform/ui/window.cpp|platform/ui/x11/xcb_reply.h|is internal to platform/ui/x11/"
    "platform/ui/x11/display_events.cpp|platform/ui/x11/xcb_reply.h|ok"
)
_expect_rows(_qv_internal_rule "${internal_rows}")

# ---- Whole files, as the configuration reads them: both include forms, any spacing, and the line
# named. Each row: a file of a scratch tree, its lines (separated by "^"), and "ok" or pieces of
# the error (separated by "~").
set(scratch ${QV_SCRATCH_DIR})
file(REMOVE_RECURSE ${scratch})
file(WRITE ${scratch}/device/library/XDeviceLibVanta.h "#pragma once\n")
file(WRITE ${scratch}/device/protocol/XDeviceMsgBase.h "#pragma once\n")
file(WRITE ${scratch}/editor/au/EditorAUVanta.h "#pragma once\n")
file(WRITE ${scratch}/platform/midi/midi.h "// The neutral interface.\n#pragma once\n")
file(WRITE ${scratch}/platform/midi/backend.h
     "// What each backend implements (internal to\n// platform/midi).\n#pragma once\n")
set(PROJECT_SOURCE_DIR ${scratch})
set(file_rows
    "host/a.cpp|#include <vector>^#include <device/library/XDeviceLibVanta.h>|host/a.cpp:2: #include <device/library/XDeviceLibVanta.h>"
    "host/b.cpp|  #  include   <editor/au/EditorAUVanta.h>|host/ includes only itself"
    "host/c.cpp|#include <vector>^#include <X11/Xlib.h>^#include <gtest/gtest.h>|ok"
    "tools/d.cpp|#include \"platform/midi/backend.h\"|is internal to platform/midi/"
    "tools/e.cpp|#include <platform/midi/midi.h>^#include <platform/midi/backend.h>|tools/e.cpp:2: #include <platform/midi/backend.h>"
    "tools/f.cpp|#include <platform/midi/midi.h>|ok"
    "platform/midi/g.cpp|#include \"platform/midi/backend.h\"|ok"
    "vst/h.cpp|// #include \"editor/au/EditorAUVanta.h\"^#include \"platform/midi/midi.h\"|ok"
    # A path is checked where it lands: climbing with ".." after its first folder, or from beside
    # the includer ("..." form); one that leaves the tree is refused.
    "host/i.cpp|#include \"host/../editor/au/EditorAUVanta.h\"|host/i.cpp:1: #include \"host/../editor/au/EditorAUVanta.h\"~host/ includes only itself"
    "host/j.cpp|#include <vector>^#include <host/../editor/au/EditorAUVanta.h>|host/j.cpp:2:~host/ includes only itself"
    "device/protocol/k.cpp|#include \"../library/XDeviceLibVanta.h\"|device/protocol/k.cpp:1:~device/protocol may not include device/library/"
    "device/library/l.cpp|#include \"../protocol/XDeviceMsgBase.h\"|ok"
    "device/library/m.cpp|#include \"../../../outside.h\"|device/library/m.cpp:1:~leads out of the source tree"
    "device/library/n.cpp|#include <device/../../outside.h>|device/library/n.cpp:1:~leads out of the source tree"
    # An include that names no file literally hides where it leads: refused outside tests/.
    "host/o.cpp|#define EDITOR \"editor/au/EditorAUVanta.h\"^#include EDITOR|host/o.cpp:2: #include EDITOR~names its file as"
    "platform/midi/p.cpp|#include \"platform/midi/midi.h\"^#  include BACKEND_HEADER(alsa)|platform/midi/p.cpp:2:~names its file as"
    "tests/q.cpp|#define EDITOR \"editor/au/EditorAUVanta.h\"^#include EDITOR|ok"
)
foreach(row IN LISTS file_rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 file)
    list(GET fields 1 text)
    list(GET fields 2 expected)
    string(REPLACE "^" "\n" text "${text}")
    file(WRITE ${scratch}/${file} "${text}\n")
    _qv_check_file(${scratch}/${file} reached error)
    string(REPLACE "~" ";" pieces "${expected}")
    foreach(piece IN LISTS pieces)
        _expect("${file}" "${error}" "${piece}")
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "Include direction rules:${failures}")
endif()
