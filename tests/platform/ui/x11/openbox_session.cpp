#include "tests/platform/ui/x11/openbox_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11_test {

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};

// Whether a window manager announces itself on the root window (the property a compliant one
// sets once it manages the screen).
bool managed(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check) {
    std::unique_ptr<xcb_get_property_reply_t, Free> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return r && xcb_get_property_value_length(r.get()) == 4;
}

// Shows a small window and waits until the window manager has put it in a frame (asking again
// now and then: while it starts, openbox drops what it is asked).
bool framesAWindow(xcb_connection_t* c, xcb_window_t root,
                   std::chrono::steady_clock::time_point deadline) {
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &mask);
    xcb_map_window(c, w);
    xcb_flush(c);
    bool framed = false;
    while (!framed && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_REPARENT_NOTIFY) framed = true;
            std::free(e);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (framed || left.count() <= 0) break;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) == 0) {
            // A request to show it that came while it was starting may have been dropped.
            xcb_map_window(c, w);
            xcb_flush(c);
        }
    }
    xcb_destroy_window(c, w);
    xcb_flush(c);
    return framed;
}

}  // namespace

bool OpenboxSession::start(const std::string& display, std::string* error) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        *error = "no X server at " + display;
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, Free> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    const xcb_atom_t check = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    // The root's property changes wake the wait below.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const pid_t pid = ::fork();
    if (pid < 0) {
        xcb_disconnect(c);
        *error = "cannot start openbox (fork failed)";
        return false;
    }
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    mPid = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool up = false;
    while (!(up = managed(c, root, check))) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
        int status = 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::waitpid(mPid, &status, WNOHANG) == mPid) {
            if (left.count() > 0) mPid = -1;  // it ended by itself
            break;
        }
        // Its exit wakes nothing here: look again now and then.
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
    // It announces itself before it serves: a window of ours, shown, is framed once it does.
    if (up) up = framesAWindow(c, root, deadline);
    xcb_disconnect(c);
    if (!up) {
        stop();
        *error =
            "openbox did not start (is the openbox package installed? scripts/deps.sh "
            "installs it)";
    }
    return up;
}

void OpenboxSession::stop() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    int status = 0;
    ::waitpid(mPid, &status, 0);
    mPid = -1;
}

}  // namespace x11_test
