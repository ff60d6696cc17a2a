// The clipboard on the X display: the CLIPBOARD selection, owned by an unmapped window of ours. A
// copy makes this program the owner and answers other programs' requests for the text; a paste
// asks the owner for UTF-8 text (else Latin-1) and hands it on when the answer arrives.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/trace/trace.h"
#include "platform/ui/graphics.h"
#include "platform/ui/x11/display.h"
#include "platform/ui/x11/xcb_reply.h"

namespace platform::ui::x11 {

namespace {

// Pastes wait this long for the clipboard's owner to answer.
constexpr auto kPasteLimit = std::chrono::seconds(2);
// The most pasted text taken, in bytes (a longer answer is cut at a character).
constexpr std::uint32_t kPasteMaxBytes = 1u << 20;

// Latin-1 (the STRING type) and UTF-8 each way; what Latin-1 lacks becomes '?'.
std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string utf8ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (length == 2 && i + 1 < text.size()) {
            const unsigned code =
                ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            out.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
        } else {
            out.push_back(length == 1 ? static_cast<char>(c) : '?');
        }
        i += length;
    }
    return out;
}

}  // namespace

bool Display::setClipboardText(const std::string& text) {
    if (!connected()) return false;
    mClipboardText = text;
    const std::uint32_t clipboard = atom("CLIPBOARD");
    xcb_set_selection_owner(mConnection, mClipboardWindow, clipboard, mLastInputTime);
    XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        mConnection, xcb_get_selection_owner(mConnection, clipboard), nullptr));
    mOwnsClipboard = owner && owner->owner == mClipboardWindow;
    if (!mOwnsClipboard) platform::trace("ERROR ui display: the clipboard could not be taken\n");
    return true;
}

bool Display::requestClipboardText(const std::function<void(std::string)>& done) {
    if (!connected()) return false;
    if (mOwnsClipboard) {
        done(mClipboardText);
        return true;
    }
    mPastes.push_back(done);
    // One request answers every paste that waits for it.
    if (mPastes.size() == 1) askClipboardOwner(atom("UTF8_STRING"));
    return true;
}

void Display::askClipboardOwner(std::uint32_t target) {
    mPasteTarget = target;
    const std::uint32_t property = atom("QV_PASTE");
    xcb_delete_property(mConnection, mClipboardWindow, property);
    xcb_convert_selection(mConnection, mClipboardWindow, atom("CLIPBOARD"), target, property,
                          mLastInputTime);
    xcb_flush(mConnection);
    // An owner that never answers leaves the paste empty.
    mPasteTimer =
        runloop::Timer(kPasteLimit, runloop::Duration::zero(), [this] { finishPaste({}); });
}

void Display::clipboardArrived(const xcb_selection_notify_event_t& e) {
    if (mPastes.empty() || e.selection != atom("CLIPBOARD")) return;
    if (e.property == XCB_NONE) {
        // No UTF-8 from this owner: Latin-1, else nothing.
        if (mPasteTarget == atom("UTF8_STRING"))
            askClipboardOwner(XCB_ATOM_STRING);
        else
            finishPaste({});
        return;
    }
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(mConnection,
                               xcb_get_property(mConnection, 1, mClipboardWindow, e.property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kPasteMaxBytes / 4),
                               nullptr));
    std::string text;
    // An answer in pieces (INCR) is more than a text field takes: it pastes nothing.
    if (reply && reply->format == 8 && reply->type != atom("INCR")) {
        const std::string_view value(
            static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        text = reply->type == XCB_ATOM_STRING ? latin1ToUtf8(value) : sanitizeUtf8(value);
    }
    finishPaste(text);
}

void Display::finishPaste(const std::string& text) {
    mPasteTimer.reset();
    auto waiting = std::move(mPastes);
    mPastes.clear();
    for (const auto& done : waiting)
        done(text);
}

void Display::answerSelectionRequest(const xcb_selection_request_event_t& e) {
    xcb_selection_notify_event_t answer{};
    answer.response_type = XCB_SELECTION_NOTIFY;
    answer.time = e.time;
    answer.requestor = e.requestor;
    answer.selection = e.selection;
    answer.target = e.target;
    answer.property = XCB_NONE;  // refused unless filled below
    // An old client names no property: the target's name is used.
    const xcb_atom_t property = e.property != XCB_NONE ? e.property : e.target;
    const std::uint32_t utf8 = atom("UTF8_STRING"), text = atom("TEXT");
    if (mOwnsClipboard && e.owner == mClipboardWindow && e.selection == atom("CLIPBOARD")) {
        const std::uint32_t maxBytes = xcb_get_maximum_request_length(mConnection) * 4 - 64;
        if (e.target == atom("TARGETS")) {
            const std::uint32_t targets[] = {atom("TARGETS"), utf8, XCB_ATOM_STRING, text};
            xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, e.requestor, property,
                                XCB_ATOM_ATOM, 32, 4, targets);
            answer.property = property;
        } else if (e.target == utf8 || e.target == text || e.target == XCB_ATOM_STRING) {
            const bool latin1 = e.target == XCB_ATOM_STRING;
            const std::string data = latin1 ? utf8ToLatin1(mClipboardText) : mClipboardText;
            if (data.size() <= maxBytes) {
                xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, e.requestor, property,
                                    latin1 ? std::uint32_t{XCB_ATOM_STRING} : utf8, 8,
                                    static_cast<std::uint32_t>(data.size()), data.data());
                answer.property = property;
            }
        }
    }
    xcb_send_event(mConnection, 0, e.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&answer));
    xcb_flush(mConnection);
}

}  // namespace platform::ui::x11
