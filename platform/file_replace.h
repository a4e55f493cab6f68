#pragma once
// Replacing a file as a whole: the new content goes to a file of its own in the same folder and
// takes the old file's place in one rename once it is complete, so a failure half-way (a full
// disk, a pulled stick) leaves the old file as it was; where a new file cannot stand in for the
// old one, the old one is overwritten where it is. Failures throw CFileException*.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// What a replace that threw left under the name.
struct LeftBehind {
    // A file (or something else) is known to have been there before.
    bool fileWasThere = false;
    // The name holds what it held before: that file as it was, or nothing. False only when even
    // putting that back failed.
    bool kept = true;
};

// Puts `text` in the place of the file `path` names. A symbolic link is followed to the file it
// leads to, which is the one replaced; the link stays. A link in a sticky folder that every user
// may write is followed only when it is the user's or the folder owner's, as the system follows
// it; another's there is refused with accessDenied. Only a regular file is replaced, and only
// one the user may open for writing. All the Save learns of it comes from that file itself,
// opened once without following a link, never again by its name, which another may give to
// another file meanwhile. The new file takes the old one's place only where it can carry all
// the old one had besides its content (owner, group, mode, extended attributes and with them an
// ACL; never a file capability, which a write drops) and the old file has no second name; it
// then replaces whatever the name holds by then, a link too, which it does not follow.
// Otherwise, and where no new file can be made in that file's folder, the file is overwritten
// in place, and a failure half-way puts back what was overwritten. A file of a new name is made
// as open(2) with O_CREAT | O_EXCL and mode 0666 makes one: it gets the mode and ACL its folder
// gives such a file, and what another program puts under the name meanwhile stays as it is, the
// Save refused with EEXIST. When it throws, `left` says what the name holds.
void WriteFileReplacing(const std::string& path, std::string_view text, LeftBehind& left);

// For tests: when set, called before each of a Save's calls that opens, makes, writes, gives or
// names a file, with that call's name ("open", "O_TMPFILE", "create", "write", "fsync", "fchown",
// "attributes", "fchmod", "link", "rename"); an errno it returns fails that call as the system
// would. What another program does between two calls is played there.
void SetSaveCallSeam(std::function<int(std::string_view call)> seam);

}  // namespace platform
