// The System Exclusive frame library: include this to build and parse the family's frames.
#pragma once

#include "sysex/QelManufacturer.h"
#include "sysex/QelMidiMessage.h"
#include "sysex/QelRxSysexMsg.h"
#include "sysex/QelSysexException.h"
#include "sysex/QelTxSysexMsg.h"
#include "sysex/QmArray.h"
