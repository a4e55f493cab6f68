#pragma once
// A file's extended attributes (a POSIX ACL is one of them, system.posix_acl_access), given to
// another file, so that a file written anew can stand in for an old one.

namespace platform {

// Gives the open file `to` exactly the extended attributes of the open file `from`, read from
// that descriptor, never by a name that may lead elsewhere by now: those it has are set to
// their values, those it lacks removed. A file capability is not given: it was granted to the
// old content, and a write to the file itself drops it. False when any of it fails (an
// attribute that is not ours to set, a file system that holds none while `from` has some), and
// `to` then holds some of them.
bool CopyAttributes(int from, int to);

}  // namespace platform
