// The entry point of a VST plug-in library: VSTPluginMain, the one symbol it exports. The plug-in
// defines `createEffectInstance`, which makes its effect object; this macro defines the entry that
// a host looks up with dlsym and that hands the call to the platform.
#pragma once

#include "platform/vst/audio_effect.h"

// Made by the plug-in: its effect object, built with the host's callback.
platform::vst::AudioEffect* createEffectInstance(platform::vst::audioMasterCallback audioMaster);

#define QV_VST_PLUGIN_MAIN()                                                                 \
    extern "C" __attribute__((visibility("default"))) platform::vst::AEffect* VSTPluginMain( \
        platform::vst::audioMasterCallback audioMaster) {                                    \
        return platform::vst::pluginMain(audioMaster, &createEffectInstance);                \
    }
