#pragma once
// The one way our stored files are written: the new content goes into a scratch file beside the
// old one, which is renamed over it only once every byte is written, synced to the disk and the
// scratch file closed; the folder is synced after the rename. A full disk, a write error, a read-only file or a folder where no scratch file can be
// made leaves the old file exactly as it was; a stored file is never truncated before its new
// content is safely there.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// Replaces the file at a native path with data. A missing file is created (the folder never
// is); an existing one keeps its permissions; a link keeps pointing at the file it names, which
// is the one replaced. Refused, with nothing written, for an empty path, a path naming
// something other than a file, and a file that is read-only (no write permission for us, or no
// write permission bit at all, which holds for the superuser too). Returns 0 on success, else
// the errno of the step that failed.
int ReplaceFileContent(const std::string& nativePath, std::string_view data);

// A save of many files made as one (every gauge of a panel, a conversion): within it the
// folder of each file replaced is synced once, when the outermost batch ends, rather than
// after each rename. Each file's own content is still synced before its rename, so a power cut
// leaves every file whole, the old or the new. One thread's batch; batches nest.
class SaveBatch {
  public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
};

// The result of this thread's last ReplaceFileContent (0 after a success); callers that only
// learn "failed" from a layer above (the private-profile writer) read the reason here. Cleared
// with SetLastFileError(0) before a write that may fail for reasons of its own.
int LastFileError();
void SetLastFileError(int error);

// A short text for a result of ReplaceFileContent ("disk full", "permission denied", ...).
std::string FileErrorText(int error);

// Removes, below a native folder, the scratch files that saves of earlier runs left behind (the
// process ended in the middle of a save): those whose process no longer runs. Folders of
// another file system (a share mounted there) and links are not entered. Returns the paths
// removed.
std::vector<std::string> RemoveLeftoverScratchFiles(const std::string& nativeFolder);

// Writes all of data to an open descriptor through the file layer's write seam (below). False
// when a write failed; errno tells why.
bool WriteAllTo(int fd, std::string_view data);

// The seam through which tests put faults in the way of the file layer: a scratch file that
// cannot be made (a read-only folder, where the tests run as the superuser and permissions stop
// nothing), writes that fail once so many bytes of a file went through (a full disk half-way),
// a rename that fails, something that happens in the middle of a save (a signal). Process-wide;
// the scope puts the previous faults back.
struct FileFaults {
    int createError = 0;                    // making the scratch file fails with this errno
    std::optional<std::size_t> writeLimit;  // bytes of a file written before writes fail
    int writeError = 0;                     // errno of those writes (ENOSPC when 0)
    int syncError = 0;                      // syncing the scratch file fails with this errno
    int renameError = 0;                    // the rename fails with this errno
    std::function<void(const std::string&)> folderSynced;  // a folder was synced
    std::function<void()> beforeRename;     // runs once the scratch file is written and closed
};

class FileFaultScope {
  public:
    explicit FileFaultScope(const FileFaults& faults);
    ~FileFaultScope();
    FileFaultScope(const FileFaultScope&) = delete;
    FileFaultScope& operator=(const FileFaultScope&) = delete;

  private:
    FileFaults previous_;
};

}  // namespace win32
