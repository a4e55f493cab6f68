// Save and Load of the KXV page through the file dialogs: round trips of all 26 parameters,
// files as other programs and people leave them, and files that fail.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "kxv_page_harness.h"
#include "platform/file_replace.h"
#include "receivers/kxv_messages.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrova::test;
using namespace kxv;
using kxv::page_ids::kLoad;
using kxv::page_ids::kSave;

// Fixture for Save and Load tests. It gives each test an empty folder of its own and answers every
// modal the page opens. Message boxes are answered Yes. File dialogs are recorded in `dialogs` and
// answered OK with `nextPath`.
class KxvLoadSaveTest : public KxvPageTest {
  protected:
    void SetUp() override {
        KxvPageTest::SetUp();
        // The process id and the test name keep tests and concurrent runs out of each other's
        // folders. The removal clears what an earlier run with the same id left behind.
        dir = fs::temp_directory_path() /
              ("kestrova-kxv-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Message boxes are not recorded, so `dialogs` holds only file dialogs. Answering Yes
        // accepts any "replace it?" question, so a Save over an existing file goes ahead.
        modal.AnswerWith([this](const platform::ModalRecord& r) {
            if (r.kind == platform::ModalKind::MessageBox) return platform::ModalAnswer{IDYES};
            dialogs.push_back(r);
            return platform::ModalAnswer{IDOK, nextPath};
        });
    }
    // The folder goes before the base teardown, while the test's own state is still in place.
    void TearDown() override {
        fs::remove_all(dir);
        KxvPageTest::TearDown();
    }
    // Clicks Save or Load and answers its file dialog with `path`.
    void Choose(int button, const fs::path& path) {
        // Set before the click, because the fixture's answerer reads it while the click runs the
        // file dialog.
        nextPath = path.string();
        ASSERT_TRUE(Click(&page, button));
    }
    static std::string Contents(const fs::path& p) {
        // Binary mode returns the bytes as written, so CR LF line ends can be compared exactly.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& p, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the next line runs.
        std::ofstream(p, std::ios::binary) << text;
    }
    std::vector<std::string> Files(const fs::path& folder) {
        std::vector<std::string> names;
        // Only names are listed, without recursion and in directory order. The tests compare
        // against at most one name or count the names, so the order does not matter.
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
        return names;
    }
    std::vector<std::string> Files() { return Files(dir); }
    // Saves to `path` with a file-size limit standing in for a full disk: writes past `bytes`
    // fail.
    void SaveOnAFullDisk(const fs::path& path, rlim_t bytes) {
        // The old limit is saved so it can be restored once the Save has run.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // test process.
        const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // An ASSERT failing inside Choose returns only from Choose, so the limit and the handler
        // below are still restored.
        Choose(kSave, path);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldSignal);
    }

    // The per-test folder made in SetUp.
    fs::path dir;
    // The path the next file dialog returns.
    std::string nextPath;
    // Every file dialog the page opened since it was last cleared, in order.
    std::vector<platform::ModalRecord> dialogs;
};

TEST_F(KxvLoadSaveTest, SaveWritesWhatThePagesShowAndLoadRestoresAll26WithoutTheBus) {
    // Indexed by each parameter's `k`, so every parameter starts from a value of its own on the
    // receiver.
    const int own[] = {1,   2,   0, 255, 0,   0,   255, 0,   1,   2, 3, 197, 198,
                       199, 200, 7, 108, 148, 127, 129, 140, 111, 0, 1, 1,   0};
    for (const Parameter& p : kParameters) SetReceiverValue(p.key, own[p.k]);
    StartOnReceiver();
    ReadAll();
    const Values read = page.HeldValues();
    Choose(kSave, dir / "set.csv");
    // Exactly one file dialog, and a save dialog (`openFile` false), with the filter and default
    // extension compared byte for byte.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].openFile);
    EXPECT_EQ(dialogs[0].filter, "Config文件(*.csv)|*.csv|所有文件(*.*) |*.*||");
    EXPECT_EQ(dialogs[0].defaultExt, "csv");
    EXPECT_EQ(Contents(dir / "set.csv"), FormatParameterFile(read));
    // Only the chosen file may remain, so any scratch file used while saving must be gone.
    EXPECT_EQ(Files(), std::vector<std::string>{"set.csv"}) << "nothing left beside it";

    // Default changes the held values. The assertion after it checks this, so the Load below has
    // something to restore and the round trip is not vacuous.
    Run(page_ids::kDefault, 10001);
    ASSERT_NE(page.HeldValues(), read);
    // Frames sent from here on are compared after the Load; none may be sent.
    const std::size_t first = wire->frames.size();
    Choose(kLoad, dir / "set.csv");
    EXPECT_TRUE(dialogs.back().openFile);
    EXPECT_TRUE(Since(first, true).empty()) << "Load does not talk to the receiver";
    for (const Parameter& p : kParameters)
        EXPECT_EQ(page.HeldValue(p.k), read[static_cast<std::size_t>(p.k)])
            << "lost in the round trip: " << p.key;
    // The shown controls are checked as well as the held values, so the Load must also refresh the
    // sub pages.
    EXPECT_STREQ(Text(angles, Control("AutoLevelOffsetAngle_Aileron")), "-20");
    EXPECT_EQ(Checked(mounting, mounting_ids::kFirstRadio + 2), BST_CHECKED);
    EXPECT_EQ(ComboSelection(Control("CompensationDirection_Aileron1")), 1);
    EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST_F(KxvLoadSaveTest, SaveIsRefusedAsWriteIsUntilAll26AreKnown) {
    // Each key of the file is tested against this joined list with `find`. A key found anywhere in
    // it is left out of the file.
    const std::string lacking = "StabilizeGain_Aileron, CrabOffsetAngle_Rudder, AUX1";
    std::string part;
    for (const Parameter& p : kParameters)
        if (lacking.find(p.key) == std::string::npos) part += std::string(p.key) + ",1\r\n";
    Put(dir / "part.csv", part);
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string unknown;  // what both refusals say is not known; empty when Save saves
    };
    // The steps run in order on one page, so each one starts from the state the previous one left.
    const Step steps[] = {
        {"a fresh page", [] {}, texts::kNoneKnownYet},
        {"a file that lacks three", [&] { Choose(kLoad, dir / "part.csv"); },
         texts::kNotKnownYet + lacking},
        {"a Read", [&] { ReadAll(); }, ""},
    };
    StartOnReceiver();
    for (const Step& s : steps) {
        // Messages, file dialogs and the frame count are reset after the step, so the checks below
        // see only this Save and Write.
        s.act();
        modal.Clear();
        dialogs.clear();
        const std::size_t first = wire->frames.size();
        Choose(kSave, dir / "set.csv");
        if (s.unknown.empty()) {
            EXPECT_TRUE(modal.MessageTexts().empty()) << s.name;
            EXPECT_EQ(Contents(dir / "set.csv"), FormatParameterFile(page.HeldValues())) << s.name;
            continue;
        }
        // Both the missing file dialog and the absence of set.csv show that the refusal came
        // before any file was touched.
        EXPECT_TRUE(dialogs.empty()) << s.name << ": refused before the file dialog";
        EXPECT_TRUE(Files() == std::vector<std::string>{"part.csv"}) << s.name;
        // Write is tried right after, and it must not send any frame either.
        ASSERT_TRUE(Click(&page, page_ids::kWrite));
        AdvanceMs(kWriteMs);
        EXPECT_TRUE(Since(first, true).empty()) << s.name;
        const std::vector<Shown> shown = modal.shown();
        // First comes the Save's refusal, then the Write's. Both must name the same unknown
        // parameters.
        ASSERT_EQ(shown.size(), 2u) << s.name;
        EXPECT_EQ(shown[0].text, texts::kNothingSaved + (" " + s.unknown) + texts::kHowToKnow);
        EXPECT_EQ(shown[1].text, texts::kNothingWritten + (" " + s.unknown) + texts::kHowToKnow);
        EXPECT_EQ(shown[0].type, shown[1].type) << s.name << ": the same kind of box";
    }
}

TEST_F(KxvLoadSaveTest, AValueNoItemNamesShowsNoneAndGoesBackUnchangedUntilTheUserPicksOne) {
    struct Odd {
        const char* key;
        // Each value here is chosen so that no item of the parameter's control stands for it.
        int value;   // what the receiver reports, and then a file holds
        int item;    // the list item or radio the user then picks; check boxes are clicked
        int picked;  // what that pick sends
    };
    const Odd odd[] = {
        {"CompensationDirection_Rudder", 7, 0, 255},
        {"CompensationDirection_Aileron2", 1, 1, 0},  // the index of "Reverse", not its value
        {"WingType", 7, 1, 1},
        {"MountingType", 4, 3, 3},
        {"KXV_Enable", 7, 0, 1},
        {"AUX1", 2, 0, 1},
        {"QuickMode", 255, 0, 1},
    };
    // Listed in the order of `kxv::Holder`, so `holder(p)` indexes this array directly.
    CWnd* const holders[] = {&wing, &mounting, &gains, &angles, &page};  // by kxv::Holder
    // The sub-page tab of each holder, in the same order. -1 marks the page itself, which has no
    // tab to select.
    const int tabs[] = {0, 1, 2, 3, -1};
    auto holder = [&](const Parameter& p) { return holders[static_cast<int>(p.holder)]; };
    // A parameter shows none in three ways. A direction list shows no selection. A flag box is
    // indeterminate. Every radio from `control` to `control + hi` is unchecked.
    auto showsNone = [&](const Parameter& p) {
        if (p.kind == Kind::kDirection) return ComboSelection(p.control) == -1;
        if (p.kind == Kind::kFlag) return Checked(*holder(p), p.control) == BST_INDETERMINATE;
        for (int i = 0; i <= p.hi; ++i)
            if (Checked(*holder(p), p.control + i) != BST_UNCHECKED) return false;
        return true;
    };
    // Every write frame of a parameter carries `value`, and the receiver holds it.
    auto sent = [&](std::size_t first, const Parameter& p, int value) {
        // Only write frames for this parameter's code are checked. The receiver must end up
        // holding the value as well.
        for (const WrittenFrame& w : OfType(Since(first), bus::kTypeWrite))
            if (w.param == p.code) EXPECT_EQ(w.value, value) << p.key;
        EXPECT_EQ(ReceiverValue(p.k), value) << p.key;
    };
    StartOnReceiver();
    // Default first, so every control shows an item the Read must then clear.
    Run(page_ids::kDefault, 10001);  // every list, radio and box shows a factory item
    for (const Odd& o : odd) SetReceiverValue(o.key, o.value);
    ReadAll();
    std::size_t first = wire->frames.size();
    // A Write right after the Read must send the odd values back unchanged, although no control
    // shows them.
    Run(page_ids::kWrite, 10001);
    for (const Odd& o : odd) {
        EXPECT_TRUE(showsNone(Param(o.key))) << "after the Read: " << o.key;
        sent(first, Param(o.key), o.value);
    }
    Choose(kSave, dir / "set.csv");
    // The reader is seeded with factory values. A key missing from the file would keep its factory
    // value and fail the comparison.
    ParameterFileReader saved(FactoryValues());
    ASSERT_TRUE(saved.TakeText(Contents(dir / "set.csv")));
    for (const Odd& o : odd) EXPECT_EQ(saved.values()[K(o.key)], o.value) << "saved: " << o.key;

    // Default again, so only the Load can bring the odd values back.
    Run(page_ids::kDefault, 10001);
    Choose(kLoad, dir / "set.csv");
    first = wire->frames.size();
    Run(page_ids::kWrite, 10001);
    for (const Odd& o : odd) {
        EXPECT_TRUE(showsNone(Param(o.key))) << "after the Load: " << o.key;
        sent(first, Param(o.key), o.value);
    }

    for (const Odd& o : odd) {
        const Parameter& p = Param(o.key);
        // The tab is selected first, because a control can only be picked while its sub page is
        // shown.
        if (const int tab = tabs[static_cast<int>(p.holder)]; tab >= 0)
            ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, tab));
        // Direction lists live on `gains` and are picked by item index. The others are clicked at
        // `control + item`.
        if (p.kind == Kind::kDirection)
            ASSERT_TRUE(ChooseComboItem(&gains, p.control, o.item)) << o.key;
        else
            ASSERT_TRUE(Click(holder(p), p.control + o.item)) << o.key;
    }
    first = wire->frames.size();
    Run(page_ids::kWrite, 10001);
    // Once the user has picked an item, the Write sends that item's value in place of the odd one.
    for (const Odd& o : odd) sent(first, Param(o.key), o.picked);
    EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST_F(KxvLoadSaveTest, EveryValueAReadCanGiveIsSavedAndLoadedBackAsHeld) {
    StartOnReceiver();
    ReadAll();
    // Covers every byte value, 0 to 255, that a Read can store.
    for (int byte = 0; byte <= 255; ++byte) {
        // Every parameter holds the byte, as a Read stores and shows its answers.
        for (const Parameter& p : kParameters) page.HeldValue(p.k) = byte;
        // Held values are set directly, so the sub pages are exchanged afterwards before Save
        // reads them.
        page.ExchangeSubPages(1);
        Choose(kSave, dir / "set.csv");
        const Values saved = page.HeldValues();
        // Every held value is set to -1 before the Load. Any parameter the Load fails to set keeps
        // -1 and breaks the equality.
        for (const Parameter& p : kParameters) page.HeldValue(p.k) = -1;
        Choose(kLoad, dir / "set.csv");
        EXPECT_EQ(page.HeldValues(), saved) << "byte " << byte;
    }
}

TEST_F(KxvLoadSaveTest, APartialFileKeepsWriteLockedUntilTheUserSetsWhatItLacks) {
    const std::string lacking = "StabilizeGain_Aileron, CrabOffsetAngle_Rudder, AUX1";
    std::string text;
    for (const Parameter& p : kParameters)
        if (lacking.find(p.key) == std::string::npos) text += std::string(p.key) + ",1\r\n";
    Put(dir / "part.csv", text);
    StartOnReceiver();
    Choose(kLoad, dir / "part.csv");
    // Write is refused and its message lists the three keys the file lacked, in the file's key
    // order.
    ASSERT_TRUE(Click(&page, page_ids::kWrite));
    EXPECT_EQ(modal.MessageTexts(),
              std::vector<std::string>{std::string(texts::kNothingWritten) + " " +
                                       texts::kNotKnownYet + lacking + texts::kHowToKnow});
    // Each missing value is supplied through its own control on its own tab. Setting all three
    // unlocks the Write.
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 2));
    ASSERT_TRUE(Type(&gains, Control("StabilizeGain_Aileron"), "60"));
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 3));
    EXPECT_STREQ(Text(angles, Control("CrabOffsetAngle_Rudder")), "0") << "untouched: 0°";
    ASSERT_TRUE(Type(&angles, Control("CrabOffsetAngle_Rudder"), "5"));
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 0));
    ASSERT_TRUE(Click(&wing, wing_ids::kAux1));
    // All three reach the receiver in the frames the Write sends.
    Run(page_ids::kWrite, kWriteMs);
    EXPECT_EQ((std::vector<int>{ReceiverValue("StabilizeGain_Aileron"),
                                ReceiverValue("CrabOffsetAngle_Rudder"), ReceiverValue("AUX1")}),
              (std::vector<int>{60, 133, 1}));
}

TEST_F(KxvLoadSaveTest, ALoadedSetCanBeWrittenWithoutAReadFirst) {
    // The file holds the factory values, so the Write must replace the receiver's 5 with the
    // file's 50.
    Put(dir / "set.csv", FormatParameterFile(FactoryValues()));
    SetReceiverValue("StabilizeGain_Aileron", 5);
    StartOnReceiver();
    Choose(kLoad, dir / "set.csv");
    Run(page_ids::kWrite, kWriteMs);
    EXPECT_TRUE(modal.MessageTexts().empty());
    EXPECT_EQ(ReceiverValue("StabilizeGain_Aileron"), 50);
}

TEST_F(KxvLoadSaveTest, FilesAsOtherProgramsAndPeopleLeaveThemLoad) {
    struct Variant {
        const char* name;
        std::string text;
        int k;
        int value;
    };
    const std::string lf = "WingType,2\nMountingType,3\nStabilizeGain_Aileron,120\n";
    const Variant variants[] = {
        {"LF line ends", lf, 7, 120},
        {"no line end after the last line", "AUX1,1\r\nCrabGain_Rudder,60", 15, 60},
        {"a UTF-8 byte order mark", "\xEF\xBB\xBFWingType,1\r\n", 0, 1},
        {"the older keys", "WING_TYPE,1\r\nlevelComp[1],138\r\nflagB7TEN,0\r\n", 17, 138},
        {"extra columns", "sideGain[0],77,,\r\n", 14, 77},
        {"CR line ends", "AUX1,1\rCrabGain_Rudder,60\r", 15, 60},
        {"a wing type no radio shows, kept as a Read keeps it", "WingType,7\r\n", 0, 7},
    };
    StartOnReceiver();
    // Held values carry over between variants, so each variant checks only its own index.
    for (const Variant& v : variants) {
        Put(dir / "in.csv", v.text);
        modal.Clear();
        Choose(kLoad, dir / "in.csv");
        EXPECT_TRUE(modal.MessageTexts().empty()) << v.name;
        EXPECT_EQ(page.HeldValue(v.k), v.value) << v.name;
    }
}

TEST_F(KxvLoadSaveTest, BadFilesAreRefusedWithAReasonAndChangeNothing) {
    struct Bad {
        const char* name;
        std::string text;
        std::string says;
    };
    // Each bad file must give one message containing `says` and "Nothing was loaded.", and must
    // leave every held value as it was.
    const Bad bad[] = {
        {"an empty file", "", texts::kNoParameters},
        {"no known key", "Name,Value\r\nfoo,1\r\n", texts::kNoParameters},
        {"text in a number field", "WingType,1\r\nUprightGain_Rudder,high\r\n", "not a number"},
        {"a truncated last line", "WingType,1\r\nKXV_Enable,", "KXV_Enable"},
        {"a gain no byte carries", "StabilizeGain_Aileron,300\r\n", "300 is outside 0 to 255"},
        {"an angle no byte carries", "CrabOffsetAngle_Rudder,128", "outside -128 to 127"},
        {"a file over 64 KiB", std::string(kMaxFileBytes + 1, '\n'), texts::kTooLarge},
        {"a line over 1 KiB", "WingType," + std::string(kMaxLineBytes, ' ') + "1", "Line 1"},
        {"binary junk", std::string("\0\xff\x01,\x7e\n,,\n", 9), texts::kNoParameters},
    };
    StartOnReceiver();
    ReadAll();
    const Values before = page.HeldValues();
    for (const Bad& b : bad) {
        Put(dir / "bad.csv", b.text);
        modal.Clear();
        Choose(kLoad, dir / "bad.csv");
        const std::vector<std::string> said = modal.MessageTexts();
        ASSERT_EQ(said.size(), 1u) << b.name;
        EXPECT_NE(said[0].find(b.says), std::string::npos) << b.name << ": " << said[0];
        EXPECT_NE(said[0].find("Nothing was loaded."), std::string::npos) << said[0];
        EXPECT_EQ(page.HeldValues(), before) << b.name;
    }
}

// Hides /proc from this thread, as on a system that has not mounted it, while it lives.
struct WithoutProc {
    // A handle on the thread's current mount namespace, so the destructor can return to it.
    const int back = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    // The working folder is saved, because returning to a namespace moves the thread to the root
    // folder.
    const int folder = ::open(".", O_PATH | O_CLOEXEC);
    // Each step runs only if the one before succeeded. The thread takes a private copy of the
    // mounts and marks them private, so detaching /proc is not seen outside this thread.
    const bool hidden = back >= 0 && ::unshare(CLONE_NEWNS) == 0 &&
                        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                        ::umount2("/proc", MNT_DETACH) == 0;
    // Going back also takes the thread to the root folder.
    ~WithoutProc() {
        // This passes either when returning failed, or when the thread returned and could go back
        // into the saved folder.
        EXPECT_TRUE(::setns(back, CLONE_NEWNS) != 0 || ::fchdir(folder) == 0);
        ::close(back), ::close(folder);
    }
};

TEST_F(KxvLoadSaveTest, AFileThatCannotBeOpenedIsNamedAndTheValuesStay) {
    Put(dir / "in.csv", "AUX1,1\r\n");
    StartOnReceiver();
    ReadAll();
    const Values before = page.HeldValues();
    // Each "参" is 3 bytes in UTF-8. 84 insertions give 4 + 252 = 256 bytes in 88 characters.
    std::string longName = ".csv";  // over 255 bytes in UTF-8, but not over 255 characters
    while (longName.size() < 256) longName.insert(0, "参");
    // Four cases: a missing file, a folder, a name too long, and an existing file read while /proc
    // is hidden.
    for (const fs::path& p : {dir / "missing.csv", dir, dir / longName, dir / "in.csv"}) {
        modal.Clear();
        {
            std::optional<WithoutProc> proc;  // for the file that is there
            // Only the existing file runs with /proc hidden. GTEST_SKIP returns from the test, and
            // the optional's destructor still restores the namespace.
            if (p == dir / "in.csv" && !proc.emplace().hidden)
                GTEST_SKIP() << "only root may hide /proc in a mount namespace of its own";
            Choose(kLoad, p);
        }
        ASSERT_EQ(modal.MessageTexts().size(), 1u) << p;
        const std::string said = modal.MessageTexts()[0];
        EXPECT_EQ(said.rfind(texts::kCannotOpen, 0), 0u) << said;
        // "not found" may appear only for the missing file, and the name-length reason only for
        // the long name.
        EXPECT_EQ(said.find("not found") != std::string::npos, p == dir / "missing.csv") << said;
        EXPECT_EQ(said.find(": File name too long.") != std::string::npos, p == dir / longName);
        // The search starts after the prefix, so "opened" inside the prefix itself is not counted.
        EXPECT_EQ(said.find("opened", std::string(texts::kCannotOpen).size()), std::string::npos)
            << said;
        EXPECT_EQ(page.HeldValues(), before);
    }
}

TEST_F(KxvLoadSaveTest, CancellingEitherDialogChangesNothing) {
    StartOnReceiver();
    ReadAll();
    const Values before = page.HeldValues();
    // This replaces the fixture's answerer, so file dialogs and message boxes alike are cancelled.
    modal.AnswerWith([](const platform::ModalRecord&) { return platform::ModalAnswer{IDCANCEL}; });
    ASSERT_TRUE(Click(&page, kLoad));
    ASSERT_TRUE(Click(&page, kSave));
    EXPECT_EQ(page.HeldValues(), before);
    // The cancelled Save must not create any file in the folder.
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST_F(KxvLoadSaveTest, TextThatIsNoNumberStopsTheSaveBeforeItsDialog) {
    StartOnReceiver();
    ReadAll();
    ASSERT_TRUE(SelectTab(&page, page_ids::kSubPageTab, 2));
    // Text that is not a number, in a field the Read had filled.
    ASSERT_TRUE(Type(&gains, Control("UprightGain_Rudder"), "fifty"));
    modal.Clear();
    Choose(kSave, dir / "never.csv");
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(modal.MessageTexts().size(), 1u);
    // The message names the field by its shown label, not its key.
    EXPECT_NE(modal.MessageTexts()[0].find("Angle Gain: Hover Mode, Rudder"), std::string::npos);
    EXPECT_NE(modal.MessageTexts()[0].find(texts::kNothingSaved), std::string::npos);
    EXPECT_TRUE(Files().empty());
}

TEST_F(KxvLoadSaveTest, ASaveThatFailsHalfWayLeavesTheEarlierFileAsItWas) {
    StartOnReceiver();
    ReadAll();
    const std::string earlier = "WingType,1\r\nthe user's earlier file\r\n";
    Put(dir / "set.csv", earlier);
    // 64 bytes is enough to start writing, but the Save fails part way through.
    SaveOnAFullDisk(dir / "set.csv", 64);
    // The first message is the replace question, answered Yes by the fixture. The second is the
    // failure.
    ASSERT_EQ(modal.MessageTexts().size(), 2u) << "asked to replace it, then told it failed";
    EXPECT_EQ(modal.MessageTexts()[1].rfind(texts::kNotSaved, 0), 0u) << modal.MessageTexts()[1];
    EXPECT_EQ(Contents(dir / "set.csv"), earlier);
    EXPECT_EQ(Files(), std::vector<std::string>{"set.csv"}) << "the partial file is gone";
}

// A folder that takes no new file while it lives, also when the test runs as root, who may
// make files anywhere: this thread then makes and opens files as nobody.
struct ReadOnlyFolder {
    explicit ReadOnlyFolder(const fs::path& folder) : folder(folder) {
        ::chmod(folder.c_str(), 0555);
        if (root) ::setfsgid(65534), ::setfsuid(65534);
    }
    ~ReadOnlyFolder() {
        // The ids are restored first, so the chmod back to 0755 runs as the owner again.
        if (root) ::setfsuid(0), ::setfsgid(0);
        ::chmod(folder.c_str(), 0755);
    }
    const fs::path folder;
    // Defined after `folder`, so it is set before the constructor body reads it.
    const bool root = ::geteuid() == 0;
};

TEST_F(KxvLoadSaveTest, ASaveThatFailsWhereOnlyAFileOfItsOwnIsSafePutsTheEarlierFileBack) {
    StartOnReceiver();
    ReadAll();
    const std::string saved = FormatParameterFile(page.HeldValues());
    const std::string earlier = "WingType,1\r\n" + std::string(1536, '#') + "\r\n";
    // 246 'n's plus ".csv" make a name of 250 bytes.
    const std::string longName = std::string(246, 'n') + ".csv";
    const struct {
        const char* name;
        fs::path chosen, file;
    } cases[] = {
        {"a name of 250 bytes", dir / "long" / longName, dir / "long" / longName},
        {"a folder that takes no new file", dir / "read-only" / "set.csv",
         dir / "read-only" / "set.csv"},
    };
    for (const auto& c : cases) {
        fs::create_directories(c.file.parent_path());
        // Both folders start fully open, so the earlier file can be placed in each.
        fs::permissions(c.file.parent_path(), fs::perms::all);
        Put(c.file, earlier);
        // Mode 0666 is checked again after the successful Save, so any replacement must keep it.
        fs::permissions(c.file, fs::perms(0666));
    }
    // The saved text is over 300 bytes, so a 300-byte limit makes the Save fail part way through.
    ASSERT_GT(saved.size(), 300u);
    // Made only after the files are in place, because the folder takes no new file from here on.
    ReadOnlyFolder readOnly(dir / "read-only");
    // If the current identity can still write to the folder, the read-only case would test
    // nothing.
    if (::faccessat(AT_FDCWD, readOnly.folder.c_str(), W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "a folder without write permission takes new files for this user";
    for (const auto& c : cases) {
        modal.Clear();
        // Each failed Save must put the earlier contents back, say that the old file was kept, and
        // leave only that file in the folder.
        SaveOnAFullDisk(c.chosen, 300);
        EXPECT_EQ(modal.MessageTexts().size(), 2u) << c.name;
        const std::string said = modal.MessageTexts().back();
        EXPECT_EQ(said.rfind(texts::kNotSaved, 0), 0u) << c.name << ": " << said;
        EXPECT_TRUE(said.ends_with(texts::kOldFileKept)) << c.name << ": " << said;
        EXPECT_EQ(Contents(c.file), earlier) << c.name;
        EXPECT_EQ(Files(c.file.parent_path()).size(), 1u) << c.name << ": nothing left beside it";

        modal.Clear();
        // With no limit, the same path saves normally. Only the replace question is shown, and the
        // mode stays 0666.
        Choose(kSave, c.chosen);
        EXPECT_EQ(modal.MessageTexts().size(), 1u) << c.name << ": only the replace question";
        EXPECT_EQ(Contents(c.file), saved) << c.name;
        EXPECT_EQ(fs::status(c.file).permissions(), fs::perms(0666)) << c.name;
    }
}

TEST_F(KxvLoadSaveTest, LoadRefusesAtOnceWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0644), 0);
    // A named pipe, a device, and a folder: none is a regular file.
    const fs::path items[] = {dir / "pipe.csv", "/dev/null", dir};
    // Every open of the pipe is told. What is no file must not even be opened: opening a serial
    // line toggles its modem lines, and root opening a watchdog arms it.
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(opens, (dir / "pipe.csv").c_str(), IN_OPEN), 0);
    StartOnReceiver();
    ReadAll();
    const Values before = page.HeldValues();
    // Opens the pipe's other end should a Load still wait for it after a while: such a Load
    // then fails its test instead of hanging the suite.
    std::jthread rescue([pipe = dir / "pipe.csv"](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        // The predicate is always false, so the wait ends only on the stop or after 10 seconds.
        std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(10),
                                               [] { return false; });
        if (stop.stop_requested()) return;
        // Opening the write end without blocking succeeds only while a reader has the pipe open,
        // so this frees a stuck Load and does nothing otherwise.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    for (const fs::path& item : items) {
        modal.Clear();
        const auto start = std::chrono::steady_clock::now();
        Choose(kLoad, item);
        // Each refusal must come within 2 seconds, well before the rescue opens the pipe.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << item;
        EXPECT_EQ(modal.MessageTexts(),
                  std::vector<std::string>{texts::kCannotOpen + item.string() +
                                           " is not a regular file." + texts::kNothingLoaded});
        EXPECT_EQ(page.HeldValues(), before) << item;
        // Room for one event with the longest file name.
        char event[sizeof(inotify_event) + NAME_MAX + 1];
        EXPECT_LT(::read(opens, event, sizeof event), 0) << item << ": the pipe was opened";
    }
    ::close(opens);
}

TEST_F(KxvLoadSaveTest, ASaveAsksAboutTheNameWithItsExtensionAndReplacesALinksTarget) {
    StartOnReceiver();
    ReadAll();
    Put(dir / "set.csv", "old");
    // Mode 0640, checked after the Save to show the target keeps it.
    fs::permissions(dir / "set.csv",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A Save run as root over a user's file leaves it the user's.
    const bool root = ::geteuid() == 0;
    if (root) ASSERT_EQ(::chown((dir / "set.csv").c_str(), 12345, 12345), 0);
    // A relative link, so its target is resolved within `dir`.
    fs::create_symlink("set.csv", dir / "link.csv");
    // The name is given without its extension. The replace question must name link.csv, so the
    // extension is added before the existence check.
    Choose(kSave, dir / "link");
    EXPECT_EQ(modal.MessageTexts(),
              std::vector<std::string>{"link.csv already exists.\nDo you want to replace it?"});
    // The link itself stays a link, and only its target gets the new contents.
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(Contents(dir / "set.csv"), FormatParameterFile(page.HeldValues()));
    EXPECT_EQ(fs::status(dir / "set.csv").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Reached only after every check that holds for any user has run.
    if (!root) GTEST_SKIP() << "only root may give a file to another owner";
    struct stat kept {};
    ASSERT_EQ(::stat((dir / "set.csv").c_str(), &kept), 0);
    EXPECT_EQ(std::pair(kept.st_uid, kept.st_gid), std::pair(12345u, 12345u)) << "its owner";
}

TEST_F(KxvLoadSaveTest, LoadOpensTheFilePickedAndAddsTheExtensionOnlyToANameThatIsNotThere) {
    Put(dir / "noext", "AUX1,1");
    // Holds a different value, so AUX1 equal to 1 shows the bare name "noext" was opened rather
    // than noext.csv.
    Put(dir / "noext.csv", "AUX1,0");
    Put(dir / "typed.csv", "AUX2,1");
    StartOnReceiver();
    Choose(kLoad, dir / "noext");
    // "typed" does not exist, so the Load must fall back to typed.csv.
    Choose(kLoad, dir / "typed");
    EXPECT_EQ(page.HeldValue(K("AUX1")), 1);
    EXPECT_EQ(page.HeldValue(K("AUX2")), 1);
}

TEST_F(KxvLoadSaveTest, ASaveUnderANewNameThatFailsSaysWhyAndNothingOfAFileThatWasThere) {
    const fs::path absent = dir / "no such folder" / "set.csv";
    const fs::path readOnly = dir / "read-only" / "set.csv";
    const fs::path loop = dir / "loop" / "a.csv";
    const fs::path longReadOnly = dir / std::string(250, 'a') / std::string(250, 'b') /
                                  std::string(250, 'c') / "read-only" / "set.csv";
    const fs::path taken = dir / "taken" / "set.csv";
    const struct {
        const char* name;
        fs::path path;
        std::string says;
        // Defaults to 0, so only the link loop (its two links) and the taken name (the other
        // program's file) leave anything behind.
        std::size_t left = 0;  // names in the folder afterwards
    } cases[] = {
        {"a folder that is not there", absent, absent.string() + " was not found."},
        {"a folder that takes no new file", readOnly,
         "Access to " + readOnly.string() + " was denied."},
        {"a link in a loop", loop,
         "An error occurred while accessing " + loop.string() +
             ": Too many levels of symbolic links.",
         2},
        {"such a folder at the end of a long path", longReadOnly,
         "Access to " + longReadOnly.string() + " was denied."},
        {"a name another program takes meanwhile", taken,
         "An error occurred while accessing " + taken.string() + ": File exists.", 1},
    };
    // Creates every parent folder except the absent one.
    for (const fs::path& p : {readOnly, loop, longReadOnly, taken})
        fs::create_directories(p.parent_path());
    // a.csv and b.csv point at each other, so resolving either one loops.
    fs::create_symlink("b.csv", loop);
    fs::create_symlink("a.csv", dir / "loop" / "b.csv");
    StartOnReceiver();
    ReadAll();
    for (const auto& c : cases) {
        modal.Clear();
        {
            // Scoped to this case only, so the ids and mode are restored before the checks below
            // look at the folder.
            std::optional<ReadOnlyFolder> folder;
            if (c.path.parent_path().filename() == "read-only")
                folder.emplace(c.path.parent_path());
            // `std::exchange` makes only the first call, in the "taken" case, put another file at
            // the chosen path. Every call returns 0.
            platform::SetSaveCallSeam([&, taker = c.path == taken](std::string_view) mutable {
                if (std::exchange(taker, false)) Put(taken, "theirs");
                return 0;
            });
            Choose(kSave, c.path);
            // The seam is cleared so later cases and tests save without it.
            platform::SetSaveCallSeam(nullptr);
        }
        EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{texts::kNotSaved + c.says})
            << c.name;
        // The absent folder has nothing to list.
        if (fs::exists(c.path.parent_path())) {
            EXPECT_EQ(Files(c.path.parent_path()).size(), c.left) << c.name;
        }
    }
    EXPECT_EQ(fs::read_symlink(loop), "b.csv") << "the link stays";
}

TEST_F(KxvLoadSaveTest, TheDialogsStartInTheCurrentFolderHoweverLongItIs) {
    // Adds long folder names until the path is over 150 characters.
    fs::path deep = dir;
    while (deep.string().size() <= 150) deep /= "a-folder-with-a-long-name";
    fs::create_directories(deep);
    const fs::path before = fs::current_path();
    fs::current_path(deep);
    StartOnReceiver();
    ReadAll();
    Choose(kSave, deep / "set.csv");
    Choose(kLoad, deep / "set.csv");
    // The old working folder is restored before the ASSERT below, which could otherwise return and
    // leave the process in `deep`.
    fs::current_path(before);
    ASSERT_EQ(dialogs.size(), 2u);
    // Both dialogs must start in the full working folder, not a shortened form of it.
    EXPECT_EQ(dialogs[0].initialDir, deep.string());
    EXPECT_EQ(dialogs[1].initialDir, deep.string());
}

}  // namespace
