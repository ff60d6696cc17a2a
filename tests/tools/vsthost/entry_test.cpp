#include <gtest/gtest.h>

#include <string>

#include "platform/vst/aeffect.h"
#include "tools/vsthost/plugin_host.h"

namespace {

namespace vst = platform::vst;

std::string library(const std::string& kind) {
    return std::string(QV_ENTRY_PLUGIN_DIR) + "/vsthost_entry_" + kind + ".so";
}

// Linux hosts call VSTPluginMain, and main where a plug-in exports only that (as every plug-in
// of some widely used frameworks does); a library with neither is refused, saying so.
TEST(VstHostEntry, TakesVSTPluginMainElseMainAsHostsDo) {
    struct Row {
        const char* kind;
        vst::VstInt32 made;  // the unique ID of the effect, 0: refused
    } rows[] = {
        {"vstpluginmain", vst::CCONST('V', 'P', 'M', ' ')},
        {"main", vst::CCONST('m', 'a', 'i', 'n')},
        {"both", vst::CCONST('V', 'P', 'M', ' ')},
        {"neither", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        std::string error;
        auto host = vsthost::PluginHost::load(library(row.kind), &error);
        if (!row.made) {
            EXPECT_FALSE(host);
            EXPECT_NE(error.find("exports neither VSTPluginMain nor main"), std::string::npos)
                << error;
            continue;
        }
        ASSERT_TRUE(host) << error;
        EXPECT_EQ(host->effect()->uniqueID, row.made);
        host->close();
    }
}

}  // namespace
