// One toolkit window on the X server: its X window, the properties the window manager reads
// (title, class, kind, transient parent, size hints), and its double-buffered drawing.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace platform::ui {
class Window;
class View;
enum class WindowClass;
}  // namespace platform::ui

namespace platform::ui::x11 {

class Display;

// The areas of the window to draw again: the frames of the invalid visible views, or the whole
// window when the window itself was invalidated. In window coordinates, whole pixels.
std::vector<Rect> invalidAreas(Window& window);

// The properties that tell a window manager what kind of window this is (normal, dialog,
// utility, without a frame), and so what frame it gets.
void setKindProperties(Display& display, std::uint32_t window, WindowClass kind);

class NativeWindow {
public:
    // Creates the X window; `foreignParent` (an X window id, 0 for the root) embeds it.
    NativeWindow(Display& display, Window& window, std::uint32_t foreignParent = 0);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    std::uint32_t id() const { return mId; }
    Window& window() const { return mWindow; }
    bool embedded() const { return mForeignParent != 0; }
    bool mapped() const { return mMapped; }
    bool gone() const { return mGone; }

    void show();
    void hide();
    // Moves and sizes the X window to the toolkit window's bounds.
    void applyGeometry();
    // Moves the X window into another program's window.
    void reparent(std::uint32_t foreignParent);

    // The server told us about the window (a window shown takes the keyboard once it is
    // viewable).
    void mappedOnServer(bool mapped);
    void destroyedOnServer() {
        mGone = true;
        mMapped = false;
    }
    void exposed(const Rect& area);
    // Whether a configure from the server is being applied (no echo back to the server).
    bool applyingServerGeometry = false;

    // What the window manager put around the window when it framed it (desktop.cpp); nothing
    // before, or without a window manager.
    std::optional<FrameExtents> frameExtents();

    // Draws what is invalid into the picture and copies it, with the exposed areas, to the
    // server. True when anything was copied.
    bool paint();
    // The picture the window is drawn into (the server copy follows it).
    std::shared_ptr<Image> picture() const { return mPicture; }

private:
    void setProperties();
    void copyToServer(const Rect& area);
    void updateTitle();
    void updateSizeHints();
    // Gives the window the keyboard when it was shown to take it and the server shows it now.
    void takeFocusIfViewable();
    bool windowManagerRuns() const;

    Display& mDisplay;
    Window& mWindow;
    std::uint32_t mId = 0;
    std::uint32_t mForeignParent = 0;
    bool mMapped = false;
    bool mGone = false;
    bool mWantsFocus = false;
    std::string mTitle;
    bool mTitleSet = false;
    Size mHintedSize{-1, -1};
    std::shared_ptr<Image> mPicture;
    std::uint32_t mGc = 0;
    std::vector<Rect> mExposed;
};

}  // namespace platform::ui::x11
