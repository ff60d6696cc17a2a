// A program that ends with its MIDI still open: a client on JACK hearing a unit's source, a send
// on its way to the unit's destination, and a watch on the endpoints, none of them closed. As its
// static objects go, it says how many threads the process still runs, beside this one.
//
//   midi_exit_child SOURCE DESTINATION   (the unit's ports as the MIDI layer lists them)
//
// Exit status 0 when it got that far, 3 when a thread still ran, other codes when it could not
// set up.
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi.h"

namespace {

namespace midi = platform::midi;

std::vector<std::string> otherThreads() {
    std::vector<std::string> names;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return names;
    const std::string self = std::to_string(::gettid());
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.' || self == entry->d_name) continue;
        std::string name = entry->d_name;
        if (FILE* comm = std::fopen(("/proc/self/task/" + name + "/comm").c_str(), "r")) {
            char text[64] = {};
            if (std::fgets(text, sizeof text, comm)) name += std::string(" ") + text;
            std::fclose(comm);
        }
        names.push_back(name);
    }
    ::closedir(tasks);
    return names;
}

// Made after the MIDI objects, so it goes before every static object made earlier: whatever
// runs then may still use those.
struct Witness {
    ~Witness() {
        const std::vector<std::string> left = otherThreads();
        if (left.empty()) return;
        std::fprintf(stderr, "%zu threads still run as static objects go:", left.size());
        for (const std::string& t : left)
            std::fprintf(stderr, " [%s]", t.c_str());
        std::fprintf(stderr, "\n");
        std::fflush(stderr);
        ::_exit(3);
    }
};

Witness& witness() {
    static Witness w;
    return w;
}

midi::EndpointRef listed(bool sources, const std::string& name) {
    const std::size_t n = sources ? midi::numberOfSources() : midi::numberOfDestinations();
    for (std::size_t i = 0; i < n; ++i) {
        const midi::EndpointRef ref = sources ? midi::sourceAt(i) : midi::destinationAt(i);
        if (midi::stringProperty(ref, midi::Property::name) == name) return ref;
    }
    return 0;
}

std::atomic<int> gReceived{0};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 64;
    if (midi::chooseBackend("jack").status != midi::Status::ok) return 69;
    const midi::EndpointRef source = listed(true, argv[1]);
    const midi::EndpointRef destination = listed(false, argv[2]);
    if (!source || !destination) return 66;

    midi::ClientRef client = 0, watcher = 0;
    midi::PortRef in = 0;
    midi::createClient("exit child", {}, &client);
    midi::createClient(
        "exit child watch", [] {}, &watcher);
    midi::createInputPort(
        client, "Input port",
        [](const midi::PacketList& packets, void*, void*) {
            gReceived += static_cast<int>(packets.size());
        },
        nullptr, &in);
    if (midi::connectSource(in, source, nullptr) != midi::Status::ok) return 70;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gReceived < 5) {
        if (std::chrono::steady_clock::now() > deadline) return 71;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A restore's worth of frames on its way.
    std::vector<std::uint8_t> frames;
    for (int i = 0; i < 40; ++i) {
        std::vector<std::uint8_t> f(3000, static_cast<std::uint8_t>(i & 0x7F));
        f.front() = 0xF0;
        f.back() = 0xF7;
        frames.insert(frames.end(), f.begin(), f.end());
    }
    midi::sendSysexCopy(destination, frames);
    witness();
    return 0;
}
