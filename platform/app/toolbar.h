// A window's toolbar: items made by the toolbar's delegate from identifiers, each with a label,
// a palette label, a tool tip, an image, a tag and an action; the selected item of the selectable
// ones; shown as a bar below the window's menu bar (window_chrome.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::app {

// Standard items the toolbar makes itself.
inline constexpr const char* kToolbarSeparatorItemIdentifier = "ToolbarSeparatorItem";
inline constexpr const char* kToolbarSpaceItemIdentifier = "ToolbarSpaceItem";
inline constexpr const char* kToolbarFlexibleSpaceItemIdentifier = "ToolbarFlexibleSpaceItem";
// Whether `identifier` names one of those.
bool isStandardItemIdentifier(std::string_view identifier);

class ToolbarItem {
public:
    using Action = std::function<void(ToolbarItem&)>;

    explicit ToolbarItem(std::string identifier) : mIdentifier(std::move(identifier)) {}

    const std::string& itemIdentifier() const { return mIdentifier; }
    const std::string& label() const { return mLabel; }
    void setLabel(std::string text) { mLabel = std::move(text); }
    const std::string& paletteLabel() const { return mPaletteLabel; }
    void setPaletteLabel(std::string text) { mPaletteLabel = std::move(text); }
    const std::string& toolTip() const { return mToolTip; }
    void setToolTip(std::string text) { mToolTip = std::move(text); }
    const std::shared_ptr<const platform::ui::Image>& image() const { return mImage; }
    void setImage(std::shared_ptr<const platform::ui::Image> image) { mImage = std::move(image); }
    std::int32_t tag() const { return mTag; }
    void setTag(std::int32_t tag) { mTag = tag; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool on) { mEnabled = on; }
    // What a click runs (the target's action, with this item as the sender).
    void setAction(Action action) { mAction = std::move(action); }
    bool hasAction() const { return static_cast<bool>(mAction); }
    void performAction();

    // The standard separator, space and flexible space items.
    bool isStandardItem() const;

private:
    std::string mIdentifier;
    std::string mLabel;
    std::string mPaletteLabel;
    std::string mToolTip;
    std::shared_ptr<const platform::ui::Image> mImage;
    std::int32_t mTag = 0;
    bool mEnabled = true;
    Action mAction;
};

class Toolbar;

class ToolbarDelegate {
public:
    virtual ~ToolbarDelegate() = default;
    virtual std::shared_ptr<ToolbarItem> itemForItemIdentifier(Toolbar& toolbar,
                                                               const std::string& identifier,
                                                               bool willBeInsertedIntoToolbar) = 0;
    virtual std::vector<std::string> defaultItemIdentifiers(Toolbar& toolbar) = 0;
    virtual std::vector<std::string> allowedItemIdentifiers(Toolbar& toolbar) = 0;
    virtual std::vector<std::string> selectableItemIdentifiers(Toolbar&) { return {}; }
};

enum class ToolbarDisplayMode { iconAndLabel, iconOnly, labelOnly };

class ToolbarView;

class Toolbar : public std::enable_shared_from_this<Toolbar> {
public:
    explicit Toolbar(std::string identifier) : mIdentifier(std::move(identifier)) {}
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    const std::string& identifier() const { return mIdentifier; }
    ToolbarDelegate* delegate() const { return mDelegate; }
    void setDelegate(ToolbarDelegate* delegate) { mDelegate = delegate; }
    bool allowsUserCustomization() const { return mCustomizable; }
    void setAllowsUserCustomization(bool on) { mCustomizable = on; }
    bool autosavesConfiguration() const { return mAutosaves; }
    void setAutosavesConfiguration(bool on) { mAutosaves = on; }
    ToolbarDisplayMode displayMode() const { return mDisplayMode; }
    void setDisplayMode(ToolbarDisplayMode mode);
    bool isVisible() const { return mVisible; }
    void setVisible(bool visible);

    // Asks the delegate for the default items again (attachToWindow does it once).
    void reloadItems();
    const std::vector<std::shared_ptr<ToolbarItem>>& items() const { return mItems; }
    std::shared_ptr<ToolbarItem> item(std::string_view identifier) const;

    // The selected item (empty: none). Any identifier may be set; only a selectable item shows
    // as selected.
    const std::string& selectedItemIdentifier() const { return mSelected; }
    void setSelectedItemIdentifier(std::string identifier);
    bool isSelectable(std::string_view identifier);

    // A click as a person makes it: an enabled item becomes the selected one when it is
    // selectable, then its action runs. False for an unknown or disabled item.
    bool clickItem(std::string_view identifier);

    // Shows the toolbar on `window` below its menu bar, the window growing by its height.
    void attachToWindow(platform::ui::Window& window);
    platform::ui::Window* window() const { return mWindow; }
    ToolbarView* view() const { return mView; }

private:
    friend class ToolbarView;
    void viewGone() {
        mView = nullptr;
        mWindow = nullptr;
    }

    std::string mIdentifier;
    ToolbarDelegate* mDelegate = nullptr;
    bool mCustomizable = true;
    bool mAutosaves = false;
    ToolbarDisplayMode mDisplayMode = ToolbarDisplayMode::iconAndLabel;
    bool mVisible = true;
    std::vector<std::shared_ptr<ToolbarItem>> mItems;
    std::string mSelected;
    platform::ui::Window* mWindow = nullptr;
    ToolbarView* mView = nullptr;
};

// The bar that shows a toolbar's items.
class ToolbarView : public platform::ui::View {
public:
    static constexpr double kHeight = 58;
    static constexpr double kIconSize = 32;
    static constexpr double kMinItemWidth = 56;

    explicit ToolbarView(std::shared_ptr<Toolbar> toolbar);
    ~ToolbarView() override;

    // Item frames in this view's coordinates, in item order.
    std::vector<platform::ui::Rect> itemFrames() const;
    // The identifier of the item under `local`, or "".
    std::string itemAt(platform::ui::Point local) const;

    std::uint32_t behaviors() const override { return 0; }
    platform::ui::ControlPartCode hitTest(platform::ui::Point local) const override;
    bool trackMouseDown(platform::ui::MouseTracking& t,
                        platform::ui::ControlPartCode& part) override;
    void trackMouseDragged(platform::ui::MouseTracking& t) override;
    platform::ui::ControlPartCode trackMouseUp(platform::ui::MouseTracking& t) override;
    void draw(platform::ui::GraphicsContext& g) override;

private:
    double itemWidth(const ToolbarItem& item) const;

    std::shared_ptr<Toolbar> mToolbar;
    std::string mPressed;  // the item the mouse went down on, drawn pressed while inside it
    bool mPressedInside = false;
};

}  // namespace platform::app
