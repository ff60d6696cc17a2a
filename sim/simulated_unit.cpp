// The simulated unit's life on the bus, its state as tests see it, its test behaviour, its front
// panel and its output. The answers to requests are in unit_requests.cpp.
#include "sim/simulated_unit.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/midi/virtual_bus.h"
#include "sysex/QelManufacturer.h"
#include "sysex/QelMidiMessage.h"

namespace sim {

namespace midi = platform::midi;

namespace {
// Real-time bytes a unit sends: the timing clock and active sensing.
constexpr std::uint8_t kTimingClock = 0xF8;
constexpr std::uint8_t kActiveSensing = 0xFE;
}  // namespace

// Rebuilds engines, banks and sectors from mPersonality. It runs either in the constructor, before
// any endpoint exists, or from restartAs with the lock held.
void SimulatedUnit::startFresh() {
    mEngines.clear();
    mFactory.clear();
    mUser.clear();
    mSectors.clear();
    // A personality with no identities still gets one engine with a default Identity, so mEngines
    // is never empty and front() and engineAt stay valid.
    const std::vector<Identity> identities = mPersonality.identities.empty()
                                                 ? std::vector<Identity>{Identity{}}
                                                 : mPersonality.identities;
    for (const Identity& id : identities) {
        Engine e;
        e.identity = id;
        e.system = mPersonality.systemParams;
        mEngines.push_back(std::move(e));
    }
    for (int i = 0; i < mPersonality.factoryCount; ++i) {
        Preset p;
        if (i < static_cast<int>(mPersonality.factoryNames.size())) {
            p.name = mPersonality.factoryNames[i];
        }
        // A preset beyond the personality's program list falls back to the default edit buffer.
        if (i < static_cast<int>(mPersonality.factoryPrograms.size())) {
            p.params = mPersonality.factoryPrograms[i];
        } else {
            p.params = mPersonality.defaultEditBuffer;
            // Each preset a little different, so a load shows which one arrived.
            p.params[{kParamID_EffectMix, kPosition_Proc1}] = i % 100;
        }
        mFactory.push_back(std::move(p));
    }
    for (int i = 0; i < mPersonality.userCount; ++i) {
        Preset p;
        if (i < static_cast<int>(mPersonality.userNames.size())) p.name = mPersonality.userNames[i];
        if (i < static_cast<int>(mPersonality.userPrograms.size())) {
            p.params = mPersonality.userPrograms[i];
        } else {
            p.params = mPersonality.defaultEditBuffer;
            // User presets mark processor 2's mix instead, with (3 * i) % 100, so user 40 gets 20.
            p.params[{kParamID_EffectMix, kPosition_Proc2}] = (3 * i) % 100;
        }
        mUser.push_back(std::move(p));
    }
    // Each engine starts on a factory preset of its own (engine n on preset n).
    for (std::size_t e = 0; e < mEngines.size(); ++e) {
        Engine& engine = mEngines[e];
        // With more engines than factory presets, the extra engines keep the default buffer and
        // stay on preset 0 of the factory bank.
        if (e < mFactory.size()) {
            engine.editBuffer = mFactory[e].params;
            engine.editName = mFactory[e].name;
            engine.currentPreset = static_cast<int>(e);
        } else {
            engine.editBuffer = mPersonality.defaultEditBuffer;
        }
    }
    // The default layout is eight sectors of 0x10000 bytes at 0, 0x10000, ... 0x70000, until
    // setSectorLayout replaces it.
    mSectors.reserve(8);
    for (int i = 0; i < 8; ++i)
        mSectors.push_back({i * 0x10000, 0x10000});
}

SimulatedUnit::SimulatedUnit(Personality personality, EndpointNames names)
    : mPersonality(std::move(personality)) {
    // State is built before plugIn, so the first frame from the bus already finds engines and
    // banks. No lock is taken because no other thread can reach the unit yet.
    startFresh();
    // The endpoints come last: from here on the MIDI thread may call in.
    if (!names.withoutName) mEndpointInfo.name = names.name.value_or(mPersonality.endpointPrefix);
    mEndpointInfo.manufacturer = names.manufacturer;
    if (!names.withoutModel)
        mEndpointInfo.model = names.model.value_or(mPersonality.endpointPrefix);
    plugIn();
}

SimulatedUnit::~SimulatedUnit() {
    // A unit that goes with the end of a session first takes the frames already on their way to it
    // (an editor's last words, GUI mode off), so no sender finds its endpoint gone; a cable pulled
    // in the middle of the traffic is unplug() alone.
    if (mPluggedIn) midi::bus::waitUntilIdle();
    unplug();
}

void SimulatedUnit::plugIn() {
    // Does nothing when already plugged in.
    if (mPluggedIn) return;
    mPluggedIn = true;
    mSource = midi::bus::addSource(mEndpointInfo);
    // The handler captures this, so the destination must be removed before the unit is destroyed,
    // which the destructor does through unplug.
    mDestination = midi::bus::addDestination(
        mEndpointInfo, [this](std::span<const std::uint8_t> bytes) { onReceive(bytes); });
}

void SimulatedUnit::restartAs(Personality personality) {
    // Unplugging first means no receive handler runs while the state is replaced; the lock still
    // guards readers on other threads.
    unplug();
    {
        std::lock_guard lock(mMutex);
        mPersonality = std::move(personality);
        // Serving goes back to engine 0 because the new personality may have fewer engines, and
        // answers held for the old state are dropped.
        mServing = 0;
        mHeldAnswers.clear();
        startFresh();
    }
    plugIn();
}

void SimulatedUnit::unplug() {
    if (!mPluggedIn) return;
    // The flag is cleared first, so a repeated unplug returns early.
    mPluggedIn = false;
    // Once removed, the receive handler is not running and never runs again.
    midi::bus::removeEndpoint(mDestination);
    midi::bus::removeEndpoint(mSource);
    // A frame cut off by the cable is no frame.
    std::lock_guard lock(mMutex);
    // A half-received frame is discarded so that bytes arriving after plugIn start a new frame.
    mSplitter = FrameSplitter();
}

FrameHeader SimulatedUnit::header(std::uint8_t proc) const {
    // These are always the first engine's IDs, whichever engine is being served; servingHeader
    // below uses mServing instead.
    const Identity own = mEngines.front().identity;
    return FrameHeader{own.device, mPersonality.family, own.product, proc};
}

FrameHeader SimulatedUnit::servingHeader(std::uint8_t proc) const {
    const Identity own = serving().identity;
    return FrameHeader{own.device, mPersonality.family, own.product, proc};
}

const SimulatedUnit::Engine& SimulatedUnit::engineAt(int engine) const {
    // Out-of-range numbers are clamped: with two engines, -1 gives engine 0 and 5 gives engine 1.
    // startFresh guarantees at least one engine.
    return mEngines[static_cast<std::size_t>(
        std::clamp(engine, 0, static_cast<int>(mEngines.size()) - 1))];
}

SimulatedUnit::Engine& SimulatedUnit::engineAt(int engine) {
    // Reuses the const lookup; the cast is sound because the object itself is not const here.
    return const_cast<Engine&>(std::as_const(*this).engineAt(engine));
}

// --- what the unit received ---

std::vector<ReceivedFrame> SimulatedUnit::received() const {
    std::lock_guard lock(mMutex);
    return mReceived;
}

std::vector<ReceivedFrame> SimulatedUnit::received(std::uint8_t proc) const {
    std::lock_guard lock(mMutex);
    std::vector<ReceivedFrame> frames;
    for (const ReceivedFrame& f : mReceived) {
        // Frames marked invalid are left out here but kept in the unfiltered list.
        if (f.valid && f.proc == proc) frames.push_back(f);
    }
    return frames;
}

void SimulatedUnit::clearReceived() {
    std::lock_guard lock(mMutex);
    mReceived.clear();
}

void SimulatedUnit::setRecording(bool on) {
    std::lock_guard lock(mMutex);
    mRecording = on;
}

// --- state ---

ParamMap SimulatedUnit::editBuffer(int engine) const {
    std::lock_guard lock(mMutex);
    return engineAt(engine).editBuffer;
}

std::string SimulatedUnit::editBufferName(int engine) const {
    std::lock_guard lock(mMutex);
    return engineAt(engine).editName;
}

std::optional<int> SimulatedUnit::parameter(ParamKey key, int engine) const {
    std::lock_guard lock(mMutex);
    const Engine& e = engineAt(engine);
    // Position 0 reads the unit-wide settings and every other position reads the edit buffer; a
    // key absent from that map gives nullopt.
    const ParamMap& map = key.position == 0 ? e.system : e.editBuffer;
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::optional<Preset> SimulatedUnit::preset(int bankNumber, int index) const {
    std::lock_guard lock(mMutex);
    const Preset* p = findPreset(bankNumber, index);
    if (!p) return std::nullopt;
    return *p;
}

int SimulatedUnit::currentBank(int engine) const {
    std::lock_guard lock(mMutex);
    return engineAt(engine).currentBank;
}

int SimulatedUnit::currentPreset(int engine) const {
    std::lock_guard lock(mMutex);
    return engineAt(engine).currentPreset;
}

bool SimulatedUnit::guiMode(int engine) const {
    std::lock_guard lock(mMutex);
    const ParamMap& system = engineAt(engine).system;
    // An absent GUI-mode entry counts as off.
    const auto it = system.find({kParamGuiMode, 0});
    return it != system.end() && it->second != 0;
}

bool SimulatedUnit::downloadMode() const {
    std::lock_guard lock(mMutex);
    return mDownloadMode;
}

std::map<int, Bytes> SimulatedUnit::firmwareChunks() const {
    std::lock_guard lock(mMutex);
    return mFirmware;
}

std::vector<Preset>* SimulatedUnit::bank(int number) {
    // Only the factory and user banks hold presets. The third bank and the edit buffer give
    // nullptr, so findPreset fails for them.
    if (number == kBankFactory) return &mFactory;
    if (number == kBankUser) return &mUser;
    return nullptr;
}

const std::vector<Preset>* SimulatedUnit::bank(int number) const {
    return const_cast<SimulatedUnit*>(this)->bank(number);
}

Preset* SimulatedUnit::findPreset(int bankNumber, int index) {
    std::vector<Preset>* presets = bank(bankNumber);
    // Returns null for an unknown bank or for an index outside 0..size-1.
    if (!presets || index < 0 || index >= static_cast<int>(presets->size())) return nullptr;
    return &(*presets)[static_cast<std::size_t>(index)];
}

const Preset* SimulatedUnit::findPreset(int bankNumber, int index) const {
    return const_cast<SimulatedUnit*>(this)->findPreset(bankNumber, index);
}

// --- set-up and test behaviour ---

void SimulatedUnit::setGuiMode(bool on, int engine) {
    // Goes through setParameter, so the value lands in the engine's system map at position 0
    // without being reported.
    setParameter({kParamGuiMode, 0}, on ? 1 : 0, engine);
}

void SimulatedUnit::setDownloadMode(bool on) {
    std::lock_guard lock(mMutex);
    mDownloadMode = on;
}

void SimulatedUnit::setParameter(ParamKey key, int value, int engine) {
    std::lock_guard lock(mMutex);
    Engine& e = engineAt(engine);
    (key.position == 0 ? e.system : e.editBuffer)[key] = value;
}

void SimulatedUnit::setPresetName(int bankNumber, int index, const std::string& macRomanName) {
    std::lock_guard lock(mMutex);
    // The name is stored as given, and an unknown preset is ignored.
    if (Preset* p = findPreset(bankNumber, index)) p->name = macRomanName;
}

void SimulatedUnit::setSilentTo(std::uint8_t proc, int times, int after) {
    std::lock_guard lock(mMutex);
    // A times of 0 removes the rule, and a negative after is taken as 0.
    if (times == 0) {
        mSilentTo.erase(proc);
    } else {
        mSilentTo[proc] = SilenceRule{times, std::max(0, after)};
    }
}

void SimulatedUnit::setSilent(bool silent) {
    std::lock_guard lock(mMutex);
    mSilentAll = silent;
}

void SimulatedUnit::answerNack(std::uint8_t proc, int times, std::uint8_t error) {
    std::lock_guard lock(mMutex);
    if (times == 0) {
        mNack.erase(proc);
    } else {
        mNack[proc] = NackRule{times, error};
    }
}

void SimulatedUnit::answerLate(std::uint8_t proc, int times) {
    std::lock_guard lock(mMutex);
    if (times == 0) {
        mLate.erase(proc);
    } else {
        mLate[proc] = times;
    }
}

void SimulatedUnit::setOutputSplit(int packets, bool realTimeBytes) {
    std::lock_guard lock(mMutex);
    // Fewer than one packet is taken as one.
    mSplitPackets = std::max(1, packets);
    mSplitRealTime = realTimeBytes;
}

void SimulatedUnit::setSectorLayout(int maxDataSize, std::vector<Sector> sectors) {
    std::lock_guard lock(mMutex);
    mMaxDataSize = maxDataSize;
    mSectors = std::move(sectors);
}

bool SimulatedUnit::consumeSilence(std::uint8_t proc) {
    // Silence toward everything overrides the per-proc rules and does not use up their counts.
    if (mSilentAll) return true;
    const auto it = mSilentTo.find(proc);
    if (it == mSilentTo.end()) return false;
    // after counts down answered requests first. For example, with times 2 and after 1, the next
    // request is answered, the two after it are ignored and the rule is erased, and the fourth is
    // answered again.
    if (it->second.after > 0) {
        --it->second.after;
        return false;
    }
    // A negative times never reaches 0, so such a rule lasts until setSilentTo(proc, 0).
    if (it->second.times > 0 && --it->second.times == 0) mSilentTo.erase(it);
    return true;
}

std::optional<std::uint8_t> SimulatedUnit::consumeNack(std::uint8_t proc) {
    const auto it = mNack.find(proc);
    if (it == mNack.end()) return std::nullopt;
    const std::uint8_t error = it->second.error;
    // Counts down like consumeSilence but without a delay; times -1 refuses every request until
    // answerNack(proc, 0).
    if (it->second.times > 0 && --it->second.times == 0) mNack.erase(it);
    return error;
}

// --- front panel ---

void SimulatedUnit::frontPanelLoadPreset(int bankNumber, int index, int engine) {
    Bytes frame;
    {
        std::lock_guard lock(mMutex);
        const Preset* p = findPreset(bankNumber, index);
        // An unknown preset sends nothing and leaves the serving engine as it was.
        if (!p) return;
        // The clamped engine's index becomes mServing, so the notification carries that engine's
        // IDs.
        mServing = static_cast<std::size_t>(&engineAt(engine) - mEngines.data());
        serving().editBuffer = p->params;
        serving().editName = p->name;
        serving().currentBank = bankNumber;
        serving().currentPreset = index;
        frame = ownFrame(proc::kNotification,
                         PayloadWriter().u8(notification::kPresetLoaded).u8(bankNumber).u8(index));
    }
    // The frame is sent after the lock is released, because emitFrames takes the same
    // non-recursive mutex.
    emitFrames({frame});
}

void SimulatedUnit::frontPanelSetParameter(ParamKey key, int value, int engine) {
    Bytes frame;
    {
        std::lock_guard lock(mMutex);
        mServing = static_cast<std::size_t>(&engineAt(engine) - mEngines.data());
        (key.position == 0 ? serving().system : serving().editBuffer)[key] = value;
        frame = ownFrame(proc::kParamValue, PayloadWriter().entry(key, value));
    }
    emitFrames({frame});
}

void SimulatedUnit::sendFlashStatus() {
    Bytes frame;
    {
        std::lock_guard lock(mMutex);
        // The flash status always goes out with the first engine's IDs.
        mServing = 0;
        frame = ownFrame(proc::kFlashStatus, PayloadWriter().u8(0));
    }
    emitFrames({frame});
}

// --- output ---

Bytes SimulatedUnit::ownFrame(std::uint8_t procID, const PayloadWriter& payload) const {
    return buildFrame(servingHeader(procID), payload.data());
}

Bytes SimulatedUnit::nackFrame(std::uint8_t refusedProc, std::uint8_t error) const {
    return ownFrame(proc::kNack, PayloadWriter().u8(refusedProc).u8(error));
}

void SimulatedUnit::emitFrames(const std::vector<Bytes>& frames) {
    int pieces;
    bool realTime;
    {
        std::lock_guard lock(mMutex);
        // The settings are copied so that the lock is not held while the bus is called.
        pieces = mSplitPackets;
        realTime = mSplitRealTime;
    }
    for (const Bytes& frame : frames) {
        if (pieces <= 1 && !realTime) {
            midi::bus::emitBytes(mSource, frame);
            continue;
        }
        midi::PacketList list;
        // n is capped by the frame size and step rounds up. A 10-byte frame in 3 pieces gives step
        // 4 and packets of 4, 4 and 2 bytes. A 9-byte frame in 4 pieces gives step 3, so only 3
        // packets go out.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(pieces), frame.size());
        const std::size_t step = (frame.size() + n - 1) / n;
        for (std::size_t start = 0; start < frame.size(); start += step) {
            midi::Packet packet;
            // With real-time bytes, each packet after the first starts with a timing clock byte,
            // which lands inside the frame.
            if (realTime && start > 0) packet.data.push_back(kTimingClock);
            const std::size_t end = std::min(frame.size(), start + step);
            packet.data.insert(packet.data.end(), frame.begin() + static_cast<long>(start),
                               frame.begin() + static_cast<long>(end));
            list.push_back(std::move(packet));
        }
        // The active-sensing byte travels as its own packet after the frame's pieces.
        if (realTime) list.push_back(midi::Packet{0, {kActiveSensing}});
        midi::bus::emit(mSource, std::move(list));
    }
}

void SimulatedUnit::emitFrame(std::uint8_t procID, const Bytes& payload) {
    // Uses header(), the first engine's IDs, not the serving engine's; the split settings still
    // apply.
    emitFrames({buildFrame(header(procID), payload)});
}

void SimulatedUnit::emitRaw(const Bytes& bytes) {
    // Bypasses output splitting, so the bytes go out as one packet.
    midi::bus::emitBytes(mSource, bytes);
}

void SimulatedUnit::emitPackets(const std::vector<Bytes>& packets) {
    midi::PacketList list;
    // Each vector is one packet of the list, sent as given.
    for (const Bytes& p : packets)
        list.push_back(midi::Packet{0, p});
    midi::bus::emit(mSource, std::move(list));
}

void SimulatedUnit::emitCorruptFrame() {
    Bytes frame =
        buildFrame(header(proc::kParamValue),
                   PayloadWriter().entry({kParamID_EffectMix, kPosition_Proc1}, 77).data());
    // Only the lowest bit flips, so the frame otherwise matches a parameter-value frame carrying
    // 77.
    frame[frame.size() - 2] ^= 0x01;  // the checksum
    emitRaw(frame);
}

void SimulatedUnit::emitShortFrame() {
    const FrameHeader h = header(proc::kParamValue);
    // Header bytes only, with no payload or checksum between the start and end of exclusive.
    emitRaw({qel::kStartOfExclusive, kQelManufacturerID, h.device, h.family, h.product, h.proc,
             qel::kEndOfExclusive});
}

void SimulatedUnit::emitOversizeFrame() {
    // Sized first and the header written over it: growing a six-byte vector trips a false
    // out-of-bounds warning of the optimiser.
    const FrameHeader h = header(proc::kParamList);
    const std::uint8_t head[] = {
        qel::kStartOfExclusive, kQelManufacturerID, h.device, h.family, h.product, h.proc};
    // The frame is 3100 bytes of 0x01, with the six header bytes in front and the end byte last.
    Bytes frame(3100, 0x01);
    std::copy(std::begin(head), std::end(head), frame.begin());
    frame.back() = qel::kEndOfExclusive;
    emitRaw(frame);
}

void SimulatedUnit::emitForeignFrame() {
    // Another maker's (0x43) frame that would otherwise look like a parameter value of ours.
    emitRaw(withManufacturer(
        buildFrame(header(proc::kParamValue),
                   PayloadWriter().entry({kParamID_EffectMix, kPosition_Proc1}, 11).data()),
        0x43));
}

}  // namespace sim
