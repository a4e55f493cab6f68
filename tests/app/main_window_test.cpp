// The main window as a user meets it: the port list, Open and Close, device arrival and
// removal, the device tree and its pages, the about box and the end of the program.

#include <functional>

#include <QTreeWidget>

#include "app/Globals.h"
#include "app/KestrovaDlg.h"
#include "platform/timer_service.h"
#include "platform/virtual_port.h"
#include "platform/win32_comm.h"
#include "support/app_harness.h"
#include "support/quiet_line.h"

namespace {

using namespace kestrova::test;

class MainWindowTest : public AppTest {
  protected:
    // Forwards to BindPort; ports bound before Start are the ones the window lists, as the tests
    // below show with Bind(3) and Bind(10).
    void Bind(int n) { BindPort(n); }
    void Start() { StartMainWindow(); }
    // Control 1002 is the Open/Close button, whose text the tests use to tell whether the window
    // considers the port open.
    CString ButtonText() {
        CString t;
        main().GetDlgItemText(1002, t);
        return t;
    }
    // Keeps the combo's display order, so tests can compare the order the window sorted the ports
    // into.
    std::vector<std::string> ComboItems() {
        std::vector<std::string> items;
        for (int i = 0; i < main().m_comboPort.GetCount(); ++i) {
            CString t;
            main().m_comboPort.GetLBText(i, t);
            items.push_back(t.str());
        }
        return items;
    }
    // A page that was never created has a null m_hWnd, so a hidden page and an uncreated page both
    // count as not visible.
    bool Visible(CWnd& page) { return page.m_hWnd && page.m_hWnd->isVisible(); }
};

// Sorting as text puts "COM10" before "COM3" because '1' sorts before '3'. Index 0 is then COM10,
// which becomes strPortName.
TEST_F(MainWindowTest, PortListSortsAsTextAndSelectsTheFirst) {
    Bind(3);
    Bind(10);
    Start();
    EXPECT_EQ(ComboItems(), (std::vector<std::string>{"COM10", "COM3"}));
    EXPECT_EQ(main().m_comboPort.GetCurSel(), 0);
    EXPECT_STREQ(main().m_portSettings.strPortName, "COM10");
    EXPECT_FALSE(g_serialPort.IsOpen()) << "the last probe was COM32, which is absent";
    EXPECT_TRUE(modal.MessageTexts().empty());
}

// With no port at all, the name falls back to "COM1". Clicking Open then only shows the warning
// box and leaves the button at Open.
TEST_F(MainWindowTest, NoPortAtAllSaysSoAndOpenThenFails) {
    Start();
    ASSERT_EQ(modal.MessageTexts(), std::vector<std::string>{"No serial port found"});
    EXPECT_STREQ(main().m_portSettings.strPortName, "COM1");
    // Cleared so that the single box counted next comes from the click alone.
    modal.Clear();
    ASSERT_TRUE(Click(&main(), 1002));
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].text,
              "This serial port is not found or occupied or state change failed !");
    EXPECT_EQ(modal.shown()[0].caption, "Tip");
    EXPECT_EQ(modal.shown()[0].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_STREQ(ButtonText(), "Open");
    EXPECT_FALSE(main().m_bPortOpen);
}

// After Start, g_serialPort is already open while the button still reads Open. The first click
// must still go through the open path, setting the air-speed page's m_bPortOpen to 1. The second
// click closes both.
TEST_F(MainWindowTest, OnlyComThirtyTwoStaysOpenAfterTheProbeAndOpensAgain) {
    Bind(32);
    Start();
    EXPECT_TRUE(g_serialPort.IsOpen());
    EXPECT_STREQ(ButtonText(), "Open");
    ASSERT_TRUE(Click(&main(), 1002));
    EXPECT_TRUE(modal.MessageTexts().empty());
    EXPECT_STREQ(ButtonText(), "Close");
    EXPECT_FALSE(main().m_comboPort.IsWindowEnabled());
    EXPECT_EQ(g_sensorAirSpeed.m_bPortOpen, 1);
    ASSERT_TRUE(Click(&main(), 1002));
    EXPECT_STREQ(ButtonText(), "Open");
    EXPECT_FALSE(g_serialPort.IsOpen());
    EXPECT_EQ(g_sensorAirSpeed.m_bPortOpen, 0);
}

TEST_F(MainWindowTest, PortHeldByAnotherProgramIsRefusedWithTheWarning) {
    Bind(3);
    Start();
    // Share mode 0 opens COM3 exclusively, so the window's own open must fail. After CloseHandle,
    // the same click succeeds, which shows the failure left no state behind.
    HANDLE other =
        CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Click(&main(), 1002));
    ASSERT_EQ(modal.MessageTexts().size(), 1u);
    EXPECT_EQ(modal.MessageTexts()[0],
              "This serial port is not found or occupied or state change failed !");
    EXPECT_STREQ(ButtonText(), "Open");
    EXPECT_FALSE(g_serialPort.IsOpen());
    CloseHandle(other);
    modal.Clear();
    ASSERT_TRUE(Click(&main(), 1002));
    EXPECT_TRUE(modal.MessageTexts().empty());
    EXPECT_STREQ(ButtonText(), "Close");
}

TEST_F(MainWindowTest, DeviceArrivalWhileOpenClosesResetsAndListsAgain) {
    Bind(5);
    Start();
    ASSERT_TRUE(Click(&main(), 1002));
    ASSERT_STREQ(ButtonText(), "Close");
    // A 4 ms timer 1 is started so the test can see the announced arrival stop it.
    main().SetTimer(1, 4);
    // COM2 arrives while COM5 is open. The window closes COM5, lists both ports again, and selects
    // the first in text order, COM2.
    platform::BindVirtualPort(2, std::make_shared<QuietLine>(), /*announce=*/true);
    ProcessEvents();
    EXPECT_STREQ(ButtonText(), "Open");
    EXPECT_FALSE(main().m_bPortOpen);
    EXPECT_FALSE(g_serialPort.IsOpen());
    EXPECT_TRUE(main().m_comboPort.IsWindowEnabled());
    EXPECT_EQ(ComboItems(), (std::vector<std::string>{"COM2", "COM5"}));
    EXPECT_STREQ(main().m_portSettings.strPortName, "COM2");
    EXPECT_EQ(g_sensorAirSpeed.m_bPortOpen, 0);
    EXPECT_FALSE(platform::TimerService::Instance().IsRunning(&main(), 1));

    // An announced removal also lists the ports again, leaving only COM5.
    platform::UnbindVirtualPort(2, /*announce=*/true);
    ProcessEvents();
    EXPECT_EQ(ComboItems(), std::vector<std::string>{"COM5"});
}

TEST_F(MainWindowTest, OtherDeviceEventsOnlyStopTimersAndEnableTreeAndTab) {
    Bind(5);
    Start();
    ASSERT_TRUE(Click(&main(), 1002));
    // The port is left open, timer 0 running and the tree disabled. This lets the event's effect
    // on each be checked separately.
    main().SetTimer(0, 1);
    main().m_treeDevices.EnableWindow(FALSE);
    main().SendMessage(WM_DEVICECHANGE, DBT_CONFIGCHANGED, 0);
    EXPECT_STREQ(ButtonText(), "Close");
    EXPECT_TRUE(g_serialPort.IsOpen());
    EXPECT_TRUE(main().m_treeDevices.IsWindowEnabled());
    EXPECT_FALSE(platform::TimerService::Instance().IsRunning(&main(), 0));
}

TEST_F(MainWindowTest, StartShowsTheExpandedTreeAndTheLipoPageWithoutTabs) {
    Start();
    // The tree holds 17 items, but m_hTreeItems is indexed up to at least 22. An index into it is
    // therefore not a position in the tree.
    EXPECT_EQ(main().m_treeDevices.GetCount(), 17u);
    for (int d : {0, 1, 18})
        EXPECT_TRUE(main().m_treeDevices.IsExpanded(main().m_hTreeItems[d])) << d;
    EXPECT_TRUE(Visible(g_sensorLipoVoltage));
    EXPECT_FALSE(Visible(g_sensorAirSpeed));
    EXPECT_EQ(main().m_tabPages.GetItemCount(), 0);
    EXPECT_STREQ(main().m_treeDevices.GetItemText(main().m_hTreeItems[12]), "ZA-3");
    // Every page fills the tab's client rectangle less one pixel on each side.
    CRect tab, page;
    main().m_tabPages.GetClientRect(&tab);
    g_sensorLipoVoltage.GetClientRect(&page);
    EXPECT_EQ(page.Width(), tab.Width() - 2);
    EXPECT_EQ(g_sensorLipoVoltage.m_hWnd->pos(), QPoint(1, 1));
}

TEST_F(MainWindowTest, TreeSelectionsSwitchPagesAndGroups) {
    Start();
    // Every selection goes through control 1000, the tree. Item 3 shows the air-speed page with no
    // tabs.
    ASSERT_TRUE(SelectTreeItem(&main(), 1000, main().m_hTreeItems[3]));
    EXPECT_TRUE(Visible(g_sensorAirSpeed));
    EXPECT_FALSE(Visible(g_sensorLipoVoltage));
    EXPECT_EQ(main().m_tabPages.GetItemCount(), 0);

    // The timer is started just before the switch to the Receivers group, so its stop can be
    // checked against that switch alone.
    main().SetTimer(1, 4);
    ASSERT_TRUE(SelectTreeItem(&main(), 1000, main().m_hTreeItems[18]));
    EXPECT_TRUE(Visible(g_receiverKXV));
    EXPECT_FALSE(Visible(g_sensorAirSpeed));
    EXPECT_EQ(main().m_tabPages.GetItemCount(), 1);
    EXPECT_STREQ(main().m_tabPages.GetItemText(0), "KXV");
    EXPECT_FALSE(platform::TimerService::Instance().IsRunning(&main(), 1))
        << "switching group stops the scan";

    // Item 22 keeps the KXV page in front and leaves the K4V page hidden.
    ASSERT_TRUE(SelectTreeItem(&main(), 1000, main().m_hTreeItems[22]));
    EXPECT_TRUE(Visible(g_receiverKXV));
    EXPECT_FALSE(Visible(g_receiverK4V));

    // Item 9 leaves the receiver group; the GPS page shows and the tab is removed.
    ASSERT_TRUE(SelectTreeItem(&main(), 1000, main().m_hTreeItems[9]));
    EXPECT_TRUE(Visible(g_sensorGPS));
    EXPECT_FALSE(Visible(g_receiverKXV));
    EXPECT_EQ(main().m_tabPages.GetItemCount(), 0);

    ASSERT_TRUE(SelectTreeItem(&main(), 1000, main().m_hTreeItems[1]));
    EXPECT_TRUE(Visible(g_sensorLipoVoltage)) << "the group item always shows the LiPo page";
    EXPECT_FALSE(Visible(g_sensorGPS));

    ASSERT_TRUE(SelectTreeItem(&main(), 1000, main().m_hTreeItems[0]));
    EXPECT_TRUE(Visible(g_sensorLipoVoltage)) << "the root changes nothing";
}

TEST_F(MainWindowTest, AboutBoxOpensFromTheSystemMenu) {
    Start();
    CMenu* sys = main().GetSystemMenu(FALSE);
    ASSERT_NE(sys, nullptr);
    // The window's Close, then the separator and the item the program appends.
    ASSERT_EQ(sys->GetMenuItemCount(), 3);
    EXPECT_EQ(sys->Items()[2].text, "关于 Kestrova(&A)...");
    modal.Clear();
    // Sending the appended item's id as WM_SYSCOMMAND is what picking it does. The box it opens is
    // recorded as dialog 100.
    main().SendMessage(WM_SYSCOMMAND, sys->Items()[2].id, 0);
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].dialogId, 100u);
    EXPECT_EQ(modal.shown()[0].caption, "关于 Kestrova");
}

TEST_F(MainWindowTest, EnterOrEscapeEndsTheProgram) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        modal.Clear();
        // Every modal, the main dialog included, gets the same answer. Only the main dialog also
        // has Enter or Escape pressed in its tree control, 1000.
        modal.AnswerWith([key](const platform::ModalRecord& r) {
            if (r.kind == platform::ModalKind::Dialog && r.dialogId == CKestrovaDlg::IDD) {
                EXPECT_TRUE(PressKey(r.dialog, 1000, key));
            }
            return platform::ModalAnswer{-7};
        });
        // InitInstance returning FALSE means the program ends once the main dialog is gone.
        EXPECT_FALSE(theApp.InitInstance());
        // Checks that the main dialog was shown at all. Otherwise a FALSE return from a run that
        // never opened the window would pass.
        bool sawMain = false;
        for (const auto& s : modal.shown()) sawMain = sawMain || s.dialogId == CKestrovaDlg::IDD;
        EXPECT_TRUE(sawMain);
    }
}

}  // namespace

namespace {

// Whatever stops the listener or the scan leaves every sensor page idle in the same step: no page
// says "Stop" over a listener or a scan that no longer runs, and Close is free again.
TEST_F(MainWindowTest, WhatStopsMonitoringOrTheScanLeavesEveryPageIdle) {
    Bind(3);
    Start();
    OpenPort();
    // Returns a closure rather than selecting at once, so selections can sit in the ways table
    // beside the device event and be repeated.
    const auto select = [this](int item) {
        return [this, item] { SelectTreeItem(&main(), 1000, main().m_hTreeItems[item]); };
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"the group item", select(1)},
        {"the Receivers item", select(18)},
        {"the KXV item", select(22)},
        {"another device event",
         [this] { main().SendMessage(WM_DEVICECHANGE, DBT_CONFIGCHANGED, 0); }},
    };
    auto& timers = platform::TimerService::Instance();
    // 1099 is the Monitoring button and 1100 is Configure, as the labels read back below show.
    // Each mode is crossed with each way of stopping it.
    for (const int mode : {1099, 1100}) {
        for (const auto& way : ways) {
            const std::string what =
                std::string(mode == 1099 ? "Monitoring, " : "scan, ") + way.name;
            // Each round starts from the air-speed item, so the mode button clicked belongs to the
            // page in front.
            select(3)();
            ASSERT_TRUE(Click(&g_sensorAirSpeed, mode)) << what;
            // 140 * 46 + 1 gives 6441 ms, one millisecond past the first progress run, so the scan
            // is cut while it repeats rather than during its first run.
            if (mode == 1100) AdvanceMs(140 * 46 + 1);  // the first run over, the scan goes on
            way.act();
            // Brings the air-speed page back, since the group, Receivers and KXV ways leave
            // another page in front.
            select(3)();
            EXPECT_FALSE(timers.IsRunning(&main(), main_timers::kListener)) << what;
            EXPECT_FALSE(timers.IsRunning(&main(), main_timers::kScan)) << what;
            CString monitoring, configure;
            g_sensorAirSpeed.GetDlgItemText(1099, monitoring);
            // The GPS page's Configure label is read as well, to show that a page other than the
            // one that started the mode is idle too.
            g_sensorGPS.GetDlgItemText(1100, configure);
            EXPECT_EQ(monitoring + " " + configure, "Monitoring Configure") << what;
            // Configure must be clickable again and the main window's Open/Close button enabled.
            // Otherwise the user could neither restart a mode nor close the port.
            EXPECT_TRUE(g_sensorAirSpeed.GetDlgItem(1100)->IsWindowEnabled()) << what;
            EXPECT_TRUE(main().GetDlgItem(1002)->IsWindowEnabled()) << what;
        }
    }
}

}  // namespace
