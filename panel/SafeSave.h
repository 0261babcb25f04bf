#pragma once
// Every file the panel saves (gauge .cfg files, gauge definition files, the panel file, the
// flap indicator) is written beside the old one and renamed over it (win32::ReplaceFileContent):
// a save that fails on the way leaves the old file whole and no scratch file behind. Failures
// raise a vb::Error that names the file and what went wrong; tests put faults in the way with
// win32::FileFaultScope.

#include <string>
#include <string_view>

namespace panelsave {

// Replaces the file at a Windows path with the bytes. vb::Error 76 (Path not found) for a
// missing folder, 70 (Permission denied) for a file or folder we may not write, 61 (Disk full),
// 75 (Path/File access error) otherwise; the description names the file.
void ReplaceFile(const std::string& path, std::string_view bytes);

// A save that edits a copy of a file through routines that write by path (the gauge control's
// group writer, the ini writer): the copy is made beside the file (empty when there is no
// file yet), edited through Path(), and put in the file's place by Commit(). A copy not
// committed is removed.
class ScratchCopy {
  public:
    explicit ScratchCopy(const std::string& path);
    ~ScratchCopy();
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    // The copy, as a Windows path in the file's folder.
    const std::string& Path() const { return scratch_; }
    // Puts the copy's content in the file's place; errors as ReplaceFile.
    void Commit();

  private:
    std::string target_;   // Windows path
    std::string scratch_;  // Windows path
};

}  // namespace panelsave
