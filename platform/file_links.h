#pragma once
// Where a name leads through its symbolic links, judged as the system follows them in shared
// folders, and held by descriptors, so that nothing judged on the way is looked up by its name
// again.

#include <sys/types.h>

#include <string>

#include "platform/descriptor.h"

namespace platform {

// The name a chain of links ends at, in its folder, and what that name held when looked at.
struct LinkEnd {
    Descriptor folder;  // O_PATH: the folder itself, whatever a path to it leads to by now
    std::string name;   // one name in that folder
    Descriptor look;    // O_PATH, never a link; none where nothing was there
    mode_t kind = 0;    // what the look found, as the S_IFMT bits of a mode
};

// Follows the links from `path` to the name they end at, `path` itself when it is no link; a
// link to a name that is not there ends at that name. Every hop is judged as the system judges
// it, on the link it reads: a link in a sticky folder that every user may write leads on only
// when it is the user's or the folder owner's, and no more links lead on in a row than the
// system follows. Where the system would not follow one, or cannot look a name up, it throws
// CFileException* with the system's reason, all left as it was.
LinkEnd FollowLinks(const std::string& path);

}  // namespace platform
