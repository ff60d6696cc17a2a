// The ALSA sequencer through the MIDI library: each way is an object of the library with a
// sequencer client of its own, found and connected by name; the probe is a sequencer client that
// reads the ports and makes the subscriptions.
#include <alsa/asoundlib.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/midi/backend.h"
#include "platform/midi/system_session.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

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

    ~AlsaProbe() override {
        close();
        if (mSubscription) snd_seq_port_subscribe_free(mSubscription);
    }

    void close() {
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
    snd_seq_t* mSeq;  // until the session closes
    snd_seq_port_subscribe_t* mSubscription = nullptr;
};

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

// The library's words when the sequencer's pool is full (it tries nothing itself).
bool refusedForNow(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        if (e.find("error sending MIDI message") != std::string::npos) return true;
    return false;
}

// A refused message is tried again after this pause.
constexpr auto kRefusedPause = std::chrono::milliseconds(5);

class AlsaInputWay final : public InputWay {
public:
    explicit AlsaInputWay(Receive receive) : mReceive(std::move(receive)) {}
    ~AlsaInputWay() override {
        mGate.close();
        mIn.reset();
    }
    std::string systemName() override { return mSystemName; }

    // The library's object, as client `client`; false (and `why`) when it cannot be opened.
    bool open(const std::string& client, std::string* why) {
        mIn = openInput(Api::alsa, client, mErrors, why);
        if (!mIn) return false;
        // Everything passes: System Exclusive, clock and active sensing alike, in order.
        mIn->ignoreTypes(false, false, false);
        mIn->setCallback(&AlsaInputWay::onMessage, this);
        return true;
    }
    RtMidiIn& library() { return *mIn; }
    ErrorLatch& errors() { return mErrors; }
    void setSystemName(std::string name) { mSystemName = std::move(name); }

private:
    static void onMessage(double, std::vector<unsigned char>* message, void* self) {
        auto* way = static_cast<AlsaInputWay*>(self);
        if (!way || !message || message->empty()) return;
        std::lock_guard lock(way->mGate.mutex);
        if (!way->mGate.open || !way->mReceive) return;
        const std::span<const std::uint8_t> one(*message);
        detail::runCallback("read", [&] { way->mReceive(Messages(&one, 1)); });
    }

    Receive mReceive;
    CallbackGate mGate;
    ErrorLatch mErrors;
    std::unique_ptr<RtMidiIn> mIn;
    std::string mSystemName;
};

class AlsaOutputWay final : public OutputWay {
public:
    std::string systemName() override { return mSystemName; }

    bool open(const std::string& client, std::string* why) {
        mOut = openOutput(Api::alsa, client, mErrors, why);
        return mOut != nullptr;
    }

    Take send(std::span<const std::uint8_t> message, std::string* why) override {
        mErrors.clear();
        mOut->sendMessage(message.data(), message.size());
        const std::vector<std::string> errors = mErrors.take();
        if (errors.empty()) return Take::taken;
        if (refusedForNow(errors)) return Take::full;
        if (why) *why = errors.front();
        return Take::failed;
    }

    // The library keeps what the sequencer could not take at once in a buffer of its own until
    // it is told to send again.
    void flush() override {
        static const unsigned char nothing = 0;
        mOut->sendMessage(&nothing, 0);
    }

    void waitForProgress(std::chrono::milliseconds limit) override {
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(limit, kRefusedPause));
    }

    RtMidiOut& library() { return *mOut; }
    ErrorLatch& errors() { return mErrors; }
    void setSystemName(std::string name) { mSystemName = std::move(name); }

private:
    ErrorLatch mErrors;
    std::unique_ptr<RtMidiOut> mOut;
    std::string mSystemName;
};

// `unit`: the ports appear under the unit's name exactly; otherwise each port, on a client named
// after its owner, is found by a name unique to the process and connected by name.
class AlsaSession final : public Session {
public:
    AlsaSession(std::unique_ptr<AlsaProbe> probe, std::optional<std::string> unit)
        : mProbe(std::move(probe)), mUnit(std::move(unit)) {}

    SystemProbe& probe() override { return *mProbe; }

    std::unique_ptr<InputWay> openInput(const std::string& owner, const std::string& portName,
                                        InputWay::Receive receive, std::string* why) override {
        auto way = std::make_unique<AlsaInputWay>(std::move(receive));
        if (!way->open(mUnit.value_or(owner), why)) return nullptr;
        const auto name = place(way->library(), false, portName, way->errors(), why);
        if (!name) return nullptr;
        way->setSystemName(*name);
        return way;
    }

    std::unique_ptr<OutputWay> openOutput(const std::string& owner, const std::string& portName,
                                          std::string* why) override {
        auto way = std::make_unique<AlsaOutputWay>();
        if (!way->open(mUnit.value_or(owner), why)) return nullptr;
        const auto name = place(way->library(), true, portName, way->errors(), why);
        if (!name) return nullptr;
        way->setSystemName(*name);
        return way;
    }

    void close() override { mProbe->close(); }

private:
    // Gives the object its port: the name it is listed under ("" for a unit's, which nobody
    // connects from here), or nothing (and `why`).
    template <class Object>
    std::optional<std::string> place(Object& object, bool listedAsSource,
                                     const std::string& portName, ErrorLatch& errors,
                                     std::string* why) {
        if (mUnit) {
            errors.clear();
            object.openVirtualPort(portName);
            if (const auto e = errors.take(); !e.empty()) {
                if (why) *why = e.front();
                return std::nullopt;
            }
            return std::string();
        }
        std::string name = openOwn(object, listedAsSource, *mProbe, portName, errors, why);
        if (name.empty()) return std::nullopt;
        return name;
    }

    std::unique_ptr<AlsaProbe> mProbe;
    const std::optional<std::string> mUnit;
};

}  // namespace

bool alsaReachable(std::string* why) {
    return AlsaProbe::open(why) != nullptr;
}

std::shared_ptr<Session> openAlsaSession(std::optional<std::string> unitName, std::string* why) {
    auto probe = AlsaProbe::open(why);
    if (!probe) return nullptr;
    return std::make_shared<AlsaSession>(std::move(probe), std::move(unitName));
}

}  // namespace platform::midi::system
