/*
 * Forwards each request to the ALSA or JACK implementation chosen by `api`. A value of `api` that
 * no case names yields a null session or false, and leaves `why` as it was.
 */
#include "platform/midi/system_session.h"

namespace platform::midi::system {

std::shared_ptr<Session> openSession(Api api, const std::string& clientName,
                                     std::function<void()> changed, std::string* why) {
    switch (api) {
        case Api::alsa:
            // The sequencer tells nothing here: its lists are looked at.
            return openAlsaSession(std::nullopt, why);
        case Api::jack:
            // `true` asks for the neutral interface's layout: one server client per direction,
            // with each port named after its owner.
            return openJackSession(clientName, true, std::move(changed), why);
    }
    return nullptr;
}

std::shared_ptr<Session> openUnitSession(Api api, const std::string& clientName, std::string* why) {
    switch (api) {
        case Api::alsa:
            return openAlsaSession(clientName, why);
        case Api::jack:
            return openJackSession(clientName, false, {}, why);
    }
    return nullptr;
}

bool systemReachable(Api api, std::string* why) {
    switch (api) {
        case Api::alsa:
            return alsaReachable(why);
        case Api::jack:
            return jackReachable(why);
    }
    return false;
}

}  // namespace platform::midi::system
