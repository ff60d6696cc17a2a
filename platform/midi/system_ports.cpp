/*
 * Opens a unit's source and destination on ALSA or JACK over one shared session. The source's
 * output way is opened by an opener on an OutputPump's own thread, and open() waits for that
 * before it opens the input. Received messages pass through Impl::receive under a CallbackGate, so
 * teardown can shut the handler out first. Sends are copied into the pump's queue and never wait;
 * waitUntilSent waits until the pump is idle.
 */
#include "platform/midi/system_ports.h"

#include <utility>

#include "platform/midi/backend.h"
#include "platform/midi/system_output.h"
#include "platform/midi/system_session.h"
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
    std::shared_ptr<Session> session;
    std::unique_ptr<InputWay> in;
    std::unique_ptr<OutputPump> out;

    // The gate's lock is held for the whole batch, so closing the gate waits for a batch in
    // progress and messages of one batch are never split by a close.
    void receive(InputWay::Messages messages) {
        std::lock_guard lock(gate.mutex);
        if (!gate.open || !onReceive) return;
        for (const std::span<const std::uint8_t> message : messages)
            detail::runCallback("receive", [&] { onReceive(message); });
    }

    // The order matters: the gate closes before the input is dropped, so a late callback does
    // nothing; the pump (its queued sends then complete with sendFailed) and the input both go
    // before the session they use is closed.
    ~Impl() {
        gate.close();
        in.reset();
        out.reset();
        if (session) session->close();
    }
};

// ALSA is tried first and wins whenever it answers; JACK is asked only without it. Only when
// neither answers are both reasons joined, as "alsaWhy; jackWhy".
std::optional<BackendKind> availableSystem(std::string* why) {
    std::string alsaWhy, jackWhy;
    if (systemReachable(Api::alsa, &alsaWhy)) return BackendKind::alsa;
    if (systemReachable(Api::jack, &jackWhy)) return BackendKind::jack;
    if (why) *why = alsaWhy + "; " + jackWhy;
    return std::nullopt;
}

UnitPorts::UnitPorts(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

UnitPorts::~UnitPorts() = default;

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
    auto impl = std::make_unique<Impl>();
    impl->onReceive = std::move(onReceive);
    impl->session = openUnitSession(api, clientName, error);
    // No session means neither port exists; `error` is left as openUnitSession set it.
    if (!impl->session) return nullptr;

    // The source first, so that it is the one listed under the client's own name where each
    // port has a client of its own.
    std::shared_ptr<Session> session = impl->session;
    // The opener and the pacing function it installs each hold a copy of the session pointer, so
    // the session outlives them on the pump's thread. The other Target functions stay empty.
    auto opener = [session, clientName, sourcePortName](OutputPump::Target* target) {
        std::string why;
        target->way = session->openOutput(clientName, sourcePortName, &why);
        if (!target->way) {
            trace("ERROR MIDI: %s\n", why.c_str());
            return Status::sendFailed;
        }
        target->pacing = [session] { return session->probe().pacingOfOwnPorts(); };
        return Status::ok;
    };
    impl->out = std::make_unique<OutputPump>(
        std::string(apiLabel(api)) + " source \"" + clientName + ":" + sourcePortName + "\"",
        std::move(opener));
    // Blocks up to kOpenTimeout for the opener; on failure the local impl is destroyed, which runs
    // ~Impl and closes the session.
    const Status opened = impl->out->waitUntilOpened(kOpenTimeout);
    if (opened != Status::ok) {
        if (error) *error = std::string("cannot open the source port: ") + statusText(opened);
        return nullptr;
    }

    std::string why;
    // The input's callback keeps a raw pointer to Impl: ~Impl closes the gate and drops the input
    // before Impl's fields go.
    Impl* raw = impl.get();
    impl->in = impl->session->openInput(
        clientName, destinationPortName,
        [raw](InputWay::Messages messages) { raw->receive(messages); }, &why);
    if (!impl->in) {
        if (error) *error = "cannot open the destination port: " + why;
        return nullptr;
    }
    return std::unique_ptr<UnitPorts>(new UnitPorts(std::move(impl)));
}

void UnitPorts::send(std::span<const std::uint8_t> bytes) {
    // Empty sends never reach the pump; the rest go without a completion.
    if (!bytes.empty()) mImpl->out->postCopy(bytes);
}

void UnitPorts::limitRate(double bytesPerSecond) {
    mImpl->out->limitRate(bytesPerSecond);
}

bool UnitPorts::waitUntilSent(std::chrono::milliseconds timeout) {
    return mImpl->out->waitUntilIdle(timeout);
}

}  // namespace platform::midi::system
