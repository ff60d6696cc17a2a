// TarnoEditor's Audio Unit and view compiled into the test (registered in the process), so a test
// can reach the view's inside; the view finds the TarnoEditor bundle by its identifier and builds
// its window from the bundle's nib and images. Simulated Tarno units, the manual clock.
#pragma once

#include "sim/tarno_personality.h"
#include "tarno/editor/EditorAUTarno.h"
#include "tarno/editor/EditorAUViewTarno.h"
#include "tarno/editor/EditorAUViewTarnoControlIDs.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tests/editor/in_process_view_fixture.h"

using platform::operator""_4cc;

namespace tarno_view_test {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

struct TarnoEditorBuild {
    using Unit = EditorAUTarno;
    using View = EditorAUViewTarno;
    static constexpr platform::FourCharCode unitSubType = "TnoA"_4cc;
    static constexpr platform::FourCharCode viewSubType = "TrnV"_4cc;
    static constexpr ui::Rect windowBounds = ui::Rect::make(40, 40, 600, 250);
    static sim::Personality unit() { return sim::tarnoPersonality(); }
};

class TarnoViewFixture : public view_fixture::InProcessViewFixture<TarnoEditorBuild> {
protected:
    // Connected, names and program in, the popup filled.
    bool Ready() {
        return RunUntilConnectedAnd([&](XDeviceLibVanta&) { return mView->IsPresetMenuFilled(); });
    }

    XDeviceLibTarno* Lib() const { return mView ? mView->GetTarnoDevLib() : nullptr; }
};

}  // namespace tarno_view_test
