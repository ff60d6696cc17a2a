// A session's values come back whatever order the host sets them in: a host that restores every
// parameter right after making the instance (before the instance reached its unit) may set an
// engine's controls before that engine's effect type. The unit and the instance end with the
// session's values all the same, each control on the scale of its own effect type.
#include <algorithm>
#include <string>
#include <vector>

#include "sim/tarno_personality.h"
#include "sim/unit_facts.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

// The program "Chorus + Plate": routing 3, a chorus on engine 1 and a vocal plate on engine 2,
// whose pre-delay (control 1) is 65 ms. A fresh instance's engine 2 starts on type 0, whose
// pre-delay has another range (Pelko: 0..100 ms against the plate's 0..200 ms; Tarno: 0..100
// against 0..95).
sim::ParamMap chorusPlate(const sim::UnitFacts& facts, int chorus, std::uint16_t plateDelay) {
    constexpr int kMonoSplit = 3;
    constexpr int kVocalPlate = 9;
    sim::ParamMap program = sim::buildProgram(facts, kMonoSplit, chorus, kVocalPlate, 7);
    program[{plateDelay, kPosition_Proc2}] = 65;
    return program;
}

sim::Personality pelkoSession() {
    sim::Personality p = sim::pelkoPersonality();
    p.factoryPrograms.front() = chorusPlate(*p.facts, 22, 0x791);
    return p;
}

sim::Personality tarnoSession() {
    sim::Personality p = sim::tarnoPersonality();
    p.factoryPrograms.front() = chorusPlate(*p.facts, 24, 0x78A);
    return p;
}

enum class Order { ascending, descending, typesLast };

struct SessionCase {
    const char* plugin;
    sim::Personality (*session)();  // a unit holding the session's program (its edit buffer)
    sim::Personality (*plain)();    // a unit holding something else
    std::vector<int> selectors;     // the routing and the engine types
};

const SessionCase kCases[] = {
    {"APelko", &pelkoSession, &sim::pelkoPersonality, {0, 1, 2}},
    {"ATarno", &tarnoSession, &sim::tarnoPersonality, {0, 3, 9}},
};

// The order in which a host sets the parameters.
std::vector<int> restoreOrder(const SessionCase& c, Order order, int count) {
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(i);
    switch (order) {
        case Order::ascending:
            break;
        case Order::descending:
            std::reverse(indices.begin(), indices.end());
            break;
        case Order::typesLast:
            std::stable_partition(indices.begin(), indices.end(), [&](int i) {
                return std::find(c.selectors.begin(), c.selectors.end(), i) == c.selectors.end();
            });
            break;
    }
    return indices;
}

const char* name(Order order) {
    switch (order) {
        case Order::ascending:
            return "ascending";
        case Order::descending:
            return "descending";
        case Order::typesLast:
            return "types last";
    }
    return "";
}

class SessionValues : public VstTest {};

TEST_F(SessionValues, ComeBackInEveryOrderTheHostSetsThem) {
    for (const SessionCase& c : kCases) {
        // The session: an instance that took the unit's program, as the host saved it.
        addUnit(c.session());
        const sim::ParamMap program = mUnits.back()->editBuffer();
        std::vector<float> session;
        {
            vsthost::PluginHost& saved = load(c.plugin);
            ASSERT_TRUE(ready(saved));
            settle();
            for (int i = 0; i < saved.effect()->numParams; ++i)
                session.push_back(saved.getParameter(i));
            mHosts.clear();
            mUnits.clear();
        }
        for (const Order order : {Order::ascending, Order::descending, Order::typesLast}) {
            SCOPED_TRACE(std::string(c.plugin) + ", " + name(order));
            sim::SimulatedUnit& unit = addUnit(c.plain());
            ASSERT_NE(unit.editBuffer(), program);
            vsthost::PluginHost& host = load(c.plugin);
            for (const int i : restoreOrder(c, order, static_cast<int>(session.size())))
                host.setParameter(i, session[static_cast<std::size_t>(i)]);

            EXPECT_TRUE(runUntil([&] { return unit.editBuffer() == program; }, 5s));
            settle(1500ms);
            const sim::ParamMap held = unit.editBuffer();
            for (const auto& [key, value] : program) {
                const auto it = held.find(key);
                EXPECT_TRUE(it != held.end() && it->second == value)
                    << "the unit holds " << (it == held.end() ? -1 : it->second) << " for "
                    << std::hex << key.id << std::dec << " at " << int(key.position)
                    << "; the session " << value;
            }
            EXPECT_EQ(held.size(), program.size());
            for (std::size_t i = 0; i < session.size(); ++i)
                EXPECT_NEAR(host.getParameter(static_cast<int>(i)), session[i], 0.5f / 99.0f)
                    << "parameter " << i;
            mHosts.clear();
            mUnits.clear();
        }
    }
}

}  // namespace
}  // namespace vst_test
