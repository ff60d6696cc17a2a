// The framework QV-Edit carries without using it: controllers, event handlers, the window and
// control wrappers, the application object, the MIDI client and destination, preferences and
// the file utilities.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>

#include "host/framework/XApp.h"
#include "host/framework/XControl.h"
#include "host/framework/XController.h"
#include "host/framework/XFileUtilities.h"
#include "host/framework/XMIDIClient.h"
#include "host/framework/XPreferences.h"
#include "host/framework/XWindow.h"
#include "platform/app/application.h"
#include "platform/app/menu_bar.h"
#include "platform/app/preferences.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "platform/ui/standard_controls.h"

namespace host_test {
namespace {

namespace ui = platform::ui;
namespace midi = platform::midi;

// A controller that records the commands it is given and whether it was asked to close.
class Recording : public XController {
public:
    // gone is optional and not owned; when it is set, the destructor writes true through it, so a
    // test can see that a heap object was deleted.
    explicit Recording(XController* parent = nullptr, bool* gone = nullptr)
        : XController(parent), mGone(gone) {}
    ~Recording() override {
        if (mGone) *mGone = true;
    }
    // Records every command it is asked to do, whether handled or not, and claims only nonzero
    // ones, so the results seen through a child controller are this object's answers.
    bool DoCommand(unsigned long command) override {
        commands.push_back(command);
        return command != 0;
    }
    // Only counts the request and never closes, so tests can count close requests; a test that
    // needs the base behaviour calls XController::TryToClose by name.
    void TryToClose() override { ++closeRequests; }
    std::vector<unsigned long> commands;
    int closeRequests = 0;

private:
    bool* mGone;
};

// One window, "Main", holds three controls that the XControl test looks up by the signature "Fwrk"
// and the numbers 1 to 3; the edit text starts with a leading number, and the slider's range is 0
// to 10.
constexpr const char* kNib = R"(<nib format="1">
  <menu-bar>
    <menu title="File"><item title="Quit" action="terminate:"/></menu>
  </menu-bar>
  <window name="Main" title="Framework" width="200" height="120">
    <control kind="edit-text" id="Fwrk/1" x="10" y="10" width="120" height="22" text="42 apples"/>
    <control kind="slider" id="Fwrk/2" x="10" y="40" width="120" height="20" min="0" max="10"/>
    <control kind="popup-button" id="Fwrk/3" x="10" y="70" width="120" height="20"/>
  </window>
</nib>)";

// A load error only fails the current test through EXPECT_TRUE, and take() is still called, so
// callers always get whatever the load left.
platform::app::NibReference LoadNib() {
    auto nib = platform::app::NibReference::loadString(kNib, "framework.nib", nullptr);
    EXPECT_TRUE(nib) << nib.error();
    return nib.take();
}

TEST(XControllers, CommandsGoUpTheChainAndCloseDeletes) {
    Recording top;
    // A plain base controller with a parent passes each command up, so top records both 7 and 0,
    // and middle returns top's answers: true for 7 and false for 0.
    XController middle(&top);
    EXPECT_TRUE(middle.DoCommand(7));
    EXPECT_FALSE(middle.DoCommand(0));
    EXPECT_EQ(top.commands, (std::vector<unsigned long>{7, 0}));
    // Without a parent, the base controller has no one to pass the command to and declines it.
    EXPECT_FALSE(XController(nullptr).DoCommand(7));
    bool gone = false;
    // Made on the heap because the base TryToClose deletes the object; the flag then shows that
    // the destructor ran.
    auto* heap = new Recording(nullptr, &gone);
    heap->XController::TryToClose();  // the base's: Close, which deletes
    EXPECT_TRUE(gone);
    // Any nonzero status, here -50, is thrown as a long; zero passes through.
    EXPECT_THROW(ThrowIfError(-50), long);
    EXPECT_NO_THROW(ThrowIfError(0));
}

// An event handler that takes commands itself.
class CommandTaker : public XEventHandler {
public:
    // Records every command that reaches it and claims only command 1, so one event is handled and
    // one is declined.
    bool DoCommand(unsigned long command) override {
        taken.push_back(command);
        return command == 1;
    }
    std::vector<unsigned long> taken;
};

TEST(XEventHandlers, CommandEventsReachDoCommandOnTheFirstTarget) {
    ui::Window window(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 100, 100));
    ui::Window other(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 100, 100));
    auto taker = std::make_unique<CommandTaker>();
    const ui::EventTypeSpec command{ui::kEventClassCommand, ui::kEventCommandProcess};
    // Installs this object's handler on window for command-process events only.
    taker->WantEventTypes(&window, 1, &command);
    ui::HICommand c;
    c.commandID = 1;
    ui::Event e = ui::makeCommandEvent(c);
    // Command 1 is claimed, so the send reports noErr; command 2 reaches DoCommand but is
    // declined, so the event comes back not handled.
    EXPECT_EQ(ui::sendEventToEventTarget(e, window), ui::noErr);
    c.commandID = 2;
    ui::Event declined = ui::makeCommandEvent(c);
    EXPECT_EQ(ui::sendEventToEventTarget(declined, window), ui::eventNotHandledErr);
    // More types go to the handler already installed, on the first target.
    const ui::EventTypeSpec closed{ui::kEventClassWindow, ui::kEventWindowClosed};
    // Another target is passed, yet the new type is added to the handler on window, so the
    // window-closed event sent to window reaches the handler.
    taker->WantEventTypes(&other, 1, &closed);
    ui::Event w = ui::makeWindowEvent(ui::kEventWindowClosed, window);
    EXPECT_EQ(ui::sendEventToEventTarget(w, window), ui::eventNotHandledErr);  // not a command
    // The window event did not reach DoCommand, so only the two command IDs are recorded.
    EXPECT_EQ(taker->taken, (std::vector<unsigned long>{1, 2}));
    // Gone: its handler with it.
    taker.reset();
    c.commandID = 1;
    ui::Event after = ui::makeCommandEvent(c);
    EXPECT_EQ(ui::sendEventToEventTarget(after, window), ui::eventNotHandledErr);
}

TEST(XWindows, CloseCommandAndClosedWindowAskTheController) {
    platform::ScopedTraceCapture quiet;
    const auto nib = LoadNib();
    Recording controller;
    auto window = std::make_unique<XWindow>(&controller, nib, "Main");
    ui::Window* w = window->MacWindow();
    ASSERT_NE(w, nullptr);
    // FromWindow maps the platform window back to the XWindow that wraps it.
    EXPECT_EQ(XWindow::FromWindow(w), window.get());
    // The close command is turned into a close request to the controller; other commands, such as
    // 5, are passed to the controller's DoCommand.
    EXPECT_TRUE(window->DoCommand(XWindow::kCommandClose));
    EXPECT_EQ(controller.closeRequests, 1);
    EXPECT_TRUE(window->DoCommand(5));
    EXPECT_EQ(controller.commands, (std::vector<unsigned long>{5}));
    // Closing the platform window directly also asks the controller, which raises the count to 2.
    w->close();
    EXPECT_EQ(controller.closeRequests, 2);
    // Command events are not taken by the window itself.
    ui::HICommand c;
    c.commandID = XWindow::kCommandClose;
    ui::Event e = ui::makeCommandEvent(c);
    // A close command sent as an event does not reach the window's DoCommand, so the count stays
    // at 2.
    ui::sendEventToEventTarget(e, *w);
    EXPECT_EQ(controller.closeRequests, 2);
    // A window name that the nib does not hold throws a long.
    EXPECT_THROW(XWindow(&controller, nib, "NoSuchWindow"), long);
}

class Listener : public XControlListener {
public:
    void ControlChanged(XControl* c) override { changes.push_back(c); }
    std::vector<XControl*> changes;
};

TEST(XControls, TextNumbersMenusAndTheListener) {
    const auto nib = LoadNib();
    Recording controller;
    XWindow window(&controller, nib, "Main");
    // The edit text from the nib; GetTextAsInt reads its leading number, so "42 apples" gives 42.
    XControl text(window.MacWindow(), platform::fourCharCode("Fwrk"), 1);
    EXPECT_EQ(text.GetTextAsInt(), 42);
    // Pascal string: the first byte is the length, 5, followed by the characters.
    const unsigned char word[] = "\x05hello";
    text.SetText(word);
    unsigned char back[256];
    text.GetText(back);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), "hello");
    // A text with no leading number reads as -1.
    EXPECT_EQ(text.GetTextAsInt(), -1);
    const unsigned char negative[] = "\x03-17";
    text.SetText(negative);
    // A leading minus sign is accepted, so "-17" reads as -17.
    EXPECT_EQ(text.GetTextAsInt(), -17);
    // A text longer than a Pascal string is cut to 255 bytes.
    static_cast<ui::EditText*>(text.GetControl())->setText(std::string(400, '7'));
    text.GetText(back);
    EXPECT_EQ(back[0], 255);

    XControl popup(window.MacWindow(), platform::fourCharCode("Fwrk"), 3);
    auto menu = ui::Menu::create();
    menu->appendItem("One");
    menu->appendItem("Two");
    menu->appendItem("Three");
    // Attaching a three-item menu sets the popup's maximum to the item count.
    popup.SetMenuHandle(menu);
    EXPECT_EQ(popup.GetControl()->maximum(), 3);

    XControl slider(window.MacWindow(), platform::fourCharCode("Fwrk"), 2);
    Listener listener;
    // With the null control action, a value change is reported to the listener with this XControl,
    // once per change.
    slider.SetListener(&listener);
    slider.SetNullControlAction();
    slider.GetControl()->setValue(4);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0], &slider);
    // As an event handler it takes the value change itself and tells the listener, once.
    const ui::EventTypeSpec changed{ui::kEventClassControl, ui::kEventControlValueFieldChanged};
    // Also installed as an event handler for value changes; one more setValue gives exactly one
    // more report, 2 in all, not one from each path.
    slider.WantEventTypes(slider.GetControl(), 1, &changed);
    slider.GetControl()->setValue(5);
    EXPECT_EQ(listener.changes.size(), 2u);

    // An ID that the window does not hold throws a long.
    EXPECT_THROW(XControl(window.MacWindow(), platform::fourCharCode("Fwrk"), 99), long);
}

TEST(XApps, MenusFromTheNibAndTheProcessEndsWithTheApplication) {
    // The shared application is reset and given the build's bundle, so "MainMenu" can be found and
    // "NoSuchNib" cannot.
    platform::app::Application::shared().reset();
    platform::app::Application::shared().setMainBundle(
        platform::app::MainBundle::open(QV_APP_BUNDLE_DIR));
    EXPECT_THROW(XApp("NoSuchNib"), long);
    // The block runs in a child process; exit code 0 means that destroying the app ended the
    // process, code 3 means the File menu was missing, and code 4 means the process outlived the
    // app.
    EXPECT_EXIT(
        {
            platform::ScopedTraceCapture quiet;
            auto app = std::make_unique<XApp>("MainMenu");
            app->Initialize();
            const platform::app::MenuBar* menus = platform::app::Application::shared().mainMenu();
            if (!menus || !menus->menu("File")) std::_Exit(3);
            app.reset();
            std::_Exit(4);  // not reached: the application's end ends the process
        },
        ::testing::ExitedWithCode(0), "");
    // Reset again so that later tests do not inherit this bundle or its menus.
    platform::app::Application::shared().reset();
}

TEST(XMIDIClients, NextEventInAPacket) {
    const midi::Packet packet{0,
                              {0x90, 0x40, 0x7F,        // note on: 3
                               0xC1, 0x05,              // program change: 2
                               0x41, 0x42,              // running status: to the next status byte
                               0xF0, 0x7D, 0x01, 0xF7,  // exclusive: to its end byte
                               0xF1, 0x10,              // time code: 2
                               0xF2, 0x01, 0x02,        // song position: 3
                               0xF8,                    // clock: 1
                               0xB0, 0x07}};            // cut short: to the end
    const std::uint8_t* d = packet.data.data();
    const std::uint8_t* end = d + packet.data.size();
    // Each pair means that from offset `from` the next event starts at `to`; for example {7,10}:
    // an exclusive message runs to its end byte at 10, and {10,11}: that end byte is then a
    // one-byte step.
    const std::vector<std::pair<int, int>> steps = {{0, 3},   {3, 5},   {5, 7},   {7, 10},
                                                    {10, 11}, {11, 13}, {13, 16}, {16, 17}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(XMIDIClient::NextMIDIEvent(packet, d + from), d + to) << from;
    // A control change needs three bytes but only two remain, so the result is end and never past
    // it.
    EXPECT_EQ(XMIDIClient::NextMIDIEvent(packet, d + 17), end);
    // A pointer at the end, before the data, or null gives end.
    EXPECT_EQ(XMIDIClient::NextMIDIEvent(packet, end), end);
    EXPECT_EQ(XMIDIClient::NextMIDIEvent(packet, d - 1), end);
    EXPECT_EQ(XMIDIClient::NextMIDIEvent(packet, nullptr), end);
}

class WorldWatcher : public XMIDIClient {
public:
    using XMIDIClient::XMIDIClient;
    // Counts each notification that the set of MIDI endpoints changed.
    void MIDIWorldChanged() override { ++changes; }
    int changes = 0;
};

TEST(XMIDIClients, TheWorldChangingIsToldOnTheMainLoop) {
    // Manual clock: the main loop runs only while the test drives it, here inside settle.
    platform::runloop::ScopedManualClock clock;
    WorldWatcher watcher("Framework");
    EXPECT_NE(watcher.GetClient(), 0u);
    midi::EndpointInfo info;
    info.name = "Norvane Pelko 2";
    // Adding a source changes the MIDI world; settle runs the bus and the main loop until quiet,
    // so at least one notification has arrived.
    const midi::EndpointRef source = midi::bus::addSource(info);
    midi::bus::settle();
    EXPECT_GE(watcher.changes, 1);
    // Removed so that later tests see a bus without this source.
    midi::bus::removeEndpoint(source);
    midi::bus::settle();
}

void Collect(const midi::PacketList& packets, void* context) {
    // context must point to a byte vector; the bytes of all packets are appended in order.
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    for (const midi::Packet& p : packets)
        out->insert(out->end(), p.data.begin(), p.data.end());
}

TEST(XMIDIDestinations, ACallbackOrAnEndpoint) {
    platform::runloop::ScopedManualClock clock;
    XMIDIDestination destination;
    std::vector<std::uint8_t> called;
    // With a callback set, SendPacketList calls it directly, so the bytes are there without
    // settling the bus.
    destination.Set(&Collect, &called);
    EXPECT_TRUE(destination.HasCallback());
    destination.SendPacketList({{0, {0x90, 1, 2}}}, 0);
    EXPECT_EQ(called, (std::vector<std::uint8_t>{0x90, 1, 2}));

    // Shared so that the lambda kept by the bus and the test use the same vector; the mutex guards
    // it between delivery and the check.
    auto received = std::make_shared<std::vector<std::uint8_t>>();
    auto lock = std::make_shared<std::mutex>();
    midi::EndpointInfo info;
    // A name with one two-byte UTF-8 character after a 14-byte prefix, then 80 more bytes: GetName
    // gives it in Mac Roman, cut to 63 bytes, with that character as one byte at index 14.
    info.name = "Norvane Pelko \xC3\xA4 " + std::string(80, 'x');
    const midi::EndpointRef endpoint =
        midi::bus::addDestination(info, [received, lock](std::span<const std::uint8_t> bytes) {
            std::lock_guard g(*lock);
            received->insert(received->end(), bytes.begin(), bytes.end());
        });
    // Setting an endpoint drops the callback; sends then go over the bus.
    destination.Set(endpoint);
    EXPECT_FALSE(destination.HasCallback());
    EXPECT_EQ(std::strlen(destination.GetName()), 63u);
    EXPECT_EQ(static_cast<unsigned char>(destination.GetName()[14]), 0x8A);  // ä in Mac Roman
    // Both packets arrive, after settle, joined in the order sent.
    destination.SendPacketList({{0, {0xF0, 0x7D, 0xF7}}, {0, {0xC0, 0x05}}}, 0);
    midi::bus::settle();
    {
        std::lock_guard g(*lock);
        EXPECT_EQ(*received, (std::vector<std::uint8_t>{0xF0, 0x7D, 0xF7, 0xC0, 0x05}));
    }
    midi::bus::removeEndpoint(endpoint);
}

TEST(XPreferencesStore, NumbersDataTextAndValues) {
    platform::app::preferences::clear();
    // 5,000,000,000 does not fit in 32 bits; it is read back clamped to 2147483647.
    SetAppPref("count", 42L);
    SetAppPref("big", 5'000'000'000L);
    SetAppPref("blob", std::vector<std::uint8_t>{1, 2, 3});
    // Text is given in Mac Roman and stored as UTF-8, as the check of "name" below shows.
    SetAppPref("name", "Gr\x9A\xA7");  // "Größ" in Mac Roman
    SetAppPref("value", platform::cf::Value(2.5));
    long n = 0;
    EXPECT_TRUE(GetAppPrefInt("count", n));
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(GetAppPrefInt("big", n));
    EXPECT_EQ(n, 2147483647L);  // a 32-bit number
    // A text value is not read as a number, and a missing key returns false.
    EXPECT_FALSE(GetAppPrefInt("name", n));
    EXPECT_FALSE(GetAppPrefInt("missing", n));
    EXPECT_EQ(GetAppPrefHandle("blob"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Only data values come back from GetAppPrefHandle; a number gives an empty result.
    EXPECT_FALSE(GetAppPrefHandle("count"));
    EXPECT_EQ(*GetAppPrefPList("name")->string(), "Gr\xC3\xB6\xC3\x9F");
    // A real value is accepted as a number: 2.5 comes back as 2.
    EXPECT_TRUE(GetAppPrefInt("value", n));
    EXPECT_EQ(n, 2);
    // Keys are Mac Roman too.
    SetAppPref("K\x8A", 1L);
    // The key was converted from Mac Roman as well, so the UTF-8 form finds it.
    EXPECT_TRUE(platform::app::preferences::copyValue("K\xC3\xA4"));
    EXPECT_FALSE(GetAppPrefPList("missing"));
    // Cleared so that no preference reaches another test.
    platform::app::preferences::clear();
}

TEST(XFileUtilitiesFunctions, ChooseAFileAndItsPath) {
    {
        // Answers the dialog in place of a person, checks that an open-file dialog was asked for,
        // and picks a file.
        ui::ScopedFileDialogResponder choose([](const ui::FileDialogOptions& o) {
            EXPECT_EQ(o.kind, ui::FileDialogKind::getFile);
            return ui::FileDialogAnswer::open("/tmp/chosen.pelkp");
        });
        const auto file = ChooseFile();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->path(), "/tmp/chosen.pelkp");
    }
    {
        ui::ScopedFileDialogResponder cancel(
            [](const ui::FileDialogOptions&) { return ui::FileDialogAnswer::cancel(); });
        // A cancelled dialog gives an empty result.
        EXPECT_FALSE(ChooseFile());
    }
    char path[kFullPathBufferSize];
    // Returns 0 and copies the path as is, space included.
    EXPECT_EQ(FSSpecToFullPath(platform::cf::FileRef("/tmp/a b/c.syx"), path), 0);
    EXPECT_STREQ(path, "/tmp/a b/c.syx");
    // A path longer than the buffer returns kPathTooLongErr and leaves an empty string.
    EXPECT_EQ(FSSpecToFullPath(platform::cf::FileRef("/" + std::string(300, 'x')), path),
              kPathTooLongErr);
    EXPECT_STREQ(path, "");
}

}  // namespace
}  // namespace host_test
