// The application's nib: the windows of the toolkit's nib format (platform/ui, described in
// resources/README.md) plus what only an application has: its menu bar and the objects the nib
// makes at load (the application's controller).
//
//   <nib format="1">
//     <menu-bar window="MainWindow">          the bar shows at the top of that window
//       <menu title="File">
//         <item title="Open…" action="open:" key="o"/>   key: chosen with the control key
//         <separator/>
//       </menu>
//     </menu-bar>
//     <object class="AppController"/>         made by the class registered under that name
//     <window name="MainWindow" …>…</window>
//   </nib>
//
// Controls name their action with <property creator="app " tag="actn" string="selector:"/>
// (tables: "dact" for the double action); it goes along the responder chain when the control is
// clicked. Loading checks everything first: an unknown element or attribute, a bad selector or an
// unregistered class is an error naming the file and line, and nothing is made.
//
// Life: the objects are made once every window exists, added to the responder chain when they
// take actions, then each hears awakeFromNib in the nib's order. They go before the windows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/app/main_bundle.h"
#include "platform/app/menu_bar.h"
#include "platform/ui/events.h"
#include "platform/ui/nib.h"
#include "platform/ui/window.h"

namespace platform::app {

class AppNib;

// Why a nib was refused.
enum class NibFault {
    unreadable,         // missing, unreadable or larger than allowed
    notXml,             // not well-formed XML
    unknownElement,     // an element the format does not have (or one too many)
    unknownAttribute,   // an attribute the element does not have
    badValue,           // a value out of its form or range (selector, key, tag, action)
    tooLarge,           // past a limit of the format
    unregisteredClass,  // an object class nobody registered
    missingWindow,      // the menu bar names a window the nib does not have
    window,             // the toolkit refused a window (its message says why)
    objectFailed,       // an object failed to come up
};

struct AppNibError {
    NibFault fault;
    std::string message;
};

// A value or the reason it could not be made.
template <class T>
class AppNibResult {
public:
    AppNibResult(T value) : mValue(std::move(value)) {}            // NOLINT: implicit on purpose
    AppNibResult(AppNibError error) : mValue(std::move(error)) {}  // NOLINT

    bool ok() const { return std::holds_alternative<T>(mValue); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(mValue); }
    const T& value() const { return std::get<T>(mValue); }
    T take() { return std::move(std::get<T>(mValue)); }
    // Empty when ok.
    std::string error() const {
        return ok() ? std::string() : std::get<AppNibError>(mValue).message;
    }
    std::optional<NibFault> fault() const {
        if (ok()) return std::nullopt;
        return std::get<AppNibError>(mValue).fault;
    }

private:
    std::variant<T, AppNibError> mValue;
};

// An object a nib makes.
class NibObject {
public:
    virtual ~NibObject() = default;
    virtual void awakeFromNib(AppNib& nib) { (void)nib; }
};

using NibObjectFactory = std::function<std::unique_ptr<NibObject>()>;

class ObjectClassRegistration {
public:
    ObjectClassRegistration() = default;
    ObjectClassRegistration(ObjectClassRegistration&& other) noexcept
        : mName(std::exchange(other.mName, std::string())),
          mToken(std::exchange(other.mToken, 0)) {}
    ObjectClassRegistration& operator=(ObjectClassRegistration&& other) noexcept;
    ~ObjectClassRegistration() { reset(); }
    ObjectClassRegistration(const ObjectClassRegistration&) = delete;
    ObjectClassRegistration& operator=(const ObjectClassRegistration&) = delete;
    void reset();

private:
    friend ObjectClassRegistration registerObjectClass(std::string, NibObjectFactory);
    std::string mName;
    std::uint64_t mToken = 0;
};

// Registers the class a nib's <object class="name"/> makes, for the registration's lifetime; a
// later registration of the same name answers until it goes.
[[nodiscard]] ObjectClassRegistration registerObjectClass(std::string name,
                                                          NibObjectFactory factory);
bool isObjectClassRegistered(std::string_view name);

// Registers the application layer's view classes with the toolkit (table and outline views);
// loading a nib does it, and so may a program that builds such windows itself.
void registerApplicationViewClasses();

class AppNib {
public:
    // Largest nib file accepted: the toolkit's, which reads the windows of the same text.
    static constexpr std::size_t kMaxFileBytes = platform::ui::Nib::kMaxFileBytes;

    // "<name>.nib" in the bundle's resources.
    static AppNibResult<std::unique_ptr<AppNib>> load(const MainBundle& bundle,
                                                      std::string_view name);
    static AppNibResult<std::unique_ptr<AppNib>> loadString(std::string_view xml,
                                                            std::string sourceName,
                                                            platform::ui::ImageCacheRef images);
    ~AppNib();
    AppNib(const AppNib&) = delete;
    AppNib& operator=(const AppNib&) = delete;

    platform::ui::Window* window(std::string_view name) const;
    const std::vector<std::unique_ptr<platform::ui::Window>>& windows() const { return mWindows; }
    // Null when the nib has no menu bar.
    const std::shared_ptr<MenuBar>& menuBar() const { return mMenuBar; }
    const std::vector<std::unique_ptr<NibObject>>& objects() const { return mObjects; }
    template <class T>
    T* object() const {
        for (const auto& o : mObjects)
            if (auto* t = dynamic_cast<T*>(o.get())) return t;
        return nullptr;
    }

private:
    AppNib() = default;
    struct Loader;

    std::vector<std::unique_ptr<platform::ui::Window>> mWindows;
    std::shared_ptr<MenuBar> mMenuBar;
    std::vector<platform::ui::EventHandlerRegistration> mHandlers;
    std::vector<std::unique_ptr<NibObject>> mObjects;
};

// A nib read once and kept, to make its windows by name as often as needed; its menu bar is
// handed out as a new copy each time. Its objects are not made.
class NibReference {
public:
    static AppNibResult<NibReference> load(const MainBundle& bundle, std::string_view name);
    static AppNibResult<NibReference> loadString(std::string_view xml, std::string sourceName,
                                                 platform::ui::ImageCacheRef images);

    platform::ui::NibResult<std::unique_ptr<platform::ui::Window>> createWindow(
        std::string_view name) const {
        return mWindows.createWindow(name);
    }
    bool hasWindow(std::string_view name) const { return mWindows.hasWindow(name); }
    // Null when the nib has no menu bar.
    std::shared_ptr<MenuBar> menuBar() const;

private:
    NibReference(platform::ui::Nib windows, std::shared_ptr<const MenuBar> menuBar)
        : mWindows(std::move(windows)), mMenuBar(std::move(menuBar)) {}

    platform::ui::Nib mWindows;
    std::shared_ptr<const MenuBar> mMenuBar;
};

}  // namespace platform::app
