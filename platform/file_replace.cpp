#include "platform/file_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/descriptor.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/file_links.h"

namespace platform {

namespace {

// Not built from the file's name: beside a file whose name is near the system's limit of 255
// bytes, such a name would pass it, and the file could only be overwritten in place.
constexpr const char* kNewFilePrefix = ".kestrova-";

std::function<int(std::string_view)>& Seam() {
    static std::function<int(std::string_view)> seam;
    return seam;
}

// Whether a test fails the call `call` before it is made; errno then says why.
bool SeamFails(std::string_view call) {
    if (!Seam()) return false;
    errno = Seam()(call);
    return errno != 0;
}

// A name that another program took meanwhile is told in the system's words ("File exists"): no
// cause of the class library says it.
[[noreturn]] void Throw(int error, const std::string& path) {
    if (error == EEXIST)
        throw new CFileException(CFileException::genericException, EEXIST, path.c_str());
    ThrowFileError(error, path);
}

// Writes `text` from the start of the file; `written` counts what reached it, also when it
// fails. 0, or the errno of the failure.
int WriteFromStart(int fd, std::string_view text, std::size_t& written) {
    written = 0;
    while (written < text.size()) {
        const ssize_t n =
            ::pwrite(fd, text.data() + written, text.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// The new content into a new file; 0, or the errno of the failure.
int WriteNew(int fd, std::string_view text) {
    std::size_t written = 0;
    return SeamFails("write") ? errno : WriteFromStart(fd, text, written);
}

int Sync(int fd) {
    return SeamFails("fsync") || ::fsync(fd) != 0 ? errno : 0;
}

// The first head.size() bytes of the file into `head`; 0, or the errno of the failure.
int ReadFromStart(int fd, std::string& head) {
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n =
            ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    head.resize(got);
    return 0;
}

// A new file under a name no other file has in `folder`, made with `mode` as open(2) makes a
// file, where mkostemp would make every file 0600 and a mode given afterwards would narrow what
// a folder's default ACL gives; none (errno set) where the folder takes no new file.
Descriptor CreateBeside(int folder, mode_t mode, std::string& name) {
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::uint64_t kCount = sizeof kLetters - 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t bits = 0;
        if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
            bits = static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
        name = kNewFilePrefix;
        for (int i = 0; i < 8; ++i, bits /= kCount) name += kLetters[bits % kCount];
        if (SeamFails("create")) return Descriptor();
        Descriptor fd(::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode));
        if (fd || errno != EEXIST) return fd;
    }
    return Descriptor();
}

// Whether the new file `fd` now holds all that the old one (`from`, `old` its status) had
// besides its content: its owner, group and mode, and its extended attributes, an ACL among
// them. What is not ours to give (a file of another owner, a group we are not in) would be lost
// by a rename.
bool CarriesAllOf(int fd, int from, const struct stat& old) {
    // The owner goes first, since giving it away clears the set-ID bits of the mode.
    if (SeamFails("fchown") || ::fchown(fd, old.st_uid, old.st_gid) != 0 ||
        SeamFails("attributes") || !CopyAttributes(from, fd) || SeamFails("fchmod") ||
        ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    // A set-group-ID bit that is not ours to give is dropped without a word.
    struct stat now {};
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

// The new content goes to a file of its own, private until it carries all that the old file
// (`from`, `old` its status) had, and which takes the old one's name once it is whole. False,
// with the new file gone, where the folder takes no new file or the new one cannot carry all.
bool ReplaceByRename(const LinkEnd& end, int from, const struct stat& old, std::string_view text,
                     const std::string& path) {
    const int folder = end.folder.get();
    std::string temp;
    Descriptor fd = CreateBeside(folder, 0600, temp);
    if (!fd) return false;
    int error = WriteNew(fd.get(), text);
    // After the writing, which clears set-ID bits and file capabilities.
    if (!error && !CarriesAllOf(fd.get(), from, old)) {
        ::unlinkat(folder, temp.c_str(), 0);
        return false;
    }
    if (!error) error = Sync(fd.get());
    if (const int closed = fd.Close(); closed && !error) error = closed;
    if (!error &&
        (SeamFails("rename") || ::renameat(folder, temp.c_str(), folder, end.name.c_str()) != 0))
        error = errno;
    if (!error) return true;
    ::unlinkat(folder, temp.c_str(), 0);
    Throw(error, path);
}

// Writes the new file with no name, where the system makes such a file (O_TMPFILE) and names
// it (through /proc), and then gives it the name; it has no reader until it is whole. False,
// with nothing made, where the system does not.
bool CreateUnnamed(const LinkEnd& end, std::string_view text, const std::string& path) {
    if (SeamFails("O_TMPFILE")) return false;
    Descriptor fd(::openat(end.folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (!fd) return false;
    if (const int error = WriteNew(fd.get(), text)) Throw(error, path);
    if (const int error = Sync(fd.get())) Throw(error, path);
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    if (!SeamFails("link") && ::linkat(AT_FDCWD, self.c_str(), end.folder.get(), end.name.c_str(),
                                       AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == ENOENT) return false;
    Throw(errno, path);
}

// Gives the whole new file `temp` the name, never over what took the name meanwhile. 0, or the
// errno.
int NameNew(int folder, const std::string& temp, const std::string& name) {
    if (!SeamFails("rename") &&
        ::renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // A file system that renames only over what is there (NFS) links it under the name instead.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (SeamFails("link") || ::linkat(folder, temp.c_str(), folder, name.c_str(), 0) != 0)
        return errno;
    ::unlinkat(folder, temp.c_str(), 0);
    return 0;
}

// Writes a file of a new name as open(2) with O_CREAT | O_EXCL and mode 0666 would make it: it
// takes the umask, or the folder's default ACL where it has one, which a mode given afterwards
// would narrow; and what another program puts under the name meanwhile stays, the Save refused.
// Where the system makes no file without a name, the file is whole under a name of its own
// first.
void CreateNew(const LinkEnd& end, std::string_view text, const std::string& path) {
    if (CreateUnnamed(end, text, path)) return;
    const int folder = end.folder.get();
    std::string temp;
    Descriptor fd = CreateBeside(folder, 0666, temp);
    if (!fd) Throw(errno, path);
    int error = WriteNew(fd.get(), text);
    if (!error) error = Sync(fd.get());
    if (const int closed = fd.Close(); closed && !error) error = closed;
    if (!error) error = NameNew(folder, temp, end.name);
    if (!error) return;
    ::unlinkat(folder, temp.c_str(), 0);
    Throw(error, path);
}

// The file the links end at, opened for reading and writing, which is all the Save then learns
// of it. What is no regular file was refused on the look, unopened; should another take the
// name between the look and the open, what is opened is what took it, never a link it is, and
// no pipe or terminal is waited for or taken (O_NONBLOCK, O_NOCTTY).
Descriptor OpenOld(const LinkEnd& end, const std::string& path) {
    Descriptor fd(SeamFails("open")
                      ? -1
                      : ::openat(end.folder.get(), end.name.c_str(),
                                 O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    // A file's reads and writes are to wait for the disk as ever.
    const int status = fd ? ::fcntl(fd.get(), F_GETFL) : -1;
    if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) Throw(errno, path);
    return fd;
}

// Writes back the old bytes that the new content overwrote, and cuts off what it added.
bool PutBack(int fd, std::string_view head, std::size_t overwritten, off_t oldSize) {
    std::size_t written = 0;
    return WriteFromStart(fd, head.substr(0, std::min(overwritten, head.size())), written) == 0 &&
           ::ftruncate(fd, oldSize) == 0 && ::fsync(fd) == 0;
}

// Overwrites the file `fd` (`old` its status) where it is, keeping the old bytes that the new
// content covers so that a failure half-way can put them back. Nothing is truncated first, so
// a shorter new content needs no new room on the disk; the old content's tail is cut off only
// once the new content is safely on the disk.
void ReplaceInPlace(int fd, const struct stat& old, std::string_view text, const std::string& path,
                    bool& oldFileKept) {
    std::string head(std::min(static_cast<std::size_t>(old.st_size), text.size()), '\0');
    if (const int error = ReadFromStart(fd, head)) Throw(error, path);

    std::size_t written = 0;
    int error = WriteFromStart(fd, text, written);
    if (!error && ::fsync(fd) != 0) error = errno;
    if (!error && old.st_size > static_cast<off_t>(text.size())) {
        if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
            error = errno;
        } else if (::fsync(fd) != 0) {
            // The old tail is gone: nothing to put back.
            oldFileKept = false;
            Throw(errno, path);
        }
    }
    if (!error) return;
    oldFileKept = PutBack(fd, head, written, old.st_size);
    Throw(error, path);
}

}  // namespace

void WriteFileReplacing(const std::string& path, std::string_view text, LeftBehind& left) {
    left = LeftBehind{};
    const LinkEnd end = FollowLinks(path);
    left.fileWasThere = static_cast<bool>(end.look);
    if (!end.look) return CreateNew(end, text, path);
    // A pipe, socket, device or folder under that name stays: a rename would destroy it. So
    // does a file the user may not write, as an open for writing leaves it, although the
    // folder would let a rename replace it.
    struct stat old {};
    old.st_mode = end.kind;
    const Descriptor file = S_ISREG(old.st_mode) ? OpenOld(end, path) : Descriptor();
    if (file && ::fstat(file.get(), &old) != 0) Throw(errno, path);
    if (!S_ISREG(old.st_mode))
        throw new CFileException(CFileException::notRegularFile, S_ISDIR(old.st_mode) ? EISDIR : -1,
                                 path.c_str());
    // A second name of the file would keep the old content after a rename.
    if (old.st_nlink == 1 && ReplaceByRename(end, file.get(), old, text, path)) return;
    ReplaceInPlace(file.get(), old, text, path, left.kept);
}

void SetSaveCallSeam(std::function<int(std::string_view)> seam) {
    Seam() = std::move(seam);
}

}  // namespace platform
