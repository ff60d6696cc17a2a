// Builds a window from a checked nib description.
#include <algorithm>

#include "platform/trace/trace.h"
#include "platform/ui/class_registry.h"
#include "platform/ui/nib.h"
#include "platform/ui/nib_data.h"

namespace platform::ui {

namespace {

using nib_detail::ControlDesc;
using nib_detail::StandardKind;

// Thrown only by Builder::fail and caught only in buildWindow, which turns it into a NibError; the
// message already carries the source name, the control's line and its label.
struct BuildFailure {
    std::string message;
};

// Turns window and control descriptions into live views, recursing through make for nested
// controls. It keeps a reference to the parsed NibData, which must outlive it; the callers below
// create a Builder for a single call. The image cache is handed to each window or root it fills.
class Builder {
public:
    Builder(const nib_detail::NibData& data, ImageCacheRef images)
        : mData(data), mImages(std::move(images)) {}

    std::unique_ptr<Window> build(const nib_detail::WindowDesc& w) {
        // If a control fails below, the throw unwinds through here and the half-built window is
        // destroyed with its unique_ptr, so the caller never sees it.
        auto window = std::make_unique<Window>(w.windowClass, w.attributes, w.bounds);
        window->setName(w.name);
        window->setTitle(w.title);
        window->setImageCache(mImages);
        if (w.background) window->setBackgroundColor(*w.background);
        if (w.rootID) window->rootView().setControlID(*w.rootID);
        window->setDrawerPreferredEdge(w.edge);
        window->setDrawerOffsets(w.leadingOffset, w.trailingOffset);
        // Controls are added in description order, and each one is finished, children included,
        // before it is added.
        for (const auto& c : w.controls)
            window->rootView().addSubview(make(c));
        return window;
    }

    // Everything is made before anything is added, so a failure leaves `root` as it was.
    Nib::Content buildInto(const nib_detail::WindowDesc& w, View& root) {
        // Holds the finished views until every control has been made; only then is `root` touched.
        std::vector<std::unique_ptr<View>> made;
        for (const auto& c : w.controls)
            made.push_back(make(c));
        if (w.rootID) root.setControlID(*w.rootID);
        // Only the size comes from the nib; the root keeps its own origin. For example, a root at
        // (10, 20) and window bounds of 300 by 200 give a frame of (10, 20, 300, 200).
        root.setFrame({root.frame().origin, w.bounds.size});
        root.setImageCache(mImages);
        for (auto& v : made)
            root.addSubview(std::move(v));
        // Size and attributes go back to the caller; this path does not apply the window's class,
        // title, background, edge or offsets.
        return {w.bounds.size, w.attributes};
    }

private:
    // Builds messages of the form "source:line: label: what", where the label is the kind word or
    // class id, followed by the control id when one was given.
    [[noreturn]] void fail(const ControlDesc& c, const std::string& what) const {
        throw BuildFailure{mData.source + ":" + std::to_string(c.line) + ": " + c.label + ": " +
                           what};
    }

    // Called only when `c.kind` holds a value. It reads only the kind-specific fields; make
    // applies the common ones. tabs and multiPane both build a MultiPane and differ only in the
    // `tabs` flag, which the parser defaults per kind.
    std::unique_ptr<View> makeStandard(const ControlDesc& c) const {
        switch (*c.kind) {
            case StandardKind::userPane: {
                auto v = std::make_unique<UserPane>();
                if (c.background) v->setBackgroundColor(*c.background);
                return v;
            }
            case StandardKind::pushButton:
                return std::make_unique<PushButton>();
            case StandardKind::checkBox:
                return std::make_unique<CheckBox>();
            case StandardKind::bevelButton: {
                auto v = std::make_unique<BevelButton>();
                v->setBehavior(c.behavior);
                v->setStyle(c.style);
                v->setImageName(c.image);
                return v;
            }
            case StandardKind::popupButton:
                return std::make_unique<PopupButton>();
            case StandardKind::staticText: {
                auto v = std::make_unique<StaticText>();
                v->setText(c.text);
                return v;
            }
            case StandardKind::editText: {
                auto v = std::make_unique<EditText>();
                v->setMaxLength(c.maxLength);
                v->setText(c.text);
                return v;
            }
            case StandardKind::slider:
                return std::make_unique<Slider>();
            case StandardKind::knob:
                return std::make_unique<Knob>();
            case StandardKind::picture: {
                auto v = std::make_unique<Picture>();
                v->setImageName(c.image);
                v->setImagePerValue(c.perValue);
                return v;
            }
            case StandardKind::progressBar:
                return std::make_unique<ProgressBar>();
            case StandardKind::tabs:
            case StandardKind::multiPane: {
                auto v = std::make_unique<MultiPane>();
                v->setShowsTabs(c.tabs);
                return v;
            }
        }
        return nullptr;
    }

    // Builds a view in a fixed order: creation, ids and frame, range, title, font, menu, data,
    // properties, children, and then value, enabled and visible. The value comes after the range
    // and the menu, because checkRange checked it against that range; for example, a popup with
    // three items has the range 0..3.
    std::unique_ptr<View> make(const ControlDesc& c) const {
        std::unique_ptr<View> view;
        if (c.kind) {
            view = makeStandard(c);
        } else {
            // Registration is checked first, so the message can tell an unknown id apart from a
            // class that could not create its view.
            if (!isViewClassRegistered(c.classID)) fail(c, "no class is registered under this id");
            view = createViewOfClass(c.classID);
            if (!view) fail(c, "the class could not make its view");
        }
        view->setControlID(c.id);
        view->setCommandID(c.command);
        view->setFrame(c.frame);
        // Tabs and multi-pane get no setRange here. For every other standard kind, checkRange has
        // filled minimum and maximum. A registered class gets a range only when the nib wrote min
        // or max; otherwise it keeps its own.
        const bool container = c.kind == StandardKind::tabs || c.kind == StandardKind::multiPane;
        if (!container && (c.kind || c.rangeGiven)) view->setRange(*c.minimum, *c.maximum);
        view->setTitle(c.title);
        if (c.font) view->setData(kControlFontStyleTag, *c.font);
        if (c.hasMenu) {
            // Items are appended in nib order. A popup button always reaches this point, even with
            // no items.
            MenuRef menu = Menu::create(0);
            for (const auto& item : c.items)
                menu->appendItem(item.text, item.attributes, item.command);
            const Status s = view->setData(kControlPopupButtonMenuRefTag, menu);
            if (s != noErr)
                fail(c, std::string("the class does not take a menu (status ") + std::to_string(s) +
                            ")");
        }
        // Data entries are applied in nib order; the first status other than noErr stops the whole
        // build, and the message shows the tag as its four characters.
        for (const auto& d : c.data) {
            const Status s = view->setData(d.tag, d.value);
            if (s != noErr)
                fail(c, std::string("refused data '") + fourCharCodeText(d.tag) + "' (status " +
                            std::to_string(s) + ")");
        }
        // Property results are not checked.
        for (const auto& p : c.properties)
            view->setProperty(p.creator, p.tag, p.value);
        // This is checked before any child is made. Nesting depth needs no check here because the
        // parser capped it at kMaxDepth.
        if (!c.children.empty() && !(view->behaviors() & kControlSupportsEmbedding))
            fail(c, "does not embed other controls");
        for (const auto& child : c.children)
            view->addSubview(make(child));
        if (c.value) view->setValue(*c.value);
        view->setEnabled(c.enabled);
        view->setVisible(c.visible);
        return view;
    }

    const nib_detail::NibData& mData;
    ImageCacheRef mImages;
};

// Finds window `name` and runs `build` on it; a missing window or a failed build is an error.
template <class T, class F>
NibResult<T> buildWindow(const nib_detail::NibData& data, std::string_view name, F&& build) {
    // A linear search by name; the parser rejects duplicate names, so the first match is the only
    // one.
    const auto it = std::find_if(data.windows.begin(), data.windows.end(),
                                 [&](const nib_detail::WindowDesc& w) { return w.name == name; });
    if (it == data.windows.end()) {
        std::string message = data.source + ": no window named \"" + std::string(name) + "\"";
        platform::trace("ERROR ui nib %s\n", message.c_str());
        return NibError{std::move(message)};
    }
    // Only BuildFailure is caught; any other exception reaches the caller. Both failure paths
    // trace the message with the same prefix.
    try {
        return build(*it);
    } catch (const BuildFailure& f) {
        platform::trace("ERROR ui nib %s\n", f.message.c_str());
        return NibError{f.message};
    }
}

}  // namespace

// Each call makes a fresh window from the shared, unchanged data, so one Nib can create the same
// window many times.
NibResult<std::unique_ptr<Window>> Nib::createWindow(std::string_view name) const {
    return buildWindow<std::unique_ptr<Window>>(*mData, name, [&](const nib_detail::WindowDesc& w) {
        return Builder(*mData, mImages).build(w);
    });
}

NibResult<Nib::Content> Nib::buildInto(std::string_view name, View& root) const {
    return buildWindow<Content>(*mData, name, [&](const nib_detail::WindowDesc& w) {
        return Builder(*mData, mImages).buildInto(w, root);
    });
}

}  // namespace platform::ui
