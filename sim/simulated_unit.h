// A simulated unit of the QV family on the virtual MIDI bus: one source (what it sends) and one
// destination (what it receives), named like the real unit's endpoints. It keeps the state a unit
// keeps (edit buffer, preset banks with names, unit-wide settings, the current preset) and answers
// every request of the family's protocol as the unit does. Tests can also act on its front
// panel, make it misbehave in the ways a cable or a busy unit can, and read back every frame it
// received.
//
// Threads: requests are answered on the MIDI thread, from the destination's receive handler.
// Every public operation may be called from any thread; the state is locked inside.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/midi/midi.h"
#include "sim/frame_codec.h"
#include "sim/personality.h"
#include "sim/sim_types.h"

namespace sim {

// How the unit's endpoints present themselves. An unset name or model is the personality's
// endpoint prefix, unless the endpoints are to have no such property at all.
struct EndpointNames {
    std::optional<std::string> name;
    std::optional<std::string> manufacturer = std::string("Norvane");
    std::optional<std::string> model;
    bool withoutName = false;   // the endpoints have no name property at all
    bool withoutModel = false;  // ... no model property

    // Endpoints called `name`, with the model and manufacturer of the defaults.
    static EndpointNames named(std::string name) {
        EndpointNames names;
        names.name = std::move(name);
        return names;
    }
};

struct Sector {
    int address = 0;
    int size = 0;
};

// What befalls the unit during a bulk dump (tests): once `n` records have gone out (-1: never)
// it falls silent, refuses the rest with a NACK, has its mix knob turned one step on its front
// panel and reports it, or answers an editor's request for the user names between two records.
struct BulkDumpFaults {
    int silentAfter = -1;
    int nackAfter = -1;
    int knobAfter = -1;
    int namesAfter = -1;
};

class SimulatedUnit {
public:
    explicit SimulatedUnit(Personality personality = pelkoPersonality(), EndpointNames names = {});
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    platform::midi::EndpointRef source() const { return mSource; }
    platform::midi::EndpointRef destination() const { return mDestination; }
    // Takes the unit's endpoints off the bus, as a cable pulled out, and puts them back: the unit
    // keeps its state, and its endpoints come back as the same endpoints. Any thread (the bus's
    // MIDI thread too, but not from the unit's own receive handler).
    void unplug();
    void plugIn();
    // The unit restarts as another model or in another mode (a Vanta unit switched to Stereo)
    // under the same endpoint names: its endpoints go and come back as the same endpoints, and
    // it starts fresh from `personality` (its presets, edit buffer and settings). A restart that
    // takes a while is an unplug() first, and this when it is over. Not from the unit's own
    // receive handler.
    void restartAs(Personality personality);
    // Changes only with restartAs.
    const Personality& personality() const { return mPersonality; }
    // The header IDs of the unit's own messages (of its first device).
    FrameHeader header(std::uint8_t proc) const;

    // --- what the unit received ---
    std::vector<ReceivedFrame> received() const;
    std::vector<ReceivedFrame> received(std::uint8_t proc) const;
    void clearReceived();
    // Stops (or resumes) keeping received frames; long runs need not keep them.
    void setRecording(bool on);

    // --- its state ---
    // A unit answers as one device, or as several (the engines of a Vanta unit in Dual Stereo
    // mode, in the order of the personality's identities): each has its own edit buffer, current
    // preset and unit-wide settings; the preset banks are the unit's. `engine` counts from 0.
    int engineCount() const { return static_cast<int>(mPersonality.identities.size()); }
    ParamMap editBuffer(int engine = 0) const;
    std::string editBufferName(int engine = 0) const;
    // A value of the edit buffer, or at position 0 a unit-wide setting.
    std::optional<int> parameter(ParamKey key, int engine = 0) const;
    std::optional<Preset> preset(int bank, int index) const;
    int currentBank(int engine = 0) const;
    int currentPreset(int engine = 0) const;
    bool guiMode(int engine = 0) const;
    bool downloadMode() const;
    // Firmware chunks received, by address.
    std::map<int, Bytes> firmwareChunks() const;

    // --- set-up and test behaviour ---
    void setGuiMode(bool on, int engine = 0);  // e.g. another editor left the unit in GUI mode
    void setDownloadMode(bool on);             // who-am-I then answers with a nonzero download byte
    void setParameter(ParamKey key, int value, int engine = 0);  // quietly, as if set long ago
    void setPresetName(int bank, int index, const std::string& macRomanName);
    // Ignores requests with this proc ID: `times` of them, or all (-1), once `after` more of them
    // have been answered. 0 ends it.
    void setSilentTo(std::uint8_t proc, int times = -1, int after = 0);
    void setSilent(bool silent);  // ignores every request
    // Refuses requests with this proc ID with a NACK carrying `error`: `times` of them or all.
    void answerNack(std::uint8_t proc, int times = -1, std::uint8_t error = nack::kRefused);
    // Answers requests with this proc ID late, as a unit busy for a while: `times` of them, or
    // all (-1). A late answer goes out just before the unit's answer to the next request.
    void answerLate(std::uint8_t proc, int times = 1);
    // Sends each frame as `packets` packets of one packet list; with `realTimeBytes` a clock byte
    // starts every packet after the first (inside the frame) and an active-sensing byte ends the
    // list.
    void setOutputSplit(int packets, bool realTimeBytes);
    // The sector table of the sector-order answer.
    void setSectorLayout(int maxDataSize, std::vector<Sector> sectors);
    // Bulk dumps and firmware downloads (unit_files.cpp).
    void setBulkDumpFaults(BulkDumpFaults faults);
    // The frames of a complete dump of the unit's memory, as the unit sends them: bulk start, the
    // unit-wide settings, every user preset, bulk end.
    std::vector<Bytes> bulkDumpFrames() const;
    // Whether the unit confirms a complete firmware image with one more ACK (it does by default).
    void setFirmwareFinalAck(bool on);

    // --- the front panel ---
    // Loads a preset into the edit buffer and reports it (notification code 0).
    void frontPanelLoadPreset(int bank, int index, int engine = 0);
    // Turns a knob: the value changes and is reported (0x41).
    void frontPanelSetParameter(ParamKey key, int value, int engine = 0);
    // Reports the flash status (0x7B).
    void sendFlashStatus();

    // --- raw output for tests ---
    void emitFrame(std::uint8_t proc, const Bytes& payload);
    void emitRaw(const Bytes& bytes);                     // one packet
    void emitPackets(const std::vector<Bytes>& packets);  // one packet list
    void emitCorruptFrame();   // a parameter-value frame whose checksum is wrong
    void emitShortFrame();     // F0, manufacturer, IDs, proc, F7: 7 bytes
    void emitOversizeFrame();  // a frame of 3100 bytes
    void emitForeignFrame();   // another maker's System Exclusive

private:
    // What each device of the unit keeps for itself.
    struct Engine {
        Identity identity;
        ParamMap editBuffer;
        std::string editName;
        ParamMap system;
        int currentBank = kBankFactory;
        int currentPreset = 0;
    };
    // The engine a request is being answered for (with the lock held), and one by number.
    Engine& serving() { return mEngines[mServing]; }
    const Engine& serving() const { return mEngines[mServing]; }
    const Engine& engineAt(int engine) const;
    Engine& engineAt(int engine);

    void onReceive(std::span<const std::uint8_t> bytes);  // MIDI thread
    // Handles one frame with the lock held; what the unit answers goes to `out` (after any late
    // answers still held), or is held itself.
    void handleFrame(const ReceivedFrame& frame, std::vector<Bytes>& out);
    void handleRequest(const ReceivedFrame& frame, std::vector<Bytes>& out);
    // Whether a frame is addressed to engine `engine` (its own IDs or the wildcard).
    bool addressedTo(const ReceivedFrame& frame, const Engine& engine) const;
    bool consumeSilence(std::uint8_t proc);
    std::optional<std::uint8_t> consumeNack(std::uint8_t proc);
    // A frame of the engine being served.
    Bytes ownFrame(std::uint8_t proc, const PayloadWriter& payload) const;
    FrameHeader servingHeader(std::uint8_t proc) const;
    Bytes nackFrame(std::uint8_t proc, std::uint8_t error) const;
    // Sends frames in order, split as set; never called with the lock held.
    void emitFrames(const std::vector<Bytes>& frames);

    // The requests, each with the lock held.
    void answerWhoAmI(std::vector<Bytes>& out) const;
    void answerConfig(std::vector<Bytes>& out) const;
    void answerGlobals(std::vector<Bytes>& out) const;
    void answerBulkDump(std::vector<Bytes>& out);
    void answerNames(PayloadReader& in, std::vector<Bytes>& out) const;
    void answerPreset(PayloadReader& in, std::vector<Bytes>& out) const;
    void answerParam(PayloadReader& in, std::vector<Bytes>& out) const;
    void applyParam(PayloadReader& in, std::vector<Bytes>& out);
    // A processor's new effect type brings that type's controls (retypeProcessor).
    void retypeEditBuffer(std::uint8_t position, int typeID);
    void applyParamList(PayloadReader& in, std::vector<Bytes>& out);
    void applyRename(PayloadReader& in, std::vector<Bytes>& out);
    void applyMove(PayloadReader& in, std::vector<Bytes>& out);
    // A frame of a dump coming back (a restore): true when it was one, and taken.
    bool takeDumpRecord(const ReceivedFrame& frame);
    // A parameter list of a record into `params`; false (and `params` untouched) when it does not
    // read as one.
    static bool readRecordList(PayloadReader& in, ParamMap& params);
    void answerSectorOrder(std::vector<Bytes>& out) const;
    void applySectorData(PayloadReader& in, std::vector<Bytes>& out);

    std::vector<Bytes> dumpFrames() const;
    // The state a unit of the personality starts with (engines, banks, sectors).
    void startFresh();

    std::vector<Preset>* bank(int bank);
    const std::vector<Preset>* bank(int bank) const;
    Preset* findPreset(int bank, int index);
    const Preset* findPreset(int bank, int index) const;
    Bytes presetListPayload(const ParamMap& params) const;

    Personality mPersonality;

    mutable std::mutex mMutex;
    std::vector<Engine> mEngines;
    std::size_t mServing = 0;
    std::vector<Preset> mFactory;
    std::vector<Preset> mUser;
    bool mDownloadMode = false;
    std::map<int, Bytes> mFirmware;
    int mMaxDataSize = 256;
    std::vector<Sector> mSectors;
    BulkDumpFaults mBulkDumpFaults;
    // A restore coming in: from its bulk start to its bulk end, with the preset record begun.
    struct DumpRecord {
        int bank = 0;
        int index = 0;
        std::string name;
        ParamMap params;
    };
    struct DumpIn {
        std::optional<DumpRecord> record;
    };
    std::optional<DumpIn> mDumpIn;
    bool mFirmwareFinalAck = true;

    std::vector<ReceivedFrame> mReceived;
    bool mRecording = true;
    FrameSplitter mSplitter;
    struct SilenceRule {
        int times = -1;
        int after = 0;
    };
    std::map<std::uint8_t, SilenceRule> mSilentTo;
    bool mSilentAll = false;
    struct NackRule {
        int times = -1;
        std::uint8_t error = nack::kRefused;
    };
    std::map<std::uint8_t, NackRule> mNack;
    std::map<std::uint8_t, int> mLate;
    std::vector<Bytes> mHeldAnswers;
    int mSplitPackets = 1;
    bool mSplitRealTime = false;

    platform::midi::EndpointInfo mEndpointInfo;
    bool mPluggedIn = false;
    platform::midi::EndpointRef mSource = 0;
    platform::midi::EndpointRef mDestination = 0;
};

}  // namespace sim
