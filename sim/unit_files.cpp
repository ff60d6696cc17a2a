// The simulated unit's memory as a bulk dump (backup and restore) and its side of the firmware
// download, with the faults tests ask for.
//
// A dump is bulk start (0x19), one record (0x1A) for the unit-wide settings, one record per user
// preset, bulk end (0x1B). A record carries a bank byte, an index, a name and a parameter list;
// the bank byte kSettingsRecord marks the settings record. Restoring is receiving the same frames.
#include "sim/simulated_unit.h"

namespace sim {
namespace {

// The bank byte of the record that holds the unit-wide settings.
constexpr std::uint8_t kSettingsRecord = 0x7F;

}  // namespace

void SimulatedUnit::setBulkDumpFaults(BulkDumpFaults faults) {
    std::lock_guard lock(mMutex);
    mBulkDumpFaults = faults;
}

void SimulatedUnit::setFirmwareFinalAck(bool on) {
    std::lock_guard lock(mMutex);
    mFirmwareFinalAck = on;
}

std::vector<Bytes> SimulatedUnit::bulkDumpFrames() const {
    std::lock_guard lock(mMutex);
    return dumpFrames();
}

std::vector<Bytes> SimulatedUnit::dumpFrames() const {
    std::vector<Bytes> frames;
    frames.push_back(ownFrame(proc::kBulkStart, PayloadWriter()));
    // GUI mode belongs to the session with an editor, not to the memory.
    ParamMap settings = serving().system;
    settings.erase({kParamGuiMode, 0});
    {
        PayloadWriter w;
        w.u8(kSettingsRecord).u8(0).str("");
        w.bytes(presetListPayload(settings));
        frames.push_back(ownFrame(proc::kBulkData, w));
    }
    for (std::size_t i = 0; i < mUser.size(); ++i) {
        PayloadWriter w;
        w.u8(kBankUser).u8(static_cast<int>(i)).str(mUser[i].name);
        w.bytes(presetListPayload(mUser[i].params));
        frames.push_back(ownFrame(proc::kBulkData, w));
    }
    frames.push_back(ownFrame(proc::kBulkEnd, PayloadWriter()));
    return frames;
}

void SimulatedUnit::answerBulkDump(std::vector<Bytes>& out) {
    const std::vector<Bytes> frames = dumpFrames();
    const BulkDumpFaults& f = mBulkDumpFaults;
    out.push_back(frames.front());
    // Records are the frames between the start and the end.
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        const int sent = static_cast<int>(i) - 1;
        if (sent == f.silentAfter) return;
        if (sent == f.nackAfter) {
            out.push_back(nackFrame(proc::kBulkDumpRequest, nack::kRefused));
            return;
        }
        if (sent == f.knobAfter) {
            // The mix of processor 1 turned one step on the front panel.
            const ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
            int& value = serving().editBuffer[mix];
            value = (value + 1) % 100;
            out.push_back(ownFrame(proc::kParamValue, PayloadWriter().entry(mix, value)));
        }
        out.push_back(frames[i]);
    }
    out.push_back(frames.back());
}

void SimulatedUnit::applyBulkData(PayloadReader& in) {
    const int bankNumber = in.u8();
    const int index = in.u8();
    std::string name = in.str();
    const int count = in.i16();
    ParamMap params;
    for (int i = 0; i < count && in.ok(); ++i) {
        const ParamKey key = in.key();
        const std::optional<int> value = in.value();
        if (!value) return;
        params[key] = *value;
    }
    if (!in.ok()) return;
    if (bankNumber == kSettingsRecord) {
        for (const auto& [key, value] : params) {
            if (key.position == 0 && key.id != kParamGuiMode) serving().system[key] = value;
        }
        return;
    }
    Preset* preset = findPreset(bankNumber, index);
    if (!preset) return;
    *preset = Preset{cutPresetName(std::move(name)), std::move(params)};
}

void SimulatedUnit::applySectorData(PayloadReader& in, std::vector<Bytes>& out) {
    const int address = in.i32();
    const int count = in.u16();
    Bytes data;
    data.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        data.push_back(static_cast<std::uint8_t>(in.u8()));
    if (!in.ok() || count > mMaxDataSize) {
        out.push_back(nackFrame(proc::kSectorData, nack::kBadRequest));
        return;
    }
    mFirmware[address] = std::move(data);
    out.push_back(ownFrame(proc::kAck, PayloadWriter().u8(proc::kSectorData).u8(0)));
    // The last byte of the last sector: the unit writes its flash and says it is done.
    if (mFirmwareFinalAck && !mSectors.empty()) {
        const Sector& last = mSectors.back();
        if (static_cast<long long>(address) + count ==
            static_cast<long long>(last.address) + last.size) {
            out.push_back(ownFrame(proc::kAck, PayloadWriter().u8(proc::kStartDownload).u8(0)));
        }
    }
}

}  // namespace sim
