// The KXV page on the simulated bus with the virtual clock: the Read, Write and Default
// sequences frame by frame, silent and odd receivers, the time-out, and what happens when an
// operation is started, stopped or cut short.

#include <map>
#include <optional>
#include <tuple>

#include "kxv_page_harness.h"
#include "receivers/kxv_messages.h"

namespace {

using namespace kestrova::test;
using namespace kxv;
using kxv::page_ids::kDefault;
using kxv::page_ids::kRead;
using kxv::page_ids::kWrite;

// An empty fixture: everything the tests below use beyond this file, the page, the simulated
// receiver, the recorded wire and the virtual clock, comes from KxvPageTest and the harness
// header.
class KxvExchangeTest : public KxvPageTest {};

// Values of the receiver unlike the factory ones, so what the pages show must come from it.
struct ReceiverSet {
    // Parameter name as the harness's SetReceiverValue, K and Code take it.
    const char* key;
    // The raw value the receiver reports, before the page turns it into a radio, combo entry or
    // edit text.
    int value;
};
// Twenty-six entries, one per parameter, the count the Read test expects to see shown. Directions
// use 0 and 255, which the combos show as Reverse and Positive. Offset angles are raw values,
// shown less 128.
constexpr ReceiverSet kOwnValues[] = {
    {"WingType", 2},
    {"MountingType", 3},
    {"CompensationDirection_Aileron1", 0},
    {"CompensationDirection_Elevator1", 255},
    {"CompensationDirection_Rudder", 0},
    {"CompensationDirection_Aileron2", 255},
    {"CompensationDirection_Elevator2", 0},
    {"StabilizeGain_Aileron", 10},
    {"StabilizeGain_Elevator", 20},
    {"StabilizeGain_Rudder", 30},
    {"AutoLevelGain_Aileron", 40},
    {"AutoLevelGain_Elevator", 60},
    {"UprightGain_Elevator", 70},
    {"UprightGain_Rudder", 90},
    {"CrabGain_Aileron", 150},
    {"CrabGain_Rudder", 200},
    {"AutoLevelOffsetAngle_Aileron", 108},
    {"AutoLevelOffsetAngle_Elevator", 148},
    {"UprightOffsetAngle_Elevator", 120},
    {"UprightOffsetAngle_Rudder", 128},
    {"CrabOffsetAngle_Aileron", 135},
    {"CrabOffsetAngle_Rudder", 110},
    {"KXV_Enable", 1},
    {"AUX1", 1},
    {"AUX2", 0},
    {"QuickMode", 1},
};

TEST_F(KxvExchangeTest, ReadSendsEnterPollsEachParameterUntilItsAnswerThenLeaveAndShowsAll26) {
    for (const ReceiverSet& s : kOwnValues) SetReceiverValue(s.key, s.value);
    StartOnReceiver();
    // Frames already on the wire are skipped; only what the Read sends from here on is checked.
    const std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(kReadMs);
    EXPECT_FALSE(page.SequenceRunning());

    // The second argument brings in the poll frames, which the checks below count between
    // requests.
    const std::vector<WrittenFrame> f = Since(first, true);
    ASSERT_GE(f.size(), 4u);
    EXPECT_FALSE(f[0].poll);
    EXPECT_EQ(f[0].type, bus::kTypeEnter);
    EXPECT_EQ(f[0].address, 0xBA);
    EXPECT_EQ(f[0].dataId, 0x0C30);
    // The enter frame is followed by two polls before the first parameter's request.
    EXPECT_TRUE(f[1].poll && f[1].address == 0xBA);
    EXPECT_TRUE(f[2].poll && f[2].address == 0xBA);
    // Index 3 is the first Read request: enter at 0 and the two polls at 1 and 2 come before it.
    std::size_t i = 3;
    for (const Parameter& p : kParameters) {
        ASSERT_LT(i, f.size());
        EXPECT_FALSE(f[i].poll) << p.key;
        EXPECT_EQ(f[i].type, bus::kTypeRead) << p.key;
        EXPECT_EQ(f[i].param, p.code) << p.key << ": parameters go in the exchange order";
        ++i;
        // Counts the polls after one request, up to the next non-poll frame, the next request or
        // the leave.
        int polls = 0;
        while (i < f.size() && f[i].poll) ++polls, ++i;
        EXPECT_GE(polls, 1) << p.key;
        EXPECT_LE(polls, 3) << p.key << ": an answering receiver needs no repeat";
    }
    // After the last parameter's polls, exactly one frame may remain, and it must be the leave.
    ASSERT_EQ(i + 1, f.size()) << "the leave frame ends it";
    EXPECT_EQ(f[i].type, bus::kTypeLeave);

    for (const ReceiverSet& s : kOwnValues) EXPECT_EQ(page.HeldValue(K(s.key)), s.value) << s.key;
    // WingType 2 checks the third wing radio, and MountingType 3 checks the fourth mounting radio.
    EXPECT_EQ(Checked(wing, wing_ids::kFirstRadio + 2), BST_CHECKED) << "Wing_Vtail_Ail";
    EXPECT_EQ(Checked(mounting, mounting_ids::kFirstRadio + 3), BST_CHECKED) << "Left up";
    // A raw 0 selects entry 1 (Reverse) and 255 selects entry 0 (Positive).
    EXPECT_EQ(ComboSelection(Control("CompensationDirection_Aileron1")), 1) << "AIL1 Reverse";
    EXPECT_EQ(ComboSelection(Control("CompensationDirection_Elevator1")), 0) << "ELE1 Positive";
    // Gains show unchanged, so 10 reads "10" and 200 reads "200".
    EXPECT_STREQ(Text(gains, Control("StabilizeGain_Aileron")), "10");
    EXPECT_STREQ(Text(gains, Control("CrabGain_Rudder")), "200");
    // Offset angles show as the raw value less 128: 108 gives -20, 148 gives 20 and 135 gives 7.
    EXPECT_STREQ(Text(angles, Control("AutoLevelOffsetAngle_Aileron")), "-20");
    EXPECT_STREQ(Text(angles, Control("AutoLevelOffsetAngle_Elevator")), "20");
    EXPECT_STREQ(Text(angles, Control("CrabOffsetAngle_Aileron")), "7");
    EXPECT_EQ(Checked(page, page_ids::kKxvEnable), BST_CHECKED);
    EXPECT_EQ(Checked(wing, wing_ids::kAux1), BST_CHECKED);
    EXPECT_EQ(Checked(wing, wing_ids::kQuickMode), BST_CHECKED);
    EXPECT_TRUE(modal.shown().empty()) << "a Read that ran through says nothing";
}

TEST_F(KxvExchangeTest, TheControlsStayLockedUntilTheTimeOutAndTheProgressRunsOnTime) {
    StartOnReceiver();
    ASSERT_TRUE(Click(&page, kRead));
    EXPECT_FALSE(ControlsEnabled());
    AdvanceMs(kReadMs);
    // The Read's frames are done by now, yet the controls stay locked, because the lock is tied to
    // the time-out and not to the sequence.
    EXPECT_FALSE(ControlsEnabled()) << "the lock does not follow the sequence";
    EXPECT_TRUE(page.GetDlgItem(page_ids::kProgress)->IsWindowVisible());
    // Brings the clock to 13000 ms after the click, the end of 100 progress ticks of 130 ms.
    AdvanceMs(100 * 130 - kReadMs);
    EXPECT_FALSE(page.GetDlgItem(page_ids::kProgress)->IsWindowVisible()) << "100 ticks of 130 ms";
    EXPECT_EQ(page.m_nProgress, 0);
    // Stops at 14999 ms, one short of the 15000 ms time-out, so the controls must still be locked.
    AdvanceMs(15000 - 100 * 130 - 1);
    EXPECT_FALSE(ControlsEnabled());
    AdvanceMs(1);
    EXPECT_TRUE(ControlsEnabled());
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_TRUE(modal.shown().empty());
}

TEST_F(KxvExchangeTest,
       ReadOfASilentReceiverRepeatsItsFirstRequestEvery26TicksAndEndsAtTheTimeOut) {
    receiver->SetFault(sim::DeviceFault::kSilent, true);
    StartOnReceiver();
    const std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kRead));
    // One millisecond short of the time-out, so no failure message is up yet.
    AdvanceMs(14999);
    EXPECT_TRUE(modal.shown().empty());
    const std::vector<WrittenFrame> reads = OfType(Since(first), bus::kTypeRead);
    ASSERT_GE(reads.size(), 10u);
    // The first wait is shorter: its reply ticks count from the start of the Read.
    for (std::size_t i = 2; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].param, Code("WingType"));
        // Times are in microseconds: 260'000 is 260 ms, 26 reply ticks of 10 ms each.
        EXPECT_EQ(reads[i].at - reads[i - 1].at, 260'000) << "26 reply ticks of 10 ms";
    }
    // Within one 260 ms wait there are 26 ticks of 10 ms. One carries the repeated request and the
    // other 25 carry a poll each, which is the count checked here.
    int polls = 0;
    for (const WrittenFrame& f : Since(first, true))
        if (f.poll && f.at > reads[1].at && f.at < reads[2].at) ++polls;
    EXPECT_EQ(polls, 25);

    // The 15000th millisecond fires the time-out, and its message is the only one shown.
    AdvanceMs(1);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kOperationFailed});
    EXPECT_FALSE(AnyTimerRunning()) << "the time-out ends the sequence";
    EXPECT_TRUE(ControlsEnabled());
    // Any frame after this point would mean a sequence outlived its time-out.
    const std::size_t atTimeOut = wire->frames.size();
    AdvanceMs(2000);
    EXPECT_EQ(wire->frames.size(), atTimeOut) << "no master left polling after the time-out";
}

TEST_F(KxvExchangeTest, AnswersOfAnotherTypeOrForACodeThatIsNoParameterSetNoFlag) {
    auto line = std::make_shared<ScriptedLine>();
    int polls = 0;
    line->answer = [&](const WrittenFrame& f,
                       const std::vector<WrittenFrame>&) -> std::optional<ScriptedLine::Body> {
        // Requests, enter and leave get no reply; only polls are answered.
        if (!f.poll) return std::nullopt;
        // Alternately an answer about 0x8A and telemetry that carries 0x80 where a code would be.
        if (++polls % 2) return ScriptedLine::Body{0x32, 0x30, 0x0C, 0x8A, 7, 0, 0, 0};
        return ScriptedLine::Body{0x10, 0x30, 0x0C, 0x80, 7, 0, 0, 0};
    };
    StartOn(line);
    const std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(2000);
    // The Read never gets past the first parameter, because neither reply names WingType.
    EXPECT_EQ(page.m_nReadStep, 4u) << "still waiting for the answer about 0x80";
    // Neither reply sets any acknowledgement flag.
    for (int flag : page.m_nAckFlags) EXPECT_EQ(flag, 0);
    // With no answer taken, WingType keeps the 0 it held before the Read.
    EXPECT_EQ(page.HeldValue(K("WingType")), 0);
    for (const WrittenFrame& f : OfType(Since(first), bus::kTypeRead))
        EXPECT_EQ(f.param, Code("WingType"));
}

TEST_F(KxvExchangeTest, WriteClampsATypedGainOf250To200AndWaitsForThatReadBack) {
    StartOnReceiver();
    ReadAll();
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 2));
    ASSERT_TRUE(Type(&gains, Control("StabilizeGain_Aileron"), "250"));
    modal.Clear();
    const std::size_t first = wire->frames.size();
    // Runs the Write for its first 800 ms, so the keys below arrive while it is sending.
    Run(kWrite, 800);
    for (UINT key : {VK_ESCAPE, VK_RETURN}) ASSERT_TRUE(PressKey(&main(), 0, key));
    // Lets the Write run to the full kWriteMs from its start.
    AdvanceMs(kWriteMs - 800);
    EXPECT_TRUE(main().m_hWnd->isVisible()) << "Escape and Enter end no Write";
    EXPECT_FALSE(page.SequenceRunning());
    EXPECT_TRUE(modal.shown().empty());

    const std::vector<WrittenFrame> writes = OfType(Since(first), bus::kTypeWrite);
    for (const Parameter& p : kParameters) {
        int count = 0;
        for (const WrittenFrame& w : writes)
            if (w.param == p.code) {
                ++count;
                // Only the parameter at index 7, the one typed into, goes out as the clamped 200.
                // Every other value goes out at its factory value, which ReadAll brought back from
                // the simulated receiver.
                EXPECT_EQ(w.value, p.k == 7 ? 200 : p.factory) << p.key;
            }
        EXPECT_GE(count, 1) << p.key;
        // The read-back of a pass is taken after that pass's test, so it counts at the next.
        EXPECT_LE(count, 2) << p.key;
    }
    // The receiver, the page's held value and the edit all agree on the clamped 200.
    EXPECT_EQ(ReceiverValue("StabilizeGain_Aileron"), 200);
    EXPECT_EQ(page.HeldValue(K("StabilizeGain_Aileron")), 200);
    EXPECT_STREQ(Text(gains, Control("StabilizeGain_Aileron")), "200")
        << "the edit shows what was sent";
    EXPECT_EQ(Since(first).back().type, bus::kTypeLeave);
}

TEST_F(KxvExchangeTest, DefaultTicksKxvEnableAndWritesEveryFactoryValue) {
    for (const ReceiverSet& s : kOwnValues) SetReceiverValue(s.key, s.value);
    // KXV_Enable is set to 0 after the loop, so the check box starts unticked and the Default has
    // to tick it.
    SetReceiverValue("KXV_Enable", 0);
    StartOnReceiver();
    EXPECT_EQ(Checked(page, page_ids::kKxvEnable), BST_UNCHECKED);
    const std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kDefault));
    // The box is ticked at the click, before the clock moves and before any frame is answered.
    EXPECT_EQ(Checked(page, page_ids::kKxvEnable), BST_CHECKED);
    AdvanceMs(1200);
    // Keys pressed half-way end neither the Default nor the program: no mixed set is left.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) ASSERT_TRUE(PressKey(&main(), 0, key));
    AdvanceMs(kWriteMs - 1200);
    EXPECT_TRUE(main().m_hWnd->isVisible());
    // Every parameter, including the 26 set away from factory above, ends at its factory value on
    // the receiver.
    for (const Parameter& p : kParameters) EXPECT_EQ(ReceiverValue(p.k), p.factory) << p.key;
    bool enableSent = false;
    for (const WrittenFrame& w : OfType(Since(first), bus::kTypeWrite))
        enableSent |= w.param == Code("KXV_Enable") && w.value == 1;
    EXPECT_TRUE(enableSent);
    // The factory StabilizeGain_Elevator is 80, which replaces the 20 read from the receiver.
    EXPECT_STREQ(Text(gains, Control("StabilizeGain_Elevator")), "80");
    EXPECT_EQ(ComboSelection(Control("CompensationDirection_Rudder")), 0) << "RUD Positive";
    EXPECT_EQ(kxv::ShownPicture(wing, wing_ids::kPicture), IDB_KXV_WING_NORMAL);
    EXPECT_EQ(kxv::ShownPicture(mounting, mounting_ids::kPicture), IDB_KXV_MOUNT_LEVEL);
}

TEST_F(KxvExchangeTest, ASecondReadStartsFromStepZeroWithClearedFlagsAndOnlyOneSequenceRuns) {
    StartOnReceiver();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(300);
    // The first Read is well under way, more than ten steps in, when the second one starts.
    ASSERT_GT(page.m_nReadStep, 10u);
    const std::size_t second = wire->frames.size();
    page.OnBnClickedRead();  // its button is locked; the command can still arrive
    EXPECT_EQ(page.m_nReadStep, 0u);
    for (int flag : page.m_nAckFlags) EXPECT_EQ(flag, 0);
    AdvanceMs(kReadMs);
    const std::vector<WrittenFrame> f = Since(second, true);
    ASSERT_GE(f.size(), 2u);
    // The first frame after the restart is the old Read's leave, so the receiver is taken out of
    // configuration before the new enter.
    EXPECT_EQ(f[0].type, bus::kTypeLeave) << "the first Read leaves before the second enters";
    EXPECT_EQ(f[1].type, bus::kTypeEnter);
    EXPECT_EQ(OfType(f, bus::kTypeLeave).size(), 2u);
    // Exactly 26 requests follow, one full set from the new Read; the old Read sends no more
    // requests.
    EXPECT_EQ(OfType(f, bus::kTypeRead).size(), 26u);
    // Strictly rising times show that no two frames share a tick, so only one sequence is driving
    // the bus.
    for (std::size_t i = 1; i < f.size(); ++i)
        EXPECT_GT(f[i].at, f[i - 1].at) << "one frame a tick: a single master";
}

TEST_F(KxvExchangeTest, AWriteStartedDuringAReadEndsTheRead) {
    StartOnReceiver();
    ReadAll();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(200);
    // The Write's handler must stop the Read's sequence and reply timers before it starts its own.
    page.OnBnClickedWrite();
    EXPECT_FALSE(Running(timers::kReadSequence));
    EXPECT_FALSE(Running(timers::kReadReply));
    const std::size_t first = wire->frames.size();
    AdvanceMs(kWriteMs);
    const std::vector<WrittenFrame> f = Since(first, true);
    // Checks that only one master is on the bus, as in the second-Read test.
    for (std::size_t i = 1; i < f.size(); ++i) EXPECT_GT(f[i].at, f[i - 1].at);
    EXPECT_EQ(f.back().type, bus::kTypeLeave);
    EXPECT_TRUE(modal.shown().empty());
}

TEST_F(KxvExchangeTest, AWriteThatTimesOutEndsItsSequenceAndSaysSo) {
    StartOnReceiver();
    ReadAll();
    receiver->SetFault(sim::DeviceFault::kCutFrames, true);
    // Runs to 9999 ms, one short of the Write's 10000 ms time-out.
    Run(kWrite, 9999);
    EXPECT_TRUE(modal.shown().empty());
    AdvanceMs(1);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kOperationFailed});
    // The leave frame went out before the message, so the receiver is no longer in configuration.
    EXPECT_FALSE(receiver->InConfig()) << "the leave frame went out first";
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_TRUE(ControlsEnabled());
    // Nothing more is sent after the time-out.
    const std::size_t atTimeOut = wire->frames.size();
    AdvanceMs(1000);
    EXPECT_EQ(wire->frames.size(), atTimeOut);
}

TEST_F(KxvExchangeTest, WriteBeforeAnyReadLoadOrDefaultSendsNothingAndSaysWhy) {
    StartOnReceiver();
    const std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kWrite));
    // The message is the three texts joined, with one space after the first.
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{std::string(texts::kNothingWritten) +
                                                             " " + texts::kNoneKnownYet +
                                                             texts::kHowToKnow});
    AdvanceMs(kWriteMs);
    EXPECT_TRUE(Since(first, true).empty());
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_TRUE(ControlsEnabled());
    // The simulated receiver still holds its factory values, so nothing reached it.
    for (const Parameter& p : kParameters) EXPECT_EQ(ReceiverValue(p.k), p.factory) << p.key;
}

// A Read that ended at its time-out leaves no values known, so Write refuses with the same text as
// before any Read.
TEST_F(KxvExchangeTest, AReadThatTimedOutDoesNotUnlockWrite) {
    receiver->SetFault(sim::DeviceFault::kSilent, true);
    StartOnReceiver();
    ReadAll();
    modal.Clear();
    ASSERT_TRUE(Click(&page, kWrite));
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{std::string(texts::kNothingWritten) +
                                                             " " + texts::kNoneKnownYet +
                                                             texts::kHowToKnow});
}

TEST_F(KxvExchangeTest, TextThatIsNoNumberStopsTheWriteBeforeAnyFrameAndNamesTheField) {
    StartOnReceiver();
    ReadAll();
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 2));
    // A valid change on another tab: the Write must not take it once any field fails.
    ASSERT_TRUE(Type(&gains, Control("StabilizeGain_Elevator"), "150"));
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 3));
    ASSERT_TRUE(Type(&angles, Control("UprightOffsetAngle_Elevator"), "12x"));
    modal.Clear();
    const std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kWrite));
    ASSERT_EQ(modal.MessageTexts().size(), 1u);
    const std::string said = modal.MessageTexts()[0];
    // The message names the field by its label and quotes the text as typed.
    EXPECT_NE(said.find("Offset Angle of Hover, Elevator"), std::string::npos) << said;
    EXPECT_NE(said.find("\"12x\""), std::string::npos) << said;
    EXPECT_NE(said.find(texts::kNothingWritten), std::string::npos) << said;
    AdvanceMs(kWriteMs);
    EXPECT_TRUE(Since(first, true).empty());
    // The held value stays at the 80 read earlier, and the receiver keeps it too.
    EXPECT_EQ(page.HeldValue(K("StabilizeGain_Elevator")), 80)
        << "nothing was taken from the controls";
    EXPECT_EQ(ReceiverValue("StabilizeGain_Elevator"), 80);
}

TEST_F(KxvExchangeTest, GainsAndAnglesBeyondWhatTheEditsTakeAreWrittenBackClamped) {
    // A reported gain of 250 goes back as 200. A raw angle of 0, which would show as -128, goes
    // back as 108, which shows as -20.
    const std::tuple<const char*, int, int> odd[] = {{"StabilizeGain_Aileron", 250, 200},
                                                     {"CrabOffsetAngle_Rudder", 0, 108}};
    for (const auto& [key, reported, written] : odd) SetReceiverValue(key, reported);
    StartOnReceiver();
    ReadAll();
    modal.Clear();
    Run(kWrite, kWriteMs);
    // Each read-back matches the clamped value that was sent, so the Write ends without a message.
    EXPECT_TRUE(modal.shown().empty()) << "the read-back matches, so the Write ends";
    EXPECT_FALSE(page.SequenceRunning());
    for (const auto& [key, reported, written] : odd) EXPECT_EQ(ReceiverValue(key), written) << key;
}

TEST_F(KxvExchangeTest, AWriteOfAValueTheReceiverKeepsOtherwiseEndsAtTheTimeOut) {
    // The receiver turns every gain of 200 down to 150: the read-back never matches.
    auto line = std::make_shared<ScriptedLine>();
    // The scripted receiver starts with every parameter at its factory value, keyed by its code.
    std::map<BYTE, BYTE> held;
    for (const Parameter& p : kParameters) held[p.code] = static_cast<BYTE>(p.factory);
    BYTE pending = 0;
    line->answer = [&](const WrittenFrame& f,
                       const std::vector<WrittenFrame>&) -> std::optional<ScriptedLine::Body> {
        // A write is stored, except that 200 is stored as 150, so that read-back can never match.
        if (!f.poll && f.type == bus::kTypeWrite)
            held[f.param] = static_cast<BYTE>(f.value == 200 ? 150 : f.value);
        // A request names the code the following polls answer about.
        if (!f.poll && f.type == bus::kTypeRead) pending = f.param;
        // Only polls after the first request get a reply.
        if (!f.poll || !pending) return std::nullopt;
        // The reply has the same layout as the others and carries the value held for the pending
        // code.
        return ScriptedLine::Body{0x32, 0x30, 0x0C, pending, held[pending], 0, 0, 0};
    };
    StartOn(line);
    ReadAll();
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 2));
    ASSERT_TRUE(Type(&gains, Control("StabilizeGain_Rudder"), "200"));
    modal.Clear();
    // 10000 ms is the Write's time-out, reached because the rudder gain's read-back never comes
    // back as 200.
    Run(kWrite, 10000);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kOperationFailed});
    EXPECT_FALSE(AnyTimerRunning());
    // The mismatched read-back leaves the rudder gain unacknowledged.
    EXPECT_EQ(page.m_nAckFlags[K("StabilizeGain_Rudder")], 0);
}

TEST_F(KxvExchangeTest, ADeviceArrivalDuringAReadStopsItAndTheNextReadRunsWhole) {
    StartOnReceiver();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(200);
    // An arrival closes the port as well as stopping the Read, as the disabled Read button below
    // shows.
    main().OnDeviceChange(DBT_DEVICEARRIVAL, 0);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kOperationFailed});
    modal.Clear();
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_FALSE(page.GetDlgItem(page_ids::kProgress)->IsWindowVisible());
    const std::size_t atStop = wire->frames.size();
    AdvanceMs(2000);
    // Nothing goes out after the stop, even 2000 ms later.
    EXPECT_EQ(wire->frames.size(), atStop);
    EXPECT_FALSE(Enabled(page, kRead)) << "the port is closed now";
    // The port has to be reopened before a second Read can be started.
    OpenPort();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(kReadMs);
    EXPECT_FALSE(page.SequenceRunning());
    EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST_F(KxvExchangeTest, AnyOtherDeviceEventDuringAWriteStopsItAndGivesTheControlsBack) {
    StartOnReceiver();
    ReadAll();
    ASSERT_TRUE(Click(&page, kWrite));
    AdvanceMs(500);
    // A device event other than an arrival stops the Write but keeps the port open.
    main().OnDeviceChange(DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kOperationFailed});
    EXPECT_FALSE(receiver->InConfig());
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_TRUE(ControlsEnabled()) << "the port stays open and the page usable";
    modal.Clear();
    // A new Write on the same open port then runs through without a message.
    Run(kWrite, kWriteMs);
    EXPECT_FALSE(page.SequenceRunning());
    EXPECT_TRUE(modal.shown().empty());
}

TEST_F(KxvExchangeTest, ClosingThePortDuringACalibrationStopsIt) {
    StartOnReceiver();
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 4));
    ASSERT_TRUE(Click(&calibration, calibration_ids::kCalibration));
    AdvanceMs(150);
    ASSERT_TRUE(Click(&main(), sensor_ids::kMainOpen));  // Close
    // The leave frame went out before the port closed, so the receiver is out of configuration.
    EXPECT_FALSE(receiver->InConfig()) << "left while the port could still carry it";
    EXPECT_FALSE(AnyTimerRunning());
    EXPECT_FALSE(page.Calibrating());
    // With the port closed, the Calibration button is disabled, as it is before the port is ever
    // opened.
    EXPECT_FALSE(Enabled(calibration, calibration_ids::kCalibration));
    // The device tree, locked while the calibration ran, is enabled again.
    EXPECT_TRUE(Enabled(main(), sensor_ids::kMainTree)) << "the calibration's lock goes with it";
    const std::size_t atClose = wire->frames.size();
    AdvanceMs(1000);
    EXPECT_EQ(wire->frames.size(), atClose);
    EXPECT_TRUE(modal.shown().empty()) << "no tick met the closed port";
}

TEST_F(KxvExchangeTest, ThePortStateSwitchesTheFiveButtonsAndCalibration) {
    // The port is bound but not opened, so the operation buttons start disabled.
    BindPort(4);
    StartMainWindow();
    using namespace page_ids;
    for (int id : {kLoad, kSave, kRead, kWrite, kDefault}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_FALSE(Enabled(calibration, calibration_ids::kCalibration));
    EXPECT_TRUE(Enabled(page, kKxvEnable)) << "the check box is never switched";
    OpenPort();
    for (int id : {kLoad, kSave, kRead, kWrite, kDefault}) EXPECT_TRUE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(calibration, calibration_ids::kCalibration));
}


TEST_F(KxvExchangeTest, EndingTheProgramDuringAReadTakesTheReceiverOutOfConfiguration) {
    // The recording line wraps the simulated line before the port is bound, so every frame sent
    // during InitInstance is recorded.
    wire = std::make_shared<RecordingLine>(std::make_shared<SimVirtualLine>(bus));
    BindPort(4, wire);
    // The whole session runs inside this answer, because it is called when the main dialog is
    // shown as a modal dialog.
    modal.AnswerWith([this](const platform::ModalRecord& r) {
        if (r.kind == platform::ModalKind::Dialog && r.dialogId == CKestrovaDlg::IDD) {
            auto* main = static_cast<CKestrovaDlg*>(r.dialog);
            EXPECT_TRUE(Click(main, sensor_ids::kMainOpen));
            EXPECT_TRUE(SelectTreeItem(main, 1000, main->m_hTreeItems[kKxvItem]));
            EXPECT_TRUE(Click(&page, kRead));
            AdvanceMs(200);
            EXPECT_TRUE(receiver->InConfig());
            // The close box ends the dialog while the Read still has the receiver in
            // configuration.
            main->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
        }
        // Every modal shown during the run is answered with IDOK.
        return platform::ModalAnswer{IDOK};
    });
    // InitInstance returns FALSE once the main dialog has closed.
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_FALSE(receiver->InConfig());
    ASSERT_FALSE(wire->Requests().empty());
    // The last request on the wire is the leave frame, so closing takes the receiver out of
    // configuration.
    EXPECT_EQ(wire->Requests().back().type, bus::kTypeLeave);
}

}  // namespace
