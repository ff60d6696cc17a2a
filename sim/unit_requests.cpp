// How the simulated unit answers: one handler per request of the family's protocol.
#include <algorithm>
#include <exception>

#include "sim/simulated_unit.h"
#include "sysex/QelSysexException.h"

namespace sim {
// Bytes go through the splitter, and each complete frame it yields is parsed. The frame is
// recorded when recording is on, and then answered by every engine it is addressed to. Answers
// from all frames in this chunk are collected while the lock is held and sent only after it is
// released. Exceptions of either kind are caught and dropped, so a failed chunk produces no
// answers at all.
void SimulatedUnit::onReceive(std::span<const std::uint8_t> bytes) {
    // Runs on the MIDI thread: nothing may escape from here.
    try {
        // Gathers the answers of every frame in this chunk, so that one emitFrames call sends them
        // once the lock is gone.
        std::vector<Bytes> out;
        {
            std::lock_guard lock(mMutex);
            for (const Bytes& raw : mSplitter.feed(bytes)) {
                ReceivedFrame frame = parseFrame(raw);
                // Recording comes before the validity check, so frames that fail to parse are
                // recorded too.
                if (mRecording) mReceived.push_back(frame);
                if (!frame.valid) continue;
                // Each device the frame is addressed to answers it, in order.
                for (std::size_t e = 0; e < mEngines.size(); ++e) {
                    if (!addressedTo(frame, mEngines[e])) continue;
                    // serving() in the handlers below resolves through mServing, so it must be set
                    // before each engine's handleFrame.
                    mServing = e;
                    handleFrame(frame, out);
                }
            }
        }
        // Runs outside the lock, after every frame of the chunk has been handled.
        emitFrames(out);
    } catch (const std::exception&) {
        // Out of memory: the unit drops what it was doing, as a busy unit would.
    } catch (const qel::IMidiException&) {
    }
}

// All three IDs must match, and kAnyID matches anything in each position. In Dual Stereo both
// engines share one product, so a frame with device kAnyID and that product is answered by both,
// engine 0 first.
bool SimulatedUnit::addressedTo(const ReceivedFrame& frame, const Engine& engine) const {
    if (frame.family != mPersonality.family && frame.family != kAnyID) return false;
    const Identity& id = engine.identity;
    return (frame.device == id.device || frame.device == kAnyID) &&
           (frame.product == id.product || frame.product == kAnyID);
}

// When handleRequest produces nothing, held answers stay held. Otherwise the earlier held answers
// are released first. If this proc has a late count, the new answers are then held in their place.
// With a count of 2, the first two such requests are held and the entry is erased; the third is
// sent at once. A count of 0 or less is never decremented, so that proc is held every time.
void SimulatedUnit::handleFrame(const ReceivedFrame& frame, std::vector<Bytes>& out) {
    std::vector<Bytes> answers;
    handleRequest(frame, answers);
    if (answers.empty()) return;
    // Late answers go out before the next answer of the unit.
    out.insert(out.end(), mHeldAnswers.begin(), mHeldAnswers.end());
    mHeldAnswers.clear();
    const auto late = mLate.find(frame.proc);
    if (late != mLate.end()) {
        if (late->second > 0 && --late->second == 0) mLate.erase(late);
        // Nothing is lost here, because the previous held answers were appended to out just above.
        mHeldAnswers = std::move(answers);
        return;
    }
    out.insert(out.end(), answers.begin(), answers.end());
}

void SimulatedUnit::handleRequest(const ReceivedFrame& frame, std::vector<Bytes>& out) {
    // What the editor sends unasked needs no answer and is never refused.
    if (frame.proc == proc::kAck) return;
    // Checked before the injected refusal and before the dump record. When consumeSilence returns
    // true, the request gets no answer and changes nothing.
    if (consumeSilence(frame.proc)) return;
    // A stored error code for this proc turns the request into a refusal carrying that code; the
    // request itself is not carried out.
    if (const auto error = consumeNack(frame.proc)) {
        out.push_back(nackFrame(frame.proc, *error));
        return;
    }
    // Between a bulk start and a bulk end the unit takes its memory back.
    if (takeDumpRecord(frame)) return;
    // Handlers with arguments read all of them first and then check in.ok(), so a short payload is
    // refused instead of being half-applied.
    PayloadReader in(frame.payload);
    switch (frame.proc) {
        case proc::kWhoAmIRequest:
            answerWhoAmI(out);
            break;
        case proc::kConfigRequest:
            answerConfig(out);
            break;
        case proc::kGlobalsRequest:
            answerGlobals(out);
            break;
        case proc::kBulkDumpRequest:
            answerBulkDump(out);
            break;
        case proc::kBulkEnd:
            break;  // the end of a restore that never began
        case proc::kNamesRequest:
            answerNames(in, out);
            break;
        case proc::kRename:
            applyRename(in, out);
            break;
        case proc::kPresetRequest:
            answerPreset(in, out);
            break;
        case proc::kPresetStart:
        case proc::kPresetEnd:
            break;  // the program's list goes to the edit buffer
        case proc::kParamList:
            applyParamList(in, out);
            break;
        case proc::kMovePreset:
            applyMove(in, out);
            break;
        case proc::kParamRequest:
            answerParam(in, out);
            break;
        case proc::kParamValue:
            applyParam(in, out);
            break;
        case proc::kSectorOrderRequest:
            answerSectorOrder(out);
            break;
        case proc::kSectorData:
            applySectorData(in, out);
            break;
        case proc::kStartDownload:
            // After this, the who-am-i answer reports the download flag as 1.
            mDownloadMode = true;
            // The acknowledgement payload is the request's proc followed by a 0 byte.
            out.push_back(ownFrame(proc::kAck, PayloadWriter().u8(frame.proc).u8(0)));
            break;
        default:
            break;  // object and modifier messages, the user-preset table: not kept
    }
}

void SimulatedUnit::answerWhoAmI(std::vector<Bytes>& out) const {
    const Identity& id = serving().identity;
    PayloadWriter w;
    // Device, family and product are followed by the download-mode flag byte, 1 or 0.
    w.u8(id.device).u8(mPersonality.family).u8(id.product).u8(mDownloadMode ? 1 : 0);
    // The extended part: a version string, the unit's name, 16 bytes, one more string.
    w.u8(4).str("1.03").str(mPersonality.model);
    const Bytes serial(16, 0);
    w.bytes(serial).str("");
    out.push_back(ownFrame(proc::kWhoAmIAnswer, w));
}

void SimulatedUnit::answerConfig(std::vector<Bytes>& out) const {
    PayloadWriter w;
    w.i16(mPersonality.osVersion).i16(mPersonality.processorVersion);
    // The current bank and preset come from the serving engine, and a 0 byte closes the answer.
    w.u8(mPersonality.protocolVersion).u8(serving().currentBank).u8(serving().currentPreset).u8(0);
    out.push_back(ownFrame(proc::kConfigAnswer, w));
}

// The map is walked three times, once per rank, and each entry is written on exactly one pass.
// Inside a rank, entries follow the map's own order. For example, a map with a routing, two effect
// types and five other values gives a count of 8, then the routing, the two types and the five
// values.
Bytes SimulatedUnit::presetListPayload(const ParamMap& params) const {
    // A program is listed structure first, as the unit describes it: the routing, then the
    // processors' effect types (whose IDs belong to the routing's list), then every other value
    // (which depends on both).
    auto rank = [](const ParamKey& key) {
        if (key.id == kParamID_Routing) return 0;
        return key.id == kParamID_EffectType ? 1 : 2;
    };
    PayloadWriter w;
    // The count is the whole map size, which matches what is written, because rank gives every key
    // 0, 1 or 2.
    w.i16(static_cast<int>(params.size()));
    for (int r = 0; r <= 2; ++r) {
        for (const auto& [key, value] : params) {
            if (rank(key) == r) w.entry(key, value);
        }
    }
    return w.data();
}

void SimulatedUnit::answerGlobals(std::vector<Bytes>& out) const {
    out.push_back(
        buildFrame(servingHeader(proc::kGlobalsAnswer), presetListPayload(serving().system)));
}

// The bank number is echoed back. A bank that bank() does not know answers with a count of 0
// instead of a refusal; only a short payload is refused.
void SimulatedUnit::answerNames(PayloadReader& in, std::vector<Bytes>& out) const {
    const int bankNumber = in.u8();
    if (!in.ok()) {
        out.push_back(nackFrame(proc::kNamesRequest, nack::kBadRequest));
        return;
    }
    PayloadWriter w;
    w.u8(bankNumber);
    const std::vector<Preset>* presets = bank(bankNumber);
    if (!presets) {
        w.u8(0);  // the third bank and the others hold no names
    } else {
        w.u8(static_cast<int>(presets->size()));
        for (const Preset& p : *presets)
            w.str(p.name);
    }
    out.push_back(ownFrame(proc::kNamesAnswer, w));
}

void SimulatedUnit::applyRename(PayloadReader& in, std::vector<Bytes>& out) {
    const int bankNumber = in.u8();
    const int index = in.u8();
    std::string name = in.str();
    // Only the user bank can be renamed, and only at an existing index. A successful rename sends
    // no answer.
    if (!in.ok() || bankNumber != kBankUser || index >= static_cast<int>(mUser.size())) {
        out.push_back(nackFrame(proc::kRename, nack::kBadRequest));
        return;
    }
    mUser[static_cast<std::size_t>(index)].name = cutPresetName(std::move(name));
}

void SimulatedUnit::answerPreset(PayloadReader& in, std::vector<Bytes>& out) const {
    const int bankNumber = in.u8();
    const int index = in.u8();
    // Bank kBankEditBuffer at index 0 is answered from the serving engine's edit buffer. It uses
    // the same kParamList frame as stored presets and as programs sent to the unit.
    if (in.ok() && bankNumber == kBankEditBuffer && index == 0) {
        out.push_back(
            buildFrame(servingHeader(proc::kParamList), presetListPayload(serving().editBuffer)));
        return;
    }
    // findPreset is called only when both bytes were read; otherwise the request is refused.
    const Preset* p = in.ok() ? findPreset(bankNumber, index) : nullptr;
    if (!p) {
        out.push_back(nackFrame(proc::kPresetRequest, nack::kBadRequest));
        return;
    }
    out.push_back(buildFrame(servingHeader(proc::kParamList), presetListPayload(p->params)));
}

void SimulatedUnit::answerParam(PayloadReader& in, std::vector<Bytes>& out) const {
    const ParamKey key = in.key();
    // Position 0 addresses the system map, and any other position addresses the edit buffer. A
    // missing key and a short payload both get kUnknownParameter.
    const ParamMap& map = key.position == 0 ? serving().system : serving().editBuffer;
    const auto it = map.find(key);
    if (!in.ok() || it == map.end()) {
        out.push_back(nackFrame(proc::kParamRequest, nack::kUnknownParameter));
        return;
    }
    // The answer reuses the kParamValue proc that the editor sends to set a value.
    out.push_back(ownFrame(proc::kParamValue, PayloadWriter().entry(key, it->second)));
}

void SimulatedUnit::applyParam(PayloadReader& in, std::vector<Bytes>& out) {
    const ParamKey key = in.key();
    const std::optional<int> value = in.value();
    if (!in.ok() || !value) {
        out.push_back(nackFrame(proc::kParamValue, nack::kBadValue));
        return;
    }
    // An effect type on a processor position goes through retypeEditBuffer. An effect type at
    // position 0 is stored in the system map like any other value. Success sends no answer.
    if (key.position != 0 && key.id == kParamID_EffectType) {
        retypeEditBuffer(key.position, *value);
        return;
    }
    (key.position == 0 ? serving().system : serving().editBuffer)[key] = *value;
}

void SimulatedUnit::retypeEditBuffer(std::uint8_t position, int typeID) {
    // With unit facts present, retypeProcessor receives the whole edit buffer. Without them, only
    // the effect-type entry itself is written.
    if (mPersonality.facts)
        retypeProcessor(*mPersonality.facts, serving().editBuffer, position, typeID);
    else
        serving().editBuffer[{kParamID_EffectType, position}] = typeID;
}

void SimulatedUnit::applyParamList(PayloadReader& in, std::vector<Bytes>& out) {
    // A program sent to the unit: its entries land in the edit buffer as they are read.
    const int count = in.i16();
    for (int i = 0; i < count; ++i) {
        const ParamKey key = in.key();
        const std::optional<int> value = in.value();
        // Entries are applied as they are read, so a bad entry midway leaves the earlier ones in
        // the edit buffer before the refusal.
        if (!in.ok() || !value) {
            out.push_back(nackFrame(proc::kParamList, nack::kBadValue));
            return;
        }
        // Parameter 0 is no parameter: an editor lists controls its effect does not use so.
        if (key.id == 0) continue;
        if (key.position != 0 && key.id == kParamID_EffectType)
            retypeEditBuffer(key.position, *value);
        else
            serving().editBuffer[key] = *value;
    }
}

void SimulatedUnit::applyMove(PayloadReader& in, std::vector<Bytes>& out) {
    const int srcBank = in.u8();
    const int srcIndex = in.u8();
    const int dstBank = in.u8();
    const int dstIndex = in.u8();
    std::string name = in.str();
    // The flag's value is unused; reading it makes in.ok() cover the whole request.
    in.u8();  // flag
    const bool fromEditBuffer = srcBank == kBankEditBuffer && srcIndex == 0;
    const Preset* source = fromEditBuffer ? nullptr : findPreset(srcBank, srcIndex);
    const bool toEditBuffer = dstBank == kBankEditBuffer && dstIndex == 0;
    const bool toUser = dstBank == kBankUser && dstIndex < static_cast<int>(mUser.size());
    if (!in.ok() || (!fromEditBuffer && !source) || (!toEditBuffer && !toUser) ||
        (fromEditBuffer && toEditBuffer)) {
        out.push_back(nackFrame(proc::kMovePreset, nack::kBadRequest));
        return;
    }
    // moved is a copy made before any write, so a user preset moved onto its own slot reads its
    // old contents.
    const Preset moved =
        fromEditBuffer ? Preset{serving().editName, serving().editBuffer} : *source;
    if (toEditBuffer) {
        serving().editBuffer = moved.params;
        serving().editName = moved.name;
        // A preset recalled into the edit buffer becomes the current one that the config answer
        // reports.
        serving().currentBank = srcBank;
        serving().currentPreset = srcIndex;
    } else {
        Preset& target = mUser[static_cast<std::size_t>(dstIndex)];
        target.params = moved.params;
        // An empty name keeps the source's name; any other name is shortened by cutPresetName.
        target.name = name.empty() ? moved.name : cutPresetName(std::move(name));
    }
    // Every accepted move is announced with the source and destination it used.
    out.push_back(ownFrame(proc::kNotification, PayloadWriter()
                                                    .u8(notification::kObjectMoved)
                                                    .u8(srcBank)
                                                    .u8(srcIndex)
                                                    .u8(dstBank)
                                                    .u8(dstIndex)));
}

void SimulatedUnit::answerSectorOrder(std::vector<Bytes>& out) const {
    PayloadWriter w;
    // A leading 1 byte comes first, then the largest data size, the sector count as one byte, and
    // an address and size per sector.
    w.u8(1).i16(mMaxDataSize).u8(static_cast<int>(mSectors.size()));
    for (const Sector& s : mSectors)
        w.i32(s.address).i32(s.size);
    out.push_back(ownFrame(proc::kSectorOrderAnswer, w));
}

}  // namespace sim
