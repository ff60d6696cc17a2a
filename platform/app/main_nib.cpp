/*
 * Reads an application nib, an XML document whose root is <nib>, into live windows, a menu bar and
 * objects made by registered factories. parseNib checks the <menu-bar> and <object> elements
 * itself and leaves the <window> elements to ui::Nib. AppNib::loadString then creates each window,
 * installs the menu bar and its key handler, binds each control's action, makes each object, adds
 * action targets as responders and only then calls awakeFromNib on each object. NibReference keeps
 * just the parsed windows and menu bar, and does not need the object classes to exist. Inside,
 * errors travel as thrown Failure values and come back as AppNibError with a fault kind and
 * "source:line: message" text.
 */
#include "platform/app/main_nib.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/app/application.h"
#include "platform/app/outline_view.h"
#include "platform/app/table_view.h"
#include "platform/app/window_chrome.h"
#include "platform/trace/trace.h"
#include "platform/ui/class_registry.h"
#include "platform/ui/text_lines.h"

namespace platform::app {

namespace ui = platform::ui;

namespace {

// Counts items and separators over all menus of one bar together; kMaxText bounds the length of
// each attribute value.
constexpr std::size_t kMaxMenuItems = 4096;
constexpr std::size_t kMaxText = 4096;
constexpr const char* kViewClassBundle = "platform.app";

// Registrations by name; the latest one of a name answers, until it is removed.
struct ObjectClass {
    // Tells apart several registrations of the same name, so reset removes exactly its own one;
    // tokens start at 1 because 0 marks an inert registration.
    std::uint64_t token = 0;
    NibObjectFactory factory;
};
std::map<std::string, std::vector<ObjectClass>, std::less<>>& objectClasses() {
    // Allocated and never deleted, so registrations reset from static destructors at process exit
    // can still reach the map.
    static auto* classes = new std::map<std::string, std::vector<ObjectClass>, std::less<>>;
    return *classes;
}
std::uint64_t gNextObjectClassToken = 1;

const NibObjectFactory* findObjectClass(std::string_view name) {
    const auto it = objectClasses().find(name);
    if (it == objectClasses().end() || it->second.empty()) return nullptr;
    // The latest registration of a name answers: after registering "Doc" twice, the second factory
    // is used until its registration is reset, and then the first one is used again.
    return &it->second.back().factory;
}

// The top-level elements this layer reads; the toolkit reads the windows beside them.
constexpr std::string_view kMenuBarElement = "menu-bar";
constexpr std::string_view kObjectElement = "object";

struct Failure {
    NibFault fault;
    std::string message;
};

class Reader {
public:
    // mLines turns byte offsets into line numbers for messages.
    Reader(std::string_view text, std::string source) : mLines(text), mSource(std::move(source)) {}

    int lineAt(std::ptrdiff_t offset) const { return mLines.lineAt(offset); }
    int lineOf(const pugi::xml_node& node) const { return lineAt(node.offset_debug()); }

    [[noreturn]] void fail(const pugi::xml_node& node, NibFault fault,
                           const std::string& what) const {
        // Messages read like "Main.nib:12: unknown element <x>".
        throw Failure{fault, mSource + ":" + std::to_string(lineOf(node)) + ": " + what};
    }

    void checkAttributes(const pugi::xml_node& node,
                         std::initializer_list<std::string_view> allowed) const {
        // Any attribute missing from `allowed` fails, even one the caller never reads.
        for (const pugi::xml_attribute a : node.attributes()) {
            if (std::find(allowed.begin(), allowed.end(), std::string_view(a.name())) ==
                allowed.end())
                fail(
                    node, NibFault::unknownAttribute,
                    std::string("unknown attribute \"") + a.name() + "\" of <" + node.name() + ">");
            if (std::string_view(a.value()).size() > kMaxText)
                fail(node, NibFault::badValue,
                     std::string("attribute \"") + a.name() + "\" is too long");
        }
    }

    std::string required(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        // A present but empty attribute fails just like a missing one.
        if (!a || !*a.value())
            fail(node, NibFault::badValue,
                 std::string("<") + node.name() + "> needs \"" + name + "\"");
        return a.value();
    }

    static bool isSelector(std::string_view s) {
        // "open:" and "doIt:with:" pass; ":", "open" and "1go:" fail (too short, no final colon,
        // leading digit).
        if (s.size() < 2 || s.back() != ':' || std::isdigit(static_cast<unsigned char>(s[0])))
            return false;
        return std::all_of(s.begin(), s.end() - 1, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
        });
    }

    MenuItem item(const pugi::xml_node& node) const {
        checkAttributes(node, {"title", "action", "key", "tag", "enabled"});
        MenuItem item;
        item.title = required(node, "title");
        if (const pugi::xml_attribute a = node.attribute("action")) {
            item.action = a.value();
            if (!isSelector(item.action))
                fail(node, NibFault::badValue,
                     "action \"" + item.action + "\" is not a selector (name ending in ':')");
        }
        if (const pugi::xml_attribute a = node.attribute("key")) {
            item.keyEquivalent = a.value();
            if (item.keyEquivalent.size() != 1 ||
                !std::isgraph(static_cast<unsigned char>(item.keyEquivalent[0])))
                fail(node, NibFault::badValue,
                     "key \"" + item.keyEquivalent + "\" is not one printable character");
        }
        if (const pugi::xml_attribute a = node.attribute("tag")) {
            const std::string_view v = a.value();
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), item.tag);
            // from_chars must consume the whole text: "12x" stops before "x" and fails, and an
            // out-of-range value sets ec.
            if (ec != std::errc() || end != v.data() + v.size())
                fail(node, NibFault::badValue,
                     "tag \"" + std::string(v) + "\" is not a 32-bit number");
        }
        if (const pugi::xml_attribute a = node.attribute("enabled")) {
            const std::string_view v = a.value();
            if (v != "true" && v != "false")
                fail(node, NibFault::badValue, "enabled must be true or false");
            // When the attribute is absent, enabledInNib keeps MenuItem's default.
            item.enabledInNib = v == "true";
        }
        return item;
    }

    std::shared_ptr<MenuBar> menuBar(const pugi::xml_node& node, std::string* window) const {
        checkAttributes(node, {"window"});
        *window = node.attribute("window").value();
        auto bar = std::make_shared<MenuBar>();
        std::size_t items = 0;
        for (const pugi::xml_node m : node.children()) {
            if (std::string_view(m.name()) != "menu")
                fail(m, NibFault::unknownElement,
                     std::string("unknown element <") + m.name() + "> in <menu-bar>");
            checkAttributes(m, {"title"});
            AppMenu menu;
            menu.title = required(m, "title");
            for (const pugi::xml_node i : m.children()) {
                const std::string_view name = i.name();
                // The counter is shared by every menu of the bar, so the limit applies to the bar
                // as a whole.
                if (++items > kMaxMenuItems) fail(i, NibFault::tooLarge, "too many menu items");
                if (name == "separator") {
                    checkAttributes(i, {});
                    MenuItem sep;
                    sep.separator = true;
                    menu.items.push_back(sep);
                } else if (name == "item") {
                    menu.items.push_back(item(i));
                } else {
                    fail(i, NibFault::unknownElement,
                         std::string("unknown element <") + i.name() + "> in <menu>");
                }
            }
            bar->menus().push_back(std::move(menu));
        }
        return bar;
    }

private:
    ui::TextLines mLines;
    std::string mSource;
};

// Every control that names an action sends it along the responder chain.
void bindActions(ui::Window& window, std::vector<ui::EventHandlerRegistration>& handlers) {
    window.rootView().forEach([&](ui::View& view) {
        const auto action = view.propertyAs<std::string>(kActionCreator, kActionTag);
        const auto doubleAction = view.propertyAs<std::string>(kActionCreator, kDoubleActionTag);
        // A null target leaves the choice of receiver to Application::sendAction; the view's title
        // and value travel as the sender's title and tag.
        auto send = [](const std::string& selector, ui::View& sender) {
            ActionSender s;
            s.kind = ActionSender::Kind::control;
            s.title = sender.title();
            s.tag = sender.value();
            s.control = &sender;
            Application::shared().sendAction(selector, nullptr, s);
        };
        // Table views get action and double-action callbacks directly; other views get only a
        // control-hit handler for their action, so a double action on them is not bound.
        if (auto* table = dynamic_cast<TableView*>(&view)) {
            if (action) table->setAction([send, a = *action](TableView& t) { send(a, t); });
            if (doubleAction)
                table->setDoubleAction([send, a = *doubleAction](TableView& t) { send(a, t); });
        } else if (action) {
            // The handler captures the view by reference; the registration is kept in `handlers`,
            // which AppNib clears before its windows go.
            handlers.push_back(view.installEventHandler(
                ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlHit},
                [send, a = *action, &view](ui::Event&) {
                    send(a, view);
                    return ui::noErr;
                }));
        }
        return true;
    });
}

void checkActionNames(const ui::Window& window, const std::string& source) {
    // forEach needs a mutable view, hence the const_cast. A property that is present but is not a
    // string, or is not a selector, fails the load.
    const_cast<ui::Window&>(window).rootView().forEach([&](ui::View& view) {
        for (const ui::FourCharCode tag : {kActionTag, kDoubleActionTag}) {
            if (!view.property(kActionCreator, tag)) continue;
            const auto name = view.propertyAs<std::string>(kActionCreator, tag);
            if (!name || !Reader::isSelector(*name))
                throw Failure{NibFault::badValue, source + ": window \"" + window.name() +
                                                      "\", control " +
                                                      ui::controlIDText(view.controlID()) +
                                                      ": an action must be a selector string"};
        }
        return true;
    });
}

}  // namespace

// ---- object classes

ObjectClassRegistration& ObjectClassRegistration::operator=(
    ObjectClassRegistration&& other) noexcept {
    // The self-move check keeps reset from dropping this registration; reset first releases the
    // entry this object already holds.
    if (this != &other) {
        reset();
        mName = std::exchange(other.mName, std::string());
        mToken = std::exchange(other.mToken, 0);
    }
    return *this;
}

void ObjectClassRegistration::reset() {
    if (mName.empty()) return;
    const auto it = objectClasses().find(mName);
    if (it != objectClasses().end()) {
        auto& stack = it->second;
        // Only the entry with this token goes, and an emptied stack is erased so the map keeps no
        // dead names.
        stack.erase(std::remove_if(stack.begin(), stack.end(),
                                   [&](const ObjectClass& c) { return c.token == mToken; }),
                    stack.end());
        if (stack.empty()) objectClasses().erase(it);
    }
    mName.clear();
    mToken = 0;
}

ObjectClassRegistration registerObjectClass(std::string name, NibObjectFactory factory) {
    ObjectClassRegistration reg;
    // An empty name or an empty factory yields an inert registration whose empty name makes reset
    // do nothing.
    if (name.empty() || !factory) return reg;
    reg.mToken = gNextObjectClassToken++;
    objectClasses()[name].push_back({reg.mToken, std::move(factory)});
    reg.mName = std::move(name);
    return reg;
}

bool isObjectClassRegistered(std::string_view name) {
    return findObjectClass(name) != nullptr;
}

void registerApplicationViewClasses() {
    // Kept for the life of the process, like the classes of the toolkit itself.
    static auto* registrations = new std::vector<ui::ViewClassRegistration>;
    static std::once_flag once;
    // call_once lets every parseNib call this cheaply while the view classes are registered just
    // once.
    std::call_once(once, [] {
        registrations->push_back(ui::registerViewClassForBundle<TableView>(kViewClassBundle));
        registrations->push_back(ui::registerViewClassForBundle<OutlineView>(kViewClassBundle));
    });
}

// ---- loading

namespace {

// A nib read and checked: its windows for the toolkit, its menu bar and its objects' classes.
struct ParsedNib {
    std::optional<ui::Nib> windows;
    std::shared_ptr<MenuBar> menuBar;
    std::string menuWindow;
    struct Object {
        std::string cls;
        int line = 0;
    };
    std::vector<Object> objects;
};

ParsedNib parseNib(std::string_view xml, const std::string& sourceName, ui::ImageCacheRef images,
                   bool classesMustExist) {
    registerApplicationViewClasses();
    // The size is checked before parsing, so an oversized text is never handed to the XML parser.
    if (xml.size() > AppNib::kMaxFileBytes)
        throw Failure{NibFault::tooLarge, sourceName + ": larger than 4 MiB"};
    Reader reader(xml, sourceName);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    // pugixml gives a byte offset for the error, and Reader turns it into a line number.
    if (!parsed)
        throw Failure{NibFault::notXml, sourceName + ":" +
                                            std::to_string(reader.lineAt(parsed.offset)) + ": " +
                                            parsed.description()};
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "nib")
        reader.fail(root, NibFault::unknownElement, "the root must be <nib>");

    ParsedNib nib;
    for (const pugi::xml_node child : root.children()) {
        const std::string_view name = child.name();
        // Window elements pass unchecked here; ui::Nib::loadString checks them below.
        if (name == "window") continue;  // the toolkit reads those
        if (name == kMenuBarElement) {
            if (nib.menuBar)
                reader.fail(child, NibFault::unknownElement, "a nib has one <menu-bar>");
            nib.menuBar = reader.menuBar(child, &nib.menuWindow);
        } else if (name == kObjectElement) {
            reader.checkAttributes(child, {"class"});
            const std::string cls = reader.required(child, "class");
            if (classesMustExist && !isObjectClassRegistered(cls))
                reader.fail(child, NibFault::unregisteredClass,
                            "no object class \"" + cls + "\" is registered");
            nib.objects.push_back({cls, reader.lineOf(child)});
        } else {
            reader.fail(child, NibFault::unknownElement,
                        std::string("unknown element <") + child.name() + ">");
        }
    }
    // ui::Nib is told to skip the two elements this layer has already read.
    auto windows =
        ui::Nib::loadString(xml, sourceName, std::move(images), {kMenuBarElement, kObjectElement});
    if (!windows) throw Failure{NibFault::window, windows.error()};
    nib.windows = windows.take();
    // The menu bar's window must be among the nib's windows, so the window lookup in
    // AppNib::loadString always finds it.
    if (!nib.menuWindow.empty() && !nib.windows->hasWindow(nib.menuWindow))
        throw Failure{NibFault::missingWindow, sourceName + ": the menu bar's window \"" +
                                                   nib.menuWindow + "\" is not in the nib"};
    return nib;
}

std::optional<std::string> readNibText(const MainBundle& bundle, std::string_view name,
                                       std::string* error, std::string* sourceName) {
    const auto path = bundle.pathForResource(name, "nib");
    if (!path) {
        *error = std::string(name) + ".nib: no such resource";
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        *error = path->string() + ": cannot be read";
        return std::nullopt;
    }
    std::string text;
    // One byte beyond the limit is read, so an oversized file shows up without reading all of it:
    // with a limit of N, a file of N+5 bytes yields N+1 bytes and fails.
    text.resize(AppNib::kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > AppNib::kMaxFileBytes) {
        *error = path->string() + ": larger than 4 MiB";
        return std::nullopt;
    }
    *sourceName = path->filename().string();
    return text;
}

}  // namespace

AppNibResult<std::unique_ptr<AppNib>> AppNib::load(const MainBundle& bundle,
                                                   std::string_view name) {
    std::string error;
    std::string source;
    const auto text = readNibText(bundle, name, &error, &source);
    if (!text) return AppNibError{NibFault::unreadable, error};
    return loadString(*text, source, bundle.images());
}

AppNibResult<std::unique_ptr<AppNib>> AppNib::loadString(std::string_view xml,
                                                         std::string sourceName,
                                                         ui::ImageCacheRef images) {
    try {
        // With classesMustExist set, every object class is checked during parsing, so
        // findObjectClass below finds a factory.
        ParsedNib parsed = parseNib(xml, sourceName, std::move(images), true);
        std::unique_ptr<AppNib> nib(new AppNib);
        nib->mMenuBar = parsed.menuBar;
        for (const std::string& name : parsed.windows->windowNames()) {
            auto made = parsed.windows->createWindow(name);
            if (!made) throw Failure{NibFault::window, made.error()};
            // Actions are checked on each created window before it is kept, so one bad control
            // fails the whole load.
            checkActionNames(*made.value(), sourceName);
            nib->mWindows.push_back(made.take());
        }
        if (nib->mMenuBar && !parsed.menuWindow.empty()) {
            ui::Window* w = nib->window(parsed.menuWindow);
            chrome::setBar(*w, chrome::Bar::menuBar, std::make_unique<MenuBarView>(nib->mMenuBar));
        }
        if (nib->mMenuBar) {
            // Control + key in any of the program's windows chooses the item with that key
            // equivalent (the application hears the keys no view took).
            std::weak_ptr<MenuBar> bar = nib->mMenuBar;
            nib->mHandlers.push_back(ui::applicationEventTarget().installEventHandler(
                ui::EventTypeSpec{ui::kEventClassKeyboard, ui::kEventRawKeyDown},
                [bar](ui::Event& e) {
                    auto menus = bar.lock();
                    return menus && performKeyEquivalent(*menus, e) ? ui::noErr
                                                                    : ui::eventNotHandledErr;
                }));
        }
        for (const auto& w : nib->mWindows)
            bindActions(*w, nib->mHandlers);

        // Objects are made in document order, and a factory that returns null fails the load with
        // the object's line.
        for (const ParsedNib::Object& o : parsed.objects) {
            std::unique_ptr<NibObject> object = (*findObjectClass(o.cls))();
            if (!object)
                throw Failure{NibFault::objectFailed, sourceName + ":" + std::to_string(o.line) +
                                                          ": object class \"" + o.cls +
                                                          "\" made nothing"};
            nib->mObjects.push_back(std::move(object));
        }
        // All targets join the responder chain before any awakeFromNib, so an object waking up can
        // already send actions to any of them.
        for (const auto& o : nib->mObjects)
            if (auto* target = dynamic_cast<ActionTarget*>(o.get()))
                Application::shared().addResponder(target);
        for (const auto& o : nib->mObjects)
            o->awakeFromNib(*nib);
        return nib;
    } catch (const Failure& f) {
        platform::trace("ERROR nib %s\n", f.message.c_str());
        return AppNibError{f.fault, f.message};
    } catch (const std::exception& e) {
        // An object that failed to come up: the nib is not made.
        platform::trace("ERROR nib %s: %s\n", sourceName.c_str(), e.what());
        return AppNibError{NibFault::objectFailed, sourceName + ": " + e.what()};
    }
}

// ---- NibReference

AppNibResult<NibReference> NibReference::load(const MainBundle& bundle, std::string_view name) {
    std::string error;
    std::string source;
    const auto text = readNibText(bundle, name, &error, &source);
    if (!text) return AppNibError{NibFault::unreadable, error};
    return loadString(*text, source, bundle.images());
}

AppNibResult<NibReference> NibReference::loadString(std::string_view xml, std::string sourceName,
                                                    ui::ImageCacheRef images) {
    try {
        // Object classes need not be registered here, since no objects are made and no windows are
        // created.
        ParsedNib parsed = parseNib(xml, sourceName, std::move(images), false);
        return NibReference(std::move(*parsed.windows), std::move(parsed.menuBar));
    } catch (const Failure& f) {
        platform::trace("ERROR nib %s\n", f.message.c_str());
        return AppNibError{f.fault, f.message};
    }
}

std::shared_ptr<MenuBar> NibReference::menuBar() const {
    // Each caller gets its own copy, so changes to one bar do not reach another.
    return mMenuBar ? std::make_shared<MenuBar>(*mMenuBar) : nullptr;
}

AppNib::~AppNib() {
    // Teardown runs in reverse: responders go first, then the handlers that capture views and the
    // bar.
    for (const auto& o : mObjects)
        if (auto* target = dynamic_cast<ActionTarget*>(o.get()))
            Application::shared().removeResponder(target);
    mHandlers.clear();
    // Objects first: they may still refer to the windows while they go.
    mObjects.clear();
    mWindows.clear();
}

ui::Window* AppNib::window(std::string_view name) const {
    // The first window with that name answers; null when none has it.
    for (const auto& w : mWindows)
        if (w->name() == name) return w.get();
    return nullptr;
}

}  // namespace platform::app
