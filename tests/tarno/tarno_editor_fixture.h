// Opens TarnoEditor through the registry, as any host does, against simulated Tarno units on the
// virtual MIDI bus, with a manual clock (the editor fixture with the Tarno build).
#pragma once

#include "sim/tarno_personality.h"
#include "tests/editor/editor_fixture.h"

namespace tarno_editor_test {

namespace au = platform::au;
using namespace std::chrono_literals;

class TarnoEditorFixture : public editor_test::EditorFixture {
protected:
    TarnoEditorFixture() {
        mEditorName = "NORVANE: Tarno";
        mUnitPersonality = &sim::tarnoPersonality;
    }

    void close(au::ComponentInstance unit) {
        std::erase_if(mInstances, [&](const au::ScopedInstance& i) { return i.get() == unit; });
    }
    static float param(au::ComponentInstance unit, au::ParameterId id) {
        float v = -999;
        au::getParameter(unit, id, au::kScopeGlobal, 0, &v);
        return v;
    }
};

}  // namespace tarno_editor_test
