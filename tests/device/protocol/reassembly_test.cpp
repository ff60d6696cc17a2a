// Reassembly of frames from the MIDI stream: frames split over packets, real-time bytes, restarts,
// short and oversized frames, frames that do not parse and frames of another maker.
#include "protocol_test_support.h"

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

// Legal MIDI and runs of damage do not flood the error log: real-time bytes pass silently, an
// oversized frame and a run of stray bytes give one line each.
class ReassemblyLog : public LayerTest<> {
protected:
    int ErrorLines() const {
        const std::string text = traces.text();
        int lines = 0;
        for (std::size_t at = text.find("ERROR"); at != std::string::npos;
             at = text.find("ERROR", at + 1))
            ++lines;
        return lines;
    }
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
    stream.insert(stream.end(), {0x11, 0x22});  // stray bytes after it: one more line
    msg.Feed(stream);
    EXPECT_EQ(ErrorLines(), 2) << traces.text();
    EXPECT_EQ(msg.GetMessageLen(), 0);
    msg.Feed(kParamFrame);
    EXPECT_THAT(library.events, ElementsAre(kParamEvent));
    EXPECT_EQ(ErrorLines(), 2);
}

TEST_F(ReassemblyLog, ARunOfStrayBytesGivesOneLine) {
    Bytes stray(7000, 0x33);
    stray.push_back(0xF7);
    stray.insert(stray.end(), 100, 0x44);
    msg.Feed(stray);
    msg.Feed(Bytes(50, 0x55));  // the same run, in the next packet
    EXPECT_EQ(ErrorLines(), 1) << traces.text();
    // A frame ends the run; stray bytes after it are a new run.
    msg.Feed(Concat({kParamFrame, {0x01}, kParamFrame, {0x02}}));
    EXPECT_THAT(library.events, ElementsAre(kParamEvent, kParamEvent));
    EXPECT_EQ(ErrorLines(), 3);
}
