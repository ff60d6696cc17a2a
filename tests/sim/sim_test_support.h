// A plain MIDI client that talks to a simulated unit the way an editor would, without the
// editor's code: it sends frames to the unit's destination and collects what the unit emits.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/midi/virtual_bus.h"
#include "sim/frame_codec.h"
#include "sim/simulated_unit.h"
#include "sysex/QelManufacturer.h"

namespace sim_test {

using sim::Bytes;

class Probe {
public:
    explicit Probe(const sim::SimulatedUnit& unit) : mDestination(unit.destination()) {
        namespace midi = platform::midi;
        EXPECT_EQ(midi::createClient("probe", {}, &mClient), midi::Status::ok);
        EXPECT_EQ(midi::createInputPort(
                      mClient, "probe in",
                      [](const midi::PacketList& list, void* self, void*) {
                          auto* probe = static_cast<Probe*>(self);
                          std::lock_guard lock(probe->mMutex);
                          for (const midi::Packet& p : list) {
                              probe->mPackets.push_back(p.data);
                              for (const sim::Bytes& f : probe->mSplitter.feed(p.data)) {
                                  probe->mFrames.push_back(sim::parseFrame(f));
                              }
                          }
                      },
                      this, &mIn),
                  midi::Status::ok);
        EXPECT_EQ(midi::connectSource(mIn, unit.source(), nullptr), midi::Status::ok);
    }
    ~Probe() { platform::midi::disposeClient(mClient); }

    // Sends one frame addressed with the Pelko editor's own IDs (or the given header).
    void Send(std::uint8_t proc, const Bytes& payload,
              sim::FrameHeader header = {0x00, kQelFamilyID, 0x05, 0}) {
        header.proc = proc;
        SendRaw(sim::buildFrame(header, payload));
    }
    void SendRaw(const Bytes& bytes) {
        auto* request = new Request;
        request->bytes = bytes;
        request->request.destination = mDestination;
        request->request.data = request->bytes.data();
        request->request.bytesToSend = static_cast<std::uint32_t>(request->bytes.size());
        request->request.completionProc = [](platform::midi::SysexSendRequest* r) {
            delete static_cast<Request*>(r->completionRefCon);
        };
        request->request.completionRefCon = request;
        platform::midi::sendSysex(&request->request);
    }

    // Everything the unit sent so far, once the bus is idle.
    std::vector<sim::ReceivedFrame> Frames() {
        EXPECT_TRUE(platform::midi::bus::waitUntilIdle());
        std::lock_guard lock(mMutex);
        return mFrames;
    }
    std::vector<Bytes> Packets() {
        EXPECT_TRUE(platform::midi::bus::waitUntilIdle());
        std::lock_guard lock(mMutex);
        return mPackets;
    }
    void Clear() {
        EXPECT_TRUE(platform::midi::bus::waitUntilIdle());
        std::lock_guard lock(mMutex);
        mFrames.clear();
        mPackets.clear();
    }
    // The one frame the unit answered with.
    sim::ReceivedFrame Answer() {
        const auto frames = Frames();
        EXPECT_EQ(frames.size(), 1u);
        Clear();
        return frames.empty() ? sim::ReceivedFrame{} : frames.front();
    }

private:
    struct Request {
        platform::midi::SysexSendRequest request;
        Bytes bytes;
    };

    platform::midi::EndpointRef mDestination;
    platform::midi::ClientRef mClient = 0;
    platform::midi::PortRef mIn = 0;
    std::mutex mMutex;
    sim::FrameSplitter mSplitter;
    std::vector<sim::ReceivedFrame> mFrames;
    std::vector<Bytes> mPackets;
};

}  // namespace sim_test
