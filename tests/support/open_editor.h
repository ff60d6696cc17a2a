// An editor Audio Unit opened as any host opens it: found in the registry by its component name,
// opened and initialised. A step that fails fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"

namespace test_editors {

inline platform::au::ScopedInstance openEditorNamed(const std::string& name) {
    namespace au = platform::au;
    au::ComponentInstance raw = nullptr;
    const au::Component c = au::findComponentByName(name);
    EXPECT_TRUE(c) << name;
    EXPECT_EQ(au::openComponent(c, &raw), au::noErr) << name;
    EXPECT_EQ(au::initialize(raw), au::noErr) << name;
    return au::ScopedInstance(raw);
}

}  // namespace test_editors
