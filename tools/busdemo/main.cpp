// qv-busdemo: builds the editor's who-am-I request, sends it over the virtual MIDI bus to a
// loop-back endpoint that sends every frame back, and parses the frame that returns.
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "sysex/QelSysex.h"

namespace midi = platform::midi;
namespace bus = platform::midi::bus;
namespace runloop = platform::runloop;

namespace {

// Prints the label, then each byte as two uppercase hex digits after a space, then a newline: the
// label "sent:" with the bytes F0 7F gives "sent: F0 7F".
void printBytes(const char* label, const unsigned char* bytes, size_t size) {
    std::printf("%s", label);
    for (size_t i = 0; i < size; ++i)
        std::printf(" %02X", bytes[i]);
    std::printf("\n");
}

// The completion callback for the request built in main: completionRefCon holds the heap vector
// the request's data points into, so both the byte copy and the request, each made with new, are
// freed here.
void freeRequest(midi::SysexSendRequest* request) {
    delete static_cast<std::vector<unsigned char>*>(request->completionRefCon);
    delete request;
}

}  // namespace

int main() {
    // A loop-back "unit": whatever reaches its destination comes back on its source.
    const midi::EndpointRef source = bus::addSource({"Loopback", "QV-Edit", "Loopback"});
    const midi::EndpointRef destination = bus::addDestination(
        {"Loopback", "QV-Edit", "Loopback"},
        [source](std::span<const std::uint8_t> bytes) { bus::emitBytes(source, bytes); });

    // Only the posted tasks below append here, never the input callback itself. The appends happen
    // as the run loop runs, which is where the wait condition reads this vector.
    std::vector<unsigned char> received;
    midi::ClientRef client = 0;
    midi::PortRef in = 0;
    midi::createClient("busdemo", {}, &client);
    midi::createInputPort(
        client, "Input port",
        [&received](const midi::PacketList& list, void*, void*) {
            // The bytes are copied out of the packet list and captured by value, because the
            // posted task runs after the callback has returned. The packets are joined in their
            // order.
            std::vector<unsigned char> copy;
            for (const auto& p : list)
                copy.insert(copy.end(), p.data.begin(), p.data.end());
            runloop::post(
                [&received, copy] { received.insert(received.end(), copy.begin(), copy.end()); });
        },
        nullptr, &in);
    // Without this connection the loop-back source's re-emitted bytes would reach no callback, and
    // the wait would fail.
    midi::connectSource(in, source, nullptr);

    qel::CZizez7TxSysexMsg request(qel::kQelManufacturerID, false, 0x7F, qel::kQelFamilyID, 0x7F,
                                   0x01);
    request.AddByte(0x7F);
    request.AddByte(0x7F);
    request.AddByte(0x7F);
    request.Terminate();
    printBytes("sent:    ", request.GetData(), request.GetLength());

    // The message's bytes are copied to the heap so the request owns data that lives until its
    // completion. freeRequest gets the copy back through completionRefCon, the last field of the
    // request.
    auto* copy =
        new std::vector<unsigned char>(request.GetData(), request.GetData() + request.GetLength());
    auto* send = new midi::SysexSendRequest{
        destination, copy->data(), static_cast<std::uint32_t>(copy->size()),
        false,       freeRequest,  copy};
    midi::sendSysex(send);

    // A frame may come back in several packets, so the wait continues until the last byte received
    // is kEndOfExclusive. When runUntil gives up, the demo prints "no answer" and exits with 1.
    if (!runloop::runUntil(
            [&] { return !received.empty() && received.back() == qel::kEndOfExclusive; })) {
        std::printf("no answer\n");
        return 1;
    }
    printBytes("received:", received.data(), received.size());
    try {
        // The whole received buffer is parsed as one frame. A frame the parser rejects throws
        // CSysexException, which is printed before exiting with 1.
        qel::CZizez7RxSysexMsg frame;
        frame.AddData(received.data(), received.size());
        std::printf("parsed:   device %02X family %02X product %02X proc %02X, %lu payload bytes\n",
                    frame.GetDeviceID(), frame.GetFamilyID(), frame.GetProductID(),
                    frame.GetProcID(), frame.GetLength());
    } catch (const qel::CSysexException& e) {
        std::printf("ERROR %s\n", e.GetMessage());
        return 1;
    }
    // The client goes first, so no input callback is running on the endpoints while they are
    // removed.
    midi::disposeClient(client);
    bus::removeEndpoint(source);
    bus::removeEndpoint(destination);
    return 0;
}
