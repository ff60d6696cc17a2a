// QV-Edit's controller in this process, as the program makes it from its main nib, with its
// editors from their bundles, against qv-simunit units on the JACK server of the test run: it
// counts and identifies the units once, and again only when a unit comes or goes. Every port that
// comes or goes on the server is told to every client, QV-Edit's own too (its identification's,
// its editor's), which the virtual bus never shows. On the real clock: the JACK server's.
#include <algorithm>

#include "host/AppController.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/ui/dialogs.h"
#include "tests/host/start_qv_edit.h"
#include "tests/integration/real_midi/real_midi_fixture.h"

namespace real_midi_test {
namespace {

namespace app = platform::app;

struct UnitCase {
    const char* model;   // qv-simunit's --model
    const char* prefix;  // what its endpoints' names begin with
    bool vanta;          // QV-Edit asks it who it is
};
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.model;
}

class QvEditUnitsOnJack : public EditorOnJack, public ::testing::WithParamInterface<UnitCase> {
protected:
    void SetUp() override {
        EditorOnJack::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app::Application::shared().reset();
        app::Application::shared().setMainBundle(app::MainBundle::open(QV_APP_BUNDLE_DIR));
        ASSERT_NE(app::Application::shared().mainBundle(), nullptr);
    }
    void TearDown() override {
        app::Application::shared().reset();
        EditorOnJack::TearDown();
    }

    // Loads the main nib as the program does; the controller it makes.
    AppController* start() {
        std::string error;
        AppController* controller = host_start::startQvEdit(mControllerClass, &error);
        EXPECT_NE(controller, nullptr) << error;
        return controller;
    }

    // The main loop for `span` of the real clock: the controller's timer, MIDI, the editor.
    static void runFor(std::chrono::milliseconds span) {
        platform::runloop::runUntil([] { return false; }, span);
    }

    static int whoAmIRequests(simunit::UnitProcess& unit) {
        const std::string answer = unit.ask("received 0x01", "received").value_or("");
        return std::atoi(answer.substr(answer.rfind(' ') + 1).c_str());
    }

    static std::vector<std::string> items(AppController& c) {
        std::vector<std::string> ids;
        for (const auto& item : c.mainToolbar()->items())
            ids.push_back(item->itemIdentifier());
        return ids;
    }

    app::ObjectClassRegistration mControllerClass;
    platform::ui::ScopedAlertResponder mAlerts{[](const platform::ui::AlertRequest& a) {
        ADD_FAILURE() << "an alert: " << a.error << " " << a.explanation;
        return 1;
    }};
};

constexpr auto kSpan = std::chrono::milliseconds(2500);

TEST_P(QvEditUnitsOnJack, AreIdentifiedOnceAndAgainOnlyWhenAUnitComesOrGoes) {
    const UnitCase& c = GetParam();
    simunit::UnitProcess& unit = startUnitNamed(c.prefix, {"--model", c.model});
    AppController* controller = start();
    ASSERT_NE(controller, nullptr);
    // Started: the splash over, the unit's editor open on it with its names.
    ASSERT_TRUE(runUntil(
        [&] {
            return controller->poofCount() == -1 && controller->currentEditor() &&
                   controller->namesLoaded();
        },
        60s))
        << controller->identifications() << " identifications";
    const std::vector<std::string> alone = items(*controller);
    runFor(kSpan);
    const int asked = whoAmIRequests(unit);
    EXPECT_EQ(controller->identifications(), 1);
    runFor(kSpan);
    EXPECT_EQ(controller->identifications(), 1);
    EXPECT_EQ(whoAmIRequests(unit), asked);

    // A unit comes: the units are identified once more, and the toolbar takes its item.
    auto second = simunit::UnitProcess::start(
        QV_SIMUNIT_PROGRAM,
        {"--midi", "jack", "--model", "pelko", "--name",
         std::string(PelkoNamePrefix) + " second " + std::to_string(::getpid())},
        nullptr);
    ASSERT_TRUE(second);
    ASSERT_TRUE(runUntil([&] { return items(*controller).size() == alone.size() + 1; }, 30s))
        << controller->identifications() << " identifications";
    runFor(kSpan);
    EXPECT_EQ(controller->identifications(), 2);
    if (c.vanta) {
        EXPECT_EQ(whoAmIRequests(unit), asked + 1);
    }

    // ... and goes.
    second->terminate();
    ASSERT_TRUE(runUntil([&] { return items(*controller) == alone; }, 30s))
        << controller->identifications() << " identifications";
    runFor(kSpan);
    EXPECT_EQ(controller->identifications(), 3);
    if (c.vanta) {
        EXPECT_EQ(whoAmIRequests(unit), asked + 2);
    }
    second.reset();
}

INSTANTIATE_TEST_SUITE_P(EachModel, QvEditUnitsOnJack,
                         ::testing::Values(UnitCase{"vanta-dual", VantaNamePrefix, true},
                                           UnitCase{"vanta-stereo", VantaNamePrefix, true},
                                           UnitCase{"vanta-surround", VantaNamePrefix, true},
                                           UnitCase{"pelko", PelkoNamePrefix, false},
                                           UnitCase{"tarno", TarnoNamePrefix, false}),
                         [](const auto& info) {
                             std::string name = info.param.model;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace real_midi_test
