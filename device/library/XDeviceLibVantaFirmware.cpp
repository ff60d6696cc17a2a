// Firmware update: the image file is read into a buffer, the unit's download mode is started and
// the image goes out sector by sector in chunks, each acknowledged by the unit.
//
// Nothing in the editor starts an update; the library offers it complete. Everything that comes
// from outside is checked before a byte is sent: the file's records must be complete and lie
// inside the image, and the unit's sector order is taken only when it was asked for and only when
// every sector it names lies inside the image. A unit that stops answering ends the update after
// kOSAnswerTimeout (a chunk in flight is first sent again, like after a NACK).
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "device/library/XDeviceLibVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "platform/cf/byte_order.h"
#include "platform/cf/file_ref.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"

using namespace std::chrono_literals;
namespace runloop = platform::runloop;

namespace {

constexpr std::size_t kOSHeaderSize = 4;
// Sectors 5 and 6 are never sent.
constexpr int kFirstSkippedSector = 5;
constexpr int kSectorAfterSkipped = 7;
// Progress counts every sector as 64 kB of an image of eight.
constexpr double kProgressSectorBytes = 65536.0;
constexpr double kProgressImageBytes = 524288.0;
// A firmware file holds at most six full images' worth of records.
constexpr std::size_t kMaxOSFileSize =
    kOSHeaderSize + XDeviceLibVanta::kOSImageRecords * (8 + XDeviceLibVanta::kOSImageSize);

bool IsSkippedSector(int index) {
    return index >= kFirstSkippedSector && index < kSectorAfterSkipped;
}

std::int32_t ReadLE32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(platform::cf::loadLittleEndian32(p));
}

}  // namespace

device::Read<std::vector<std::uint8_t>> XDeviceLibVanta::ReadOSImage(
    std::span<const std::uint8_t> file) {
    using Image = device::Read<std::vector<std::uint8_t>>;
    using device::Status;
    if (file.size() < kOSHeaderSize)
        return Image::Refuse(Status::noHeader, "the file has no header");
    std::vector<std::uint8_t> image(kOSImageSize, 0);
    std::size_t pos = kOSHeaderSize;
    for (int r = 0; r < kOSImageRecords; ++r) {
        if (file.size() - pos < 8) {
            return Image::Refuse(Status::recordCutShort,
                                 "record " + std::to_string(r) + " is cut short");
        }
        const std::int32_t address = ReadLE32(&file[pos]);
        const std::int32_t size = ReadLE32(&file[pos + 4]);
        pos += 8;
        platform::trace("FSReadFork dataADDR=%d,  dataSIZE=%d   \n", address, size);
        // In 64 bits: neither the sum nor a negative field can wrap around.
        if (address < 0 || size < 0 ||
            static_cast<std::int64_t>(address) + size > static_cast<std::int64_t>(kOSImageSize)) {
            return Image::Refuse(Status::recordOutsideImage,
                                 "record " + std::to_string(r) + " falls outside the image");
        }
        if (file.size() - pos < static_cast<std::size_t>(size)) {
            return Image::Refuse(Status::recordCutShort,
                                 "record " + std::to_string(r) + " is cut short");
        }
        if (size > 0) {
            std::memcpy(image.data() + address, file.data() + pos, static_cast<std::size_t>(size));
        }
        pos += static_cast<std::size_t>(size);
    }
    if (pos != file.size()) {
        platform::trace("XDeviceLibVanta::OSUpdate   %d bytes after the last record ignored \n",
                        static_cast<int>(file.size() - pos));
    }
    return {std::move(image), {}};
}

void XDeviceLibVanta::OSUpdate(const platform::cf::FileRef& file) {
    platform::trace("XDeviceLibVanta::OSUpdate   \n");
    if (mOSUpdateState == kOSUpdateState_SectorOrderRequested ||
        mOSUpdateState == kOSUpdateState_SentSectorData) {
        // The running update goes on; its state stays.
        platform::trace("ERROR XDeviceLibVanta::OSUpdate   an update is running \n");
        return;
    }
    // A refused update leaves a state that says so, never the result of an earlier update.
    auto refuse = [this](const char* why, const std::string& detail) {
        platform::trace("ERROR XDeviceLibVanta::OSUpdate   %s %s \n", why, detail.c_str());
        mOSUpdateState = kOSUpdateState_Refused;
    };
    if (GetMIDIConnState() != kMIDIConnState_Connected) {
        platform::trace(
            "XDeviceLibVanta::OSUpdate        GetMIDIConnState() != kMIDIConnState_Connected  \n");
        return refuse("no unit to update", {});
    }
    if (!mDevMsg) return refuse("no protocol layer", {});
    std::string error;
    const auto bytes = file.readData(&error, kMaxOSFileSize);
    if (!bytes) return refuse("cannot read the file:", error);
    platform::trace("XDeviceLibVanta::OSUpdate   file size=%d \n", static_cast<int>(bytes->size()));
    auto image = ReadOSImage(*bytes);
    if (!image) return refuse("not a firmware file:", image.result.text);
    mOSUpdateSuccess = 0;
    mOSImage = std::move(*image);
    mOSSectors.clear();
    mOS_NumSectors = 0;
    mOS_CurrentSectorIndex = 0;
    mOS_CurrentSectorDataOffset = 0;
    mOS_CurrentSectorLength = 0;
    mOS_AttemptsCount = 0;
    mOSResync = {};

    mDevMsg->Send_StartOSDownload();
    mOSUpdateState = kOSUpdateState_SectorOrderRequested;
    mDevMsg->Send_RequestSectorOrder();
    OSUpdate_ArmWatchdog();
}

float XDeviceLibVanta::OSUpdate_GetPercentComplete() {
    const double done = mOS_CurrentSectorIndex * kProgressSectorBytes + mOS_CurrentSectorDataOffset;
    return static_cast<float>(std::clamp(done / kProgressImageBytes, 0.0, 1.0));
}

void XDeviceLibVanta::HandleMsg_RecieveSectorOrder(int version, int maxDataSize, int numSectors,
                                                   const std::int32_t* addresses,
                                                   const std::int32_t* sizes) {
    if (mOSUpdateState != kOSUpdateState_SectorOrderRequested) {
        platform::trace(
            "XDeviceLibVanta::HandleMsg_RecieveSectorOrder   not asked for: ignored \n");
        return;
    }
    auto fail = [this](const char* why, int sector) {
        platform::trace("ERROR XDeviceLibVanta::HandleMsg_RecieveSectorOrder   %s (sector %d) \n",
                        why, sector);
        OSUpdate_FinishCleanup(false);
    };
    if (maxDataSize <= 0) return fail("no chunk size", -1);
    if (numSectors <= 0 || numSectors > kMaxSectors || !addresses || !sizes) {
        return fail("no sectors", numSectors);
    }
    std::vector<OSSector> sectors(static_cast<std::size_t>(numSectors));
    for (int i = 0; i < numSectors; ++i) {
        sectors[i] = OSSector{addresses[i], sizes[i]};
        if (mSettings.firmwareSkipsSectors5And6 && IsSkippedSector(i)) continue;
        if (sizes[i] <= 0) return fail("sector without size", i);
        if (addresses[i] < 0 || static_cast<std::int64_t>(addresses[i]) + sizes[i] >
                                    static_cast<std::int64_t>(mOSImage.size())) {
            return fail("sector outside the image", i);
        }
    }
    mOSSectors = std::move(sectors);
    mOS_DownloadVersion = version;
    mOS_MaxDataSize = maxDataSize;
    mOS_NumSectors = numSectors;
    mOS_CurrentSectorIndex = 0;
    mOS_CurrentSectorDataOffset = 0;
    mOS_AttemptsCount = 0;
    mOS_CurrentSectorLength = std::min(mOSSectors[0].size, mOS_MaxDataSize);
    OSUpdate_SendCurrentSectorData();
}

void XDeviceLibVanta::OSUpdate_SendCurrentSectorData() {
    mOSUpdateState = kOSUpdateState_SentSectorData;
    OSUpdate_ArmWatchdog();
    // Past the last sector: only the unit's final acknowledgement is still to come.
    if (mOS_CurrentSectorIndex >= mOS_NumSectors) return;
    const int address = mOSSectors[mOS_CurrentSectorIndex].address + mOS_CurrentSectorDataOffset;
    mDevMsg->Send_SectorData(mOS_DownloadVersion, address, mOS_CurrentSectorLength,
                             mOSImage.data() + address);
}

void XDeviceLibVanta::OSUpdate_SendNextSectorData() {
    // Past the last sector: this was the unit's final acknowledgement.
    if (mOS_CurrentSectorIndex >= mOS_NumSectors) {
        OSUpdate_FinishCleanup(true);
        return;
    }
    const int sectorSize = mOSSectors[mOS_CurrentSectorIndex].size;
    if (mOS_CurrentSectorDataOffset + mOS_CurrentSectorLength < sectorSize) {
        // More of this sector.
        mOS_AttemptsCount = 0;
        mOS_CurrentSectorDataOffset += mOS_CurrentSectorLength;
        mOS_CurrentSectorLength =
            std::min(mOS_MaxDataSize, sectorSize - mOS_CurrentSectorDataOffset);
        OSUpdate_SendCurrentSectorData();
        return;
    }
    ++mOS_CurrentSectorIndex;
    if (mSettings.firmwareSkipsSectors5And6 && mOS_CurrentSectorIndex == kFirstSkippedSector)
        mOS_CurrentSectorIndex = kSectorAfterSkipped;
    mOS_AttemptsCount = 0;
    mOS_CurrentSectorDataOffset = 0;
    mOS_CurrentSectorLength =
        mOS_CurrentSectorIndex < mOS_NumSectors
            ? std::min(mOSSectors[mOS_CurrentSectorIndex].size, mOS_MaxDataSize)
            : 0;
    OSUpdate_SendCurrentSectorData();
}

void XDeviceLibVanta::HandleMsg_ACK(unsigned char /*first*/, unsigned char /*second*/) {
    if (mOSUpdateState != kOSUpdateState_Off) OSUpdate_HandleACK();
}

void XDeviceLibVanta::HandleMsg_NACK(unsigned char /*procID*/, unsigned char /*error*/) {
    if (mOSUpdateState != kOSUpdateState_Off) OSUpdate_HandleNACK();
}

void XDeviceLibVanta::HandleMsg_FLASHSTATUS() {
    platform::trace("XDeviceLibVanta::HandleMsg_FLASHSTATUS   \n");
}

void XDeviceLibVanta::OSUpdate_HandleACK() {
    switch (mOSUpdateState) {
        case kOSUpdateState_SentSectorData:
            // While the answers to a timed-out chunk are sorted out, one ACK is enough.
            if (mOSResync.waiting) {
                ++mOSResync.acknowledged;
                break;
            }
            OSUpdate_SendNextSectorData();
            break;
        case kOSUpdateState_Failed:
        case kOSUpdateState_Off:
            platform::trace("XDeviceLibVanta::OSUpdate_HandleACK   state=%d \n", mOSUpdateState);
            break;
        default:
            break;
    }
}

void XDeviceLibVanta::OSUpdate_HandleNACK() {
    switch (mOSUpdateState) {
        case kOSUpdateState_SentSectorData:
            if (mOSResync.waiting) {
                mOSResync.refused = true;
                break;
            }
            OSUpdate_Resend();
            break;
        case kOSUpdateState_SectorOrderRequested:
            // The unit refused the download or the sector-order request.
            OSUpdate_FinishCleanup(false);
            break;
        case kOSUpdateState_Off:
            platform::trace("XDeviceLibVanta::OSUpdate_HandleNACK   no update \n");
            break;
        default:
            break;
    }
}

void XDeviceLibVanta::OSUpdate_Resend() {
    platform::trace("XDeviceLibVanta::OSUpdate_HandleNACK   attempts=%d \n", mOS_AttemptsCount);
    if (mOS_AttemptsCount >= kOSMaxResends) {
        OSUpdate_FinishCleanup(false);
    } else {
        ++mOS_AttemptsCount;
        OSUpdate_SendCurrentSectorData();
    }
}

void XDeviceLibVanta::OSUpdate_ResyncAnswered() {
    if (!mOSResync.waiting) return;
    const Resync resync = mOSResync;
    mOSResync = {};
    // Every answer to the chunk's sends has come: the unit has it, refused it, or never got it.
    if (resync.acknowledged > 0) {
        OSUpdate_SendNextSectorData();
        // After the last chunk the unit confirms the whole image with one more ACK; it may have
        // come among the collected ones.
        if (resync.acknowledged > 1 && mOSUpdateState == kOSUpdateState_SentSectorData &&
            mOS_CurrentSectorIndex >= mOS_NumSectors) {
            OSUpdate_FinishCleanup(true);
        }
    } else if (resync.refused) {
        OSUpdate_Resend();
    }
    // Neither: the chunk was lost again; the watchdog sends it once more.
}

void XDeviceLibVanta::OSUpdate_FinishCleanup(bool success) {
    platform::trace("XDeviceLibVanta::OSUpdate_FinishCleanup   success=%d \n", success ? 1 : 0);
    mOSUpdateState = success ? kOSUpdateState_Succeeded : kOSUpdateState_Failed;
    mOSUpdateSuccess = success ? 1 : -1;
    mOSUpdateWatchdog.reset();
    mOSResync = {};
    // The image is needed only while it is being sent.
    std::vector<std::uint8_t>().swap(mOSImage);
}

void XDeviceLibVanta::OSUpdate_ArmWatchdog() {
    mOSUpdateWatchdog =
        runloop::Timer(kOSAnswerTimeout, runloop::Duration::zero(), [this] { OSUpdate_Timeout(); });
}

void XDeviceLibVanta::OSUpdate_Timeout() {
    if (mOSUpdateState == kOSUpdateState_SectorOrderRequested) {
        platform::trace("ERROR XDeviceLibVanta::OSUpdate   the unit sent no sector order \n");
        OSUpdate_FinishCleanup(false);
    } else if (mOSUpdateState == kOSUpdateState_SentSectorData) {
        if (mOS_CurrentSectorIndex < mOS_NumSectors) {
            // A lost chunk or a late answer: send it again. Answers carry no chunk, so one that
            // comes now may belong to either send; a who-am-I request behind the resend marks
            // where this chunk's answers end (the unit answers in order), and only then is the
            // chunk taken as acknowledged or not. A late duplicate is never counted for the next
            // chunk.
            platform::trace(
                "ERROR XDeviceLibVanta::OSUpdate   no answer to the chunk at %d \n",
                mOSSectors[mOS_CurrentSectorIndex].address + mOS_CurrentSectorDataOffset);
            mOSResync = {};
            OSUpdate_Resend();
            if (mOSUpdateState != kOSUpdateState_SentSectorData) return;
            mOSResync.waiting = true;
            mDevMsg->Send_RequestWhoAmI_OSUpdate();
        } else {
            platform::trace(
                "ERROR XDeviceLibVanta::OSUpdate   the unit never confirmed the update \n");
            OSUpdate_FinishCleanup(false);
        }
    }
}
