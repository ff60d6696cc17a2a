/*
 * Maps each device::Status to a short English phrase, used by operator<< and wherever a refusal is
 * traced or shown. The switch has one case for every enumerator in the enum and no default, so an
 * enumerator added later without a case can draw a compiler warning instead of quietly reading
 * "unknown".
 */
#include "device/base/DeviceStatus.h"

namespace device {

// Returns string literals, which have static storage, so callers may keep the pointer without
// copying and must not free it.
const char* StatusText(Status status) {
    switch (status) {
        // ok reads "done" rather than "ok" because the text describes the outcome of a finished
        // operation, not of a check.
        case Status::ok:
            return "done";
        case Status::cannotRead:
            return "the file cannot be read";
        case Status::tooLarge:
            return "the file is too large";
        case Status::cannotWrite:
            return "the file cannot be written";
        case Status::notWritable:
            return "the file may not be changed";
        case Status::cannotReplace:
            return "the file cannot be replaced";
        case Status::empty:
            return "the file is empty";
        case Status::notAFrame:
            return "a byte outside any System Exclusive frame";
        case Status::notADataByte:
            return "a status byte inside a frame";
        case Status::frameNotEnded:
            return "a frame without its end";
        case Status::frameTooShort:
            return "a frame too short to be one";
        case Status::frameTooLong:
            return "a frame longer than the unit takes";
        case Status::otherMaker:
            return "a frame of another maker";
        case Status::otherFamily:
            return "a frame of another family of units";
        case Status::frameDamaged:
            return "a damaged frame";
        case Status::otherDevice:
            return "a bulk dump for another device";
        case Status::otherModel:
            return "a bulk dump of another model";
        case Status::otherMode:
            return "a bulk dump of the unit in another mode";
        case Status::notADumpFrame:
            return "not a bulk dump of this unit";
        case Status::dumpOutOfOrder:
            return "not a whole bulk dump";
        case Status::noHeader:
            return "the file has no header";
        case Status::recordCutShort:
            return "a record is cut short";
        case Status::recordOutsideImage:
            return "a record falls outside the image";
        case Status::notXml:
            return "the file is not XML";
        case Status::notThisEditorsPreset:
            return "not a preset file of this editor";
        case Status::notConnected:
            return "no unit is connected";
        case Status::busy:
            return "a backup is running";
        case Status::restoreRunning:
            return "a restore is running";
        case Status::refusedByUnit:
            return "the unit refused";
        case Status::unitSilent:
            return "the unit stopped answering";
        case Status::frameLost:
            return "a frame from the unit was lost";
        case Status::dumpTooLarge:
            return "the unit sent more than a backup may hold";
        case Status::cancelled:
            return "the backup was cancelled";
        case Status::unitGone:
            return "the unit went away";
        case Status::notSent:
            return "the MIDI system did not send everything";
        case Status::stopped:
            return "it was stopped before its end";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to Status, because
    // every listed code returns inside the switch.
    return "unknown";
}

}  // namespace device
