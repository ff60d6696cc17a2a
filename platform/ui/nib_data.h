// The checked content of a nib file, between the XML reader (nib_parse.cpp) and the window
// builder (nib_build.cpp). Internal to the toolkit.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control_data.h"
#include "platform/ui/menu.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/window.h"

namespace platform::ui::nib_detail {

// Each enumerator has one word in kKinds and one case in makeStandard's switch; tabs and multiPane
// build the same view type.
enum class StandardKind {
    userPane,
    pushButton,
    checkBox,
    bevelButton,
    popupButton,
    staticText,
    editText,
    slider,
    knob,
    picture,
    progressBar,
    tabs,
    multiPane,
};

struct ItemDesc {
    std::string text;
    CommandID command = 0;
    MenuItemAttributes attributes = 0;
};

struct DataDesc {
    ControlDataTag tag = 0;
    ControlData value;
};

struct PropertyDesc {
    FourCharCode creator = 0;
    FourCharCode tag = 0;
    std::any value;
};

// Filled by parseControl. After checkRange, minimum and maximum always hold values; for tabs and
// multi-pane they are 1 and the pane count. Kind-specific fields keep their defaults unless the
// attribute is allowed for that kind.
struct ControlDesc {
    int line = 0;
    std::optional<StandardKind> kind;  // else a registered class
    std::string classID;
    std::string label;  // how errors name it
    ControlID id;
    CommandID command = 0;
    Rect frame;
    std::optional<std::int32_t> minimum, maximum, value;
    // Decides whether a registered class gets setRange.
    bool rangeGiven = false;  // min or max written in the nib
    std::string title;
    bool visible = true;
    bool enabled = true;
    std::optional<ControlFontStyleRec> font;
    // Kind-specific.
    std::optional<Color> background;
    BevelButton::Behavior behavior = BevelButton::Behavior::momentary;
    BevelButton::Style style = BevelButton::Style::bevel;
    std::string image;
    bool perValue = false;
    std::string text;
    // 0 when the attribute is absent; the parser allows 0..1048576.
    std::size_t maxLength = 0;
    // The parser sets this to true unless the kind is multi-pane or the nib says otherwise.
    bool tabs = true;
    // True for every popup button and for any control that has item children.
    bool hasMenu = false;
    std::vector<ItemDesc> items;
    std::vector<DataDesc> data;
    std::vector<PropertyDesc> properties;
    std::vector<ControlDesc> children;
};

struct WindowDesc {
    int line = 0;
    std::string name;
    WindowClass windowClass = WindowClass::document;
    WindowAttributes attributes = 0;
    std::string title;
    Rect bounds;
    std::optional<Color> background;
    std::optional<ControlID> rootID;
    WindowEdge edge = WindowEdge::defaultEdge;
    double leadingOffset = 0;
    double trailingOffset = 0;
    std::vector<ControlDesc> controls;
};

// `source` begins every error message. `windows` are in file order, and each has a non-empty name
// unique in the file.
struct NibData {
    std::string source;
    std::vector<WindowDesc> windows;
};

}  // namespace platform::ui::nib_detail
