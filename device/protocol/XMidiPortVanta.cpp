#include "device/protocol/XMidiPortVanta.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "device/protocol/XDeviceMsgVanta.h"
#include "platform/trace/trace.h"

namespace midi = platform::midi;

namespace {

// The client of every Pelko and Vanta build.
constexpr const char* kClientName = "Vanta Editor";
constexpr const char* kInputPortName = "Input port";
constexpr const char* kOutputPortName = "Output port";

struct EndpointStrings {
    std::optional<std::string> name;
    std::optional<std::string> manufacturer;
    std::optional<std::string> model;
};

EndpointStrings ReadStrings(midi::EndpointRef endpoint) {
    return {midi::stringProperty(endpoint, midi::Property::name),
            midi::stringProperty(endpoint, midi::Property::manufacturer),
            midi::stringProperty(endpoint, midi::Property::model)};
}

const char* OrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : "(null)";
}

bool StartsWith(const std::optional<std::string>& text, const std::string& prefix) {
    return text && text->compare(0, prefix.size(), prefix) == 0;
}

// A unit's endpoint: its name starts with the prefix or, failing that, its model does.
bool Matches(const EndpointStrings& s, const std::string& prefix) {
    return StartsWith(s.name, prefix) || StartsWith(s.model, prefix);
}

// Walks `count` endpoints (sources or destinations, `kind` "Src" or "Dest") in the MIDI system's
// order, tracing each, and hands the one at the 1-based `position` among those of a unit to
// `take`, as soon as the walk reaches it.
template <typename EndpointAt, typename Take>
void FindUnitEndpoint(const char* kind, std::size_t count, EndpointAt endpointAt,
                      const std::string& prefix, int position, Take take) {
    int k = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const midi::EndpointRef endpoint = endpointAt(i);
        const EndpointStrings s = ReadStrings(endpoint);
        platform::trace("InitMIDI %s i=%d,  name=%s, manuf=%s, model=%s\n", kind,
                        static_cast<int>(i), OrNull(s.name), OrNull(s.manufacturer),
                        OrNull(s.model));
        if (!Matches(s, prefix)) continue;
        if (k == position) take(static_cast<int>(i), endpoint, s);
        ++k;
    }
}

}  // namespace

XMidiPortVanta::XMidiPortVanta(std::string namePrefix)
    : XMidiPortVanta(std::move(namePrefix), kClientName) {}

XMidiPortVanta::XMidiPortVanta(std::string namePrefix, std::string clientName)
    : mNamePrefix(std::move(namePrefix)),
      mClientName(std::move(clientName)),
      mPortMailbox(std::make_shared<platform::runloop::Mailbox>()) {
    mDeviceCount = CountDevices();
    // More than one unit: the user has to choose which one to talk to.
    if (mDeviceCount > 1) mPosition = -1;
    midi::createClient(
        mClientName, [this] { EndpointsChangedProc(); }, &mWatchClient);
}

XMidiPortVanta::~XMidiPortVanta() {
    platform::trace(" XMidiPortVanta::~XMidiPortVanta()    \n");
    // The callbacks hold a pointer to this object: they must be gone before the object is.
    if (mWatchClient != 0) midi::disposeClient(mWatchClient);
    mWatchClient = 0;
    ReleaseMIDIObjects();
    // A send still on its way keeps the mailbox; what it posts after this is dropped.
    mPortMailbox->close();
}

void XMidiPortVanta::EndpointsChangedProc() {
    mPortMailbox->post([this] { mEndpointsChanged = true; });
}

bool XMidiPortVanta::TakeEndpointsChanged() {
    const bool changed = mEndpointsChanged;
    mEndpointsChanged = false;
    return changed;
}

XMidiPortVanta::EndpointChange XMidiPortVanta::FollowEndpoints() {
    auto present = [](midi::EndpointRef endpoint) {
        return endpoint == 0 || midi::endpointPresent(endpoint);
    };
    if (mConnected) {
        if (present(mMIDIDest) && present(mMIDISource)) return EndpointChange::none;
        platform::trace("XMidiPortVanta::FollowEndpoints   the unit went away \n");
        mConnected = false;
        mLost = true;
        mSendWindow.dropWaiting();  // they were for the unit that went
        return EndpointChange::lost;
    }
    if (mLost) {
        if (!present(mMIDIDest) || !present(mMIDISource)) return EndpointChange::none;
        platform::trace("XMidiPortVanta::FollowEndpoints   the unit is back \n");
        mLost = false;
        mConnected = true;
        return EndpointChange::back;
    }
    if (mPosition > 0 && InitMIDI()) return EndpointChange::found;
    return EndpointChange::none;
}

bool XMidiPortVanta::DrivesUnitAt(int position) const {
    if ((!mConnected && !mLost) || mMIDISource == 0 || position < 1) return false;
    int k = 1;
    const std::size_t sources = midi::numberOfSources();
    for (std::size_t i = 0; i < sources; ++i) {
        const midi::EndpointRef source = midi::sourceAt(i);
        if (!Matches(ReadStrings(source), mNamePrefix)) continue;
        if (k++ == position) return source == mMIDISource;
    }
    return false;
}

std::vector<midi::EndpointRef> XMidiPortVanta::UnitSources() const {
    std::vector<midi::EndpointRef> units;
    const std::size_t sources = midi::numberOfSources();
    for (std::size_t i = 0; i < sources; ++i) {
        const midi::EndpointRef source = midi::sourceAt(i);
        if (Matches(ReadStrings(source), mNamePrefix)) units.push_back(source);
    }
    return units;
}

void XMidiPortVanta::UnitNotOurs() {
    if (!mConnected) return;
    platform::trace("XMidiPortVanta::UnitNotOurs   another unit answers at these endpoints \n");
    mConnected = false;
    mLost = true;
    mSendWindow.dropWaiting();
}

int XMidiPortVanta::CountDevices() {
    platform::trace("GenerateDeviceTypeMap \n");
    mDeviceCount = 0;
    const std::size_t sources = midi::numberOfSources();
    if (sources == 0) return 0;
    platform::trace("%d MIDIGetNumberOfSources sources\n", static_cast<int>(sources));
    for (std::size_t i = 0; i < sources; ++i) {
        const midi::EndpointRef source = midi::sourceAt(i);
        const EndpointStrings s = ReadStrings(source);
        platform::trace("CountDevices i=%d,  name=%s, manuf=%s, model=%s \n", static_cast<int>(i),
                        OrNull(s.name), OrNull(s.manufacturer), OrNull(s.model));
        if (Matches(s, mNamePrefix)) ++mDeviceCount;
    }
    return mDeviceCount;
}

midi::Status XMidiPortVanta::ReleaseMIDIObjects() {
    midi::Status status = midi::Status::ok;
    if (mMIDIClient != 0) status = midi::disposeClient(mMIDIClient);
    mMIDIClient = 0;
    mMIDIInputPort = 0;
    mMIDIOutPort = 0;
    mMIDIDest = 0;
    mMIDISource = 0;
    mLost = false;
    // The callback can no longer run; what it already posted is dropped with the mailbox.
    mMailbox.reset();
    return status;
}

bool XMidiPortVanta::InitMIDI() {
    if (mConnected) return true;
    if (mPosition < 0) return false;

    // A new search starts from nothing: no client, ports or destination of an earlier one stay.
    ReleaseMIDIObjects();
    mMailbox = std::make_unique<platform::runloop::Mailbox>();
    midi::createClient(mClientName, {}, &mMIDIClient);
    midi::createInputPort(mMIDIClient, kInputPortName, &XMidiPortVanta::MyMIDIReadProc, this,
                          &mMIDIInputPort);
    midi::createOutputPort(mMIDIClient, kOutputPortName, &mMIDIOutPort);

    mMIDIPortNumber = -1;
    const std::size_t sources = midi::numberOfSources();
    platform::trace(" MIDIGetNumberOfSources sources = %d  \n", static_cast<int>(sources));
    FindUnitEndpoint("Src", sources, &midi::sourceAt, mNamePrefix, mPosition,
                     [&](int i, midi::EndpointRef source, const EndpointStrings& s) {
                         mMIDIPortNumber = i;
                         mMIDISource = source;
                         midi::connectSource(mMIDIInputPort, source, nullptr);
                         platform::trace("Connected name=%s,   mMIDIPortNumber=%d \n",
                                         OrNull(s.name), mMIDIPortNumber);
                     });

    // The n-th unit's destination is taken to belong to the n-th unit's source.
    mMIDIPortNumber = -1;
    const std::size_t destinations = midi::numberOfDestinations();
    platform::trace("%d MIDIGetNumberOfDestinations dest = \n", static_cast<int>(destinations));
    FindUnitEndpoint("Dest", destinations, &midi::destinationAt, mNamePrefix, mPosition,
                     [&](int /*i*/, midi::EndpointRef destination, const EndpointStrings& s) {
                         mMIDIDest = destination;
                         platform::trace("Connected name=%s,  mMIDIPortNumber=%d \n",
                                         OrNull(s.name), mMIDIPortNumber);
                     });

    if (mMIDIDest != 0) mConnected = true;
    return mConnected;
}

void XMidiPortVanta::Send_Sysex(const unsigned char* bytes, int length,
                                std::uint64_t parameterKey) {
    // Nothing goes into the void while the unit is away.
    if (!mMIDIEnableFlag || mMIDIDest == 0 || mLost) return;
    if (length < 0 || (length > 0 && !bytes)) {
        platform::trace("ERROR XMidiPortVanta::Send_Sysex   refused a frame of length %d \n",
                        length);
        return;
    }
    mSendWindow.send(mMIDIDest,
                     std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length)),
                     parameterKey);
}

midi::Status XMidiPortVanta::Send_SysexAndReport(std::span<const std::uint8_t> bytes,
                                                 SendDone done) {
    if (!mMIDIEnableFlag || mMIDIDest == 0 || mLost) return midi::Status::notConnected;
    // The outcome reaches the main loop while the port lives, whatever became of the connection.
    auto report = [mailbox = mPortMailbox, done = std::move(done)](midi::Status status) {
        if (status != midi::Status::ok) MyMIDICompletionProc(0, status);
        mailbox->post([done, status] { done(status); });
    };
    return midi::sendSysexCopyAndReport(mMIDIDest, bytes, std::move(report));
}

void XMidiPortVanta::MyMIDICompletionProc(std::uint32_t bytesToSend, midi::Status status) {
    // The unit went, or the way to it refused a frame: the user hears of it (a restore that did
    // not reach the unit is not a restore).
    platform::trace("ERROR XMidiPortVanta::Send_Sysex   %u bytes not sent: %s \n", bytesToSend,
                    midi::statusText(status));
}

void XMidiPortVanta::MyMIDIReadProc(const midi::PacketList& packets, void* readRefCon,
                                    void* /*connRefCon*/) {
    auto* port = static_cast<XMidiPortVanta*>(readRefCon);
    if (!port || !port->mMailbox || packets.empty()) return;
    // The MIDI thread only copies; the main loop does the work, in arrival order. One task per
    // packet, so a port that disconnects (or goes) between two packets gets none of the rest.
    try {
        for (const midi::Packet& packet : packets) {
            port->mMailbox->post([port, packet] { port->ProcessMIDIPacket(packet); });
        }
    } catch (const std::exception& e) {
        // Nothing may escape into the MIDI thread; a packet that cannot be copied is lost.
        platform::trace("ERROR XMidiPortVanta::MyMIDIReadProc   %s \n", e.what());
    }
}

void XMidiPortVanta::ProcessMIDIPacket(const midi::Packet& packet) {
    if (mMIDIEnableFlag && mMsgHandler) mMsgHandler->ProcessMIDIPacket(packet);
}

void XMidiPortVanta::Disconnect() {
    platform::trace(" XMidiPortVanta::Disconnect   \n");
    mConnected = false;
    mSendWindow.dropWaiting();  // they were for the unit that goes
    const midi::Status status = ReleaseMIDIObjects();
    platform::trace(" XMidiPortVanta::Disconnect s=%d  \n", static_cast<int>(status));
}
