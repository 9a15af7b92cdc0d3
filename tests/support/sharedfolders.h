#pragma once

// Folders that several people share, for the tests of the rights the files made in them get.

#include <QString>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace korvex::test {

struct SharedFolder {
    const char* kind; // names the case in messages
    mode_t mode;      // the folder's, setgid included
    mode_t umask;     // of the program that makes files there
    mode_t fileMode;  // what a file made there is to get
};

// A user and a group that the test process is not (for root to give files to).
inline constexpr uid_t OtherUser = 4711;
inline constexpr gid_t OtherGroup = 4700;
bool isRoot();

// Private, group-shared with setgid (with the group's umask and with a strict one, which the
// folder overrules), world-readable, and world-writable but sticky as /tmp is, where others
// may not write what is not theirs.
const std::vector<SharedFolder>& sharedFolders();

// Runs make once per kind, in a new folder of that kind below parent, with the kind's umask
// set meanwhile. Run as root, the group-shared folders belong to OtherGroup, so a file's group
// shows whether it came from the folder.
void forEachSharedFolder(const QString& parent,
                         const std::function<void(const SharedFolder&, const QString&)>& make);

// Expects file to have the mode a file made in a folder of kind gets, and its folder's group.
void expectFolderRights(const QString& file, const SharedFolder& kind);

// Rights that no program gives a file of its own accord, for a file that another one is to
// replace: mode 0604 and, for root, OtherUser and OtherGroup as owner and group. The expect
// checks that a file has them (owner and group only where root gave them).
void giveOddRights(const QString& file);
void expectOddRights(const QString& file);

} // namespace korvex::test
