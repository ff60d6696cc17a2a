// Which unit an instance drives, and the values a host gives it: each instance keeps its unit
// whoever comes or goes, an instance no unit is left for waits for one that appears, a
// document's values reach the units when it is opened again (whatever the units held meanwhile,
// and whether a unit was there when the document opened or came later), and fewer units than
// instances is ordinary use that prints no error.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runloop/clock.h"
#include "sim/tarno_personality.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

// APelko's "Mix" (engine 1's mix) and where the simulated Pelko keeps it.
constexpr int kMix = 3;

// What a host without chunks keeps of an instance in its document: every parameter's value.
using Document = std::vector<float>;

Document save(const vsthost::PluginHost& host) {
    Document values;
    for (int i = 0; i < host.effect()->numParams; ++i)
        values.push_back(host.getParameter(i));
    return values;
}

// As a host opening the document: every parameter set to its saved value.
void restore(const vsthost::PluginHost& host, const Document& values) {
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        host.setParameter(i, values[static_cast<std::size_t>(i)]);
}

// The unit's mix for a host's value (0..1 of 99, rounded as the unit's conversion does).
int unitMix(float value) {
    return static_cast<int>(value * 99.0f + 0.5f);
}

std::vector<std::string> errorLines(const std::string& text) {
    std::vector<std::string> errors;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (platform::isErrorLine(line)) errors.push_back(line);
    return errors;
}

class UnitChoice : public VstTest {
protected:
    void close(vsthost::PluginHost& host) {
        host.close();
        std::erase_if(mHosts, [&](const auto& h) { return h.get() == &host; });
    }
    static std::chrono::milliseconds since(platform::runloop::Duration start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(platform::runloop::now() -
                                                                     start);
    }
};

// A document saved with one instance per unit is opened again after the units were changed:
// every instance shows its saved mix at once and keeps showing it, and its own unit takes it
// (the units' own values do not come back over the document's). Hosts open a document in either
// order: each instance restored as it is made, or all made first.
TEST_F(UnitChoice, ADocumentsValuesReachEachInstancesOwnUnit) {
    struct Row {
        const char* what;
        std::vector<float> mixes;  // one instance and one unit each
        bool restoreEachAsMade;
    } rows[] = {
        {"one instance", {0.3f}, true},
        {"two, each restored as it is made", {0.3f, 0.7f}, true},
        {"two, all made first", {0.3f, 0.7f}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::size_t n = r.mixes.size();
        for (std::size_t i = 0; i < n; ++i)
            addUnit();
        std::vector<Document> documents;
        {
            std::vector<vsthost::PluginHost*> hosts;
            for (std::size_t i = 0; i < n; ++i)
                hosts.push_back(&load());
            for (vsthost::PluginHost* h : hosts)
                ASSERT_TRUE(ready(*h));
            settle();
            for (std::size_t i = 0; i < n; ++i)
                hosts[i]->setParameter(kMix, r.mixes[i]);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_TRUE(runUntil(
                    [&] { return mUnits[i]->parameter(kUnitEng1Mix) == unitMix(r.mixes[i]); }, 2s));
            for (vsthost::PluginHost* h : hosts)
                documents.push_back(save(*h));
            for (vsthost::PluginHost* h : hosts)
                close(*h);
        }
        // Meanwhile someone turned the units' knobs.
        for (std::size_t i = 0; i < n; ++i)
            mUnits[i]->setParameter(kUnitEng1Mix, 10 + 80 * static_cast<int>(i));

        std::vector<vsthost::PluginHost*> hosts;
        for (std::size_t i = 0; i < n; ++i) {
            hosts.push_back(&load());
            if (r.restoreEachAsMade) restore(*hosts.back(), documents[i]);
        }
        if (!r.restoreEachAsMade)
            for (std::size_t i = 0; i < n; ++i)
                restore(*hosts[i], documents[i]);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(hosts[i]->getParameter(kMix), r.mixes[i]) << "instance " << i;

        for (std::size_t i = 0; i < n; ++i)
            EXPECT_TRUE(runUntil(
                [&] { return mUnits[i]->parameter(kUnitEng1Mix) == unitMix(r.mixes[i]); }, 3s))
                << "unit " << i << " holds " << mUnits[i]->parameter(kUnitEng1Mix).value_or(-1);
        settle(1500ms);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(hosts[i]->getParameter(kMix), r.mixes[i], 0.5f / 99.0f) << "instance " << i;
            EXPECT_EQ(mUnits[i]->parameter(kUnitEng1Mix), unitMix(r.mixes[i])) << "unit " << i;
        }
        mHosts.clear();
        mUnits.clear();
    }
}

// A unit switched on after the document opened gets the document's values, as one that was on
// already does; a fresh instance that no host gave values takes the unit's.
TEST_F(UnitChoice, AUnitSwitchedOnLaterGetsTheDocumentsValues) {
    addUnit();
    vsthost::PluginHost& first = load();
    ASSERT_TRUE(ready(first));
    settle();
    first.setParameter(kMix, 0.3f);
    settle();
    const Document document = save(first);
    close(first);
    mUnits.clear();

    vsthost::PluginHost& host = load();
    restore(host, document);
    settle(1s);
    sim::SimulatedUnit& late = addUnit();
    late.setParameter(kUnitEng1Mix, 80);
    ASSERT_TRUE(runUntil([&] { return late.parameter(kUnitEng1Mix) == unitMix(0.3f); }, 3s))
        << "the unit holds " << late.parameter(kUnitEng1Mix).value_or(-1);
    settle(1500ms);
    EXPECT_NEAR(host.getParameter(kMix), 0.3f, 0.5f / 99.0f);
    EXPECT_EQ(late.parameter(kUnitEng1Mix), unitMix(0.3f));

    // Nobody set anything on this one: when its unit comes, it shows what the unit holds.
    close(host);
    mUnits.clear();
    vsthost::PluginHost& fresh = load();
    settle(1s);
    sim::SimulatedUnit& unit = addUnit();
    unit.setParameter(kUnitEng1Mix, 45);
    ASSERT_TRUE(runUntil([&] { return std::lround(fresh.getParameter(kMix) * 99) == 45; }, 3s))
        << fresh.getParameter(kMix) * 99;
    EXPECT_EQ(unit.parameter(kUnitEng1Mix), 45);
}

// A second instance that lives for a moment (a host listing the plug-in's presets, a scanner)
// leaves the one that drives the unit alone: a program chosen right after reaches the unit at
// once, and nobody prints an error.
TEST_F(UnitChoice, AShortLivedSecondInstanceLeavesTheFirstAlone) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    mTraces.clear();
    pelko.clearReceived();

    vsthost::PluginHost& passing = load();
    EXPECT_EQ(passing.text(vst::effGetProgramNameIndexed, 9, -1), "Smooth Drm Plate");
    close(passing);

    const auto start = platform::runloop::now();
    host.dispatch(vst::effSetProgram, 0, 9);
    ASSERT_TRUE(runUntil([&] { return count(pelko, sim::proc::kParamList) == 1; }, 3s));
    EXPECT_LE(since(start), 150ms);
    // The first instance never connected again: no start-up exchange; and the unit is still in
    // the GUI mode the first instance put it in.
    EXPECT_EQ(count(pelko, sim::proc::kConfigRequest), 0u);
    EXPECT_TRUE(pelko.guiMode());
    EXPECT_EQ(errorLines(mTraces.text()), std::vector<std::string>{});
}

// A second instance beyond the units present (a host's preset lister that lives a while, an
// analyser) waits for a unit of its own; when it goes, the unit stays in the GUI mode the first
// still needs, and leaves it only when the last instance on it goes.
TEST_F(UnitChoice, AnInstanceThatGoesLeavesTheUnitInGuiModeForOneStillOnIt) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& first = load();
    ASSERT_TRUE(ready(first));
    vsthost::PluginHost& second = load();
    settle(2s);
    ASSERT_TRUE(pelko.guiMode());

    close(second);
    settle(500ms);
    EXPECT_TRUE(pelko.guiMode()) << "the second instance took the unit out of GUI mode";
    // The first still edits it.
    first.setParameter(kMix, 0.5f);
    EXPECT_TRUE(runUntil([&] { return pelko.parameter(kUnitEng1Mix) == unitMix(0.5f); }, 2s));

    close(first);
    EXPECT_TRUE(runUntil([&] { return !pelko.guiMode(); }, 2s))
        << "the last instance left the unit in GUI mode";
}

// Each plug-in and where its host sees the mix of engine 1 (the unit keeps it at kUnitEng1Mix).
struct PluginCase {
    const char* name;
    sim::Personality (*personality)();
    int mix;
};
const PluginCase kPlugins[] = {
    {"APelko", &sim::pelkoPersonality, kMix},
    {"ATarno", &sim::tarnoPersonality, 1},
};

// A session of two instances on two units opened while only the first unit is on (a musician
// switches the second on while the session loads): the first instance takes the unit there and
// puts its value on it; the second drives no unit and waits, and takes the second unit when it
// appears, putting its own value on it. Hosts open a session in either order.
TEST_F(UnitChoice, AnInstanceBeyondTheUnitsPresentWaitsAndTakesTheNextUnitThatAppears) {
    const std::vector<float> mixes = {0.3f, 0.7f};
    for (const PluginCase& plugin : kPlugins) {
        SCOPED_TRACE(plugin.name);
        const int kIndex = plugin.mix;
        std::vector<Document> documents;
        {
            addUnit(plugin.personality());
            addUnit(plugin.personality());
            vsthost::PluginHost& a = load(plugin.name);
            vsthost::PluginHost& b = load(plugin.name);
            ASSERT_TRUE(ready(a));
            ASSERT_TRUE(ready(b));
            settle();
            a.setParameter(kIndex, mixes[0]);
            b.setParameter(kIndex, mixes[1]);
            for (std::size_t i = 0; i < 2; ++i)
                ASSERT_TRUE(runUntil(
                    [&] { return mUnits[i]->parameter(kUnitEng1Mix) == unitMix(mixes[i]); }, 2s));
            documents = {save(a), save(b)};
            mHosts.clear();
            mUnits.clear();
        }
        for (const bool restoreEachAsMade : {true, false}) {
            SCOPED_TRACE(restoreEachAsMade ? "each restored as it is made" : "all made first");
            sim::SimulatedUnit& first = addUnit(plugin.personality());
            first.setParameter(kUnitEng1Mix, 10);
            std::vector<vsthost::PluginHost*> hosts;
            for (std::size_t i = 0; i < 2; ++i) {
                hosts.push_back(&load(plugin.name));
                if (restoreEachAsMade) restore(*hosts.back(), documents[i]);
            }
            if (!restoreEachAsMade)
                for (std::size_t i = 0; i < 2; ++i)
                    restore(*hosts[i], documents[i]);
            ASSERT_TRUE(
                runUntil([&] { return first.parameter(kUnitEng1Mix) == unitMix(mixes[0]); }, 3s));
            settle(2s);
            EXPECT_EQ(first.parameter(kUnitEng1Mix), unitMix(mixes[0]));

            sim::SimulatedUnit& second = addUnit(plugin.personality());
            second.setParameter(kUnitEng1Mix, 80);
            EXPECT_TRUE(
                runUntil([&] { return second.parameter(kUnitEng1Mix) == unitMix(mixes[1]); }, 3s))
                << "the second unit holds " << second.parameter(kUnitEng1Mix).value_or(-1);
            settle(1500ms);
            EXPECT_EQ(first.parameter(kUnitEng1Mix), unitMix(mixes[0]));
            EXPECT_EQ(second.parameter(kUnitEng1Mix), unitMix(mixes[1]));
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_NEAR(hosts[i]->getParameter(kIndex), mixes[i], 0.5f / 99.0f)
                    << "instance " << i;
            // Each drives its own unit from now on.
            expectEachDrivesItsOwnUnit(*hosts[0], *hosts[1], first, second, kIndex);
            mHosts.clear();
            mUnits.clear();
        }
    }
}

// Three instances on two units: the third drives none and waits. A driven unit that goes and
// comes back (listed after the other now) is still its own instance's: the waiting one does not
// take it, and its values reach no unit; a third unit that appears is the waiting instance's.
TEST_F(UnitChoice, MoreInstancesThanUnitsStealNoDrivenUnit) {
    for (const PluginCase& plugin : kPlugins) {
        SCOPED_TRACE(plugin.name);
        const int kIndex = plugin.mix;
        // Names of their own: the unit that comes back is known by its names.
        auto addNamed = [&](const std::string& name) -> sim::SimulatedUnit& {
            sim::Personality p = plugin.personality();
            const std::string prefix = p.endpointPrefix;
            mUnits.push_back(std::make_unique<sim::SimulatedUnit>(
                std::move(p), sim::EndpointNames::named(prefix + " " + name)));
            return *mUnits.back();
        };
        sim::SimulatedUnit& u1 = addNamed("stays with its instance 1");
        sim::SimulatedUnit& u2 = addNamed("stays with its instance 2");
        vsthost::PluginHost& a = load(plugin.name);
        vsthost::PluginHost& b = load(plugin.name);
        vsthost::PluginHost& c = load(plugin.name);
        ASSERT_TRUE(ready(a));
        ASSERT_TRUE(ready(b));
        settle(2s);
        a.setParameter(kIndex, 0.3f);
        b.setParameter(kIndex, 0.5f);
        c.setParameter(kIndex, 0.7f);
        ASSERT_TRUE(runUntil([&] { return u1.parameter(kUnitEng1Mix) == unitMix(0.3f); }, 2s));
        ASSERT_TRUE(runUntil([&] { return u2.parameter(kUnitEng1Mix) == unitMix(0.5f); }, 2s));
        settle(1500ms);
        EXPECT_EQ(u1.parameter(kUnitEng1Mix), unitMix(0.3f));
        EXPECT_EQ(u2.parameter(kUnitEng1Mix), unitMix(0.5f));

        u1.unplug();
        settle(500ms);
        u1.plugIn();
        settle(2s);
        u1.clearReceived();
        u2.clearReceived();
        c.setParameter(kIndex, 0.6f);
        settle(1500ms);
        EXPECT_EQ(count(u1, sim::proc::kParamValue), 0u);
        EXPECT_EQ(count(u2, sim::proc::kParamValue), 0u);
        a.setParameter(kIndex, 0.2f);
        EXPECT_TRUE(runUntil([&] { return u1.parameter(kUnitEng1Mix) == unitMix(0.2f); }, 2s))
            << "the first unit holds " << u1.parameter(kUnitEng1Mix).value_or(-1);
        EXPECT_EQ(u2.parameter(kUnitEng1Mix), unitMix(0.5f));

        sim::SimulatedUnit& u3 = addNamed("for the waiting instance");
        EXPECT_TRUE(runUntil([&] { return u3.parameter(kUnitEng1Mix) == unitMix(0.6f); }, 3s))
            << "the third unit holds " << u3.parameter(kUnitEng1Mix).value_or(-1);
        settle(1500ms);
        EXPECT_EQ(u1.parameter(kUnitEng1Mix), unitMix(0.2f));
        EXPECT_EQ(u2.parameter(kUnitEng1Mix), unitMix(0.5f));
        EXPECT_NEAR(c.getParameter(kIndex), 0.6f, 0.5f / 99.0f);
        mHosts.clear();
        mUnits.clear();
    }
}

// No unit, or more instances than units, is ordinary use: no error is printed, at loading, while
// the instances run, or as they go.
TEST_F(UnitChoice, FewerUnitsThanInstancesPrintNoError) {
    struct Row {
        const char* plugin;
        sim::Personality (*personality)();
        int units;
        int instances;
    } rows[] = {
        {"APelko", &sim::pelkoPersonality, 0, 1}, {"ATarno", &sim::tarnoPersonality, 0, 1},
        {"APelko", &sim::pelkoPersonality, 1, 2}, {"ATarno", &sim::tarnoPersonality, 1, 2},
        {"APelko", &sim::pelkoPersonality, 0, 2}, {"ATarno", &sim::tarnoPersonality, 2, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.plugin) + ", " + std::to_string(r.units) + " units, " +
                     std::to_string(r.instances) + " instances");
        mTraces.clear();
        for (int i = 0; i < r.units; ++i)
            addUnit(r.personality());
        for (int i = 0; i < r.instances; ++i)
            load(r.plugin);
        settle(2s);
        mHosts.clear();
        settle(100ms);
        mUnits.clear();
        EXPECT_EQ(errorLines(mTraces.text()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vst_test
