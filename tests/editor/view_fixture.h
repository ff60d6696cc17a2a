// PelkoEditor's Audio Unit and view compiled into the test (registered in the process, not loaded
// from the bundle), so a test can reach the view's inside; the view still finds the PelkoEditor
// bundle by its identifier and builds its window from the bundle's nib and images. Simulated Pelko
// units on the virtual bus, the manual clock.
#pragma once

#include "device/library/XDeviceLibVanta.h"
#include "editor/au/EditorAUVanta.h"
#include "editor/view/EditorAUViewVanta.h"
#include "sim/personality.h"
#include "tests/editor/in_process_view_fixture.h"

using platform::operator""_4cc;

namespace view_test {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

struct PelkoEditorBuild {
    using Unit = EditorAUVanta;
    using View = EditorAUViewVanta;
    static constexpr platform::FourCharCode unitSubType = "PkoD"_4cc;
    static constexpr platform::FourCharCode viewSubType = "PkDV"_4cc;
    static constexpr ui::Rect windowBounds = ui::Rect::make(40, 40, 640, 300);
    static sim::Personality unit() { return sim::pelkoPersonality(); }
};

class ViewFixture : public view_fixture::InProcessViewFixture<PelkoEditorBuild> {
protected:
    // Connected, names and program in, and the view has laid both engines out for them.
    bool Ready() {
        return RunUntilConnectedAnd([&](XDeviceLibVanta&) {
            return mView->IsPresetMenuFilled() && mView->LastBackground() >= 0 &&
                   mView->LastEng1Type() >= 0 && mView->LastEng2Type() >= 0;
        });
    }

    XDeviceLibVanta* Lib() const { return mView ? mView->GetDevLib() : nullptr; }
};

}  // namespace view_test
