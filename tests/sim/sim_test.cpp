// The simulated Pelko unit by itself: every request of the catalogue answered as the unit does,
// its state, its front panel, its test behaviour and what it records.
#include <gmock/gmock.h>

#include <thread>

#include "sim_test_support.h"

namespace {

using namespace sim_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a fresh unit; probe is declared after unit, so it is built on a unit that already
// exists and is destroyed before it.
class Unit : public ::testing::Test {
protected:
    sim::SimulatedUnit unit;
    Probe probe{unit};
};

TEST_F(Unit, AnswersWhoAmIWithItsIdentity) {
    // This request carries the family ID, while the later one has 0x7F in every place and is still
    // answered.
    probe.Send(0x01, {0x7F, 0x7F, 0x7F}, {0x7F, kQelFamilyID, 0x7F, 0});
    const sim::ReceivedFrame answer = probe.Answer();
    ASSERT_TRUE(answer.valid);
    EXPECT_EQ(answer.proc, 0x02);
    EXPECT_EQ(answer.device, 0x00);
    EXPECT_EQ(answer.product, 0x05);
    sim::PayloadReader in(answer.payload);
    EXPECT_EQ(in.u8(), 0x00);
    EXPECT_EQ(in.u8(), kQelFamilyID);
    EXPECT_EQ(in.u8(), 0x05);
    EXPECT_EQ(in.u8(), 0);  // not waiting for a download
    EXPECT_GT(in.u8(), 1);  // the extended part follows
    // The first string is read only to reach the name that follows it.
    in.str();
    EXPECT_EQ(in.str(), "Pelko");

    // After setDownloadMode(true), the fourth payload byte, 0 above, turns to 1.
    unit.setDownloadMode(true);
    probe.Send(0x01, {0x7F, 0x7F, 0x7F}, {0x7F, 0x7F, 0x7F, 0});
    EXPECT_EQ(probe.Answer().payload[3], 1);
}

TEST_F(Unit, IgnoresFramesForOtherUnits) {
    probe.Send(0x01, {0x7F, 0x7F, 0x7F}, {0x7F, kQelFamilyID, 0x02, 0});  // a Vanta's product
    probe.Send(0x08, {}, {0x01, kQelFamilyID, 0x05, 0});                  // another device ID
    probe.Send(0x08, {}, {0x00, 0x1B, 0x05, 0});                          // another family
    EXPECT_THAT(probe.Frames(), IsEmpty());
    // Ignored frames are still recorded, so received() holds all three.
    EXPECT_EQ(unit.received().size(), 3u);
}

TEST_F(Unit, AnswersConfigurationWithTheCurrentPreset) {
    probe.Send(0x39, {0x01, 0x07, 0x04, 0x00, 0x00, 0x01});  // load user 8
    probe.Clear();
    probe.Send(0x08, {});
    const sim::ReceivedFrame answer = probe.Answer();
    EXPECT_EQ(answer.proc, 0x09);
    // The loaded bank and index, 0x01 and 0x07, come back near the end of the answer.
    EXPECT_EQ(answer.payload, (Bytes{0x01, 0x03, 0x00, 0x02, 0x01, 0x01, 0x07, 0x00}));
}

TEST_F(Unit, AnswersNamesOfEachBank) {
    struct Case {
        std::uint8_t bank;
        int count;
        const char* first;
    };
    // Banks 0 and 1 list 99 names each; banks 2 and 3 answer with a count of 0 and no names.
    for (const Case c :
         {Case{0, 99, "Large Hall 1"}, Case{1, 99, "User 1"}, Case{3, 0, ""}, Case{2, 0, ""}}) {
        probe.Send(0x21, {c.bank});
        const sim::ReceivedFrame answer = probe.Answer();
        EXPECT_EQ(answer.proc, 0x22);
        sim::PayloadReader in(answer.payload);
        EXPECT_EQ(in.u8(), c.bank);
        EXPECT_EQ(in.u8(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(in.str(), c.first);
        }
        // Names after the first are checked only against the 16-character limit; a remaining() of
        // 0 shows that no bytes trail the last one.
        for (int i = 1; i < c.count; ++i)
            EXPECT_LE(in.str().size(), 16u);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST_F(Unit, AnswersPresetRequestsWithTheParameterList) {
    unit.setParameter({kParamID_EffectMix, kPosition_Proc1}, 0x1234);
    // 0x04, 0x00 selects the edit buffer, the same pair the move requests use for it; the listed
    // entries are compared with editBuffer() as a whole.
    probe.Send(0x2A, {0x04, 0x00});
    const sim::ReceivedFrame answer = probe.Answer();
    EXPECT_EQ(answer.proc, 0x2D);
    sim::PayloadReader in(answer.payload);
    const int count = in.i16();
    sim::ParamMap listed;
    std::vector<std::uint16_t> order;
    for (int i = 0; i < count; ++i) {
        const sim::ParamKey key = in.key();
        // value() is empty when its bytes do not read; such an entry is kept as -1, and in.ok()
        // below reports the failed read.
        listed[key] = in.value().value_or(-1);
        order.push_back(key.id);
    }
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(listed, unit.editBuffer());
    // The routing first, then both effect types (read by the routing's list), then the rest.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], kParamID_Routing);
    EXPECT_EQ(order[1], kParamID_EffectType);
    EXPECT_EQ(order[2], kParamID_EffectType);
    for (std::size_t i = 3; i < order.size(); ++i) {
        EXPECT_NE(order[i], kParamID_Routing) << i;
        EXPECT_NE(order[i], kParamID_EffectType) << i;
    }

    // A factory preset is answered with the same list frame.
    probe.Send(0x2A, {0x00, 0x05});
    EXPECT_EQ(probe.Answer().proc, 0x2D);
    probe.Send(0x2A, {0x03, 0x00});  // the third bank holds nothing
    const sim::ReceivedFrame refusal = probe.Answer();
    // A refusal is a 0x7F frame whose payload starts with the proc of the refused request.
    EXPECT_EQ(refusal.proc, 0x7F);
    EXPECT_EQ(refusal.payload[0], 0x2A);
}

TEST_F(Unit, ParameterRequestsAndSets) {
    // This key reads 0 while GUI mode is off; setting it to 1 turns the mode on and, like every
    // set here, draws no answer.
    probe.Send(0x40, {0x30, 0x0A, 0x00});
    EXPECT_EQ(probe.Answer().payload, (Bytes{0x30, 0x0A, 0x00, 0x00}));
    probe.Send(0x41, {0x30, 0x0A, 0x00, 0x01});  // GUI mode on
    EXPECT_THAT(probe.Frames(), IsEmpty());
    EXPECT_TRUE(unit.guiMode());
    // 0x82 marks a two-byte value, so 0x01, 0x00 is 256; the key's third byte 0x03 is Proc2, and
    // 0x02 is Proc1 elsewhere in these tests.
    probe.Send(0x41, {0x0C, 0x42, 0x03, 0x82, 0x01, 0x00});
    EXPECT_THAT(probe.Frames(), IsEmpty());
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc2}), 256);
    probe.Send(0x40, {0x0C, 0x42, 0x03});
    // The request answers with the key and the value in the same form they were set.
    EXPECT_EQ(probe.Answer().payload, (Bytes{0x0C, 0x42, 0x03, 0x82, 0x01, 0x00}));
    probe.Send(0x40, {0x12, 0x34, 0x02});  // nothing of that ID
    EXPECT_EQ(probe.Answer().proc, 0x7F);
}

TEST_F(Unit, ReportsGuiModeAlreadyOn) {
    unit.setGuiMode(true);
    probe.Send(0x40, {0x30, 0x0A, 0x00});
    EXPECT_EQ(probe.Answer().payload, (Bytes{0x30, 0x0A, 0x00, 0x01}));
}

TEST_F(Unit, RenamesUserPresetsOnly) {
    // Eighteen letters are sent; only the first 16 are kept.
    probe.Send(0x29, {0x01, 0x04, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
                      'J',  'K',  'L', 'M', 'N', 'O', 'P', 'Q', 'R', 0x00});
    EXPECT_THAT(probe.Frames(), IsEmpty());
    EXPECT_EQ(unit.preset(1, 4)->name, "ABCDEFGHIJKLMNOP");
    // Bank 0 refuses a rename and keeps its factory name.
    probe.Send(0x29, {0x00, 0x04, 'X', 0x00});
    EXPECT_EQ(probe.Answer().proc, 0x7F);
    EXPECT_EQ(unit.preset(0, 4)->name, "Chamber 1");
}

TEST_F(Unit, MovesPresetsAndNotifies) {
    // Load factory 13 into the edit buffer.
    probe.Send(0x39, {0x00, 0x0C, 0x04, 0x00, 0x00, 0x01});
    // Loading reports itself with a 0x70 note that echoes the source (bank 0, index 12) and the
    // edit buffer pair 0x04, 0x00.
    sim::ReceivedFrame note = probe.Answer();
    EXPECT_EQ(note.proc, 0x70);
    EXPECT_EQ(note.payload, (Bytes{0x03, 0x00, 0x0C, 0x04, 0x00}));
    EXPECT_EQ(unit.editBuffer(), unit.preset(0, 12)->params);
    EXPECT_EQ(unit.currentBank(), 0);
    EXPECT_EQ(unit.currentPreset(), 12);

    // Store the edit buffer as user 6 named "Hall".
    probe.Send(0x39, {0x04, 0x00, 0x01, 0x05, 'H', 'a', 'l', 'l', 0x00, 0x01});
    note = probe.Answer();
    // The note echoes the source (the edit buffer) and the target (bank 1, index 5), without the
    // name.
    EXPECT_EQ(note.payload, (Bytes{0x03, 0x04, 0x00, 0x01, 0x05}));
    EXPECT_EQ(unit.preset(1, 5)->name, "Hall");
    EXPECT_EQ(unit.preset(1, 5)->params, unit.editBuffer());

    // The factory bank cannot be written.
    probe.Send(0x39, {0x04, 0x00, 0x00, 0x05, 0x00, 0x01});
    EXPECT_EQ(probe.Answer().proc, 0x7F);
}

TEST_F(Unit, ProgramSequenceWritesTheEditBuffer) {
    probe.Send(0x2B, {0x04, 0x00, 'U', 's', 'e', 'r', 'P', 'r', 'e', 's', 'e', 't', 0x00, 0x00,
                      0x02, 0x00, 0x02});
    // Header (0x2B), list (0x2D) and end (0x2C) all go unanswered. The list holds two entries: key
    // 0x0C, 0x44, 0x01 with 0x82, 0x06, 0x04 gives 0x604, and key 0x0C, 0x42, 0x02 with the single
    // byte 0x0C gives 12.
    probe.Send(0x2D, {0x00, 0x02, 0x0C, 0x44, 0x01, 0x82, 0x06, 0x04, 0x0C, 0x42, 0x02, 0x0C});
    probe.Send(0x2C, {});
    EXPECT_THAT(probe.Frames(), IsEmpty());
    EXPECT_EQ(unit.parameter({kParamID_Routing, kPosition_Global}), 0x604);
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc1}), 12);
}

// A new effect type brings its own controls, whether it comes alone or in a program: the unit
// then reports only the controls of the type it runs (what it held for a control of both types
// stays). An effect type the unit does not know changes the type alone.
TEST_F(Unit, ANewEffectTypeBringsItsOwnControls) {
    const sim::ParamKey type{kParamID_EffectType, kPosition_Proc2};
    const sim::ParamKey preDelay{0x789, kPosition_Proc2};   // Small Hall only
    const sim::ParamKey decay{0x78B, kPosition_Proc2};      // both
    const sim::ParamKey plateSize{0x791, kPosition_Proc2};  // Large Plate only
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc2};
    struct Case {
        const char* how;
        std::uint8_t proc;
        Bytes payload;
    };
    // The program case also sends plateSize 9, so plateSize ends at 9 there and stays at 3 when
    // the type comes alone.
    const Case cases[] = {
        {"alone", 0x41, sim::PayloadWriter().entry(type, 0x460).data()},
        {"in a program", 0x2D,
         sim::PayloadWriter().i16(2).entry(type, 0x460).entry(plateSize, 9).data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case rebuilds the same start, type 0x45D with all four controls, because the first
        // case removes preDelay.
        unit.setParameter(type, 0x45D);
        unit.setParameter(preDelay, 81);
        unit.setParameter(decay, 16);
        unit.setParameter(mix, 40);
        unit.setParameter(plateSize, 3);
        ASSERT_TRUE(unit.editBuffer().contains(preDelay));
        probe.Send(c.proc, c.payload);
        EXPECT_THAT(probe.Frames(), IsEmpty());
        const sim::ParamMap after = unit.editBuffer();
        EXPECT_EQ(after.at(type), 0x460);
        EXPECT_FALSE(after.contains(preDelay));
        EXPECT_EQ(after.at(decay), 16);
        EXPECT_EQ(after.at(mix), 40);
        EXPECT_EQ(after.at(plateSize), c.proc == 0x2D ? 9 : 3);
    }
    // The unknown type changes alone, and decay, still 16 after the second case, is untouched.
    probe.Send(0x41, sim::PayloadWriter().entry(type, 0x7FF).data());
    EXPECT_THAT(probe.Frames(), IsEmpty());
    EXPECT_EQ(unit.parameter(type), 0x7FF);
    EXPECT_EQ(unit.parameter(decay), 16);
}

TEST_F(Unit, BulkDumpRestoresIntoAnotherUnit) {
    unit.setPresetName(1, 2, "Mine");
    probe.Send(0x18, {0x00});
    const auto frames = probe.Frames();
    // Start, settings, each of the 99 user presets as preset start, list and end, end.
    ASSERT_EQ(frames.size(), 3u + 3u * 99u);
    EXPECT_EQ(frames.front().proc, 0x19);
    EXPECT_EQ(frames.back().proc, 0x1B);

    // The dump sent back as one transfer to a fresh unit reproduces the user bank.
    sim::SimulatedUnit fresh(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko 2"));
    Probe freshProbe(fresh);
    Bytes file;
    // The raw bytes of all 300 frames are joined and sent in one piece, so the fresh unit must
    // find the frame boundaries itself.
    for (const auto& f : frames)
        file.insert(file.end(), f.raw.begin(), f.raw.end());
    freshProbe.SendRaw(file);
    // A restore draws no answer.
    EXPECT_THAT(freshProbe.Frames(), IsEmpty());
    EXPECT_EQ(fresh.preset(1, 2)->name, "Mine");
    for (int i = 0; i < 99; ++i)
        EXPECT_EQ(fresh.preset(1, i)->params, unit.preset(1, i)->params);
}

TEST_F(Unit, FirmwareMessages) {
    unit.setSectorLayout(100, {{0, 250}, {0x10000, 64}});
    // 0x7B enters download mode and is acknowledged with 0x7E.
    probe.Send(0x7B, {0x00});
    EXPECT_EQ(probe.Answer().proc, 0x7E);
    EXPECT_TRUE(unit.downloadMode());

    probe.Send(0x78, {});
    // 100 comes back as 0x00, 0x64 and the sector count as 0x02. Each sector follows as a
    // four-byte start and a four-byte size: 0 with 250 (0xFA), then 0x10000 with 64 (0x40).
    EXPECT_EQ(probe.Answer().payload,
              (Bytes{0x01, 0x00, 0x64, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0xFA, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}));

    // The chunk carries a four-byte address (100), a two-byte length (2) and then the data, which
    // is stored under its address.
    probe.Send(0x7A, {0x00, 0x00, 0x00, 0x64, 0x00, 0x02, 0xAB, 0xCD});
    EXPECT_EQ(probe.Answer().payload, (Bytes{0x7A, 0x00}));
    EXPECT_EQ(unit.firmwareChunks().at(100), (Bytes{0xAB, 0xCD}));

    // answerNack(0x7A, 1, 9) makes a single 0x7A request answer with error 9; the one after it is
    // acknowledged again.
    unit.answerNack(0x7A, 1, 9);
    probe.Send(0x7A, {0x00, 0x00, 0x00, 0x64, 0x00, 0x01, 0x00});
    EXPECT_EQ(probe.Answer().payload, (Bytes{0x7A, 0x09}));
    probe.Send(0x7A, {0x00, 0x00, 0x00, 0x64, 0x00, 0x01, 0x00});
    EXPECT_EQ(probe.Answer().proc, 0x7E);

    unit.sendFlashStatus();
    EXPECT_EQ(probe.Answer().proc, 0x7B);
}

TEST_F(Unit, RefusesMalformedRequests) {
    struct Case {
        const char* what;
        std::uint8_t proc;
        Bytes payload;
        std::uint8_t error;
    };
    // 0x01, 0x01 is the length 257, one over the limit, and 257 data bytes follow.
    Bytes oversizeChunk = {0x00, 0x00, 0x00, 0x00, 0x01, 0x01};  // 257 bytes, 256 at the most
    oversizeChunk.resize(oversizeChunk.size() + 257, 0xAA);
    const Case cases[] = {
        {"names_without_bank", 0x21, {}, 2},
        {"rename_without_name", 0x29, {0x01, 0x02}, 2},
        {"move_cut_short", 0x39, {0x01, 0x02, 0x04}, 2},
        {"value_of_unknown_form", 0x41, {0x0C, 0x42, 0x02, 0x85, 0x00}, 4},
        {"list_cut_short", 0x2D, {0x00, 0x02, 0x0C, 0x42, 0x02, 0x05}, 4},
        {"chunk_cut_short", 0x7A, {0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x01}, 2},
        {"chunk_above_the_largest", 0x7A, oversizeChunk, 2},
    };
    // Each refusal echoes the request's proc and the case's error code.
    for (const Case& c : cases) {
        probe.Send(c.proc, c.payload);
        const sim::ReceivedFrame answer = probe.Answer();
        EXPECT_EQ(answer.proc, 0x7F) << c.what;
        EXPECT_EQ(answer.payload, (Bytes{c.proc, c.error})) << c.what;
    }
    // No refused chunk was stored, not even the complete oversize one.
    EXPECT_TRUE(unit.firmwareChunks().empty());
}

TEST_F(Unit, StaysSilentWhenTold) {
    // setSilentTo(0x08, 2) drops the next two 0x08 requests; the third is answered.
    unit.setSilentTo(0x08, 2);
    probe.Send(0x08, {});
    probe.Send(0x08, {});
    EXPECT_THAT(probe.Frames(), IsEmpty());
    probe.Send(0x08, {});
    EXPECT_EQ(probe.Answer().proc, 0x09);

    // After setSilent(true), even the identity and names requests go unanswered.
    unit.setSilent(true);
    probe.Send(0x01, {0x7F, 0x7F, 0x7F});
    probe.Send(0x21, {0x00});
    EXPECT_THAT(probe.Frames(), IsEmpty());
}

TEST_F(Unit, RecordsEveryFrameDecoded) {
    probe.Send(0x41, {0x0C, 0x42, 0x02, 0x05});
    // Flipping a bit in the byte before the last leaves a frame that is recorded but marked
    // invalid.
    Bytes corrupt = sim::buildFrame({0x00, kQelFamilyID, 0x05, 0x41}, {0x01});
    corrupt[corrupt.size() - 2] ^= 0x01;
    probe.SendRaw(corrupt);
    probe.Frames();
    const auto received = unit.received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].valid);
    EXPECT_EQ(received[0].proc, 0x41);
    EXPECT_EQ(received[0].device, 0x00);
    EXPECT_EQ(received[0].family, kQelFamilyID);
    EXPECT_EQ(received[0].product, 0x05);
    EXPECT_EQ(received[0].payload, (Bytes{0x0C, 0x42, 0x02, 0x05}));
    EXPECT_FALSE(received[1].valid);
    // received(0x41) filters by proc and finds only the valid frame.
    EXPECT_EQ(unit.received(0x41).size(), 1u);
}

TEST_F(Unit, FrontPanel) {
    // Front-panel actions send unasked frames: a 0x70 note naming bank 1, preset 9, and a 0x41 set
    // whose value 300 is written as 0x82, 0x01, 0x2C (1 × 256 + 44).
    unit.frontPanelLoadPreset(1, 9);
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc2}, 300);
    const auto frames = probe.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].proc, 0x70);
    EXPECT_EQ(frames[0].payload, (Bytes{0x00, 0x01, 0x09}));
    EXPECT_EQ(frames[1].proc, 0x41);
    EXPECT_EQ(frames[1].payload, (Bytes{0x0C, 0x42, 0x03, 0x82, 0x01, 0x2C}));
    EXPECT_EQ(unit.currentPreset(), 9);
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc2}), 300);
}

TEST_F(Unit, SplitsItsOutputWithRealTimeBytes) {
    // setOutputSplit(3, true) cuts the answer into three packets with a 0xF8 real-time byte
    // opening the second, plus a trailing 0xFE; Frames() still joins them into one valid frame.
    unit.setOutputSplit(3, true);
    probe.Send(0x08, {});
    const auto packets = probe.Packets();
    ASSERT_EQ(packets.size(), 4u);  // three pieces and an active-sensing byte
    EXPECT_EQ(packets[1].front(), 0xF8);
    EXPECT_EQ(packets[3], Bytes{0xFE});
    const auto frames = probe.Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].valid);
}

TEST_F(Unit, EmitsBrokenFramesOnRequest) {
    unit.emitCorruptFrame();
    unit.emitShortFrame();
    unit.emitOversizeFrame();
    unit.emitForeignFrame();
    const auto frames = probe.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].error, "MIDI SysEx message is corrupt");
    // The short frame is 7 raw bytes long and the oversize one 3100.
    EXPECT_EQ(frames[1].raw.size(), 7u);
    EXPECT_EQ(frames[2].raw.size(), 3100u);
    EXPECT_EQ(frames[3].error, "another maker's frame");
}

TEST_F(Unit, StateCanBeReadWhileRequestsArrive) {
    // editBuffer() and received() are read on another thread while 200 sets arrive on this one.
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            (void)unit.editBuffer();
            (void)unit.received().size();
        }
    });
    for (int i = 0; i < 200; ++i)
        probe.Send(0x41, {0x0C, 0x42, 0x02, static_cast<std::uint8_t>(i % 100)});
    reader.join();
    probe.Frames();
    // The last set sent 199 % 100 = 99, so that is the value left.
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc1}), 199 % 100);
}

TEST(Units, SeveralUnitsAnswerEachOnItsOwnEndpoints) {
    sim::SimulatedUnit a(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko A"));
    sim::SimulatedUnit b(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko B"));
    Probe probeA(a);
    Probe probeB(b);
    // Unit a loads bank 1, index 3 and answers with a note on its own probe, while b answers its
    // 0x08 and keeps preset 0.
    probeA.Send(0x39, {0x01, 0x03, 0x04, 0x00, 0x00, 0x01});
    probeB.Send(0x08, {});
    EXPECT_EQ(probeA.Answer().proc, 0x70);
    EXPECT_EQ(probeB.Answer().proc, 0x09);
    EXPECT_EQ(a.currentPreset(), 3);
    EXPECT_EQ(b.currentPreset(), 0);
}

}  // namespace
