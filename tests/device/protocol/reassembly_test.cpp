// Reassembly of frames from the MIDI stream: frames split over packets, real-time bytes anywhere
// (pieces each led by a clock byte too), restarts, short and oversized frames, frames that do not
// parse and frames of another maker; and how often damage is reported.
#include "protocol_test_support.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "platform/runloop/clock.h"

namespace {

using namespace protocol_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A parameter value from the unit: 0xC42 at position 2 is 55.
const Bytes kParamFrame = UnitFrame(0x41, {0x0C, 0x42, 0x02, 55});
const char* const kParamEvent = "param c42 2 55 0";

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
}

// A parameter-list frame whose wire length is `length` (only lengths the packing can make).
Bytes ListFrameOfLength(std::size_t length) {
    for (std::size_t n = 0; n < 4000; ++n) {
        const Bytes frame = UnitFrame(0x2D, Bytes(n, 0));
        if (frame.size() == length) return frame;
        if (frame.size() > length) break;
    }
    ADD_FAILURE() << "no frame of length " << length;
    return {};
}

// The frame in `pieces` packets as a unit cuts it, each packet led by a clock byte, and active
// sensing after it.
std::vector<Bytes> PiecesLedByClock(const Bytes& frame, std::size_t pieces) {
    std::vector<Bytes> packets;
    const std::size_t step = (frame.size() + pieces - 1) / pieces;
    for (std::size_t from = 0; from < frame.size(); from += step)
        packets.push_back(
            Concat({{0xF8}, Slice(frame, from, std::min(frame.size(), from + step))}));
    packets.push_back({0xFE});
    return packets;
}

// The frame with a real-time byte just before position `at`.
Bytes WithRealTimeAt(const Bytes& frame, std::size_t at, std::uint8_t realTime) {
    return Concat({Slice(frame, 0, at), {realTime}, Slice(frame, at, frame.size())});
}

struct StreamCase {
    const char* what;
    std::vector<Bytes> packets;
    std::vector<std::string> events;
};

class Reassembly : public LayerTest<::testing::TestWithParam<StreamCase>> {};

TEST_P(Reassembly, DispatchesExactlyTheWholeFrames) {
    for (const Bytes& packet : GetParam().packets)
        msg.Feed(packet);
    EXPECT_EQ(library.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Reassembly,
    ::testing::Values(
        StreamCase{"one_packet", {kParamFrame}, {kParamEvent}},
        StreamCase{"three_packets_with_clock_inside",
                   {Slice(kParamFrame, 0, 3), Concat({{0xF8}, Slice(kParamFrame, 3, 7)}),
                    Concat({Slice(kParamFrame, 7, kParamFrame.size()), {0xFE}})},
                   {kParamEvent}},
        StreamCase{"two_pieces_each_led_by_clock", PiecesLedByClock(kParamFrame, 2), {kParamEvent}},
        StreamCase{
            "three_pieces_each_led_by_clock", PiecesLedByClock(kParamFrame, 3), {kParamEvent}},
        StreamCase{
            "seven_pieces_each_led_by_clock", PiecesLedByClock(kParamFrame, 7), {kParamEvent}},
        StreamCase{"every_byte_led_by_clock",
                   PiecesLedByClock(kParamFrame, kParamFrame.size()),
                   {kParamEvent}},
        StreamCase{"clock_after_the_start", {WithRealTimeAt(kParamFrame, 1, 0xF8)}, {kParamEvent}},
        StreamCase{"active_sensing_inside_the_header",
                   {WithRealTimeAt(kParamFrame, 4, 0xFE)},
                   {kParamEvent}},
        StreamCase{"reset_byte_before_the_checksum",
                   {WithRealTimeAt(kParamFrame, kParamFrame.size() - 2, 0xFF)},
                   {kParamEvent}},
        StreamCase{"clock_before_the_end",
                   {WithRealTimeAt(kParamFrame, kParamFrame.size() - 1, 0xF8)},
                   {kParamEvent}},
        StreamCase{"pieces_led_by_clock_back_to_back",
                   [] {
                       std::vector<Bytes> packets = PiecesLedByClock(kParamFrame, 7);
                       for (const Bytes& p : PiecesLedByClock(kParamFrame, 4))
                           packets.push_back(p);
                       return packets;
                   }(),
                   {kParamEvent, kParamEvent}},
        StreamCase{"byte_by_byte",
                   [] {
                       std::vector<Bytes> bytes;
                       for (std::uint8_t b : kParamFrame)
                           bytes.push_back({b});
                       return bytes;
                   }(),
                   {kParamEvent}},
        StreamCase{"start_start_frame", {Concat({{0xF0}, kParamFrame})}, {kParamEvent}},
        StreamCase{"partial_frame_then_new_start",
                   {Concat({Slice(kParamFrame, 0, 6), kParamFrame})},
                   {kParamEvent}},
        StreamCase{"two_frames_in_one_packet",
                   {Concat({kParamFrame, kParamFrame})},
                   {kParamEvent, kParamEvent}},
        StreamCase{"stray_bytes_between_frames",
                   {Concat({kParamFrame, {0x01, 0x02, 0x03}, kParamFrame})},
                   {kParamEvent, kParamEvent}},
        StreamCase{
            "stray_end_then_frame", {Concat({{0xF7, 0x10, 0xF7}, kParamFrame})}, {kParamEvent}},
        StreamCase{"eight_byte_frame", {UnitFrame(0x7B, {})}, {"flash"}},
        StreamCase{"seven_byte_frame_dropped",
                   {{0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x7B, 0xF7}, kParamFrame},
                   {kParamEvent}},
        StreamCase{"more_than_3000_bytes_dropped_until_next_start",
                   {Concat({{0xF0}, Bytes(3001, 0x11), {0xF7}}), kParamFrame},
                   {kParamEvent}},
        StreamCase{"bad_checksum_then_good_frame",
                   {[] {
                        Bytes bad = kParamFrame;
                        bad[bad.size() - 2] ^= 0x01;
                        return bad;
                    }(),
                    kParamFrame},
                   {kParamEvent}},
        StreamCase{"flipped_payload_bit_then_good_frame",
                   {[] {
                        Bytes bad = kParamFrame;
                        bad[8] ^= 0x04;
                        return bad;
                    }(),
                    kParamFrame},
                   {kParamEvent}},
        StreamCase{"another_makers_frame_dropped",
                   // Valid by the family's rule but with manufacturer 0x43.
                   {sim::withManufacturer(kParamFrame, 0x43), kParamFrame},
                   {kParamEvent}},
        StreamCase{"another_familys_frame_dropped",
                   {sim::buildFrame({0x00, 0x1B, 0x05, 0x41}, {0x0C, 0x42, 0x02, 55}), kParamFrame},
                   {kParamEvent}},
        StreamCase{"three_byte_manufacturer_form_accepted",
                   {Wire({0x00, 0x00, 0x7D, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x0C, 0x42, 0x02, 55})},
                   {kParamEvent}},
        StreamCase{"header_cut_by_end_dropped",
                   {{0xF0, 0x00, 0x00, 0x7D, 0x00, 0x1A, 0x05, 0xF7}, kParamFrame},
                   {kParamEvent}}),
    [](const auto& info) { return std::string(info.param.what); });

class ReassemblyState : public LayerTest<> {};

TEST_F(ReassemblyState, AFrameOf3000BytesReachesTheHandler) {
    // 2618 zero bytes are 1309 entries of (0, 0, 0) read from the count 0: an empty list, but
    // the frame must have parsed for the count to be read at all.
    const Bytes frame = ListFrameOfLength(3000);
    Bytes payload = sim::parseFrame(frame).payload;
    ASSERT_FALSE(payload.empty());
    payload[1] = 1;  // one entry
    const Bytes withOneEntry = UnitFrame(0x2D, payload);
    ASSERT_EQ(withOneEntry.size(), 3000u);
    msg.Feed(withOneEntry);
    EXPECT_THAT(library.events, ElementsAre("param 0 0 0 0"));
}

TEST_F(ReassemblyState, DisabledLayerIgnoresPacketsWithoutATrace) {
    msg.SetMIDIEnableFlag(false);
    msg.Feed(Concat({{0xF8}, kParamFrame, {0x01}}));
    EXPECT_THAT(library.events, IsEmpty());
    EXPECT_EQ(traces.text(), "");
    EXPECT_EQ(msg.GetMessageLen(), 0);
}

TEST_F(ReassemblyState, AFrameCanSpanPacketsSeparatedByOtherWork) {
    msg.Feed(Slice(kParamFrame, 0, 5));
    EXPECT_EQ(msg.GetMessageLen(), 5);
    msg.Send_RequestConfig();  // sending does not touch the reassembly
    msg.Feed(Slice(kParamFrame, 5, kParamFrame.size()));
    EXPECT_THAT(library.events, ElementsAre(kParamEvent));
    EXPECT_EQ(msg.GetMessageLen(), 0);
}

}  // namespace

// Legal MIDI and runs of damage do not flood the error log: real-time bytes pass silently, a run
// of damaged input (stray bytes, short, oversized or unparsable frames, until the next good frame
// or a second without damage) gives one line, and lines come at most once a second.
class ReassemblyLog : public LayerTest<> {
protected:
    int ErrorLines() const { return Lines(true); }
    int Lines(bool errorsOnly = false) const {
        const std::string text = traces.text();
        int lines = 0;
        std::size_t from = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             from = end + 1, end = text.find('\n', from)) {
            const std::string_view line(text.data() + from, end - from);
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            if (!errorsOnly || platform::isErrorLine(line)) ++lines;
        }
        return lines;
    }
    void Advance(std::chrono::milliseconds d) { clock.clock().advanceTo(clock.clock().now() + d); }

    platform::runloop::ScopedManualClock clock;
};

TEST_F(ReassemblyLog, RealTimeBytesArePassedOverSilently) {
    // A unit sending clock at 120 BPM between and inside frames, and active sensing.
    Bytes stream(48, 0xF8);
    for (const std::uint8_t b : kParamFrame) {
        stream.push_back(b);
        stream.push_back(0xF8);
    }
    stream.push_back(0xFE);
    msg.Feed(stream);
    msg.Feed(Bytes(48, 0xF8));
    EXPECT_THAT(library.events, ElementsAre(kParamEvent));
    EXPECT_EQ(ErrorLines(), 0) << traces.text();
}

TEST_F(ReassemblyLog, AnOversizedFrameGivesOneLineAndWaitsForTheNextStart) {
    Bytes stream{0xF0};
    stream.insert(stream.end(), 10000, 0x11);
    stream.push_back(0xF7);
    stream.insert(stream.end(), {0x11, 0x22});  // stray bytes after it: the same run
    msg.Feed(stream);
    EXPECT_EQ(ErrorLines(), 1) << traces.text();
    EXPECT_EQ(msg.GetMessageLen(), 0);
    msg.Feed(kParamFrame);
    EXPECT_THAT(library.events, ElementsAre(kParamEvent));
    EXPECT_EQ(ErrorLines(), 1);
}

TEST_F(ReassemblyLog, ARunOfStrayBytesGivesOneLine) {
    Bytes stray(7000, 0x33);
    stray.push_back(0xF7);
    stray.insert(stray.end(), 100, 0x44);
    msg.Feed(stray);
    msg.Feed(Bytes(50, 0x55));  // the same run, in the next packet
    EXPECT_EQ(ErrorLines(), 1) << traces.text();
    // A frame ends the run; stray bytes after it are a new run, each reported a second after the
    // last report.
    Advance(std::chrono::seconds(1));
    msg.Feed(Concat({kParamFrame, {0x01}}));
    Advance(std::chrono::seconds(1));
    msg.Feed(Concat({kParamFrame, {0x02}}));
    EXPECT_THAT(library.events, ElementsAre(kParamEvent, kParamEvent));
    EXPECT_EQ(ErrorLines(), 3);
}

namespace {

// One packet of input after `afterMs` milliseconds on the clock.
struct TimedPacket {
    int afterMs;
    Bytes bytes;
};

struct DamageCase {
    const char* what;
    std::vector<TimedPacket> packets;
    int errorLines;
    int allLines = -1;  // every line the layer wrote, where the case has no good frame
};

Bytes Repeat(const Bytes& part, int times) {
    Bytes all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kBadChecksumFrame = [] {
    Bytes bad = kParamFrame;
    bad[bad.size() - 2] ^= 0x01;
    return bad;
}();
const Bytes kShortFrame{0xF0, 0x7D, 0x00, 0x1A, 0xF7};
const Bytes kForeignFrame = sim::withManufacturer(kParamFrame, 0x43);

}  // namespace

TEST_F(ReassemblyLog, DamageIsReportedOnceARunAndAtMostOnceASecond) {
    const DamageCase cases[] = {
        {"short frames back to back", {{0, Repeat(kShortFrame, 500)}}, 1, 1},
        {"frames that do not parse back to back", {{0, Repeat(kBadChecksumFrame, 500)}}, 1, 1},
        {"short and oversized frames among stray bytes",
         {{0, Concat({{0x01},
                      kShortFrame,
                      {0x02},
                      Repeat(kShortFrame, 3),
                      {0xF0},
                      Bytes(4000, 0x10),
                      {0xF7},
                      kBadChecksumFrame})}},
         1,
         1},
        {"the same run over many packets",
         {{0, kShortFrame},
          {10, {0x05}},
          {300, kBadChecksumFrame},
          {900, kShortFrame},
          {900, {0x06}}},
         1,
         1},
        {"other makers' frames are noted as sparingly", {{0, Repeat(kForeignFrame, 500)}}, 0, 1},
        {"a good frame ends a run; the next is reported once a second has passed",
         {{0, {0x01}}, {0, Concat({kParamFrame, {0x02}})}, {999, {0x03}}, {1, {0x04}}},
         2},
        {"a run begun within the second is reported if it still goes on after it",
         {{0, {0x01}}, {500, Concat({kParamFrame, {0x02}})}, {600, {0x03}}},
         2},
        {"a run that ends within the second is not reported on its own",
         {{0, {0x01}}, {500, Concat({kParamFrame, {0x02}, kParamFrame})}, {600, kParamFrame}},
         1},
        {"a second without damage ends a run", {{0, {0x01}}, {1000, {0x02}}, {1000, {0x03}}}, 3, 3},
        {"good frames among garbage every 100 ms for ten seconds",
         [] {
             std::vector<TimedPacket> packets;
             for (int i = 0; i < 100; ++i)
                 packets.push_back({100, Concat({Repeat(kShortFrame, 20), kParamFrame})});
             return packets;
         }(),
         10},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A layer of its own for each case, a second after anything the last one reported.
        traces.clear();
        Advance(std::chrono::seconds(5));
        RecordingLibrary lib;
        CapturingMsg layer{&lib};
        for (const TimedPacket& p : c.packets) {
            Advance(std::chrono::milliseconds(p.afterMs));
            layer.Feed(p.bytes);
        }
        EXPECT_EQ(ErrorLines(), c.errorLines) << traces.text();
        if (c.allLines >= 0) {
            EXPECT_EQ(Lines(), c.allLines) << traces.text();
        }
    }
}
