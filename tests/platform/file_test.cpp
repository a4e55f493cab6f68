// Files as the parameter file and the update use them: CRLF text lines written and read back,
// failures that name their cause and file, renames and removals that throw, binary data intact.

#include "platform/file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_replace.h"
#include "support/os_pty.h"

namespace {

// The cause of the CFileException* that `action` throws; -1 when it throws none.
int ThrownCause(const std::function<void()>& action, std::string* message = nullptr) {
    // Runs the action once; only a thrown CFileException* is caught here, so any other exception
    // still reaches the test and fails it.
    try {
        action();
    } catch (CFileException* e) {
        // The cause is copied out first because e is released by Delete below and must not be read
        // after it.
        int cause = e->m_cause;
        if (message) {
            // 512 bytes is room enough for the messages the tests search for a file name in;
            // GetErrorMessage cuts a longer one to the buffer, as the message test shows.
            char text[512];
            e->GetErrorMessage(text, sizeof text);
            *message = text;
        }
        // Each caught exception is released here, so no test that goes through ThrownCause keeps
        // one alive.
        e->Delete();
        return cause;
    }
    // -1 is no CFileException cause, so a test can expect success with the same comparison it uses
    // for a failure, as the Save test does with refused ? accessDenied : -1.
    return -1;
}

// Each test gets a directory of its own under the temp directory, named by process ID and test
// name, so tests and parallel runs never share files; TearDown removes it with all it holds.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // For process 1234 running ParameterLinesAreWrittenWithCrlf the directory is
        // kestrova-file-1234-ParameterLinesAreWrittenWithCrlf.
        dir = std::filesystem::temp_directory_path() /
              ("kestrova-file-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // Reads the raw bytes in binary mode, so a CRLF is compared as the two bytes it is, unlike
    // Lines, which reads through the code under test.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The temporary stream is flushed and closed at the end of the statement, so the bytes are on
    // disk before the next line opens the file.
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads back in text mode through CStdioFile; the EXPECTs inside fail the calling test but
    // still return what was read.
    static std::vector<std::string> Lines(const std::string& path) {
        CStdioFile in;
        EXPECT_TRUE(in.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        std::vector<std::string> lines;
        // Starts non-empty so that the check below proves the last, failing ReadString cleared the
        // line rather than leaving the previous text.
        CString line("stale");
        while (in.ReadString(line)) lines.push_back(line.GetString());
        EXPECT_TRUE(line.IsEmpty()) << "the end leaves no stale text";
        return lines;
    }
    std::filesystem::path dir;
};

// Text mode turns each \n into \r\n on writing, the empty line included, and reading strips them
// again, so the empty line comes back as "".
TEST_F(Files, ParameterLinesAreWrittenWithCrlf) {
    {
        CStdioFile out(Path("p.csv").c_str(),
                       CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        CString line;
        line.Format("%s,%d\n", "WingType", 0);
        out.WriteString(line);
        out.WriteString("AutoLevelOffsetAngle_Aileron,-5\nQuickMode,0\n");
        out.WriteString("\n");
        // Flush and Close are called explicitly here so their effects are complete before the
        // bytes are compared below.
        out.Flush();
        out.Close();
    }
    EXPECT_EQ(Bytes(Path("p.csv")),
              "WingType,0\r\nAutoLevelOffsetAngle_Aileron,-5\r\nQuickMode,0\r\n\r\n");
    EXPECT_EQ(Lines(Path("p.csv")),
              (std::vector<std::string>{"WingType,0", "AutoLevelOffsetAngle_Aileron,-5",
                                        "QuickMode,0", ""}));
}

// modeCreate without modeNoTruncate cuts the 29-byte older content to the 3 new bytes; with
// neither typeText nor typeBinary the \n is still written as \r\n, as the expected bytes show.
TEST_F(Files, CreatingTruncatesAnOlderFile) {
    Put(Path("p.csv"), "a much longer older content\r\n");
    {
        CStdioFile out(Path("p.csv").c_str(), CFile::modeCreate | CFile::modeWrite);
        out.WriteString("x\n");
    }
    EXPECT_EQ(Bytes(Path("p.csv")), "x\r\n");
}

// With typeBinary nothing is translated: the lone \n and the \r\n are written exactly as given.
TEST_F(Files, BinaryStdioFileWritesLineEndsAsGiven) {
    {
        CStdioFile out(Path("b.txt").c_str(),
                       CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        out.WriteString("a\nb\r\n");
    }
    EXPECT_EQ(Bytes(Path("b.txt")), "a\nb\r\n");
}

TEST_F(Files, ReadStringLineEnds) {
    // The last line has no line end and still counts as a line.
    Put(Path("last.csv"), "StabilizeGain_Aileron,300\r\nQuickMode,1");
    EXPECT_EQ(Lines(Path("last.csv")),
              (std::vector<std::string>{"StabilizeGain_Aileron,300", "QuickMode,1"}))
        << "a last line without line end still counts";
    Put(Path("mixed.txt"), "3\n\r\n5\r");
    // "3\n\r\n5\r" gives three lines: a lone \n ends "3", the \r\n ends an empty line, and the
    // lone \r at the end ends "5".
    EXPECT_EQ(Lines(Path("mixed.txt")), (std::vector<std::string>{"3", "", "5"}));
    Put(Path("empty.txt"), "");
    // An empty file gives no line at all, not one empty line.
    EXPECT_TRUE(Lines(Path("empty.txt")).empty());
    // A line of 10000 bytes must come back whole, with no cap on line length below that.
    std::string longLine(10000, 'v');
    Put(Path("long.txt"), longLine + "\r\nend\r\n");
    EXPECT_EQ(Lines(Path("long.txt")), (std::vector<std::string>{longLine, "end"}));
    // UTF-8 text passes through byte for byte; only the line end is removed.
    Put(Path("utf8.txt"), "温度,25℃！\r\n");
    EXPECT_EQ(Lines(Path("utf8.txt")), (std::vector<std::string>{"温度,25℃！"}));
}

// A default-constructed CStdioFile was never opened; reading, writing and ReadString throw
// invalidFile instead of returning a count or false.
TEST_F(Files, ReadingAFileThatIsNotOpenThrowsInsteadOfReading) {
    CStdioFile never;
    CString line("kept");
    EXPECT_EQ(ThrownCause([&] { never.ReadString(line); }), CFileException::invalidFile);
    unsigned char byte = 0;
    EXPECT_EQ(ThrownCause([&] { never.Read(&byte, 1); }), CFileException::invalidFile);
    EXPECT_EQ(ThrownCause([&] { never.Write(&byte, 1); }), CFileException::invalidFile);
}

// Each row gives a path, the open flags and the cause expected; /dev/null exists and is writable
// yet is refused as notRegularFile, and a path through the regular file plain.txt is badPath.
TEST_F(Files, OpenFailuresNameTheirCause) {
    Put(Path("plain.txt"), "x");
    const struct {
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {Path("missing.csv"), CFile::modeRead, CFileException::fileNotFound},
        {Path("missing.csv"), CFile::modeWrite, CFileException::fileNotFound},
        {Path("no-dir/new.csv"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
        {Path("plain.txt") + "/x.csv", CFile::modeRead, CFileException::badPath},
        {dir.string(), CFile::modeRead, CFileException::notRegularFile},
        {dir.string(), CFile::modeCreate | CFile::modeWrite, CFileException::notRegularFile},
        {"", CFile::modeRead, CFileException::badPath},
        {"/dev/null", CFile::modeCreate | CFile::modeWrite, CFileException::notRegularFile},
    };
    for (const auto& c : cases) {
        CStdioFile f;
        CFileException error;
        // With an error record, a failed Open fills in both the cause and the path it was given.
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_STREQ(error.m_strFileName, c.path.c_str());
        EXPECT_FALSE(f.IsOpen());
        // The same Open without an error record still just returns false.
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags)) << "no error record is needed";
    }
}

// The constructor that opens throws on failure, and its message names the missing file's path.
TEST_F(Files, OpeningConstructorThrowsWithAReadableMessage) {
    std::string missing = Path("Version.txt");
    std::string message;
    EXPECT_EQ(ThrownCause([&] { CStdioFile f(missing.c_str(), CFile::modeRead); }, &message),
              CFileException::fileNotFound);
    EXPECT_NE(message.find(missing), std::string::npos) << message;

    // An 8-byte buffer holds 7 characters and the terminator, so the message is cut to 7 and
    // GetErrorMessage still reports success.
    CFileException e(CFileException::accessDenied, 13, "C:\\a-rather-long-name.csv");
    char small[8];
    EXPECT_TRUE(e.GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small).size(), 7u) << "cut to the buffer, terminated";
    // An unknown cause such as 1234 with no file name still yields a non-empty message.
    CFileException odd(1234, 0, nullptr);
    char text[128];
    EXPECT_TRUE(odd.GetErrorMessage(text, sizeof text));
    EXPECT_GT(std::string(text).size(), 0u);
}

// SIGXFSZ is ignored because its default action ends the process when a write passes the size
// limit; ignored, the write fails with an error that the file code can report.
TEST_F(Files, AFullDiskIsReportedNotSwallowed) {
    // A file-size limit stands in for a full disk: writes past 4 bytes fail.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CStdioFile out;
    ASSERT_TRUE(out.Open(Path("a.csv").c_str(), CFile::modeCreate | CFile::modeWrite));
    // "WingType,0\n" becomes 12 bytes with its CRLF, past the 4-byte limit, yet WriteString does
    // not throw: the failure shows at Flush.
    out.WriteString("WingType,0\n");
    EXPECT_EQ(ThrownCause([&] { out.Flush(); }), CFileException::diskFull);
    CStdioFile again;
    ASSERT_TRUE(again.Open(Path("b.csv").c_str(), CFile::modeCreate | CFile::modeWrite));
    again.WriteString("WingType,0\n");
    // A Close that must write buffered data reports diskFull as well.
    EXPECT_EQ(ThrownCause([&] { again.Close(); }), CFileException::diskFull);
    // Even a Close that throws leaves the file closed.
    EXPECT_FALSE(again.IsOpen());
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);
}

// Rename never replaces an existing target: it throws accessDenied and both files keep their
// content, so the update moves the old file aside first, then the new one in.
TEST_F(Files, RenameNeverReplacesAndThrowsOnFailure) {
    Put(Path("Kestrova.exe"), "old");
    Put(Path("NewSoftware.exe"), "new");
    std::string message;
    EXPECT_EQ(ThrownCause([&] { CFile::Rename(Path("absent.exe").c_str(), Path("x.exe").c_str()); },
                          &message),
              CFileException::fileNotFound);
    EXPECT_NE(message.find("absent.exe"), std::string::npos) << message;
    EXPECT_EQ(ThrownCause([&] {
                  CFile::Rename(Path("NewSoftware.exe").c_str(), Path("Kestrova.exe").c_str());
              }),
              CFileException::accessDenied);
    EXPECT_EQ(Bytes(Path("Kestrova.exe")), "old");
    EXPECT_EQ(Bytes(Path("NewSoftware.exe")), "new");
    // A null source path is badPath rather than a crash.
    EXPECT_EQ(ThrownCause([&] { CFile::Rename(nullptr, Path("x.exe").c_str()); }),
              CFileException::badPath);

    CFile::Rename(Path("Kestrova.exe").c_str(), Path("Kestrova_old.exe").c_str());
    CFile::Rename(Path("NewSoftware.exe").c_str(), Path("Kestrova.exe").c_str());
    EXPECT_EQ(Bytes(Path("Kestrova.exe")), "new");
    EXPECT_EQ(Bytes(Path("Kestrova_old.exe")), "old");
}

// Removing a file that is already gone throws fileNotFound with its name; null and empty paths
// throw badPath.
TEST_F(Files, RemoveThrowsWhenNothingIsRemoved) {
    Put(Path("Kestrova_old.exe"), "old");
    CFile::Remove(Path("Kestrova_old.exe").c_str());
    EXPECT_FALSE(std::filesystem::exists(Path("Kestrova_old.exe")));
    std::string message;
    EXPECT_EQ(ThrownCause([&] { CFile::Remove(Path("Kestrova_old.exe").c_str()); }, &message),
              CFileException::fileNotFound);
    EXPECT_NE(message.find("Kestrova_old.exe"), std::string::npos) << message;
    EXPECT_EQ(ThrownCause([&] { CFile::Remove(nullptr); }), CFileException::badPath);
    EXPECT_EQ(ThrownCause([&] { CFile::Remove(""); }), CFileException::badPath);
}

// All 256 byte values are written, so any translation or sign trouble would show in the
// comparison.
TEST_F(Files, BinaryDataRoundTripsWithSeekAndLength) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    {
        CFile out(Path("all.bin").c_str(),
                  CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        out.Write(all.data(), static_cast<UINT>(all.size()));
        EXPECT_EQ(out.GetLength(), 256u);
    }
    EXPECT_EQ(Bytes(Path("all.bin")), all);

    CFile in(Path("all.bin").c_str(), CFile::modeRead | CFile::typeBinary);
    // Seek returns the new position: 6 back from the end of 256 bytes is 250.
    EXPECT_EQ(in.Seek(-6, CFile::end), 250u);
    unsigned char tail[16] = {};
    // Asking for 16 bytes at 250 gets only the 6 left, bytes 250 to 255, and the next read gets 0.
    EXPECT_EQ(in.Read(tail, sizeof tail), 6u);
    EXPECT_EQ(tail[0], 250);
    EXPECT_EQ(tail[5], 255);
    EXPECT_EQ(in.Read(tail, sizeof tail), 0u);
    EXPECT_EQ(in.Seek(10, CFile::begin), 10u);
    // 10 from the start plus 3 from there is 13, and the byte read there is 13.
    EXPECT_EQ(in.Seek(3, CFile::current), 13u);
    EXPECT_EQ(in.Read(tail, 1), 1u);
    EXPECT_EQ(tail[0], 13);
    // A position before the start throws badSeek instead of clamping.
    EXPECT_EQ(ThrownCause([&] { in.Seek(-1, CFile::begin); }), CFileException::badSeek);
}

// modeCreate with modeNoTruncate keeps the existing 10 bytes; writing "ab" at 2 replaces "23",
// giving "01ab456789", and a missing file is still created.
TEST_F(Files, CreateWithoutTruncatingWritesWhereItSeeks) {
    Put(Path("keep.bin"), "0123456789");
    {
        CFile f(Path("keep.bin").c_str(),
                CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 10u);
        f.Seek(2, CFile::begin);
        f.Write("ab", 2);
    }
    EXPECT_EQ(Bytes(Path("keep.bin")), "01ab456789");
    {
        CFile f(Path("fresh.bin").c_str(),
                CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        f.Write("z", 1);
    }
    EXPECT_EQ(Bytes(Path("fresh.bin")), "z");
}

// The value of the extended attribute `name` of what `path` names, a link itself; empty when it
// has none.
std::string Attribute(const std::string& path, const char* name) {
    // lgetxattr reads the attribute of a link itself; when the attribute is absent or longer than
    // 256 bytes, n is negative and the result is empty.
    char value[256];
    const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
    return std::string(value, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// What a Save must leave as it was besides the content: owner, group, mode, an attribute and
// the ACL.
std::string KeptOf(const std::string& path) {
    // st_mode holds the file type bits as well as the permissions, so a file replaced by another
    // kind of entry changes the string too.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " +
           std::to_string(st.st_mode) + " " + Attribute(path, "user.kestrova") + " " +
           Attribute(path, "system.posix_acl_access");
}

TEST_F(Files, ASaveKeepsAllTheFileHadBesidesItsContent) {
    // Root saves as nobody, also in the group 4343, and makes the files so, but saves through links
    // as root; another user saves as such and skips the rows of another's file. The links of
    // kPlanter are planted: neither root's nor the folder owner's, and so refused.
    constexpr uid_t kNobody = 65534, kOther = 4343, kPlanter = 4344;
    // The shared group is the one the unprivileged saver in the child belongs to besides its own.
    constexpr gid_t kShared = 4343;
    // Running as root the child drops to nobody; as another user, the chowns to 4343 fail and
    // those rows are skipped.
    const bool root = ::geteuid() == 0;
    const uid_t me = root ? kNobody : ::geteuid();
    const gid_t mine = root ? kNobody : ::getegid();
    // The ACL also gives user 4344 read and write: (tag | permissions << 16, id) after a version.
    const std::uint32_t acl[] = {2,   0x60001, ~0u, 0x60002, 4344, 0x40004,
                                 ~0u, 0x60010, ~0u, 0x40020, ~0u};
    const struct {
        const char* name;
        mode_t folderMode;  // the folder has the file's owner and group
        uid_t owner;
        gid_t group;
        bool secondName = false, attributes = false;
        mode_t mode = 0664;             // without write permission the Save is refused
        std::vector<uid_t> links = {};  // root saves through these owners' links, one to the next
        bool fresh = false;             // the Save makes a file like one opened with 0666 there
        bool noTmpfile = false;         // on a file system that makes no file without a name
    } cases[] = {
        {"a folder that takes no new file", 0555, me, mine},
        {"a second name", 0755, me, mine, true},
        {"an ACL and an attribute", 0755, me, mine, false, true},
        {"another's file in a folder of the user's group", 0775, kOther, kShared},
        {"another's file of the user's group in a sticky folder", 01777, kOther, kShared},
        {"a file its owner made read-only", 0755, me, mine, false, false, 0444},
        {"a planted link, sticky folder", 01777, kOther, kShared, false, false, 0664, {kPlanter}},
        {"root's link to a planted one", 01777, kOther, kShared, false, false, 0664, {0, kPlanter}},
        {"the sticky folder owner's link", 01777, kOther, kShared, false, false, 0664, {kOther}},
        {"a new file in a default ACL's folder", 0755, me, mine, false, false, 0664, {}, true},
        {"a new file there without O_TMPFILE", 0755, me, mine, false, false, 0664, {}, true, true},
    };
    std::string skipped;
    for (const auto& c : cases) {
        // Each row gets a folder named after it; in a fresh row set.csv does not exist yet, and
        // the sibling file 0666, written by an ordinary open there, is what the new set.csv's
        // owner, mode and ACL must match.
        const std::string folder = Path(c.name), file = folder + "/set.csv";
        const std::string like = c.fresh ? folder + "/0666" : file;
        std::filesystem::create_directory(folder);
        // Only fresh rows set a default ACL on the folder; where this file system refuses it, the
        // row is skipped.
        const bool inherits = !c.fresh || ::setxattr(folder.c_str(), "system.posix_acl_default",
                                                     acl, sizeof acl, 0) == 0;
        Put(like, "the old, longer content\r\n");
        if (!c.fresh) ::chmod(file.c_str(), c.mode);
        // The Save must fail with accessDenied when the owner has no write bit or any link on the
        // way is planted; "root's link to a planted one" goes l0 (root) to l1 (4344) to set.csv
        // and is refused at l1.
        const bool refused = !(c.mode & S_IWUSR) || std::ranges::count(c.links, kPlanter) > 0;
        bool linked = true;
        // Each link l<i> points by relative name to l<i+1>, the last to set.csv, and is owned by
        // the uid its row lists.
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            const std::string link = folder + "/l" + std::to_string(i);
            const std::string to = i + 1 < c.links.size() ? "l" + std::to_string(i + 1) : "set.csv";
            linked = linked && ::symlink(to.c_str(), link.c_str()) == 0 &&
                     ::lchown(link.c_str(), c.links[i], c.links[i]) == 0;
        }
        // Any setup step this machine cannot do records the row's name and skips it instead of
        // failing it.
        if (!inherits || !linked || ::chown(folder.c_str(), c.owner, c.group) != 0 ||
            ::chown(like.c_str(), c.owner, c.group) != 0 ||
            (c.secondName && ::link(file.c_str(), (folder + "/2").c_str()) != 0) ||
            (c.attributes &&
             (::setxattr(file.c_str(), "user.kestrova", "kept", 4, 0) != 0 ||
              ::setxattr(file.c_str(), "system.posix_acl_access", acl, sizeof acl, 0) != 0))) {
            skipped += std::string(" ") + c.name + ";";
            continue;
        }
        ::chmod(folder.c_str(), c.folderMode);
        // What the file had is recorded before the Save; with links the Save is given the first
        // link, not the file.
        const std::string kept = KeptOf(like), saved = c.links.empty() ? file : folder + "/l0";
        // The Save runs in a child so that dropping privileges stays there; the parent keeps its
        // rights to check and clean up, and exit code 0 means the Save threw exactly the expected
        // cause.
        const pid_t child = ::fork();
        if (child == 0) {
            // setgroups and setgid come before setuid because once the uid is nobody the groups
            // can no longer be changed; exit code 2 marks a failed drop.
            if (root && c.links.empty() &&
                (::setgroups(1, &kShared) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(2);
            ::umask(022);  // one that narrows what the default ACL gives
            // Reporting O_TMPFILE as unsupported makes the Save take its other way of making the
            // new file.
            if (c.noTmpfile)
                platform::SetSaveCallSeam(
                    [](std::string_view call) { return call == "O_TMPFILE" ? EOPNOTSUPP : 0; });
            // LeftBehind is filled in by the Save; this test does not look at it.
            platform::LeftBehind left;
            ::_exit(ThrownCause([&] { platform::WriteFileReplacing(saved, "new\r\n", left); }) ==
                            (refused ? CFileException::accessDenied : -1)
                        ? 0
                        : 1);
        }
        // The status stays -1 if waitpid fails, which fails the check below.
        int status = -1;
        ::waitpid(child, &status, 0);
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(status, 0) << c.name << (refused ? ": the Save was not refused" : ": it failed");
        // The new content is shorter than the old, so a Save that wrote in place without
        // truncating would leave the old tail behind.
        EXPECT_EQ(Bytes(file), refused ? "the old, longer content\r\n" : "new\r\n") << c.name;
        // Saving through a link writes the file it ends at; the link itself must remain a link.
        EXPECT_EQ(std::filesystem::is_symlink(saved), !c.links.empty()) << c.name << ": the link";
        EXPECT_EQ(KeptOf(file), kept) << c.name;
        // Bytes of a missing path is empty; a second hard name shows the new content only if the
        // Save changed the file both names share, not just the one name.
        EXPECT_EQ(Bytes(folder + "/2"), c.secondName ? "new\r\n" : "")
            << c.name << ": the second name";
    }
    // The skip comes after every row has run, so the rows this machine can set up are still
    // checked.
    if (!skipped.empty()) GTEST_SKIP() << "this machine cannot give a file:" << skipped;
}

TEST_F(Files, WhatTakesTheNameWhileASaveRunsIsNeitherFollowedNorDestroyed) {
    // Another program acts on the name just before the Save's n-th call, for every n in turn: a
    // new name is taken by another program's file or pipe; or, while root saves over a user's
    // file in a sticky folder, that user moves in a link to a root-only file (the last row).
    constexpr uid_t kOther = 4343;
    // The secret sits in a folder only root may enter.
    const std::string secret = Path("root-only") + "/secret";
    // The link is made under a temporary name, given to the other user, then renamed over the
    // name, so the name changes from file to link in one step.
    const auto link = [&](const std::string& name) {
        ::symlink(secret.c_str(), (name + "~").c_str());
        ::lchown((name + "~").c_str(), kOther, kOther);
        ::rename((name + "~").c_str(), name.c_str());
    };
    const auto file = [](const std::string& name) { Put(name, "theirs"); };
    const auto pipe = [](const std::string& name) { ::mkfifo(name.c_str(), 0644); };
    using Kind = std::filesystem::file_type;
    const struct {
        const char* name;
        std::function<void(const std::string&)> takeName;
        Kind took;                                       // none: another user's file is there
        std::vector<std::string_view> unsupported = {};  // calls this file system refuses
    } cases[] = {
        {"a file", file, Kind::regular},
        {"a pipe", pipe, Kind::fifo},
        {"a file, without O_TMPFILE", file, Kind::regular, {"O_TMPFILE"}},
        {"a pipe, without O_TMPFILE", pipe, Kind::fifo, {"O_TMPFILE"}},
        {"a file, where every rename replaces", file, Kind::regular, {"O_TMPFILE", "rename"}},
        {"another's link to a root-only file", link, Kind::none},
    };
    // A capability (cap_net_raw+ep) and an attribute that no user but root may see.
    const std::uint32_t capability[] = {0x02000001, 1u << 13, 0, 0, 0};
    // 0700 keeps every user but root out of the secret's folder.
    std::filesystem::create_directory(Path("root-only"));
    ::chmod(Path("root-only").c_str(), 0700);
    Put(secret, "root's own");
    // Only root can make the secret with these attributes; without it the link row is skipped.
    const bool secretMade =
        ::geteuid() == 0 && ::chmod(secret.c_str(), 0755) == 0 &&
        ::setxattr(secret.c_str(), "user.secret", "root's", 6, 0) == 0 &&
        ::setxattr(secret.c_str(), "security.capability", capability, sizeof capability, 0) == 0;
    // Content, owner, mode and both attributes together: any change the Save makes to the secret
    // shows here.
    const auto secretNow = [&] {
        return Bytes(secret) + KeptOf(secret) + Attribute(secret, "user.secret") +
               Attribute(secret, "security.capability");
    };
    const std::string secretBefore = secretNow();
    for (const auto& c : cases) {
        const bool over = c.took == Kind::none;
        if (over && !secretMade)
            GTEST_SKIP() << "only root saves over another user's file and makes a root-only one";
        // Step n takes the name just before the Save's n-th seam call; the loop ends at the first
        // step the Save never reaches, so every one of its calls has been met once.
        int step = 1;
        for (;; ++step) {
            const std::string folder = Path(c.name) + std::to_string(step);
            const std::string name = folder + (over ? "/x.csv" : "/new.csv");
            std::filesystem::create_directory(folder);
            // In the link row the file belongs to the other user in a sticky folder and carries an
            // attribute and a capability that must survive a Save.
            if (over) {
                ::chmod(folder.c_str(), 01777);
                Put(name, "theirs");
                ::setxattr(name.c_str(), "user.kestrova", "kept", 4, 0);
                ::chown(name.c_str(), kOther, kOther);
                ::setxattr(name.c_str(), "security.capability", capability, sizeof capability, 0);
            }
            const std::string had = KeptOf(name);
            int calls = 0;
            // The seam counts the Save's calls, takes the name at the chosen one, and reports
            // EINVAL for each call the row's file system is to refuse.
            platform::SetSaveCallSeam([&](std::string_view call) {
                if (++calls == step) c.takeName(name);
                return std::ranges::count(c.unsupported, call) > 0 ? EINVAL : 0;
            });
            platform::LeftBehind left;
            std::string message;
            const int cause =
                ThrownCause([&] { platform::WriteFileReplacing(name, "new\r\n", left); }, &message);
            // The seam is reset so that no later Save in this process runs through it.
            platform::SetSaveCallSeam(nullptr);
            if (calls < step) break;
            const std::string at = std::string(c.name) + ", before call " + std::to_string(step);
            // Exactly one entry remains: the Save left no temporary file and no second name
            // behind.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << at;
            if (over) {
                // The secret must be untouched, so the Save did not follow the planted link.
                EXPECT_EQ(secretNow(), secretBefore) << at;
                // Nor may the secret's attributes turn up on the saved name.
                EXPECT_EQ(Attribute(name, "user.secret") + Attribute(name, "security.capability"),
                          "")
                    << at << ": " << message;
                // Only a Save that succeeded must keep what the file had; a failed one is not
                // checked here.
                if (cause == -1) EXPECT_EQ(KeptOf(name), had) << at << ": what the file had";
                continue;
            }
            // Where another program took the new name, the Save fails with "File exists", and what
            // took the name stays there with its own kind and content.
            EXPECT_TRUE(message.ends_with(": File exists.")) << at << ": " << message;
            EXPECT_EQ(std::filesystem::symlink_status(name).type(), c.took) << at;
            if (c.took == Kind::regular) EXPECT_EQ(Bytes(name), "theirs") << at;
        }
        // A final step above 4 means the Save made at least four seam calls, each met with the
        // name taken just before it.
        EXPECT_GT(step, 4) << c.name << ": the Save's calls were not all met";
    }
}

TEST_F(Files, ASaveLeavesWhatIsNoRegularFileAsItIs) {
    ASSERT_EQ(::mkfifo(Path("pipe.csv").c_str(), 0644), 0);
    std::filesystem::create_directory(Path("folder.csv"));
    for (const char* name : {"pipe.csv", "folder.csv"}) {
        const auto kind = std::filesystem::symlink_status(Path(name)).type();
        // Both fields start false so the check below proves the Save set them.
        platform::LeftBehind left{.fileWasThere = false, .kept = false};
        // A pipe and a folder are refused as notRegularFile, and each is left as the kind of entry
        // it was.
        EXPECT_EQ(ThrownCause([&] { platform::WriteFileReplacing(Path(name), "new\r\n", left); }),
                  CFileException::notRegularFile)
            << name;
        EXPECT_TRUE(left.fileWasThere && left.kept) << name;
        EXPECT_EQ(std::filesystem::symlink_status(Path(name)).type(), kind) << name;
    }
}

TEST_F(Files, ANameThatTurnsIntoALinkToATerminalWhileItIsOpenedOpensOnlyTheFile) {
    kestrova::test::PtyPair terminal;
    // IN_NONBLOCK lets the final read return at once when no open event was queued, instead of
    // waiting.
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(opens, terminal.slavePath().c_str(), IN_OPEN), 0);
    const std::string name = Path("set.csv"), link = Path("link"), file = Path("file");
    Put(name, "WingType,1\r\n");
    // The thread keeps swapping the name between a link to the terminal and a regular file; the
    // jthread asks it to stop and joins it when the test ends.
    std::jthread swapper([&](std::stop_token stop) {
        while (!stop.stop_requested()) {
            ::symlink(terminal.slavePath().c_str(), link.c_str());
            ::rename(link.c_str(), name.c_str());
            Put(file, "WingType,1\r\n");
            ::rename(file.c_str(), name.c_str());
        }
    });
    // Until both have been met often, the file and the link; a busy machine may take a while.
    constexpr int kEach = 5000;
    int files = 0, refused = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Runs until each outcome has been met 5000 times or 60 seconds pass, whichever comes first.
    while ((files < kEach || refused < kEach) && std::chrono::steady_clock::now() < deadline) {
        const int fd = platform::OpenRegularFile(name.c_str(), O_RDONLY, nullptr);
        // A descriptor is counted as a file opened and closed at once, so none stay open across
        // the loop.
        if (fd >= 0) ++files, ::close(fd);
        refused += fd < 0;
    }
    EXPECT_TRUE(files >= kEach && refused >= kEach) << files << " files, " << refused << " links";
    // Room for one event with the longest name; a read that fails means the watch saw no open of
    // the terminal.
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_LT(::read(opens, event, sizeof event), 0) << "the terminal was opened";
    ::close(opens);
}

}  // namespace
