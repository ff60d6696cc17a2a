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
