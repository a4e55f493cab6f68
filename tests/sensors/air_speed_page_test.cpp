// The air-speed page as a user meets it, against the simulated bus on a virtual port and the
// virtual clock: Configure, Read, Write, Default Settings, failures at the time-out, the
// confirmation boxes, hints and the connection lamp.

#include "platform/bitmaps.h"
#include "sensor_page_harness.h"
#include "sim/bus.h"
#include "sim/sensor_kind.h"
#include "support/sim_virtual_line.h"

namespace {

using namespace kestrova::test;
using namespace sensor_ids;

// The texts are compared character for character with the message boxes, so the full-width
// exclamation marks must stay as they are.
constexpr const char* kSuccess = "Successful operation！";
constexpr const char* kFailed = "Operation failed！";

class AirSpeedPageTest : public SensorPageTest {
  protected:
    // Each test gets a fresh bus with one air-speed device at physical ID 9 and application ID 3;
    // the Configure test checks that the page finds these two values.
    void SetUp() override {
        SensorPageTest::SetUp();
        bus = std::make_shared<sim::Bus>();
        sensor = &bus->AddDevice(*sim::FindKind("airspeed"), 9, 3);
    }
    // Port open, page shown, Configure's first run over.
    void StartConfigured() {
        StartOn(std::make_shared<SimVirtualLine>(bus));
        ConfigureAndWait(page);
        // Clearing the recorded boxes leaves only those of the operation under test, so
        // MessageTexts can be compared with a single expected text.
        modal.Clear();
    }
    // An operation from its button to the end of its progress run (a Write's takes longest:
    // 16 steps of 50 ms, then 12 progress ticks of 32 ms).
    void Run(int button) {
        ASSERT_TRUE(Click(&page, button));
        // 1500 ms covers the longest operation, a Write: 16 × 50 ms = 800 ms of steps plus 12 × 32
        // ms = 384 ms of progress ticks gives 1184 ms.
        AdvanceMs(1500);
    }
    // Keeps only the frames sent as requests from index first on and skips the polls, so a test
    // sees an operation's sequence without the scan's traffic.
    std::vector<WrittenFrame> RequestsSince(std::size_t first) {
        std::vector<WrittenFrame> out;
        for (std::size_t i = first; i < wire->frames.size(); ++i)
            if (!wire->frames[i].poll) out.push_back(wire->frames[i]);
        return out;
    }
    // STM_GETIMAGE yields the HBITMAP the lamp's static control holds, and BitmapResourceId maps
    // it back to a resource number, 0 when the lamp has none.
    UINT LampBitmap() {
        CWnd* lamp = page.GetDlgItem(kLamp);
        return platform::BitmapResourceId(
            reinterpret_cast<HBITMAP>(lamp->SendMessage(STM_GETIMAGE, IMAGE_BITMAP)));
    }

    // A reference to the global page object, so every test drives the same instance the main
    // window shows, and a member set here is the one the page itself reads.
    CSensor_AirSpeedDlg& page = g_sensorAirSpeed;
    std::shared_ptr<sim::Bus> bus;
    sim::Device* sensor = nullptr;
};

TEST_F(AirSpeedPageTest, ConfigureRunsOneHundredFortyStepsThenUnlocksReadAndDefaultButNotWrite) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    // The click opens box 151 first, and the run starts once it is answered; from then on
    // Configure reads Stop on this page and on the g_sensorCurrentH page alike, while the main
    // window's tree, tab and Open are locked.
    ASSERT_TRUE(Click(&page, kConfigure));
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].dialogId, 151u) << "the Configure box asks first";
    EXPECT_STREQ(Text(page, kConfigure), "Stop");
    EXPECT_STREQ(Text(g_sensorCurrentH, kConfigure), "Stop");
    EXPECT_FALSE(Enabled(main(), kMainTree));
    EXPECT_FALSE(Enabled(main(), kMainTab));
    EXPECT_FALSE(Enabled(main(), kMainOpen));

    // The run is 140 steps of 46 ms, 6440 ms in all: at 6439 ms Read is still locked, and 2 ms
    // more, 6441 ms, pass its end.
    AdvanceMs(140 * 46 - 1);
    EXPECT_FALSE(Enabled(page, kRead)) << "the run is not over yet";
    AdvanceMs(2);
    EXPECT_TRUE(Enabled(page, kRead));
    EXPECT_TRUE(Enabled(page, kDefault));
    EXPECT_FALSE(Enabled(page, kWrite));
    EXPECT_TRUE(Enabled(g_sensorCurrentH, kRead)) << "Read is unlocked on every page";
    EXPECT_TRUE(Enabled(main(), kMainTree));
    EXPECT_TRUE(Enabled(main(), kMainTab));
    EXPECT_FALSE(Enabled(main(), kMainOpen)) << "only switching Configure off frees Open/Close";
    EXPECT_TRUE(Running(&main(), main_timers::kScan)) << "the scan runs on";
    EXPECT_EQ(page.m_nPhysIdIndex, 9);
    EXPECT_EQ(page.m_nAppId, 3);
    EXPECT_EQ(page.m_nConnState, 1);
    // 228 is the bitmap the lamp holds at m_nConnState 1, as the lamp test below also shows.
    EXPECT_EQ(LampBitmap(), 228u);
    EXPECT_EQ(modal.shown().size(), 1u) << "no message at the end of the run";
}

TEST_F(AirSpeedPageTest, ReadShowsFirmwareRateAndIdsThenWriteIsUnlocked) {
    StartConfigured();
    // Frames before this index belong to Configure and the scan; only later ones count as the
    // Read's.
    std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kRead));
    // Clicking Read stops the main window's scan timer and locks Configure; both come back when
    // the operation ends.
    EXPECT_FALSE(Running(&main(), main_timers::kScan)) << "the scan stops for the operation";
    EXPECT_FALSE(Enabled(page, kConfigure));
    AdvanceMs(1000);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kSuccess});
    EXPECT_STREQ(Text(page, kFirmwareEdit), "1.2");
    EXPECT_STREQ(Text(page, kDataRateEdit), "300");
    EXPECT_STREQ(Text(page, kAppIdEdit), "3");
    EXPECT_STREQ(Text(page, kPhysIdEdit), "9");
    EXPECT_TRUE(Enabled(page, kWrite));
    EXPECT_TRUE(Enabled(page, kConfigure));
    EXPECT_TRUE(Enabled(main(), kMainTree));
    EXPECT_TRUE(Running(&main(), main_timers::kScan)) << "the scan is back";
    EXPECT_EQ(page.m_nReadStep, 0);

    auto requests = RequestsSince(first);
    // The size is asserted first so that indexing up to requests[3] stays within the vector.
    ASSERT_GE(requests.size(), 4u);
    // The Read opens with the enter frame, type 0x21, on data ID 0x0A03 at address 0x1C, asks for
    // parameters 0x0C and 0x22, and closes with the leave frame, type 0x20.
    EXPECT_EQ(requests.front().type, 0x21);
    EXPECT_EQ(requests.front().dataId, 0x0A03);
    EXPECT_EQ(requests.front().address, 0x1C);
    EXPECT_EQ(requests[1].type, 0x30);
    EXPECT_EQ(requests[1].param, 0x0C);
    EXPECT_EQ(requests[2].param, 0x22);
    EXPECT_EQ(requests[3].type, 0x20);
    EXPECT_EQ(requests.size(), 4u) << "a clean Read never restarts";
}

TEST_F(AirSpeedPageTest, WriteSendsClampedValuesKeepsTheTypedTextAndReadShowsTheNewSettings) {
    StartConfigured();
    Run(kRead);
    // Each edit holds a value the Write must correct: 20 is above the application ID's top of 15,
    // the physical ID text is no number, and 30000 ms is above the rate's top of 25500 ms.
    ASSERT_TRUE(Type(&page, kAppIdEdit, "20"));
    ASSERT_TRUE(Type(&page, kPhysIdEdit, "not a number"));
    ASSERT_TRUE(Type(&page, kDataRateEdit, "30000"));
    modal.Clear();
    std::size_t first = wire->frames.size();
    Run(kWrite);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kSuccess});

    std::vector<WrittenFrame> writes;
    for (const WrittenFrame& f : RequestsSince(first))
        if (f.type == 0x31) writes.push_back(f);
    ASSERT_EQ(writes.size(), 3u) << "a clean Write never restarts";
    EXPECT_EQ(writes[0].param, 0x22);
    // The rate goes out in units of 100 ms: 30000 ms is clamped to 25500 ms, and 25500 / 100 gives
    // the byte 255.
    EXPECT_EQ(writes[0].value, 255) << "30000 ms is clamped to 25500";
    EXPECT_EQ(writes[0].dataId, 0x0A03);
    EXPECT_EQ(writes[1].param, 0x0D);
    EXPECT_EQ(writes[1].value, 15) << "20 is clamped to 15";
    EXPECT_EQ(writes[1].dataId, 0x0A03) << "the new application ID goes out on the old data ID";
    EXPECT_EQ(writes[2].param, 0x01);
    EXPECT_EQ(writes[2].value, 0) << "text that is no number counts as 0";
    // 0x0A0F is 0x0A03 with the application ID 3 replaced by the new 15 (0x0A00 + 15), so the
    // physical ID write already uses the ID set one write earlier.
    EXPECT_EQ(writes[2].dataId, 0x0A0F);
    auto requests = RequestsSince(first);
    requests.pop_back();  // the way out, once the run is over, leaves the old data ID too
    EXPECT_EQ(requests.back().type, 0x20);
    EXPECT_EQ(requests.back().dataId, 0x0A0F) << "leave carries the new application ID";
    // Walks the frames backward to the last poll sent before the leave on the new data ID; the
    // fallback to the last frame lets the lambda always return a reference.
    const WrittenFrame& lastPoll = [&]() -> const WrittenFrame& {
        for (std::size_t i = wire->frames.size(); i-- > first;)
            if (wire->frames[i].poll && wire->frames[i].at < requests.back().at)
                return wire->frames[i];
        return wire->frames.back();
    }();
    // The physical ID text that is no number became 0, and polls for physical ID 0 go to
    // kPhysIdTable[0].
    EXPECT_EQ(lastPoll.address, bus::kPhysIdTable[0])
        << "the last read-back polls go to the new ID";
    EXPECT_STREQ(Text(page, kAppIdEdit), "20") << "the edits keep what the user typed";
    EXPECT_STREQ(Text(page, kPhysIdEdit), "not a number");
    // The members hold the clamped values, 15 and 0, while the edits keep the typed text until the
    // next Read fills them.
    EXPECT_EQ(page.m_nAppId, 15);
    EXPECT_EQ(page.m_nPhysIdIndex, 0);

    modal.Clear();
    Run(kRead);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kSuccess});
    EXPECT_STREQ(Text(page, kDataRateEdit), "25500");
    EXPECT_STREQ(Text(page, kAppIdEdit), "15");
    EXPECT_STREQ(Text(page, kPhysIdEdit), "0");
}

// Each edit is clamped into its range: low values and rates below 100 ms to the bottom, and a
// number beyond int, the largest there is, to the top, never to another value it wrapped round to.
TEST_F(AirSpeedPageTest, WriteClampsEachEditIntoItsRangeAlsoANumberBeyondInt) {
    StartConfigured();
    Run(kRead);
    // In the first case -3 falls to the application ID's bottom 0, 40 to the physical ID's top 27
    // and 50 ms to the rate's bottom byte 1. In the second the numbers are 2^32 plus 3, 5 and 100;
    // cut to 32 bits they would become 3, 5 and 100, all in range, so only a clamp of the whole
    // number yields the tops 15, 27 and 255.
    const struct {
        const char *appId, *physId, *rate;
        std::vector<int> sent;  // rate byte, application ID, physical ID
    } cases[] = {
        {"-3", "40", "50", {1, 0, 27}},
        {"4294967299", "4294967301", "4294967396", {255, 15, 27}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Type(&page, kAppIdEdit, c.appId));
        ASSERT_TRUE(Type(&page, kPhysIdEdit, c.physId));
        ASSERT_TRUE(Type(&page, kDataRateEdit, c.rate));
        std::size_t first = wire->frames.size();
        Run(kWrite);
        std::vector<int> values;
        for (const WrittenFrame& f : RequestsSince(first))
            if (f.type == 0x31) values.push_back(f.value);
        EXPECT_EQ(values, c.sent) << c.appId;
        // Both cases clamp the physical ID to 27, so after each Write the device sits at 27, while
        // its application ID follows each case's expected byte.
        EXPECT_EQ(sensor->PhysId(), 27) << c.appId;
        EXPECT_EQ(sensor->AppId(), c.sent[1]) << c.appId;
    }
}

// While a run goes on every control is locked, so Enter and Escape reach the main window: they
// end neither the run nor the program. Idle, they close it as before.
TEST_F(AirSpeedPageTest, EnterOrEscapeDuringARunEndNeitherTheRunNorTheProgram) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    for (const int button : {kConfigure, kWrite}) {
        // The comma operator runs both calls under the if: the Write pass first needs a Read to
        // unlock Write, then a physical ID of 5 to send.
        if (button == kWrite) Run(kRead), Type(&page, kPhysIdEdit, "5");
        ASSERT_TRUE(Click(&page, button));
        // 40 ms in, the run is under way and every control is locked, so the keys go to the main
        // window.
        AdvanceMs(40);
        for (UINT key : {VK_RETURN, VK_ESCAPE}) EXPECT_TRUE(PressKey(&main(), 0, key));
        // 6440 ms is the length of Configure's 140 steps of 46 ms and more than a Write needs, so
        // either run ends before the check.
        AdvanceMs(140 * 46);
        EXPECT_TRUE(main().m_hWnd->isVisible()) << button;
    }
    // A physical ID of 5 on the device shows the Write got through to its end despite the keys.
    EXPECT_EQ(sensor->PhysId(), 5) << "the Write ran to its end";
    EXPECT_TRUE(PressKey(&main(), 0, VK_ESCAPE));
    EXPECT_FALSE(main().m_hWnd->isVisible()) << "idle, Escape closes the program";
}

TEST_F(AirSpeedPageTest, DefaultSettingsSucceedsWithoutABoxAndLeavesWriteLocked) {
    StartConfigured();
    std::size_t first = wire->frames.size();
    // Default Settings asks nothing and shows no message; its four requests are the enter, a type
    // 0x31 write of 0 to parameter 0x00, a type 0x30 request for parameter 0x00, and the leave.
    Run(kDefault);
    EXPECT_TRUE(modal.shown().empty());
    auto requests = RequestsSince(first);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].type, 0x21);
    EXPECT_EQ(requests[1].type, 0x31);
    EXPECT_EQ(requests[1].param, 0x00);
    EXPECT_EQ(requests[1].value, 0);
    EXPECT_EQ(requests[2].type, 0x30);
    EXPECT_EQ(requests[2].param, 0x00);
    EXPECT_EQ(requests[3].type, 0x20);
    EXPECT_TRUE(Enabled(page, kRead));
    EXPECT_TRUE(Enabled(page, kDefault));
    EXPECT_FALSE(Enabled(page, kWrite));
    // The step counter is back at 0, so the next Default Settings starts from its first step.
    EXPECT_EQ(page.m_nDefaultStep, 0);
}

TEST_F(AirSpeedPageTest, ReadAgainstSilenceFailsAtTheTimeOutAndTheNextReadStartsAtStepZero) {
    StartConfigured();
    // A silent device answers nothing, so the Read can only end at its 4000 ms time-out: at 3999
    // ms there is no box and Read is still locked, at 4000 ms the failure box appears.
    sensor->SetFault(sim::DeviceFault::kSilent, true);
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(3999);
    EXPECT_TRUE(modal.shown().empty());
    EXPECT_FALSE(Enabled(page, kRead));
    AdvanceMs(1);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kFailed});
    // The step counter goes back to 0 on failure, so the next Read begins with its enter frame, as
    // the second half of the test checks.
    EXPECT_EQ(page.m_nReadStep, 0);
    EXPECT_TRUE(Enabled(page, kRead));
    // A failed Read still unlocks Write, and its timers and progress bar are stopped and hidden as
    // after a success.
    EXPECT_TRUE(Enabled(page, kWrite));
    EXPECT_TRUE(Enabled(main(), kMainTree));
    EXPECT_FALSE(Running(&page, sensor_timers::kRead));
    EXPECT_FALSE(Running(&page, sensor_timers::kProgress));
    EXPECT_FALSE(page.GetDlgItem(kProgress)->IsWindowVisible());

    sensor->SetFault(sim::DeviceFault::kSilent, false);
    modal.Clear();
    std::size_t first = wire->frames.size();
    Run(kRead);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kSuccess});
    auto requests = RequestsSince(first);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().type, 0x21) << "the next Read starts with the enter frame";
}

TEST_F(AirSpeedPageTest, ReadAgainstAStreamingSensorRestartsUntilTheTimeOut) {
    StartConfigured();
    // A device that ignores the enter frame keeps streaming, so the Read restarts with a new enter
    // frame each time until the 4000 ms time-out.
    sensor->SetFault(sim::DeviceFault::kIgnoresEnter, true);
    std::size_t first = wire->frames.size();
    ASSERT_TRUE(Click(&page, kRead));
    AdvanceMs(4000);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kFailed});
    std::vector<WrittenFrame> requests = RequestsSince(first);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().type, 0x20) << "the time-out leaves what the enter frames entered";
    requests.pop_back();
    int enters = 0;
    for (const WrittenFrame& f : requests) {
        EXPECT_EQ(f.type, 0x21) << "it never gets past the stream polls";
        enters += f.type == 0x21;
    }
    // More than 100 enter frames within 4000 ms means a restart comes on average in under 40 ms.
    EXPECT_GT(enters, 100);
}

TEST_F(AirSpeedPageTest, CancellingEitherBoxChangesNothing) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    // Answer queues IDCANCEL for the next box; one is queued before each click, so both the
    // Configure box and the Monitoring box, 152, are cancelled.
    modal.Answer({IDCANCEL});
    ASSERT_TRUE(Click(&page, kConfigure));
    modal.Answer({IDCANCEL});
    ASSERT_TRUE(Click(&page, kMonitoring));
    ASSERT_EQ(modal.shown().size(), 2u);
    EXPECT_EQ(modal.shown()[1].dialogId, 152u);
    EXPECT_STREQ(Text(page, kConfigure), "Configure");
    EXPECT_STREQ(Text(page, kMonitoring), "Monitoring");
    EXPECT_EQ(page.m_bConfigIdle, 1);
    EXPECT_EQ(page.m_bMonitorIdle, 1);
    // The page's timers 0 to 4 are all checked, so cancelling must have started none of them.
    for (UINT_PTR id = 0; id <= 4; ++id) EXPECT_FALSE(Running(&page, id)) << id;
    EXPECT_FALSE(Running(&main(), main_timers::kListener));
    EXPECT_FALSE(Running(&main(), main_timers::kScan));
    EXPECT_TRUE(Enabled(page, kMonitoring));
    EXPECT_TRUE(Enabled(page, kConfigure));
    EXPECT_FALSE(Enabled(page, kRead));
    EXPECT_TRUE(Enabled(main(), kMainTree));
    EXPECT_TRUE(Enabled(main(), kMainOpen));
    // Cancelling sends nothing over the port, not even a poll.
    EXPECT_TRUE(wire->frames.empty());
}

TEST_F(AirSpeedPageTest, MonitoringTogglesTheListenerOnEveryPage) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    // Monitoring starts the main window's listener timer and turns the Monitoring button into Stop
    // on other pages too, locking Configure and Open; the second click undoes all of it.
    ASSERT_TRUE(Click(&page, kMonitoring));
    EXPECT_TRUE(Running(&main(), main_timers::kListener));
    EXPECT_STREQ(Text(g_sensorCurrentH, kMonitoring), "Stop");
    EXPECT_FALSE(Enabled(page, kConfigure));
    EXPECT_FALSE(Enabled(main(), kMainOpen));
    ASSERT_TRUE(Click(&page, kMonitoring));
    EXPECT_FALSE(Running(&main(), main_timers::kListener));
    EXPECT_STREQ(Text(page, kMonitoring), "Monitoring");
    EXPECT_TRUE(Enabled(g_sensorCurrentH, kConfigure));
    EXPECT_TRUE(Enabled(main(), kMainOpen));
}

TEST_F(AirSpeedPageTest, ConfigureSwitchedOffDuringItsFirstRunEndsTheRunAtOnce) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    ASSERT_TRUE(Click(&page, kConfigure));
    AdvanceMs(1000);
    // The locked tab keeps the mouse away from the page during the run; the stop can still
    // arrive as the button's command.
    EXPECT_FALSE(Click(&page, kConfigure));
    // Calling the handler directly stands for the button's command arriving; it ends the run at
    // once, hides the bar and sets m_nProgress back to 0.
    page.OnBnClickedConfigure();
    EXPECT_STREQ(Text(page, kConfigure), "Configure");
    EXPECT_TRUE(Enabled(main(), kMainTree)) << "the tree and tab come back with the stop";
    EXPECT_TRUE(Enabled(main(), kMainTab));
    EXPECT_TRUE(Enabled(main(), kMainOpen));
    EXPECT_FALSE(page.GetDlgItem(kProgress)->IsWindowVisible());
    EXPECT_EQ(page.m_nProgress, 0);
    std::size_t framesAtStop = wire->frames.size();

    // 8000 ms is longer than the 5440 ms the run still had left (6440 − 1000), so any pending step
    // would show as a message or new frames.
    AdvanceMs(8000);
    EXPECT_TRUE(modal.MessageTexts().empty());
    EXPECT_FALSE(Enabled(page, kRead)) << "Read stays locked with Configure off";
    EXPECT_FALSE(Enabled(page, kDefault));
    EXPECT_FALSE(Running(&main(), main_timers::kScan)) << "the scan does not come back";
    EXPECT_EQ(wire->frames.size(), framesAtStop);

    // A new Configure starts a whole new run.
    ASSERT_TRUE(Click(&page, kConfigure));
    // 6441 ms is one past a full run, so the unlocked Read shows the second run went through all
    // 140 steps again.
    AdvanceMs(140 * 46 + 1);
    EXPECT_TRUE(Enabled(page, kRead));
}

// However a run ends, its bar goes: also at the time-out, which comes before the bar's end when
// the program was held up for a while (a loaded machine, a resume).
TEST_F(AirSpeedPageTest, ARunEndedByItsTimeOutTakesItsBarAway) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    ASSERT_TRUE(Click(&page, kConfigure));
    AdvanceMs(2000);
    // Block holds the program up; the AdvanceMs calls add up to 6001 ms, less than the 6440 ms of
    // the run's steps, so only the time-out can have unlocked Read.
    platform::Block(1'000'000);
    AdvanceMs(4001);
    ASSERT_TRUE(Enabled(page, kRead)) << "the time-out ended the first run";
    EXPECT_FALSE(page.GetDlgItem(kProgress)->IsWindowVisible());
}

TEST_F(AirSpeedPageTest, ALabelAndItsEditShowTheSameHintAndOtherControlsKeepIt) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    // A label and its edit give the same hint, the edit shows it again after another control's
    // hint, and control 1229 leaves the last hint in place.
    ASSERT_TRUE(MoveMouseOver(&page, kPhysIdLabel));
    EXPECT_STREQ(Text(page, kHint), "Physical ID:    Range:0-27    Default:9");
    ASSERT_TRUE(MoveMouseOver(&page, kDataRateEdit));
    EXPECT_STREQ(Text(page, kHint),
                 "Data Rate:    AirSpeed:    Range:100-25500ms    Default:300ms");
    ASSERT_TRUE(MoveMouseOver(&page, kPhysIdEdit));
    EXPECT_STREQ(Text(page, kHint), "Physical ID:    Range:0-27    Default:9");
    ASSERT_TRUE(MoveMouseOver(&page, 1229));
    EXPECT_STREQ(Text(page, kHint), "Physical ID:    Range:0-27    Default:9");
    // Control 1054 has a hint of its own, which replaces the physical ID hint.
    ASSERT_TRUE(MoveMouseOver(&g_sensorAirSpeed, 1054));
    EXPECT_STREQ(Text(page, kHint), "AirSpeed:    Range:0-500.0Km/H    Precise:0.1Km/H");
}

TEST_F(AirSpeedPageTest, TheLampFollowsTheConnectionState) {
    StartOn(std::make_shared<SimVirtualLine>(bus));
    // The lamp shows 229 at m_nConnState 0, 228 at 1 and no bitmap at 2; both DrawConnectionState
    // and a WM_PAINT redraw it from the member.
    EXPECT_EQ(LampBitmap(), 229u) << "the template starts with the grey lamp";
    page.m_nConnState = 1;
    page.DrawConnectionState();
    EXPECT_EQ(LampBitmap(), 228u);
    page.m_nConnState = 0;
    page.SendMessage(WM_PAINT);
    EXPECT_EQ(LampBitmap(), 229u) << "a repaint redraws the lamp";
    page.m_nConnState = 2;
    page.DrawConnectionState();
    EXPECT_EQ(LampBitmap(), 0u) << "no lamp for any other state";
}

}  // namespace
