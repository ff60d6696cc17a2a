#include "platform/midi/system_ports.h"

#include <rtmidi/RtMidi.h>

#include <utility>

#include "platform/midi/backend.h"
#include "platform/midi/system_output.h"
#include "platform/midi/system_probe.h"
#include "platform/midi/system_rtmidi.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

// Opening a port takes a JACK server round trip or two; a server that does not answer in this
// time is as good as gone.
constexpr auto kOpenTimeout = std::chrono::seconds(30);

}  // namespace

struct UnitPorts::Impl {
    ReceiveHandler onReceive;
    CallbackGate gate;
    ErrorLatch inputErrors;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<OutputPump> out;

    static void onMessage(double, std::vector<unsigned char>* message, void* userData) {
        auto* impl = static_cast<Impl*>(userData);
        if (!impl || !message || message->empty()) return;
        std::lock_guard lock(impl->gate.mutex);
        if (!impl->gate.open || !impl->onReceive) return;
        detail::runCallback("receive", [&] {
            impl->onReceive(std::span<const std::uint8_t>(message->data(), message->size()));
        });
    }
};

std::optional<BackendKind> availableSystem(std::string* why) {
    std::string alsaWhy, jackWhy;
    if (SystemProbe::shared(Api::alsa, &alsaWhy)) return BackendKind::alsa;
    if (SystemProbe::shared(Api::jack, &jackWhy)) return BackendKind::jack;
    if (why) *why = alsaWhy + "; " + jackWhy;
    return std::nullopt;
}

UnitPorts::UnitPorts(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

UnitPorts::~UnitPorts() {
    mImpl->gate.close();
    mImpl->in.reset();
    mImpl->out.reset();
}

std::unique_ptr<UnitPorts> UnitPorts::open(BackendKind kind, const std::string& clientName,
                                           const std::string& sourcePortName,
                                           const std::string& destinationPortName,
                                           ReceiveHandler onReceive, std::string* error) {
    const std::optional<Api> system = apiOf(kind);
    if (!system) {
        if (error)
            *error = kind == BackendKind::virtualBus
                         ? "the virtual bus has endpoints of its own (virtual_bus.h)"
                         : "not a MIDI system of this build";
        return nullptr;
    }
    const Api api = *system;
    SystemProbe* probe = SystemProbe::shared(api, error);
    if (!probe) return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->onReceive = std::move(onReceive);
    // The source first, so that it is the one listed under the client's own name.
    auto opener = [api, probe, clientName, sourcePortName](ErrorLatch& errors,
                                                           OutputPump::Target* target) {
        std::string why;
        target->out = openOutput(api, clientName, errors, &why);
        if (!target->out) {
            trace("ERROR MIDI: %s\n", why.c_str());
            return Status::backendUnavailable;
        }
        target->out->openVirtualPort(sourcePortName);
        if (const auto e = errors.take(); !e.empty()) {
            trace("ERROR MIDI: %s\n", e.front().c_str());
            return Status::sendFailed;
        }
        target->pacing = [probe] { return probe->pacingOfOwnPorts(); };
        target->flush = OutputPump::flushFor(api, target->out.get());
        return Status::ok;
    };
    impl->out = std::make_unique<OutputPump>(
        std::string(apiLabel(api)) + " source \"" + clientName + ":" + sourcePortName + "\"",
        std::move(opener));
    const Status opened = impl->out->waitUntilOpened(kOpenTimeout);
    if (opened != Status::ok) {
        if (error) *error = std::string("cannot open the source port: ") + statusText(opened);
        return nullptr;
    }

    std::string why;
    impl->in = openInput(api, clientName, impl->inputErrors, &why);
    if (!impl->in) {
        if (error) *error = why;
        return nullptr;
    }
    impl->in->ignoreTypes(false, false, false);
    impl->in->setCallback(&Impl::onMessage, impl.get());
    impl->in->openVirtualPort(destinationPortName);
    if (const auto e = impl->inputErrors.take(); !e.empty()) {
        if (error) *error = "cannot open the destination port: " + e.front();
        impl->gate.close();
        return nullptr;
    }
    return std::unique_ptr<UnitPorts>(new UnitPorts(std::move(impl)));
}

void UnitPorts::send(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) mImpl->out->postCopy(bytes);
}

void UnitPorts::limitRate(double bytesPerSecond) {
    mImpl->out->limitRate(bytesPerSecond);
}

bool UnitPorts::waitUntilSent(std::chrono::milliseconds timeout) {
    return mImpl->out->waitUntilIdle(timeout);
}

}  // namespace platform::midi::system
