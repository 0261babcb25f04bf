#pragma once
// The program's own file locks (the running mark) beside those SQLite takes: fcntl's lock
// commands pass through here, so that tests can have them refused for the files of one folder
// as a mount without file locks refuses them (NFS without its lock service, SMB with "nobrl").

#include <string>

// The lock description of <fcntl.h>.
struct flock;

namespace win32 {

// fcntl(fd, cmd, lock) for the lock commands (F_GETLK, F_SETLK, F_SETLKW and their open-file
// forms): as fcntl answers, or -1 with errno ENOLCK where the tests refuse locks on that file.
int FileLockControl(int fd, int cmd, struct flock* lock);
// Whether a lock on the open file is refused by the tests (RefuseFileLocksUnder).
bool FileLockRefused(int fd);
// Tests: locks on every file under the folder (on any file where it is empty) are refused
// from now on; false puts things back. Set before the threads that lock run.
void RefuseFileLocksUnder(bool refuse, const std::string& folder);

}  // namespace win32
