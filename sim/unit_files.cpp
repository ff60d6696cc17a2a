// The simulated unit's memory as a bulk dump (backup and restore) and its side of the firmware
// download, with the faults tests ask for.
//
// A dump is made of the family's own messages: bulk start (0x19), the unit-wide settings as a
// global-parameter list (0x11), every user preset as a preset start (0x2B: bank, index, name),
// its parameter list (0x2D) and a preset end (0x2C), then bulk end (0x1B). Restoring is receiving
// the same frames: between a bulk start and a bulk end they are records of the memory, not a
// program for the edit buffer.
#include "sim/simulated_unit.h"

namespace sim {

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
    frames.push_back(
        ownFrame(proc::kGlobalsAnswer, PayloadWriter().bytes(presetListPayload(settings))));
    for (std::size_t i = 0; i < mUser.size(); ++i) {
        PayloadWriter start;
        start.u8(kBankUser).u8(static_cast<int>(i)).str(mUser[i].name);
        start.u8(0).u8(kProgramNumber).u8(0).u8(kProgramNumber);
        frames.push_back(ownFrame(proc::kPresetStart, start));
        frames.push_back(
            ownFrame(proc::kParamList, PayloadWriter().bytes(presetListPayload(mUser[i].params))));
        frames.push_back(ownFrame(proc::kPresetEnd, PayloadWriter()));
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
        if (sent == f.namesAfter) {
            // An editor asked for the user names meanwhile: the answer goes out between records.
            const Bytes request{kBankUser};
            PayloadReader bank(request);
            answerNames(bank, out);
        }
        out.push_back(frames[i]);
    }
    out.push_back(frames.back());
}

bool SimulatedUnit::takeDumpRecord(const ReceivedFrame& frame) {
    if (frame.proc == proc::kBulkStart) {
        mDumpIn.emplace();
        return true;
    }
    if (!mDumpIn) return false;
    PayloadReader in(frame.payload);
    switch (frame.proc) {
        case proc::kBulkEnd:
            mDumpIn.reset();
            return true;
        case proc::kGlobalsAnswer: {
            ParamMap settings;
            if (!readRecordList(in, settings)) return true;
            for (const auto& [key, value] : settings) {
                if (key.position == 0 && key.id != kParamGuiMode) serving().system[key] = value;
            }
            return true;
        }
        case proc::kPresetStart: {
            DumpRecord record;
            record.bank = in.u8();
            record.index = in.u8();
            record.name = in.str();
            if (in.ok()) mDumpIn->record = std::move(record);
            return true;
        }
        case proc::kParamList:
            // A list outside a preset's record is a program for the edit buffer, as ever.
            if (!mDumpIn->record) return false;
            readRecordList(in, mDumpIn->record->params);
            return true;
        case proc::kPresetEnd:
            if (mDumpIn->record) {
                DumpRecord& r = *mDumpIn->record;
                if (Preset* preset = findPreset(r.bank, r.index))
                    *preset = Preset{cutPresetName(std::move(r.name)), std::move(r.params)};
                mDumpIn->record.reset();
            }
            return true;
        default:
            return false;
    }
}

bool SimulatedUnit::readRecordList(PayloadReader& in, ParamMap& params) {
    const int count = in.i16();
    ParamMap read;
    for (int i = 0; i < count && in.ok(); ++i) {
        const ParamKey key = in.key();
        const std::optional<int> value = in.value();
        if (!value) return false;
        read[key] = *value;
    }
    if (!in.ok()) return false;
    params = std::move(read);
    return true;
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
