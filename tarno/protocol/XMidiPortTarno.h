// TarnoEditor's connection to one Tarno unit: the MIDI port of the device core with the Tarno
// endpoint prefix and the client "Tarno Editor". Unlike the Pelko port it never chooses a unit by
// itself: it stays unconnected until the library sets a position, whatever the count.
#pragma once

#include "device/protocol/XMidiPortVanta.h"

class XMidiPortTarno : public XMidiPortVanta {
public:
    static constexpr const char* kClientName = "Tarno Editor";

    XMidiPortTarno();
};
