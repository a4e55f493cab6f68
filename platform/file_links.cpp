#include "platform/file_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/file.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// As many links in a row as the system itself follows.
constexpr int kMaxLinkHops = 40;

// The folder `path` names a file in, held open, and that file's name in it. A relative path
// goes from `base`.
LinkEnd PlaceOf(int base, const fs::path& path, const std::string& shown) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A path that ends in a slash names a folder, which the look then finds.
    LinkEnd end{Descriptor(::openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
                path.has_filename() ? path.filename().string() : std::string("."), Descriptor()};
    if (!end.folder) ThrowFileError(errno, shown);
    return end;
}

// Whether the system follows a link (`link` its own status) in `folder` where its protection
// of links in shared folders is on: one in a sticky folder that every user may write, only for
// the link's owner or the folder's. Another user's link planted there would otherwise lead the
// Save, root's too, to any file it names. It holds whether or not that protection is switched
// on.
bool SystemFollows(int folder, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return true;
    struct stat st {};
    if (::fstat(folder, &st) != 0) return false;
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return (st.st_mode & kShared) != kShared || st.st_uid == link.st_uid;
}

// What the link `look` holds, read from the link looked at rather than from its name.
std::string LinkText(int look, const struct stat& link, const std::string& shown) {
    std::string text(static_cast<std::size_t>(link.st_size) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(look, "", text.data(), text.size());
        if (n < 0) ThrowFileError(errno, shown);
        // Filled to the end: the link may have more than its size told.
        if (static_cast<std::size_t>(n) < text.size()) return text.substr(0, n);
        text.resize(text.size() * 2);
    }
}

}  // namespace

LinkEnd FollowLinks(const std::string& path) {
    LinkEnd end = PlaceOf(AT_FDCWD, path, path);
    for (int hop = 0;; ++hop) {
        end.look = Descriptor(
            ::openat(end.folder.get(), end.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        // Only a name that is not there is free to take: one in a folder that may not be
        // searched tells nothing of what is there.
        if (!end.look && errno == ENOENT) return end;
        struct stat st {};
        if (!end.look || ::fstat(end.look.get(), &st) != 0) ThrowFileError(errno, path);
        end.kind = st.st_mode & S_IFMT;
        if (!S_ISLNK(st.st_mode)) return end;
        if (hop == kMaxLinkHops) ThrowFileError(ELOOP, path);
        if (!SystemFollows(end.folder.get(), st)) ThrowFileError(EACCES, path);
        // A relative link goes on from the folder it is in.
        end = PlaceOf(end.folder.get(), LinkText(end.look.get(), st, path), path);
    }
}

}  // namespace platform
