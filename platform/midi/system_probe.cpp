#include "platform/midi/system_probe.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

// --- JACK ---

// Set while this thread asks whether a server runs: the library's complaint that none does is
// the answer, not an error.
thread_local bool tQuietJack = false;

void jackError(const char* text) {
    if (!tQuietJack) trace("ERROR MIDI (JACK): %s\n", text ? text : "");
}

void jackInfo(const char* text) {
    if (!tQuietJack) trace("MIDI (JACK): %s\n", text ? text : "");
}

std::string jackServerLabel() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? std::string("JACK server \"") + name + "\"" : "JACK server";
}

class JackProbe final : public SystemProbe {
public:
    static std::unique_ptr<JackProbe> open(std::string* why) {
        jack_set_error_function(&jackError);
        jack_set_info_function(&jackInfo);
        tQuietJack = true;
        jack_status_t status{};
        jack_client_t* client = jack_client_open("QV-Edit MIDI", JackNoStartServer, &status);
        tQuietJack = false;
        if (!client) {
            if (why) *why = "no " + jackServerLabel() + " is running";
            return nullptr;
        }
        return std::unique_ptr<JackProbe>(new JackProbe(client));
    }

    std::uint64_t portIdentity(const std::string& systemName) override {
        std::lock_guard lock(mMutex);
        if (!mClient) return 0;
        jack_port_t* port = jack_port_by_name(mClient, systemName.c_str());
        return port ? static_cast<std::uint64_t>(jack_port_uuid(port)) : 0;
    }

    std::vector<ListedPort> list(bool sources) override {
        std::lock_guard lock(mMutex);
        std::vector<ListedPort> names;
        if (!mClient) return names;
        // As the library lists them: MIDI ports others write to are our sources.
        const char** ports = jack_get_ports(mClient, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                            sources ? JackPortIsOutput : JackPortIsInput);
        if (!ports) return names;
        for (const char** p = ports; *p; ++p) {
            const std::string full = *p;
            const std::size_t colon = full.find(':');
            names.push_back({full, colon == std::string::npos ? full : full.substr(colon + 1)});
        }
        jack_free(ports);
        return names;
    }

    bool connect(const std::string& from, const std::string& to) override {
        std::lock_guard lock(mMutex);
        if (!mClient) return false;
        const int r = jack_connect(mClient, from.c_str(), to.c_str());
        return r == 0 || r == EEXIST;
    }

    bool connected(const std::string& from, const std::string& to) override {
        std::lock_guard lock(mMutex);
        if (!mClient) return false;
        jack_port_t* port = jack_port_by_name(mClient, from.c_str());
        return port && jack_port_connected_to(port, to.c_str());
    }

    Pacing pacingTo(const std::string& /*systemName*/) override { return pacing(); }
    Pacing pacingOfOwnPorts() override { return pacing(); }

private:
    explicit JackProbe(jack_client_t* client) : mClient(client) {}

    // The server's frame counter in seconds, carried past its 32-bit wrap.
    double seconds() {
        std::lock_guard lock(mMutex);
        if (!mClient) return mSeconds;
        const jack_nframes_t frames = jack_frame_time(mClient);
        const double rate = jack_get_sample_rate(mClient);
        if (mStarted && rate > 0)
            mSeconds += static_cast<jack_nframes_t>(frames - mLastFrames) / rate;
        mStarted = true;
        mLastFrames = frames;
        return mSeconds;
    }

    void close() override {
        std::lock_guard lock(mMutex);
        if (mClient) jack_client_close(mClient);
        mClient = nullptr;
    }

    Pacing pacing() {
        std::lock_guard lock(mMutex);
        const double frames = mClient ? jack_get_buffer_size(mClient) : 0;
        const double rate = mClient ? jack_get_sample_rate(mClient) : 0;
        Pacing p;
        p.burstBytes = kJackBytesPerCycle;
        p.bytesPerSecond = frames > 0 && rate > 0 ? kJackBytesPerCycle * rate / frames : 0;
        p.maxMessageBytes = kJackMaxMessageBytes;
        p.realTimeApart = true;
        p.clock = [this] { return seconds(); };
        return p;
    }

    std::mutex mMutex;
    jack_client_t* mClient;  // until the process ends
    bool mStarted = false;
    jack_nframes_t mLastFrames = 0;
    double mSeconds = 0;
};

// --- ALSA ---

void alsaError(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    trace("ERROR MIDI (ALSA): %s (%s:%d %s%s%s)\n", text, file ? file : "?", line,
          function ? function : "?", err ? ": " : "", err ? snd_strerror(err) : "");
}

constexpr const char* kSequencerDevice = "/dev/snd/seq";

// A port's name as the library lists it: "client:port C:P".
std::string alsaListedName(const char* clientName, const char* portName, int client, int port) {
    return std::string(clientName) + ":" + portName + " " + std::to_string(client) + ":" +
           std::to_string(port);
}

Pacing alsaProgramPacing() {
    Pacing p;
    p.bytesPerSecond = kAlsaProgramBytesPerSecond;
    p.burstBytes = kAlsaProgramBurstBytes;
    p.maxMessageBytes = kAlsaMaxMessageBytes;
    p.retryRefused = true;
    return p;
}

class AlsaProbe final : public SystemProbe {
public:
    static std::unique_ptr<AlsaProbe> open(std::string* why) {
        if (::access(kSequencerDevice, F_OK) != 0) {
            if (why)
                *why = std::string("no ALSA sequencer here (") + kSequencerDevice + " is missing)";
            return nullptr;
        }
        snd_lib_error_set_handler(&alsaError);
        snd_seq_t* seq = nullptr;
        const int err = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        if (err < 0) {
            if (why) *why = std::string("cannot open the ALSA sequencer: ") + snd_strerror(err);
            return nullptr;
        }
        snd_seq_set_client_name(seq, "QV-Edit MIDI");
        return std::unique_ptr<AlsaProbe>(new AlsaProbe(seq));
    }

    std::uint64_t portIdentity(const std::string& systemName) override {
        AlsaAddress address;
        if (!parseAlsaAddress(systemName, &address)) return 0;
        std::lock_guard lock(mMutex);
        if (!mSeq) return 0;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        if (snd_seq_get_any_client_info(mSeq, address.client, client) < 0) return 0;
        if (snd_seq_get_any_port_info(mSeq, address.client, address.port, port) < 0) return 0;
        // The same address under another name is another port.
        if (alsaListedName(snd_seq_client_info_get_name(client), snd_seq_port_info_get_name(port),
                           address.client, address.port) != systemName)
            return 0;
        return (static_cast<std::uint64_t>(address.client) << 8 | address.port) + 1;
    }

    std::vector<ListedPort> list(bool sources) override {
        std::lock_guard lock(mMutex);
        std::vector<ListedPort> names;
        if (!mSeq) return names;
        // As the library lists them (its order, its filter, its "client:port C:P" names): ports
        // of MIDI, synthesizer or application type that can be subscribed to in that direction.
        const unsigned wanted = sources ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                                        : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(mSeq, client) >= 0) {
            const int c = snd_seq_client_info_get_client(client);
            if (c == 0) continue;  // the system's timer and announcements
            snd_seq_port_info_set_client(port, c);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(mSeq, port) >= 0) {
                const unsigned type = snd_seq_port_info_get_type(port);
                if ((type & (SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH |
                             SND_SEQ_PORT_TYPE_APPLICATION)) == 0)
                    continue;
                if ((snd_seq_port_info_get_capability(port) & wanted) != wanted) continue;
                const char* portName = snd_seq_port_info_get_name(port);
                names.push_back({alsaListedName(snd_seq_client_info_get_name(client), portName, c,
                                                snd_seq_port_info_get_port(port)),
                                 portName});
            }
        }
        return names;
    }

    bool connect(const std::string& from, const std::string& to) override {
        std::lock_guard lock(mMutex);
        snd_seq_port_subscribe_t* sub = subscription(from, to);
        if (!sub) return false;
        const int r = snd_seq_subscribe_port(mSeq, sub);
        return r == 0 || r == -EBUSY;
    }

    bool connected(const std::string& from, const std::string& to) override {
        std::lock_guard lock(mMutex);
        snd_seq_port_subscribe_t* sub = subscription(from, to);
        return sub && snd_seq_get_port_subscription(mSeq, sub) == 0;
    }

    Pacing pacingTo(const std::string& systemName) override {
        AlsaAddress address;
        if (parseAlsaAddress(systemName, &address) && address.client < kAlsaFirstProgramClient) {
            Pacing p = alsaProgramPacing();
            p.bytesPerSecond = kMidiWireBytesPerSecond;
            p.burstBytes = kAlsaWireBurstBytes;
            return p;
        }
        return alsaProgramPacing();
    }

    Pacing pacingOfOwnPorts() override { return alsaProgramPacing(); }

    void close() override {
        std::lock_guard lock(mMutex);
        if (mSeq) snd_seq_close(mSeq);
        mSeq = nullptr;
    }

private:
    explicit AlsaProbe(snd_seq_t* seq) : mSeq(seq) {
        snd_seq_port_subscribe_malloc(&mSubscription);
    }

    // The subscription from one listed port to another; with the lock held.
    snd_seq_port_subscribe_t* subscription(const std::string& from, const std::string& to) {
        AlsaAddress a, b;
        if (!mSeq || !mSubscription || !parseAlsaAddress(from, &a) || !parseAlsaAddress(to, &b))
            return nullptr;
        snd_seq_addr_t sender{static_cast<unsigned char>(a.client),
                              static_cast<unsigned char>(a.port)};
        snd_seq_addr_t dest{static_cast<unsigned char>(b.client),
                            static_cast<unsigned char>(b.port)};
        snd_seq_port_subscribe_set_sender(mSubscription, &sender);
        snd_seq_port_subscribe_set_dest(mSubscription, &dest);
        return mSubscription;
    }

    std::mutex mMutex;
    snd_seq_t* mSeq;  // until the process ends
    snd_seq_port_subscribe_t* mSubscription = nullptr;
};

}  // namespace

bool parseAlsaAddress(std::string_view systemName, AlsaAddress* address,
                      std::string_view* withoutAddress) {
    const std::size_t space = systemName.rfind(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view tail = systemName.substr(space + 1);
    const std::size_t colon = tail.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == tail.size()) return false;
    auto number = [](std::string_view digits, int* out) {
        if (digits.empty() || digits.size() > 3) return false;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        *out = n;
        return true;
    };
    AlsaAddress a;
    if (!number(tail.substr(0, colon), &a.client) || !number(tail.substr(colon + 1), &a.port))
        return false;
    if (a.client > 255 || a.port > 255) return false;
    if (address) *address = a;
    if (withoutAddress) *withoutAddress = systemName.substr(0, space);
    return true;
}

namespace {

struct Probes {
    std::mutex mutex;
    SystemProbe* alsa = nullptr;
    SystemProbe* jack = nullptr;
};

// Kept for the life of the process: ports and threads of the MIDI system refer to them.
Probes& probes() {
    static Probes* p = new Probes;
    return *p;
}

}  // namespace

void SystemProbe::closeAll() {
    std::lock_guard lock(probes().mutex);
    for (SystemProbe* probe : {probes().alsa, probes().jack}) {
        if (probe) probe->close();
    }
}

namespace {

// One port made at a time in this process, so each finds the name it was made under.
std::mutex& portMaking() {
    static std::mutex* m = new std::mutex;
    return *m;
}

// The listed name that ends in `shortName` (before ALSA's address), or "".
std::string findListed(SystemProbe& probe, bool sources, const std::string& shortName) {
    for (const ListedPort& port : probe.list(sources)) {
        const std::string& name = port.systemName;
        std::string_view withoutAddress = name;
        parseAlsaAddress(name, nullptr, &withoutAddress);
        if (withoutAddress.size() > shortName.size() &&
            withoutAddress.substr(withoutAddress.size() - shortName.size()) == shortName &&
            withoutAddress[withoutAddress.size() - shortName.size() - 1] == ':')
            return name;
    }
    return {};
}

template <class Object>
std::string openOwn(Object& object, bool listedAsSource, SystemProbe& probe,
                    const std::string& portName, ErrorLatch& errors, std::string* why) {
    static std::atomic<unsigned> serial{0};
    std::lock_guard lock(portMaking());
    const std::string unique = "qv-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    errors.clear();
    object.openVirtualPort(unique);
    if (const auto e = errors.take(); !e.empty()) {
        if (why) *why = e.front();
        return {};
    }
    const std::string listed = findListed(probe, listedAsSource, unique);
    if (listed.empty()) {
        if (why) *why = "the new port is not listed";
        return {};
    }
    // The same port under its own name: the unique name swapped for it, the address kept.
    std::string_view withoutAddress = listed;
    parseAlsaAddress(listed, nullptr, &withoutAddress);
    const std::string renamed =
        std::string(withoutAddress.substr(0, withoutAddress.size() - unique.size())) + portName +
        listed.substr(withoutAddress.size());
    object.setPortName(portName);
    if (const auto e = errors.take(); !e.empty() || probe.portIdentity(renamed) == 0) {
        // Keeping the unique name works as well; it only looks odd in a patchbay.
        return listed;
    }
    return renamed;
}

}  // namespace

std::string openOwnPort(RtMidiIn& in, SystemProbe& probe, const std::string& portName,
                        ErrorLatch& errors, std::string* why) {
    return openOwn(in, false, probe, portName, errors, why);
}

std::string openOwnPort(RtMidiOut& out, SystemProbe& probe, const std::string& portName,
                        ErrorLatch& errors, std::string* why) {
    return openOwn(out, true, probe, portName, errors, why);
}

SystemProbe* SystemProbe::shared(Api api, std::string* why) {
    std::lock_guard lock(probes().mutex);
    SystemProbe** slot = nullptr;
    switch (api) {
        case Api::alsa:
            slot = &probes().alsa;
            break;
        case Api::jack:
            slot = &probes().jack;
            break;
    }
    if (!slot) return nullptr;
    SystemProbe*& probe = *slot;
    if (!probe) {
        switch (api) {
            case Api::alsa:
                probe = AlsaProbe::open(why).release();
                break;
            case Api::jack:
                probe = JackProbe::open(why).release();
                break;
        }
        static bool closeRegistered = false;
        if (probe && !closeRegistered) {
            closeRegistered = true;
            std::atexit(&SystemProbe::closeAll);
        }
    }
    return probe;
}

}  // namespace platform::midi::system
