#include "tools/simunit/bridge.h"

#include <cstring>
#include <new>

#include "platform/midi/system_ports.h"

namespace simunit {

namespace midi = platform::midi;

namespace {

// One send to the unit: the request and a copy of the bytes in one block, freed on completion.
void sendToUnit(midi::EndpointRef destination, std::span<const std::uint8_t> bytes) {
    const std::size_t size = sizeof(midi::SysexSendRequest) + bytes.size();
    void* block = ::operator new(size);
    auto* request = new (block) midi::SysexSendRequest{};
    auto* copy = static_cast<std::uint8_t*>(block) + sizeof(midi::SysexSendRequest);
    std::memcpy(copy, bytes.data(), bytes.size());
    request->destination = destination;
    request->data = copy;
    request->bytesToSend = static_cast<std::uint32_t>(bytes.size());
    request->completionProc = [](midi::SysexSendRequest* r) {
        void* b = r;
        r->~SysexSendRequest();
        ::operator delete(b);
    };
    if (midi::sendSysex(request) == midi::Status::invalidArgument) {
        request->~SysexSendRequest();
        ::operator delete(block);
    }
}

}  // namespace

Bridge::Bridge(sim::SimulatedUnit& unit, midi::BackendKind kind) : mUnit(unit), mKind(kind) {}

std::unique_ptr<Bridge> Bridge::open(sim::SimulatedUnit& unit, midi::BackendKind kind,
                                     const std::string& name, std::string* error) {
    std::unique_ptr<Bridge> bridge(new Bridge(unit, kind));
    Bridge* self = bridge.get();
    bridge->mPorts = midi::system::UnitPorts::open(
        kind, name, kSourcePortName, kDestinationPortName,
        [self](std::span<const std::uint8_t> bytes) { self->toUnit(bytes); }, error);
    if (!bridge->mPorts) return nullptr;
    // The unit's side, on the virtual bus: a client listening to what the unit sends.
    if (midi::createClient("qv-simunit bridge", {}, &bridge->mClient) != midi::Status::ok ||
        midi::createInputPort(
            bridge->mClient, "from the unit",
            [](const midi::PacketList& packets, void* refCon, void*) {
                static_cast<Bridge*>(refCon)->fromUnit(packets);
            },
            self, &bridge->mInput) != midi::Status::ok ||
        midi::connectSource(bridge->mInput, unit.source(), nullptr) != midi::Status::ok) {
        if (error) *error = "cannot listen to the simulated unit on the virtual bus";
        return nullptr;
    }
    return bridge;
}

Bridge::~Bridge() {
    // The bus side first: nothing more reaches the ports once they go.
    if (mClient) midi::disposeClient(mClient);
    mPorts.reset();
}

void Bridge::limitToDin() {
    mPorts->limitRate(midi::system::kMidiWireBytesPerSecond);
}

bool Bridge::waitUntilSent() {
    return mPorts->waitUntilSent();
}

void Bridge::fromUnit(const midi::PacketList& packets) {
    // JACK carries a frame in pieces as the unit cut it; the ALSA sequencer's coder takes only
    // whole messages, so there the packets of one list go out together.
    if (mKind == midi::BackendKind::jack) {
        for (const midi::Packet& p : packets)
            mPorts->send(p.data);
        return;
    }
    std::vector<std::uint8_t> all;
    for (const midi::Packet& p : packets)
        all.insert(all.end(), p.data.begin(), p.data.end());
    mPorts->send(all);
}

void Bridge::toUnit(std::span<const std::uint8_t> bytes) {
    sendToUnit(mUnit.destination(), bytes);
}

}  // namespace simunit
