// MIDI services: endpoints, clients, ports, packet input and asynchronous System Exclusive output.
//
// This header is the neutral interface; the backend behind it is chosen when the process starts:
// the in-process virtual bus (virtual_bus.h, the default) or the system's MIDI, the ALSA sequencer
// or a JACK server (system_ports.h). Rules every backend keeps:
//  - received packets are delivered to input ports on the backend's own MIDI thread, never on the
//    sender's thread, in order per source;
//  - every input port connected to a source receives every packet of that source;
//  - nothing here blocks on the transfer: sendSysex returns at once and completes later, on the
//    MIDI thread;
//  - once disposePort/disposeClient returns, that port's callback is not running and never runs
//    again;
//  - a callback should let no exception out; one that does is reported with an "ERROR" trace line
//    and stops there, and the MIDI thread goes on with the next callback;
//  - System Exclusive may arrive split over several packets (and packet lists); the bytes of a
//    source reach each port in order and without loss, but where a frame is cut is the backend's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::midi {

using ObjectRef = std::uint32_t;  // 0 is never an object
using EndpointRef = ObjectRef;
using ClientRef = ObjectRef;
using PortRef = ObjectRef;

enum class Status {
    ok = 0,
    invalidClient,
    invalidPort,
    unknownEndpoint,
    wrongEndpointType,
    notConnected,
    invalidArgument,
    backendUnavailable,  // the chosen MIDI system cannot be reached
    sendFailed,          // the system refused or lost (part of) a send
    messageTooLong,      // one frame of a send is longer than the system can carry
};

const char* statusText(Status status);

struct Packet {
    std::uint64_t timeStamp = 0;  // microseconds of the runloop clock when the bytes were emitted
    std::vector<std::uint8_t> data;
};
using PacketList = std::vector<Packet>;

enum class Property { name, manufacturer, model };

struct EndpointInfo {
    std::optional<std::string> name;
    std::optional<std::string> manufacturer;
    std::optional<std::string> model;
};

// Called when endpoints come or go (on the MIDI thread).
using NotifyProc = std::function<void()>;
// Called for every packet list arriving at an input port, on the MIDI thread. `readRefCon` is the
// reference given when the port was created, `connRefCon` the one given when the source was
// connected.
using ReadProc = std::function<void(const PacketList&, void* readRefCon, void* connRefCon)>;

// Clients and ports.
Status createClient(std::string_view name, NotifyProc notify, ClientRef* client);
Status disposeClient(ClientRef client);  // disposes its ports too
Status createInputPort(ClientRef client, std::string_view name, ReadProc read, void* readRefCon,
                       PortRef* port);
Status createOutputPort(ClientRef client, std::string_view name, PortRef* port);
Status disposePort(PortRef port);
Status connectSource(PortRef inputPort, EndpointRef source, void* connRefCon);
Status disconnectSource(PortRef inputPort, EndpointRef source);

// Endpoints, in the order they were added. An endpoint that goes away and comes back (on the
// virtual bus one added again with the same name, manufacturer and model; on the system's MIDI a
// port listed again under the same client and port names) is the same endpoint: it gets its old
// reference back, sends to that reference reach it again, and an input port that was connected
// to it as a source hears it again without being connected anew.
std::size_t numberOfSources();
EndpointRef sourceAt(std::size_t index);  // 0 when out of range
std::size_t numberOfDestinations();
EndpointRef destinationAt(std::size_t index);
// Whether the endpoint lists answer what the MIDI system has: always on the virtual bus; on the
// system's MIDI once it was reached and listed (see setListsMayWait).
bool endpointsListed();
// Whether reading the endpoint lists may wait for the system's MIDI (true unless told otherwise).
// A plug-in inside a foreign host must not make the host wait for a MIDI server: with `false`, the
// lists of a system not reached yet are read in the background, answer nothing until then, and
// every client's notification procedure is told once they are read.
void setListsMayWait(bool mayWait);
// A string property of an endpoint; empty when the endpoint has none or does not exist.
std::optional<std::string> stringProperty(EndpointRef endpoint, Property property);
// Whether the endpoint is there now (read from the system afresh): false while it is away.
bool endpointPresent(EndpointRef endpoint);

// Asynchronous System Exclusive send. The caller keeps the request (and the bytes it points to)
// alive until the completion procedure has run; it runs once, on the MIDI thread, with `complete`
// set, also when the destination has gone meanwhile, as soon as the last frame was handed to the
// MIDI system; `status` then says how the send ended (ok, or why some of it did not go out). A
// request refused with invalidArgument is never taken: no completion runs and the caller still owns
// it. The bytes may hold several frames back to back.
struct SysexSendRequest;
using CompletionProc = void (*)(SysexSendRequest* request);
struct SysexSendRequest {
    EndpointRef destination = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t bytesToSend = 0;
    bool complete = false;
    CompletionProc completionProc = nullptr;
    void* completionRefCon = nullptr;
    Status status = Status::ok;  // set before the completion procedure runs
};
Status sendSysex(SysexSendRequest* request);

// An asynchronous send of a copy of the caller's bytes: one block holds the request and the copy,
// and the send's completion frees it, so the caller never waits and keeps its own bytes. A send
// that did not go out whole calls `onFailure` (when given) on the MIDI thread with the byte count
// and the status. A send refused at once frees its block here and answers the refusal.
using SendFailureProc = void (*)(std::uint32_t bytesToSend, Status status);
Status sendSysexCopy(EndpointRef destination, std::span<const std::uint8_t> bytes,
                     SendFailureProc onFailure = nullptr);
// The same, telling `onOutcome` (on the MIDI thread) how every send ended: ok once the last
// frame has gone out (the system carried it on to the destination, which was still there), or
// why it did not; also when the destination was unknown from the start. Only a send refused as
// an invalid argument is not told (the refusal is answered here).
using SendOutcomeProc = std::function<void(Status status)>;
Status sendSysexCopyAndReport(EndpointRef destination, std::span<const std::uint8_t> bytes,
                              SendOutcomeProc onOutcome);

// --- which MIDI system the process talks to ---

enum class BackendKind { virtualBus, alsa, jack };

// The environment variable that chooses the backend when the program did not: "virtual", "alsa",
// "jack" or "auto".
inline constexpr const char* kBackendVariable = "QV_MIDI_BACKEND";

const char* backendName(BackendKind kind);  // "virtual", "alsa", "jack"
// Every backend, in the order of BackendKind: what a program lists and takes by backendName.
std::span<const BackendKind> backendKinds();

struct BackendChoice {
    Status status = Status::ok;  // ok; invalidArgument for an unknown name; backendUnavailable
    BackendKind kind = BackendKind::virtualBus;  // the backend in use afterwards
    std::string line;  // one line saying which backend is used (and, for "auto", why)
    // When the backend asked for cannot be used: what went wrong, without what happens next, for
    // a program that stops instead of staying on the backend it had.
    std::string problem;
};

// Chooses the backend of new clients and of the endpoint lists: "virtual" (the default), "alsa",
// "jack" or "auto" (the ALSA sequencer when it exists, else a running JACK server, else the
// virtual bus). A backend that cannot be reached leaves the choice as it was. Clients and ports
// made before keep working with the backend that made them.
BackendChoice chooseBackend(std::string_view name);
// The backend in use; without an earlier choice the first call takes it from QV_MIDI_BACKEND
// (and reports an unusable value in an ERROR line, staying on the virtual bus).
BackendKind currentBackend();

// --- the end of the process ---

// Closes every client, port and connection of every backend on the MIDI system and stops every
// MIDI thread, after the sends still going out had a moment (two seconds at most) to finish; no
// callback runs afterwards, and what is sent afterwards completes at once with
// backendUnavailable. For a process that ends, before its static objects go: it runs by itself
// when the thread the process began with ends it (returning from main or calling exit), and as
// an exit handler; a host that ends otherwise with clients of ours open calls it first. Any
// number of calls, from any thread but a MIDI thread; safe from an exit handler.
void shutdownSystem();

}  // namespace platform::midi
