// MIDI services: endpoints, clients, ports, packet input and asynchronous System Exclusive output.
//
// This header is the neutral interface; the backend behind it is chosen at build time (now the
// in-process virtual bus, virtual_bus.h). Rules every backend keeps:
//  - received packets are delivered to input ports on the backend's own MIDI thread, never on the
//    sender's thread, in order per source;
//  - every input port connected to a source receives every packet of that source;
//  - nothing here blocks on the transfer: sendSysex returns at once and completes later, on the
//    MIDI thread;
//  - once disposePort/disposeClient returns, that port's callback is not running and never runs
//    again;
//  - a callback should let no exception out; one that does is reported with an "ERROR" trace line
//    and stops there, and the MIDI thread goes on with the next callback.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// Endpoints, in the order they were added.
std::size_t numberOfSources();
EndpointRef sourceAt(std::size_t index);  // 0 when out of range
std::size_t numberOfDestinations();
EndpointRef destinationAt(std::size_t index);
// A string property of an endpoint; empty when the endpoint has none or does not exist.
std::optional<std::string> stringProperty(EndpointRef endpoint, Property property);

// Asynchronous System Exclusive send. The caller keeps the request (and the bytes it points to)
// alive until the completion procedure has run; it runs once, on the MIDI thread, with `complete`
// set, also when the destination has gone meanwhile. A request refused with invalidArgument is
// never taken: no completion runs and the caller still owns it.
struct SysexSendRequest;
using CompletionProc = void (*)(SysexSendRequest* request);
struct SysexSendRequest {
    EndpointRef destination = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t bytesToSend = 0;
    bool complete = false;
    CompletionProc completionProc = nullptr;
    void* completionRefCon = nullptr;
};
Status sendSysex(SysexSendRequest* request);

}  // namespace platform::midi
