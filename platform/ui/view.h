// Views and controls: the tree under each window's root view.
//
// A View is a control: it has a ControlID, a command id, a kind (or a registered class id), a
// frame in its parent's coordinates, visibility, enabled state, hilite, a 32-bit value clamped to
// its minimum and maximum, a title, a reference value, control data by tag and properties by
// (creator, tag). Views own their subviews. Standard kinds (standard_controls.h) and registered
// classes (class_registry.h) derive from View and override drawing, hit testing, tracking and
// control data. Every change of the value sends kEventControlValueFieldChanged to the view.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/control_data.h"
#include "platform/ui/events.h"
#include "platform/ui/graphics.h"
#include "platform/ui/resources.h"
#include "platform/ui/types.h"

namespace platform::ui {

class Window;
class View;
using ControlRef = View*;

// Behaviours a class answers (the platform's bits).
inline constexpr std::uint32_t kControlSupportsEmbedding = 1u << 1;
inline constexpr std::uint32_t kControlSupportsFocus = 1u << 2;
inline constexpr std::uint32_t kControlHasSpecialBackground = 1u << 7;

// The signature of the standard kinds (standard_controls.h holds the kind codes).
inline constexpr FourCharCode kStandardControlSignature = "view"_4cc;

// One step of mouse tracking, in the tracked view's coordinates.
struct MouseTracking {
    Point where;      // current location
    Point start;      // where the button went down
    Point lastPoint;  // the previous step's location (see autoAdvanceLastPoint)
    Modifiers modifiers = 0;
    int clickCount = 1;  // 2 on the second press of a double click
    // The toolkit moves lastPoint to `where` after each step unless the view clears this (a view
    // that wants small movements to add up keeps its own last point).
    bool autoAdvanceLastPoint = true;
};

struct KeyInput {
    std::string text;        // UTF-8 text of the key, empty for control keys
    std::uint32_t code = 0;  // one of the key codes below for control keys
    Modifiers modifiers = 0;
    // The key's character as shift alone makes it, whatever else is held ("o" for Control+O,
    // whose text is empty): what a menu's key equivalent is matched against. Empty for control
    // keys; a headless caller may leave it empty and give the text.
    std::string symbol;
};
inline constexpr std::uint32_t kKeyHome = 0x01;
inline constexpr std::uint32_t kKeyEnd = 0x04;
inline constexpr std::uint32_t kKeyBackspace = 0x08;
inline constexpr std::uint32_t kKeyTab = 0x09;
inline constexpr std::uint32_t kKeyReturn = 0x0D;
inline constexpr std::uint32_t kKeyEscape = 0x1B;
inline constexpr std::uint32_t kKeyLeft = 0x1C;
inline constexpr std::uint32_t kKeyRight = 0x1D;
inline constexpr std::uint32_t kKeyUp = 0x1E;
inline constexpr std::uint32_t kKeyDown = 0x1F;
inline constexpr std::uint32_t kKeyDelete = 0x7F;

// A plain view is a user pane. (A constant, not a literal in the default argument: older clang
// rejects a consteval call there.)
inline constexpr ControlKind kPlainViewKind{kStandardControlSignature, "upan"_4cc};

class View : public EventTarget {
public:
    explicit View(ControlKind kind = kPlainViewKind);
    ~View() override;

    // ---- identity
    ControlID controlID() const { return mControlID; }
    void setControlID(ControlID id);
    CommandID commandID() const { return mCommandID; }
    void setCommandID(CommandID c) { mCommandID = c; }
    // The kind; registered classes answer their own.
    virtual ControlKind kind() const { return mKind; }
    // The registered class id ("bundle.name"), empty for standard kinds.
    const std::string& classID() const { return mClassID; }
    void setClassID(std::string id) { mClassID = std::move(id); }

    // ---- tree
    View* parent() const { return mParent; }
    Window* window() const;
    std::size_t subviewCount() const { return mSubviews.size(); }
    View* subviewAt(std::size_t i) const {
        return i < mSubviews.size() ? mSubviews[i].get() : nullptr;
    }
    // Embeds `view` as the last (topmost) subview; answers it.
    View& addSubview(std::unique_ptr<View> view);
    template <class T, class... Args>
    T& emplaceSubview(Args&&... args) {
        return static_cast<T&>(addSubview(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes this view (and its subviews) out of its parent; nullptr for a root view.
    std::unique_ptr<View> removeFromParent();
    bool isDescendantOf(const View& ancestor) const;  // true for the view itself
    // Depth-first, this view first; stop by answering false.
    bool forEach(const std::function<bool(View&)>& visit);
    // The first view with that id in this subtree (this view included), depth first.
    View* findByID(ControlID id);
    // The deepest visible view under `local` (this view's coordinates) that answers a part.
    View* hitView(Point local, ControlPartCode* part = nullptr);

    // ---- geometry
    Rect frame() const { return mFrame; }  // in the parent's coordinates
    void setFrame(const Rect& r);
    Rect bounds() const { return {{0, 0}, mFrame.size}; }
    Point convertToWindow(Point local) const;
    Point convertFromWindow(Point windowPoint) const;
    Rect frameInWindow() const;

    // ---- state
    bool isVisible() const { return mVisible; }
    // Visible and every enclosing view visible (and in a window).
    bool isVisibleInWindow() const;
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool isEnabled() const { return mEnabled; }
    // Enabled and every enclosing view enabled.
    bool isActiveAndEnabled() const;
    void setEnabled(bool enabled);
    ControlPartCode hilite() const { return mHilite; }
    void setHilite(ControlPartCode part);

    std::int32_t value() const { return mValue; }
    std::int32_t minimum() const { return mMinimum; }
    std::int32_t maximum() const { return mMaximum; }
    // The value is clamped to the range. Answers whether it changed.
    bool setValue(std::int32_t v);
    // Changing a limit keeps minimum <= maximum (the other limit follows) and re-clamps the value.
    void setMinimum(std::int32_t v);
    void setMaximum(std::int32_t v);
    void setRange(std::int32_t minimum, std::int32_t maximum);

    const std::string& title() const { return mTitle; }
    void setTitle(std::string title);

    void* reference() const { return mReference; }
    void setReference(void* ref) { mReference = ref; }

    // ---- control data
    Status setData(ControlDataTag tag, const ControlData& data) {
        return setControlData(tag, data);
    }
    Status getData(ControlDataTag tag, ControlData& out) const { return getControlData(tag, out); }
    template <class T>
    std::optional<T> data(ControlDataTag tag) const {
        ControlData d;
        if (getControlData(tag, d) != noErr) return std::nullopt;
        if (const T* v = d.get<T>()) return *v;
        return std::nullopt;
    }
    const ControlFontStyleRec& fontStyle() const { return mFontStyle; }

    // ---- properties by (creator, tag)
    void setProperty(FourCharCode creator, FourCharCode tag, std::any value);
    const std::any* property(FourCharCode creator, FourCharCode tag) const;
    template <class T>
    std::optional<T> propertyAs(FourCharCode creator, FourCharCode tag) const {
        if (const std::any* a = property(creator, tag))
            if (const T* v = std::any_cast<T>(a)) return *v;
        return std::nullopt;
    }
    bool removeProperty(FourCharCode creator, FourCharCode tag);

    // ---- drawing
    void invalidate();
    // Invalidates and asks the display (if any) to show the change now.
    void redraw();
    bool needsDisplay() const { return mNeedsDisplay; }
    void clearNeedsDisplay() { mNeedsDisplay = false; }
    unsigned invalidationCount() const { return mInvalidations; }
    // Draws this view only (not its subviews), in its own coordinates.
    virtual void draw(GraphicsContext&) {}
    // Images of the bundle the view draws from: its own, else the nearest enclosing view's, else
    // its window's.
    ImageCache* imageCache() const;
    void setImageCache(ImageCacheRef cache) { mImageCache = std::move(cache); }

    // ---- behaviour (overridden by kinds and registered classes)
    virtual std::uint32_t behaviors() const { return kControlSupportsEmbedding; }
    // The part under `local`, or kControlNoPart.
    virtual ControlPartCode hitTest(Point local) const;
    virtual bool acceptsFocus() const { return false; }
    // Mouse tracking: answer false from trackMouseDown when tracking ended there (the answer is
    // then taken from `part`); trackMouseUp answers the part the mouse was released in.
    virtual bool trackMouseDown(MouseTracking& t, ControlPartCode& part);
    virtual void trackMouseDragged(MouseTracking& t);
    virtual ControlPartCode trackMouseUp(MouseTracking& t);
    // Called when a track ends in a part, before the toolkit sends its hit and command events.
    virtual void controlHit(ControlPartCode, Modifiers) {}
    // A key for the focused view; true when used.
    virtual bool handleKey(const KeyInput&) { return false; }
    // The view took the keyboard from the keyboard (Tab) or as its window opened, not from a click:
    // a text field selects its text.
    virtual void focusEnteredByKeyboard() {}
    // Wheel notches over the view (positive: up); true when used.
    virtual bool handleWheel(int /*delta*/, Modifiers) { return false; }

    EventTarget* nextEventTarget() const override;

protected:
    // Control data: the base understands 'font'; classes add their tags and call the base.
    virtual Status setControlData(ControlDataTag tag, const ControlData& data);
    virtual Status getControlData(ControlDataTag tag, ControlData& out) const;

    // Notifications after a change.
    virtual void valueChanged() {}
    virtual void titleChanged() {}
    virtual void boundsChanged(const Rect& /*oldFrame*/) {}
    virtual void hiliteChanged() {}
    virtual void enabledChanged() {}
    virtual void visibilityChanged() {}
    virtual void fontStyleChanged() {}
    // Embedding: a class may refuse a subview (default: only when it supports embedding).
    virtual void subviewAdded(View&) {}

    void setKind(ControlKind k) { mKind = k; }

private:
    friend class Window;
    // Keeps the value inside the range after a limit changed.
    void clampValue();
    // The class hook, the redraw and the value-changed event, after every change of the value.
    void valueDidChange();
    void treeChanged();

    ControlKind mKind;
    std::string mClassID;
    ControlID mControlID;
    CommandID mCommandID = 0;
    View* mParent = nullptr;
    Window* mWindow = nullptr;  // set on the root view only
    std::vector<std::unique_ptr<View>> mSubviews;
    Rect mFrame;
    bool mVisible = true;
    bool mEnabled = true;
    ControlPartCode mHilite = kControlNoPart;
    std::int32_t mValue = 0;
    std::int32_t mMinimum = 0;
    std::int32_t mMaximum = 0;
    std::string mTitle;
    void* mReference = nullptr;
    ControlFontStyleRec mFontStyle;
    std::map<std::pair<FourCharCode, FourCharCode>, std::any> mProperties;
    bool mNeedsDisplay = true;
    unsigned mInvalidations = 0;
    ImageCacheRef mImageCache;
};

}  // namespace platform::ui
