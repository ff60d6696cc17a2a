/*
 * Maps this layer's Api to the library's, and opens an input or output object as a named client,
 * refusing one that runs another system or cannot list ports. Errors the library reports after
 * construction go through recordError into an ErrorLatch; exceptions from construction become
 * `why`. The latch is locked on each call and keeps the first 16 messages until taken.
 */
#include "platform/midi/system_rtmidi.h"

#include <rtmidi/RtMidi.h>

#include <exception>
#include <utility>

namespace platform::midi::system {
namespace {

// The library's error callback; `userData` is the latch.
void recordError(RtMidiError::Type /*type*/, const std::string& text, void* userData) {
    if (auto* latch = static_cast<ErrorLatch*>(userData)) latch->add(text);
}

RtMidi::Api libraryApi(Api api) {
    switch (api) {
        case Api::alsa:
            return RtMidi::LINUX_ALSA;
        case Api::jack:
            return RtMidi::UNIX_JACK;
    }
    return RtMidi::RTMIDI_DUMMY;
}

// Everything after construction reports through the latch; a JACK object whose server went away
// in the meantime says so on its first listing.
template <class Object>
bool reachable(Object& object, ErrorLatch& errors, std::string* why) {
    // Cleared first so that only messages from this listing count; getPortCount's result is
    // ignored, it is called only to make a dead server report, and the first message becomes
    // `why`.
    errors.clear();
    object.setErrorCallback(&recordError, &errors);
    object.getPortCount();
    const std::vector<std::string> messages = errors.take();
    if (messages.empty()) return true;
    if (why) *why = messages.front();
    return false;
}

template <class Object>
std::unique_ptr<Object> open(Api api, const std::string& clientName, ErrorLatch& errors,
                             std::string* why) {
    try {
        auto object = std::make_unique<Object>(libraryApi(api), clientName);
        // An object whose current API is not the one asked for is refused rather than used on
        // another system.
        if (object->getCurrentApi() != libraryApi(api)) {
            if (why) *why = std::string("the MIDI library was built without ") + apiLabel(api);
            return nullptr;
        }
        if (!reachable(*object, errors, why)) return nullptr;
        return object;
    } catch (const RtMidiError& e) {
        if (why) *why = e.getMessage();
    } catch (const std::exception& e) {
        if (why) *why = e.what();
    }
    return nullptr;
}

}  // namespace

std::optional<Api> apiOf(BackendKind kind) {
    switch (kind) {
        case BackendKind::alsa:
            return Api::alsa;
        case BackendKind::jack:
            return Api::jack;
        case BackendKind::virtualBus:
            return std::nullopt;
    }
    return std::nullopt;
}

const char* apiLabel(Api api) {
    switch (api) {
        case Api::alsa:
            return "ALSA";
        case Api::jack:
            return "JACK";
    }
    return "?";
}

void ErrorLatch::clear() {
    std::lock_guard lock(mMutex);
    mMessages.clear();
}

std::vector<std::string> ErrorLatch::take() {
    std::lock_guard lock(mMutex);
    // Hands back the messages and leaves the latch empty in one locked step.
    return std::exchange(mMessages, {});
}

bool ErrorLatch::empty() const {
    std::lock_guard lock(mMutex);
    return mMessages.empty();
}

void ErrorLatch::add(const std::string& text) {
    std::lock_guard lock(mMutex);
    // A stuck object can report on every call; the first messages say enough.
    if (mMessages.size() < 16) mMessages.push_back(text);
}

std::unique_ptr<RtMidiIn> openInput(Api api, const std::string& clientName, ErrorLatch& errors,
                                    std::string* why) {
    return open<RtMidiIn>(api, clientName, errors, why);
}

std::unique_ptr<RtMidiOut> openOutput(Api api, const std::string& clientName, ErrorLatch& errors,
                                      std::string* why) {
    return open<RtMidiOut>(api, clientName, errors, why);
}

}  // namespace platform::midi::system
