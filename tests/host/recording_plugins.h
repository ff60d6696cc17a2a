// In-process stand-ins for the editor plug-ins, for the host's timing tests: effects named as
// the editors that record every property call with the host's tick, answer the names, the new-
// names flag and the current preset the test sets, and show a small view of their own.
//
// Registered once per process (registerRecordingPlugins): one recording effect per editor name
// except Tarno's (so that item has no installed editor), an earlier duplicate of Pelko's (the
// later one must win), a music effect named as Tarno's (never taken for an editor), a Pelko
// named with a wrong case (never matched), their view, and the generic view.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/au/types.h"
#include "platform/four_char_code.h"
#include "tests/host/host_fixture.h"

namespace host_test {

namespace au = platform::au;

struct Call {
    int tick = 0;
    bool set = false;
    au::PropertyId id = 0;
    std::int64_t value = 0;  // the word written, or the word answered
    std::string unit;        // the component's name
};

// What every recording plug-in answers (set by the test).
struct UnitScript {
    std::optional<std::vector<std::string>> userNames;
    std::optional<std::vector<std::string>> factoryNames;
    std::uint32_t currentPreset = 0;
    bool hostNewNames = false;     // read and cleared
    bool partialViewList = false;  // property 18 holds less than one description
    bool failInitialize = false;
};

struct Recorder {
    // The host's tick a call is stamped with (the fixture's tick count when unset).
    std::function<int()> tickSource;
    int tick = 0;
    std::vector<Call> calls;
    std::vector<std::string> events;  // "open NAME", "close NAME"
    UnitScript script;

    void reset() { *this = Recorder{}; }
    int now() const { return tickSource ? tickSource() : tick; }
    int count(const std::string& prefix) const;
    // Calls of one property (set or get), in order.
    std::vector<Call> of(au::PropertyId id, bool set) const;
    // The first tick a call of that property came, or -1.
    int firstTick(au::PropertyId id, bool set) const;
};

Recorder& recorder();

inline constexpr au::ComponentDescription kRecordingView{platform::fourCharCode("auvw"),
                                                         platform::fourCharCode("TsRv"),
                                                         platform::fourCharCode("QvTs"), 0, 0};
// The size of the recording view (fractions, as a view may have).
inline constexpr double kRecordingViewWidth = 300.4;
inline constexpr double kRecordingViewHeight = 200.6;

void registerRecordingPlugins();
// Installs a view under the generic view's description (none is installed otherwise).
void registerGenericView();

// Number of components registered before the later Pelko duplicate (for the discovery test).
std::string laterPelkoInfo();

// The host with the recording plug-ins, a fresh record, and calls stamped with the test's tick.
class RecordingHostFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        registerRecordingPlugins();
        recorder().reset();
    }
    void beforeTick(int tick) override { recorder().tick = tick; }
};

}  // namespace host_test
