// The states of a device library's link to its unit, as the Audio Unit reports them to hosts
// (kQovProperty_MIDIConnState) and as the library keeps them.
#pragma once

// MIDI connection state (GetMIDIConnState).
enum {
    kMIDIConnState_Idle = 1,
    kMIDIConnState_ConnectRequested = 2,
    kMIDIConnState_Connected = 3,
    kMIDIConnState_Failed = 4,
    kMIDIConnState_GUIMode = 5,  // the unit was already in GUI mode when asked
};

// Who-am-I state of the identification.
enum {
    kWhoAmISate_Unknown = 0,
    kWhoAmISate_ReqSent = 1,
    kWhoAmISate_Answered = 2,
    kWhoAmISate_OSUpdateMode = 3,
};

// The device index (kQovProperty_MIDIDeviceIndex) of no chosen unit. Read, the library drives
// none of its choosing yet. Set, it drives a unit of its own: the one it drives, when no other
// editor of its build in the process drives that one too; else the first unit present that none
// drives; else none, and it waits, the first waiting taking the next such unit that appears.
enum { kMIDIDeviceIndex_None = -1 };
