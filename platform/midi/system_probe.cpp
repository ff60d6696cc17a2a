#include "platform/midi/system_probe.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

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
        // An active client is one the server notices going when the process ends.
        jack_activate(client);
        return std::unique_ptr<JackProbe>(new JackProbe(client));
    }

    std::uint64_t portIdentity(const std::string& systemName) override {
        std::lock_guard lock(mMutex);
        if (!mClient) return 0;
        jack_port_t* port = jack_port_by_name(mClient, systemName.c_str());
        return port ? static_cast<std::uint64_t>(jack_port_uuid(port)) : 0;
    }

    Pacing pacingTo(const std::string& /*systemName*/) override { return pacing(); }
    Pacing pacingOfOwnPorts() override { return pacing(); }

private:
    explicit JackProbe(jack_client_t* client) : mClient(client) {}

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
        return p;
    }

    std::mutex mMutex;
    jack_client_t* mClient;  // until the process ends
};

// --- ALSA ---

void alsaError(const char* file, int line, const char* function, int err, const char* format,
               ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    trace("ERROR MIDI (ALSA): %s (%s:%d %s%s%s)\n", text, file ? file : "?", line,
          function ? function : "?", err ? ": " : "", err ? snd_strerror(err) : "");
}

constexpr const char* kSequencerDevice = "/dev/snd/seq";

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
            if (why) *why = std::string("no ALSA sequencer here (") + kSequencerDevice + " is missing)";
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
        const std::string listed = std::string(snd_seq_client_info_get_name(client)) + ":" +
                                   snd_seq_port_info_get_name(port) + " " +
                                   std::to_string(address.client) + ":" +
                                   std::to_string(address.port);
        if (listed != systemName) return 0;
        return (static_cast<std::uint64_t>(address.client) << 8 | address.port) + 1;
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
    explicit AlsaProbe(snd_seq_t* seq) : mSeq(seq) {}

    std::mutex mMutex;
    snd_seq_t* mSeq;  // until the process ends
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
        if (digits.size() > 6) return false;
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
    if (address) *address = a;
    if (withoutAddress) *withoutAddress = systemName.substr(0, space);
    return true;
}

namespace {

struct Probes {
    std::mutex mutex;
    SystemProbe* probes[2] = {nullptr, nullptr};  // alsa, jack
};

// Kept for the life of the process: ports and threads of the MIDI system refer to them.
Probes& probes() {
    static Probes* p = new Probes;
    return *p;
}

}  // namespace

void SystemProbe::closeAll() {
    std::lock_guard lock(probes().mutex);
    for (SystemProbe* probe : probes().probes) {
        if (probe) probe->close();
    }
}

SystemProbe* SystemProbe::shared(Api api, std::string* why) {
    std::lock_guard lock(probes().mutex);
    SystemProbe*& probe = probes().probes[api == Api::alsa ? 0 : 1];
    if (!probe) {
        if (api == Api::alsa)
            probe = AlsaProbe::open(why).release();
        else
            probe = JackProbe::open(why).release();
        static bool closeRegistered = false;
        if (probe && !closeRegistered) {
            closeRegistered = true;
            std::atexit(&SystemProbe::closeAll);
        }
    }
    return probe;
}

}  // namespace platform::midi::system
