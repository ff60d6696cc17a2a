// PelkoEditor as the view benchmarks run it (bench/editor_view/view_bench_support.h): its Audio
// Unit and view against a simulated Pelko unit.
#pragma once

#include "device/library/XDeviceLibVanta.h"
#include "editor/au/EditorAUVanta.h"
#include "editor/view/EditorAUViewControlIDs.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/four_char_code.h"
#include "platform/ui/types.h"
#include "sim/personality.h"

namespace view_bench {

// The Build that view_bench's Editor and measurements read for PelkoEditor.
struct PelkoEditorBuild {
    using Unit = EditorAUVanta;
    using View = EditorAUViewVanta;
    // The component subtypes under which the benchmark editor opens the unit and its view.
    static constexpr platform::FourCharCode unitSubType = platform::fourCharCode("PkoD");
    static constexpr platform::FourCharCode viewSubType = platform::fourCharCode("PkDV");
    static platform::ui::Rect windowBounds() { return platform::ui::Rect::make(0, 0, 600, 262); }
    static sim::Personality unit() { return sim::pelkoPersonality(); }
    // Both values non-negative, the same layout test editor_bench's ready() applies.
    static bool laidOut(View& view) {
        return view.LastEng1Type() >= 0 && view.LastBackground() >= 0;
    }
    static constexpr ControlID mixKnob = AUidControl(XDeviceLibVanta::kSlotMix1, 0);
    // The parameter key the simulated unit's front panel sets; the knob benchmark expects
    // mixKnob's value to follow it.
    static constexpr sim::ParamKey mixFrame{0xC42, 2};
};

}  // namespace view_bench
