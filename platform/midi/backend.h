// What each backend of the MIDI services implements (internal to platform/midi).
//
// midi.cpp routes every call on an existing object to the backend that made it (the reference
// says which) and every call that makes a client or reads the endpoint lists to the chosen one.
// Every backend keeps the rules of midi.h; tests/platform/midi/contract_test.cpp holds them to
// each (Backends/Contract, and Backends/SystemContract for what only the system's MIDI shows).
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/midi/midi.h"

namespace platform::midi::detail {

// When a send completes.
enum class SendEnd {
    handedOver,  // its last frame was handed to the system
    carried,     // the system carried its last frame on (someone waits for the outcome)
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual Status createClient(std::string_view name, NotifyProc notify, ClientRef* client) = 0;
    virtual Status disposeClient(ClientRef client) = 0;
    virtual Status createInputPort(ClientRef client, std::string_view name, ReadProc read,
                                   void* readRefCon, PortRef* port) = 0;
    virtual Status createOutputPort(ClientRef client, std::string_view name, PortRef* port) = 0;
    virtual Status disposePort(PortRef port) = 0;
    virtual Status connectSource(PortRef inputPort, EndpointRef source, void* connRefCon) = 0;
    virtual Status disconnectSource(PortRef inputPort, EndpointRef source) = 0;

    virtual std::size_t numberOfSources() = 0;
    virtual EndpointRef sourceAt(std::size_t index) = 0;
    virtual std::size_t numberOfDestinations() = 0;
    virtual EndpointRef destinationAt(std::size_t index) = 0;
    virtual std::optional<std::string> stringProperty(EndpointRef endpoint, Property property) = 0;
    virtual bool endpointPresent(EndpointRef endpoint) = 0;
    // Whether the lists above answer what the system has (midi.h).
    virtual bool endpointsListed() { return true; }

    virtual Status sendSysex(SysexSendRequest* request, SendEnd end) = 0;

    // As the process ends: closes every client, port and connection and stops every thread of
    // the backend; what is sent afterwards completes at once. Once is enough.
    virtual void shutdown() = 0;
};

// Each backend hands out references in its own range: the top bits of a reference name the kind
// of backend that made it (the virtual bus's are plain small numbers).
inline constexpr int kRefKindShift = 29;

inline constexpr ObjectRef refBase(BackendKind kind) {
    return static_cast<ObjectRef>(kind) << kRefKindShift;
}

// The kind of backend that made `ref`; nothing for a reference no backend of this build makes.
inline std::optional<BackendKind> refKind(ObjectRef ref) {
    const auto kind = static_cast<BackendKind>(ref >> kRefKindShift);
    switch (kind) {
        case BackendKind::virtualBus:
        case BackendKind::alsa:
        case BackendKind::jack:
            return kind;
    }
    return std::nullopt;
}

// One string property of an endpoint's description.
inline std::optional<std::string> propertyOf(const EndpointInfo& info, Property property) {
    switch (property) {
        case Property::name:
            return info.name;
        case Property::manufacturer:
            return info.manufacturer;
        case Property::model:
            return info.model;
    }
    return std::nullopt;
}

// Whether reading the endpoint lists may wait for a system's MIDI (midi.h, setListsMayWait).
bool listsMayWait();

// The in-process virtual bus (virtual_bus.cpp).
Backend& virtualBusBackend();

// Runs one client callback. An exception it lets out is reported and goes no further: on a MIDI
// thread it would end the process, and the callbacks queued behind it would never run.
template <typename Call>
void runCallback(const char* kind, Call&& call);

void reportCallbackException(const char* kind, const char* what);

template <typename Call>
void runCallback(const char* kind, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        reportCallbackException(kind, e.what());
    } catch (...) {
        reportCallbackException(kind, nullptr);
    }
}

}  // namespace platform::midi::detail
