/*
 * Maps each Cause of a CSysexException to a fixed English text; a value outside the four named
 * causes falls through the switch to a generic text.
 */
#include "sysex/QelSysexException.h"

namespace qel {

char const* CSysexException::GetMessage() const {
    switch (mCause) {
        case kIncomplete:
            return "MIDI SysEx message is incomplete";
        case kCorrupt:
            return "MIDI SysEx message is corrupt";
        case kInvalidHeader:
            return "MIDI SysEx message contains an invalid header";
        case kSystemError:
            return "The system reported an error in a SysEx message";
    }
    return "MIDI SysEx exception";
}

}  // namespace qel
