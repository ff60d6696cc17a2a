// A device library on the manual clock against simulated units on the virtual bus, with a scratch
// folder for the files it writes and reads.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "device/base/DeviceTargets.h"
#include "device/library/XDeviceLibVanta.h"
#include "platform/cf/file_ref.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"
#include "tests/device/library/library_fakes.h"

namespace files_test {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;
namespace bus = platform::midi::bus;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using library_test::RecordingOwner;

// Runs everything in flight: MIDI deliveries, the unit's answers, posted input on the loop. A
// firmware download is one round trip per chunk, hence the many rounds.
inline void Settle() {
    ASSERT_TRUE(bus::settle()) << "the bus and the loop never settled";
}

// Moves the manual clock on in steps, settling after each.
inline void Advance(runloop::Duration total, runloop::Duration step = 50ms) {
    for (runloop::Duration done{}; done < total; done += step) {
        runloop::advance(step);
        Settle();
    }
}

inline Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    WriteFile(path, Bytes(text.begin(), text.end()));
}

inline std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline Bytes Concat(const std::vector<Bytes>& frames) {
    Bytes all;
    for (const Bytes& f : frames)
        all.insert(all.end(), f.begin(), f.end());
    return all;
}

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qv-files-") + (info ? info->name() : "test");
        std::replace(name.begin(), name.end(), '/', '_');
        mPath = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        fs::remove_all(mPath);
        fs::create_directories(mPath);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    const fs::path& path() const { return mPath; }
    fs::path operator/(const std::string& name) const { return mPath / name; }
    // The names of the files in the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mPath))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path mPath;
};

class FilesTest : public ::testing::Test {
protected:
    runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    RecordingOwner owner;
    ScratchFolder folder;

    // A library without a unit: its parameter objects exist, nothing is connected.
    std::unique_ptr<XDeviceLibVanta> NewLibrary() {
        auto lib = std::make_unique<XDeviceLibVanta>(&owner);
        lib->Initialize();
        return lib;
    }

    // A library that has run the start-up exchange with `unit` and holds its edit buffer; what the
    // unit received so far is forgotten.
    std::unique_ptr<XDeviceLibVanta> ConnectedLibrary(sim::SimulatedUnit& unit) {
        auto lib = NewLibrary();
        Settle();
        for (int tick = 0; tick < 100 && (lib->GetConfigFlag() || !lib->GetNamesLoadedFlag());
             ++tick) {
            runloop::advance(50ms);
            Settle();
        }
        EXPECT_FALSE(lib->GetConfigFlag());
        EXPECT_TRUE(lib->GetNamesLoadedFlag());
        unit.clearReceived();
        owner.notified.clear();
        return lib;
    }

    static std::vector<int> Procs(const sim::SimulatedUnit& unit) {
        std::vector<int> procs;
        for (const auto& frame : unit.received())
            procs.push_back(frame.proc);
        return procs;
    }
};

}  // namespace files_test
