/*
 * Turns the system's port listings into lasting endpoint references and makes each port's name one
 * bounded line of UTF-8 for display. EndpointDirectory::update matches each listed port by its
 * system name: first against the references of the previous listing, then against endpoints that
 * went away, and only then does it ask mNewRef for a new reference. displayName and displayText
 * build the shown name and the model. Endpoints no longer listed move from mEndpoints to mGone, so
 * find sees only the latest listings.
 */
#include "platform/midi/system_endpoints.h"

#include <algorithm>

#include "platform/cf/utf8.h"
#include "platform/midi/system_probe.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// C0 controls below 0x20, plus DEL and the C1 range 0x7F to 0x9F.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

DisplayName displayName(Api api, std::string_view systemName) {
    std::string_view name = systemName;
    switch (api) {
        case Api::alsa:
            parseAlsaAddress(systemName, nullptr, &name);
            break;
        case Api::jack:
            break;
    }
    return displayText(name);
}

DisplayName displayText(std::string_view name) {
    DisplayName result;
    const std::string repaired = cf::repairUtf8(name);
    // A reason is set only while none is recorded, so invalid bytes outrank control characters,
    // which outrank length.
    if (repaired != name) result.repair = NameRepair::invalidBytes;
    // One line of text: control characters (a line break, an escape sequence) are shown as
    // replacement characters, and the name ends at the limit on a character boundary.
    std::size_t pos = 0;
    while (pos < repaired.size()) {
        const std::size_t start = pos;
        const std::optional<char32_t> c = cf::decodeUtf8(repaired, pos);
        if (!c) {  // cannot happen after the repair; stop rather than loop
            break;
        }
        std::string piece;
        if (isControl(*c)) {
            if (result.repair == NameRepair::none) result.repair = NameRepair::controlCharacters;
            cf::appendUtf8(piece, kReplacement);
        } else {
            piece.assign(repaired, start, pos - start);
        }
        // Only whole characters are kept: with 254 bytes already shown, a 3-byte U+FFFD would make
        // 257 > 255, so the text stops at 254 bytes.
        if (result.text.size() + piece.size() > kMaxEndpointNameBytes) {
            if (result.repair == NameRepair::none) result.repair = NameRepair::tooLong;
            break;
        }
        result.text += piece;
    }
    return result;
}

bool EndpointDirectory::update(bool sources, const std::vector<ListedPort>& ports) {
    std::vector<EndpointRef>& order = sources ? mSourceOrder : mDestinationOrder;
    std::vector<EndpointRef> next;
    next.reserve(ports.size());
    for (const ListedPort& port : ports) {
        const std::string& systemName = port.systemName;
        auto same = [&](EndpointRef ref) {
            const SystemEndpoint& e = mEndpoints.at(ref);
            return e.systemName == systemName;
        };
        // A name listed twice is two ports: each earlier one is taken once.
        auto it = std::find_if(order.begin(), order.end(), [&](EndpointRef ref) {
            return same(ref) && std::find(next.begin(), next.end(), ref) == next.end();
        });
        if (it != order.end()) {
            next.push_back(*it);
            continue;
        }
        // A port that comes back is the endpoint it was.
        const auto gone = std::find_if(mGone.begin(), mGone.end(), [&](const SystemEndpoint& e) {
            return e.isSource == sources && e.systemName == systemName;
        });
        if (gone != mGone.end()) {
            next.push_back(gone->ref);
            mEndpoints.emplace(gone->ref, std::move(*gone));
            mGone.erase(gone);
            continue;
        }
        SystemEndpoint e;
        e.ref = mNewRef();
        e.isSource = sources;
        e.systemName = systemName;
        const DisplayName shown = displayName(mApi, systemName);
        if (shown.repair != NameRepair::none) {
            trace("MIDI: the %s name \"%s\" was %s for display\n",
                  sources ? "source" : "destination", shown.text.c_str(),
                  shown.repair == NameRepair::tooLong ? "cut" : "repaired");
        }
        e.info.name = shown.text;
        // The model gets no ALSA cut, and its repair is not traced.
        e.info.model = displayText(port.portName).text;
        next.push_back(e.ref);
        mEndpoints.emplace(e.ref, std::move(e));
    }
    // Compared before the removed ones are moved, so a reordering of the same references also
    // counts as a change.
    const bool changed = next != order;
    for (EndpointRef ref : order) {
        if (std::find(next.begin(), next.end(), ref) != next.end()) continue;
        const auto it = mEndpoints.find(ref);
        // Every reference in the previous order is in mEndpoints, so `it` is valid; after the
        // move, find returns nullptr for it.
        mGone.push_back(std::move(it->second));
        mEndpoints.erase(it);
    }
    order = std::move(next);
    return changed;
}

EndpointRef EndpointDirectory::at(bool sources, std::size_t index) const {
    const std::vector<EndpointRef>& list = order(sources);
    // Past the end, 0 is returned: the unset reference value.
    return index < list.size() ? list[index] : 0;
}

const SystemEndpoint* EndpointDirectory::find(EndpointRef ref) const {
    const auto it = mEndpoints.find(ref);
    return it == mEndpoints.end() ? nullptr : &it->second;
}

}  // namespace platform::midi::system
