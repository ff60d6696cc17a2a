/*
 * Builds a toolbar's items from its delegate's identifiers, lays them out in a row, draws them,
 * and turns a press and release on one item into a click that may select it and runs its action.
 * Toolbar owns the items and the selection. attachToWindow makes a ToolbarView that holds the
 * Toolbar by shared pointer and hands it to the window chrome, while the Toolbar keeps raw
 * pointers to the view and window that the view's destructor clears. Changes to mode, items or
 * selection only invalidate the view, and frames are recomputed on every draw and every hit test.
 */
#include "platform/app/toolbar.h"

#include <algorithm>

#include "platform/app/window_chrome.h"

namespace platform::app {

namespace ui = platform::ui;

namespace {

const ui::Color kBarFace{0.86, 0.87, 0.89, 1};
const ui::Color kBarEdge{0.66, 0.67, 0.70, 1};
const ui::Color kSelectedFace{0.72, 0.75, 0.82, 1};
const ui::Color kSelectedEdge{0.50, 0.54, 0.64, 1};
const ui::Color kPressedFace{0.60, 0.63, 0.72, 1};
const ui::Color kLabel{0.08, 0.08, 0.10, 1};
const ui::Color kDisabledLabel{0.55, 0.55, 0.58, 1};

constexpr double kLeftMargin = 8;
constexpr double kItemGap = 4;
constexpr double kSeparatorWidth = 12;
constexpr double kSpaceWidth = 32;
constexpr double kIconTop = 5;
constexpr double kLabelTop = 40;
constexpr double kLabelHeight = 15;

ui::Font labelFont() {
    return ui::Font::theme(ui::kThemeSmallSystemFont);
}

}  // namespace

void ToolbarItem::performAction() {
    // Calling a copy keeps the callable alive even if it replaces mAction during the call; with no
    // action set the click does nothing.
    if (mAction) {
        Action action = mAction;  // the action may replace this item's action
        action(*this);
    }
}

bool isStandardItemIdentifier(std::string_view identifier) {
    return identifier == kToolbarSeparatorItemIdentifier ||
           identifier == kToolbarSpaceItemIdentifier ||
           identifier == kToolbarFlexibleSpaceItemIdentifier;
}

bool ToolbarItem::isStandardItem() const {
    return isStandardItemIdentifier(mIdentifier);
}

// ---- Toolbar

Toolbar::~Toolbar() = default;

void Toolbar::setDisplayMode(ToolbarDisplayMode mode) {
    mDisplayMode = mode;
    if (mView) mView->invalidate();
}

void Toolbar::setVisible(bool visible) {
    if (mVisible == visible) return;
    mVisible = visible;
    // Before attachToWindow only the flag is kept, and attachToWindow applies it to the new view;
    // after that, the chrome moves the content and resizes the window by the bar's height.
    if (mView && mWindow) {
        mView->setVisible(visible);
        chrome::layout(*mWindow);
    }
}

// Rebuilds from scratch: standard identifiers get plain items, others come from the delegate, and
// a null result is skipped, so there may be fewer items than identifiers. Without a delegate the
// list stays empty; the selection is kept as it was.
void Toolbar::reloadItems() {
    mItems.clear();
    if (!mDelegate) return;
    for (const std::string& id : mDelegate->defaultItemIdentifiers(*this)) {
        std::shared_ptr<ToolbarItem> item;
        if (isStandardItemIdentifier(id))
            item = std::make_shared<ToolbarItem>(id);
        else
            item = mDelegate->itemForItemIdentifier(*this, id, true);
        if (item) mItems.push_back(std::move(item));
    }
    if (mView) mView->invalidate();
}

std::shared_ptr<ToolbarItem> Toolbar::item(std::string_view identifier) const {
    const auto it = std::find_if(mItems.begin(), mItems.end(),
                                 [&](const auto& i) { return i->itemIdentifier() == identifier; });
    return it == mItems.end() ? nullptr : *it;
}

void Toolbar::setSelectedItemIdentifier(std::string identifier) {
    mSelected = std::move(identifier);
    if (mView) mView->invalidate();
}

// Asks the delegate on every call, including once per drawn item in each draw; an empty identifier
// is never selectable.
bool Toolbar::isSelectable(std::string_view identifier) {
    if (!mDelegate || identifier.empty()) return false;
    const auto ids = mDelegate->selectableItemIdentifiers(*this);
    return std::find(ids.begin(), ids.end(), identifier) != ids.end();
}

// The selection changes before the action runs, so the action already sees the new selected
// identifier.
bool Toolbar::clickItem(std::string_view identifier) {
    auto target = item(identifier);
    if (!target || target->isStandardItem() || !target->isEnabled()) return false;
    if (isSelectable(identifier)) setSelectedItemIdentifier(std::string(identifier));
    target->performAction();
    return true;
}

// Needs the toolbar to be owned by a shared_ptr, for shared_from_this. The raw pointers are set
// only after setBar, because setBar destroys an earlier view of this toolbar, and that view's
// destructor clears them.
void Toolbar::attachToWindow(ui::Window& window) {
    if (mItems.empty()) reloadItems();
    auto view = std::make_unique<ToolbarView>(shared_from_this());
    view->setFrame(ui::Rect::make(0, 0, window.bounds().width(), ToolbarView::kHeight));
    view->setVisible(mVisible);
    ToolbarView* raw = view.get();
    chrome::setBar(window, chrome::Bar::toolbar, std::move(view));
    mView = raw;
    mWindow = &window;
}

// ---- ToolbarView

ToolbarView::ToolbarView(std::shared_ptr<Toolbar> toolbar) : mToolbar(std::move(toolbar)) {}

// Only the view the toolbar points at now clears its pointers, so an older view destroyed after a
// newer attach leaves them alone.
ToolbarView::~ToolbarView() {
    if (mToolbar && mToolbar->mView == this) mToolbar->viewGone();
}

// Flexible spaces count as zero here and get their share in itemFrames. Other items are at least
// kMinItemWidth, or the label's width plus 14 when labels show: a 60-wide label gives 74.
double ToolbarView::itemWidth(const ToolbarItem& item) const {
    const std::string& id = item.itemIdentifier();
    if (id == kToolbarSeparatorItemIdentifier) return kSeparatorWidth;
    if (id == kToolbarSpaceItemIdentifier) return kSpaceWidth;
    if (id == kToolbarFlexibleSpaceItemIdentifier) return 0;  // shares what is left
    double w = kMinItemWidth;
    if (mToolbar && mToolbar->displayMode() != ToolbarDisplayMode::iconOnly)
        w = std::max(w, ui::measureText(item.label(), labelFont()).width + 14);
    return w;
}

// The fixed width is both margins, one gap between each adjacent pair, and every non-flexible
// width; what remains is split evenly among the flexible spaces, never below zero. Example: bounds
// 400 with items 56, flexible, 56 give fixed 136 and share 264, so the frames start at x 8, 68 and
// 336, and the last ends at 392. Frames are inset 2 from the top and bottom.
std::vector<ui::Rect> ToolbarView::itemFrames() const {
    std::vector<ui::Rect> frames;
    if (!mToolbar) return frames;
    const auto& items = mToolbar->items();
    double fixed = kLeftMargin * 2 + kItemGap * std::max<double>(0, double(items.size()) - 1);
    int flexible = 0;
    for (const auto& item : items) {
        if (item->itemIdentifier() == kToolbarFlexibleSpaceItemIdentifier) ++flexible;
        fixed += itemWidth(*item);
    }
    const double share = flexible ? std::max(0.0, bounds().width() - fixed) / flexible : 0;
    double x = kLeftMargin;
    for (const auto& item : items) {
        double w = itemWidth(*item);
        if (item->itemIdentifier() == kToolbarFlexibleSpaceItemIdentifier) w = share;
        frames.push_back(ui::Rect::make(x, 2, w, bounds().height() - 4));
        x += w + kItemGap;
    }
    return frames;
}

// Standard items are never returned, so a press on a separator or space starts no tracking.
std::string ToolbarView::itemAt(ui::Point local) const {
    if (!mToolbar) return {};
    const auto frames = itemFrames();
    const auto& items = mToolbar->items();
    for (std::size_t i = 0; i < frames.size() && i < items.size(); ++i)
        if (frames[i].contains(local) && !items[i]->isStandardItem())
            return items[i]->itemIdentifier();
    return {};
}

ui::ControlPartCode ToolbarView::hitTest(ui::Point local) const {
    return bounds().contains(local) ? ui::kControlButtonPart : ui::kControlNoPart;
}

bool ToolbarView::trackMouseDown(ui::MouseTracking& t, ui::ControlPartCode& part) {
    part = ui::kControlNoPart;
    mPressed = itemAt(t.where);
    mPressedInside = !mPressed.empty();
    invalidate();
    return !mPressed.empty();
}

// Repaints only when the pointer crosses into or out of the pressed item.
void ToolbarView::trackMouseDragged(ui::MouseTracking& t) {
    const bool inside = !mPressed.empty() && itemAt(t.where) == mPressed;
    if (inside != mPressedInside) {
        mPressedInside = inside;
        invalidate();
    }
}

// The press is cleared and repainted before the click, so the action runs with nothing drawn
// pressed; the click happens only when the release is over the item that was pressed.
ui::ControlPartCode ToolbarView::trackMouseUp(ui::MouseTracking& t) {
    const std::string pressed = std::exchange(mPressed, std::string());
    mPressedInside = false;
    invalidate();
    if (!pressed.empty() && itemAt(t.where) == pressed && mToolbar) {
        auto keep = mToolbar;  // the action may take the toolbar off its window
        keep->clickItem(pressed);
    }
    return ui::kControlNoPart;
}

void ToolbarView::draw(ui::GraphicsContext& g) {
    const ui::Rect b = bounds();
    g.setFillColor(kBarFace);
    g.fillRect(b);
    g.setStrokeColor(kBarEdge);
    g.strokeLine({0, b.height() - 0.5}, {b.width(), b.height() - 0.5});
    if (!mToolbar) return;
    const auto frames = itemFrames();
    const auto& items = mToolbar->items();
    const ToolbarDisplayMode mode = mToolbar->displayMode();
    for (std::size_t i = 0; i < frames.size() && i < items.size(); ++i) {
        const ToolbarItem& item = *items[i];
        const ui::Rect f = frames[i];
        const std::string& id = item.itemIdentifier();
        if (id == kToolbarSeparatorItemIdentifier) {
            g.setStrokeColor(kBarEdge);
            g.strokeLine({f.center().x + 0.5, f.top() + 8}, {f.center().x + 0.5, f.bottom() - 8});
            continue;
        }
        if (item.isStandardItem()) continue;
        const bool pressed = mPressedInside && id == mPressed;
        const bool selected =
            id == mToolbar->selectedItemIdentifier() && mToolbar->isSelectable(id);
        if (pressed || selected) {
            g.setFillColor(pressed ? kPressedFace : kSelectedFace);
            g.fillRoundedRect(f, 6);
            g.setStrokeColor(kSelectedEdge);
            g.strokeRoundedRect(f.inset(0.5, 0.5), 6);
        }
        const bool enabled = item.isEnabled();
        if (mode != ToolbarDisplayMode::labelOnly && item.image()) {
            const double top = mode == ToolbarDisplayMode::iconOnly
                                   ? f.top() + (f.height() - kIconSize) / 2
                                   : f.top() + kIconTop;
            g.drawImage(
                *item.image(),
                ui::Rect::make(f.left() + (f.width() - kIconSize) / 2, top, kIconSize, kIconSize),
                enabled ? 1.0 : 0.4);
        }
        if (mode != ToolbarDisplayMode::iconOnly) {
            g.setFillColor(enabled ? kLabel : kDisabledLabel);
            ui::TextOptions o;
            o.justification = ui::TextJustification::center;
            o.centerVertically = mode == ToolbarDisplayMode::labelOnly;
            const ui::Rect box =
                mode == ToolbarDisplayMode::labelOnly
                    ? f
                    : ui::Rect::make(f.left(), f.top() + kLabelTop, f.width(), kLabelHeight);
            g.drawText(item.label(), labelFont(), box, o);
        }
    }
}

}  // namespace platform::app
