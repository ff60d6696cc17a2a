// The neutral MIDI calls: each goes to the backend that made the object it names, or, for new
// clients and the endpoint lists, to the backend chosen for the process.
#include "platform/midi/midi.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/midi/backend.h"
#include "platform/midi/system_backend.h"
#include "platform/trace/trace.h"

namespace platform::midi {
namespace {

// Shared by every thread. `mutex` serialises choosing, and `kind` is only read or written under
// it. `current` is atomic so that `current()` can read it without the lock. Once set it is never
// null again, because the virtual bus always opens.
struct Selection {
    std::mutex mutex;
    std::atomic<detail::Backend*> current{nullptr};
    BackendKind kind = BackendKind::virtualBus;
};

Selection& selection() {
    // Lives as long as the process: MIDI threads may still call in while statics go away.
    static Selection* s = new Selection;
    return *s;
}

// The thread the process began with ends the process by returning from main or calling exit:
// its thread-local objects go before any static object or exit handler, and this one shuts the
// MIDI system down then, whatever the program left open.
struct EndOfProcess {
    ~EndOfProcess() {
        if (::gettid() == ::getpid()) shutdownSystem();
    }
};

// Called on the way into the MIDI services: on the process's first thread, the shutdown is made
// sure to come before its statics go; on any thread, it comes as an exit handler at the latest.
void watchForTheEnd() {
    // One flag per thread, so each thread does the registration work once. Later calls from the
    // same thread return straight away.
    thread_local bool watching = false;
    if (watching) return;
    watching = true;
    static std::once_flag registered;
    // The exit handler is registered once per process. It may still run after the thread-local one
    // has already shut down, and the `done` flag in `shutdownSystem` makes that second call return
    // at once.
    std::call_once(registered, [] { std::atexit(&shutdownSystem); });
    // Only the process's first thread gets the thread-local object, because its destructor is what
    // runs the shutdown before statics are destroyed.
    if (::gettid() != ::getpid()) return;
    thread_local EndOfProcess end;
    (void)end;
}

detail::Backend& current() {
    watchForTheEnd();
    // Fast path, with no lock: once a backend is chosen, every later call just reads the pointer.
    if (detail::Backend* b = selection().current.load()) return *b;
    // Takes the lock and sets `current`. The virtual bus is always installed first, so the reload
    // below is never null even when the variable names an unusable backend.
    currentBackend();  // takes the choice from the environment
    return *selection().current.load();
}

// The backend that made `ref`; an object of a backend that was never opened (or of none) is
// unknown to the chosen one, which answers for it.
detail::Backend& owner(ObjectRef ref) {
    // The kind is read from the reference's bits. A reference that names no kind, such as 0, goes
    // to the chosen backend.
    const std::optional<BackendKind> kind = detail::refKind(ref);
    if (!kind) return current();
    switch (*kind) {
        case BackendKind::virtualBus:
            return detail::virtualBusBackend();
        case BackendKind::alsa:
        case BackendKind::jack:
            // A system backend that was never opened cannot own the object, so the chosen backend
            // answers and reports it as unknown.
            if (detail::Backend* b = detail::systemBackendIfOpen(*kind)) return *b;
            return current();
    }
    return current();
}

std::optional<BackendKind> parseBackendName(std::string_view name) {
    for (const BackendKind kind : backendKinds())
        if (name == backendName(kind)) return kind;
    return std::nullopt;
}

const char* describe(BackendKind kind) {
    switch (kind) {
        case BackendKind::virtualBus:
            return "the virtual MIDI bus (simulated units only)";
        case BackendKind::alsa:
            return "the ALSA sequencer";
        case BackendKind::jack:
            return "the JACK server";
    }
    return "?";
}

// The virtual bus always opens. ALSA and JACK may fail; they return null and fill `why` when it is
// given.
detail::Backend* openBackend(BackendKind kind, std::string* why) {
    switch (kind) {
        case BackendKind::virtualBus:
            return &detail::virtualBusBackend();
        case BackendKind::alsa:
        case BackendKind::jack:
            return detail::openSystemBackend(kind, why);
    }
    return nullptr;
}

// Makes `kind` the current backend; with the selection lock held.
bool useLocked(BackendKind kind, std::string* why) {
    // On failure nothing changes: `kind` and `current` still name the previous backend.
    detail::Backend* backend = openBackend(kind, why);
    if (!backend) return false;
    selection().kind = kind;
    selection().current = backend;
    return true;
}

BackendChoice chooseLocked(std::string_view name) {
    BackendChoice choice;
    Selection& s = selection();
    // Makes sure a backend is installed before `s.kind` is quoted in "staying on" lines. For
    // example, a first `chooseBackend("jack")` that fails leaves the virtual bus in use and names
    // it.
    if (!s.current.load()) useLocked(BackendKind::virtualBus, nullptr);
    choice.kind = s.kind;
    // "auto" tries ALSA, then JACK, then the virtual bus. Each line carries the reasons the
    // earlier candidates failed. For example, with no sequencer device but JACK running, the line
    // gives ALSA's "is missing" text.
    if (name == "auto") {
        std::string alsaWhy, jackWhy;
        if (useLocked(BackendKind::alsa, &alsaWhy)) {
            choice.line = "MIDI: using the ALSA sequencer (auto)";
        } else if (useLocked(BackendKind::jack, &jackWhy)) {
            choice.line = "MIDI: using the JACK server (auto: " + alsaWhy + ")";
        } else {
            // This cannot fail, so "auto" always ends with `status` ok.
            useLocked(BackendKind::virtualBus, nullptr);
            choice.line =
                "MIDI: using the virtual MIDI bus (auto: " + alsaWhy + "; " + jackWhy + ")";
        }
        choice.kind = s.kind;
        return choice;
    }
    // "auto" is not a backend name, so it was handled above. Any other unrecognised name leaves
    // the selection untouched.
    const std::optional<BackendKind> kind = parseBackendName(name);
    if (!kind) {
        choice.status = Status::invalidArgument;
        choice.problem =
            "unknown MIDI system \"" + std::string(name) + "\" (virtual, alsa, jack or auto)";
        choice.line = "MIDI: unknown backend \"" + std::string(name) +
                      "\" (virtual, alsa, jack or auto); staying on " + describe(s.kind);
        return choice;
    }
    std::string why;
    // `choice.kind` keeps the value read at the start, which is the backend still in use.
    if (!useLocked(*kind, &why)) {
        choice.status = Status::backendUnavailable;
        choice.problem = std::string("cannot use ") + describe(*kind) + ": " + why;
        choice.line = "MIDI: " + choice.problem + "; staying on " + describe(s.kind);
        return choice;
    }
    choice.kind = s.kind;
    choice.line = std::string("MIDI: using ") + describe(s.kind);
    return choice;
}

}  // namespace

const char* statusText(Status status) {
    switch (status) {
        case Status::ok:
            return "no error";
        case Status::invalidClient:
            return "invalid client";
        case Status::invalidPort:
            return "invalid port";
        case Status::unknownEndpoint:
            return "unknown endpoint";
        case Status::wrongEndpointType:
            return "wrong endpoint type";
        case Status::notConnected:
            return "not connected";
        case Status::invalidArgument:
            return "invalid argument";
        case Status::backendUnavailable:
            return "MIDI system unavailable";
        case Status::sendFailed:
            return "send failed";
        case Status::messageTooLong:
            return "message too long";
    }
    return "unknown status";
}

const char* backendName(BackendKind kind) {
    switch (kind) {
        case BackendKind::virtualBus:
            return "virtual";
        case BackendKind::alsa:
            return "alsa";
        case BackendKind::jack:
            return "jack";
    }
    return "?";
}

std::span<const BackendKind> backendKinds() {
    static constexpr BackendKind kinds[] = {BackendKind::virtualBus, BackendKind::alsa,
                                            BackendKind::jack};
    return kinds;
}

BackendChoice chooseBackend(std::string_view name) {
    watchForTheEnd();
    Selection& s = selection();
    std::lock_guard lock(s.mutex);
    return chooseLocked(name);
}

BackendKind currentBackend() {
    watchForTheEnd();
    Selection& s = selection();
    std::lock_guard lock(s.mutex);
    // Only the first call, under the lock, takes the choice. `chooseLocked` is called directly
    // because `chooseBackend` would lock the same non-recursive mutex again.
    if (!s.current.load()) {
        useLocked(BackendKind::virtualBus, nullptr);
        const char* wanted = std::getenv(kBackendVariable);
        // An unset or empty variable, or "virtual", keeps the virtual bus already installed.
        // Anything else is chosen and traced, with an ERROR prefix when it was refused.
        if (wanted && *wanted && std::string_view(wanted) != "virtual") {
            const BackendChoice choice = chooseLocked(wanted);
            trace("%s%s\n", choice.status == Status::ok ? "" : "ERROR ", choice.line.c_str());
        }
    }
    return s.kind;
}

namespace detail {

// `what` is null when the exception carried no message; a generic line is traced instead.
void reportCallbackException(const char* kind, const char* what) {
    if (what)
        trace("ERROR MIDI %s callback raised: %s\n", kind, what);
    else
        trace("ERROR MIDI %s callback raised an exception\n", kind);
}

}  // namespace detail

Status createClient(std::string_view name, NotifyProc notify, ClientRef* client) {
    // A new client has no reference yet, so it goes to the chosen backend. Every call below that
    // names an object goes to the object's own backend.
    return current().createClient(name, std::move(notify), client);
}
Status disposeClient(ClientRef client) {
    return owner(client).disposeClient(client);
}
Status createInputPort(ClientRef client, std::string_view name, ReadProc read, void* readRefCon,
                       PortRef* port) {
    return owner(client).createInputPort(client, name, std::move(read), readRefCon, port);
}
Status createOutputPort(ClientRef client, std::string_view name, PortRef* port) {
    return owner(client).createOutputPort(client, name, port);
}
Status disposePort(PortRef port) {
    return owner(port).disposePort(port);
}
Status connectSource(PortRef inputPort, EndpointRef source, void* connRefCon) {
    return owner(inputPort).connectSource(inputPort, source, connRefCon);
}
Status disconnectSource(PortRef inputPort, EndpointRef source) {
    return owner(inputPort).disconnectSource(inputPort, source);
}
std::size_t numberOfSources() {
    return current().numberOfSources();
}
EndpointRef sourceAt(std::size_t index) {
    return current().sourceAt(index);
}
std::size_t numberOfDestinations() {
    return current().numberOfDestinations();
}
EndpointRef destinationAt(std::size_t index) {
    return current().destinationAt(index);
}
bool endpointsListed() {
    return current().endpointsListed();
}
namespace {
// Defaults to true, so reading the lists may wait for the system's MIDI until a caller says
// otherwise.
std::atomic<bool> gListsMayWait{true};
}  // namespace
void setListsMayWait(bool mayWait) {
    gListsMayWait = mayWait;
}
bool detail::listsMayWait() {
    return gListsMayWait.load();
}
std::optional<std::string> stringProperty(EndpointRef endpoint, Property property) {
    return owner(endpoint).stringProperty(endpoint, property);
}
bool endpointPresent(EndpointRef endpoint) {
    // 0 is never an object, so it is absent without asking any backend.
    return endpoint != 0 && owner(endpoint).endpointPresent(endpoint);
}
namespace {

Status sendEnding(SysexSendRequest* request, detail::SendEnd end) {
    // A null request is refused before anything is touched, so there is no completion and the
    // caller keeps it.
    if (!request) return Status::invalidArgument;
    watchForTheEnd();
    return owner(request->destination).sendSysex(request, end);
}

}  // namespace

Status sendSysex(SysexSendRequest* request) {
    return sendEnding(request, detail::SendEnd::handedOver);
}

void shutdownSystem() {
    static std::atomic<bool> done{false};
    // `exchange` lets exactly one caller through. Later or concurrent calls return at once, even
    // while the first is still shutting down.
    if (done.exchange(true)) return;
    // Every kind of backend there is (the kinds a reference can name).
    for (ObjectRef bits = 0; bits < (ObjectRef{1} << (32 - detail::kRefKindShift)); ++bits) {
        const std::optional<BackendKind> kind = detail::refKind(bits << detail::kRefKindShift);
        if (!kind) continue;
        switch (*kind) {
            case BackendKind::virtualBus:
                detail::virtualBusBackend().shutdown();
                break;
            case BackendKind::alsa:
            case BackendKind::jack:
                // Only system backends that were actually opened are shut down. The virtual bus is
                // always shut down.
                if (detail::Backend* b = detail::systemBackendIfOpen(*kind)) b->shutdown();
                break;
        }
    }
}

namespace {

// The head of a copied send's block; the bytes follow it.
struct CopiedSend {
    // The header sits at the start of the block, so `completionRefCon` points both to it and to
    // the whole allocation.
    SysexSendRequest request;
    SendFailureProc onFailure = nullptr;
    SendOutcomeProc onOutcome;
};

// The block was built by placement new on raw `operator new`, so it is taken apart the same way:
// destructor first, then raw delete.
void freeCopiedSend(CopiedSend* send) {
    send->~CopiedSend();
    ::operator delete(send);
}

void completeCopiedSend(SysexSendRequest* request) {
    // Anything not marked complete is left alone and the block stays allocated.
    if (!request || !request->complete) return;
    auto* send = static_cast<CopiedSend*>(request->completionRefCon);
    // The block goes whatever the procedures do.
    struct Free {
        CopiedSend* send;
        // The destructor frees the block even if a procedure below throws.
        ~Free() { freeCopiedSend(send); }
    } release{send};
    // `onFailure` hears only sends that did not end ok. `onOutcome` hears every ending.
    if (request->status != Status::ok && send->onFailure)
        send->onFailure(request->bytesToSend, request->status);
    if (send->onOutcome) send->onOutcome(request->status);
}

Status sendCopy(EndpointRef destination, std::span<const std::uint8_t> bytes,
                SendFailureProc onFailure, SendOutcomeProc onOutcome) {
    // One allocation holds the header followed by the bytes. For 10 bytes it is
    // `sizeof(CopiedSend)` + 10, and the copy starts right after the header.
    void* block = ::operator new(sizeof(CopiedSend) + bytes.size());
    auto* send = new (block) CopiedSend{};
    auto* copy = static_cast<std::uint8_t*>(block) + sizeof(CopiedSend);
    // An empty span may have no data pointer, so the copy is skipped and the request points at a
    // zero-length tail.
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    send->onFailure = onFailure;
    send->onOutcome = std::move(onOutcome);
    SysexSendRequest& request = send->request;
    request.destination = destination;
    request.data = copy;
    request.bytesToSend = static_cast<std::uint32_t>(bytes.size());
    request.completionProc = &completeCopiedSend;
    request.completionRefCon = send;
    // Whoever asks how the send ended waits for the wire; the others for the hand-over.
    const Status status = sendEnding(
        &request, send->onOutcome ? detail::SendEnd::carried : detail::SendEnd::handedOver);
    // A request refused outright never completes.
    if (status == Status::invalidArgument) freeCopiedSend(send);
    return status;
}

}  // namespace

Status sendSysexCopy(EndpointRef destination, std::span<const std::uint8_t> bytes,
                     SendFailureProc onFailure) {
    // No outcome procedure, so the send completes on hand-over and only failures are reported.
    return sendCopy(destination, bytes, onFailure, {});
}

Status sendSysexCopyAndReport(EndpointRef destination, std::span<const std::uint8_t> bytes,
                              SendOutcomeProc onOutcome) {
    // No failure procedure; `onOutcome` hears every ending except an invalidArgument refusal.
    return sendCopy(destination, bytes, nullptr, std::move(onOutcome));
}

}  // namespace platform::midi
