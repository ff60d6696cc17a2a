/*
 * Copies the caller's bytes into one allocation directly after a SysexSendRequest built in place
 * at its start, so the request and its data live and die together. completionRefCon points at the
 * block's start, and the completion callback destroys the request and frees the block through it.
 * Only a send refused as an invalid argument is freed here instead.
 */
#include "host/SysexSend.h"

#include <cstring>
#include <new>

namespace midi = platform::midi;

namespace {

// Does nothing unless the request's complete flag is set, so the block is freed only once the send
// has finished.
void FreeBlock(midi::SysexSendRequest* request) {
    if (!request || !request->complete) return;
    void* block = request->completionRefCon;
    request->~SysexSendRequest();
    ::operator delete(block);
}

}  // namespace

midi::Status SendSysexCopy(midi::EndpointRef destination, std::span<const std::uint8_t> bytes) {
    const std::size_t size = sizeof(midi::SysexSendRequest) + bytes.size();
    void* block = ::operator new(size);
    auto* request = new (block) midi::SysexSendRequest{};
    auto* copy = static_cast<std::uint8_t*>(block) + sizeof(midi::SysexSendRequest);
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    request->destination = destination;
    request->data = copy;
    request->bytesToSend = static_cast<std::uint32_t>(bytes.size());
    request->completionProc = &FreeBlock;
    request->completionRefCon = block;
    const midi::Status status = midi::sendSysex(request);
    // For any other status the completion owns the block, so freeing it here as well would free it
    // twice.
    if (status == midi::Status::invalidArgument) {
        request->~SysexSendRequest();
        ::operator delete(block);
    }
    return status;
}
