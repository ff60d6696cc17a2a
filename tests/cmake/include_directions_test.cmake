# Each row: the including file, the included path, and "ok" or a piece of the rule it breaks.
cmake_minimum_required(VERSION 3.25)
include(${QV_SOURCE_DIR}/cmake/QvIncludeDirections.cmake)

set(rows
    # Down the chain of folders.
    "editor/EditorAUVanta.cpp|device/library/XDeviceLibVanta.h|ok"
    "tarno/editor/EditorAUTarno.cpp|editor/EditorAUVanta.h|ok"
    "host/AppController.cpp|tarno/library/XDeviceLibTarno.h|ok"
    "tools/auhost/main.cpp|host/program/simulated_units.h|ok"
    "platform/trace/trace.cpp|boundary/EditorAUProperties.h|ok"
    "device/protocol/XDeviceMsgBase.cpp|local_helper.h|ok"
    "tests/device/library_test.cpp|tools/simunit/unit_process.h|ok"
    # Up or sideways.
    "device/library/XDeviceLibVanta.cpp|editor/EditorAUVanta.h|device/ includes only itself"
    "editor/EditorAUVanta.cpp|tarno/library/XDeviceLibTarno.h|editor/ includes only itself"
    "host/AppController.cpp|vst/WrapperEffect.h|host/ includes only itself"
    "vst/WrapperEffect.cpp|host/AppController.h|vst/ includes only itself"
    "tools/auhost/main.cpp|bench/x.h|tools/ includes only itself"
    "tools/auhost/main.cpp|tests/support/in_process_editor.h|tools/ includes only itself"
    "platform/trace/trace.h|sysex/QelSysex.h|platform/ includes only itself"
    "sysex/QelSysex.h|platform/trace/trace.h|sysex/ includes only itself"
    "boundary/EditorAUProperties.h|platform/au/types.h|boundary/ includes only itself"
    "resources/x.cpp|platform/trace/trace.h|has no place in the include chain"
    # The simulated units: platform, sysex and the message identifiers; of the products only
    # QV-Edit takes them.
    "sim/sim_types.h|device/protocol/XDeviceMsgIDs.h|ok"
    "sim/sim_types.h|device/tables/type_maps.h|sim/ takes nothing of device/ but"
    "sim/sim_types.h|editor/EditorAUVanta.h|sim/ includes only itself"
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
    # tarno/ keeps the floors; only tarno/editor stands on editor/.
    "tarno/tables/tarno_type_maps.h|device/tables/param_map.h|ok"
    "tarno/tables/tarno_type_maps.h|device/params/param_bindings.h|tarno/tables includes nothing outside"
    "tarno/library/XDeviceLibTarno.h|device/library/XDeviceLibVanta.h|ok"
    "tarno/protocol/XDeviceMsgTarno.cpp|tarno/library/XDeviceLibTarno.h|tarno/protocol may not include tarno/library/"
    "tarno/protocol/XDeviceMsgTarno.cpp|device/params/XParamVanta.h|tarno/protocol may not include device/params/"
    "tarno/params/XParamTarno.cpp|editor/EditorAUVanta.h|only tarno/editor stands on editor/"
)

set(failures "")
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 file)
    list(GET fields 1 included)
    list(GET fields 2 expected)
    _qv_include_rule(${file} "${included}" rule)
    if(expected STREQUAL "ok")
        if(rule)
            string(APPEND failures "\n${file} -> ${included}: refused (${rule}), expected allowed")
        endif()
    else()
        string(FIND "${rule}" "${expected}" at)
        if(at EQUAL -1)
            string(APPEND failures
                   "\n${file} -> ${included}: rule \"${rule}\", expected \"${expected}\"")
        endif()
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "Include direction rules:${failures}")
endif()
