#pragma once
// Every file the panel saves (gauge .cfg files, gauge definition files, the panel file, the
// flap files) is written beside the old one and renamed over it: a save that fails on the way
// leaves the old file whole and no scratch file behind.

#include <functional>
#include <string>
#include <string_view>

namespace panelsave {

// Replaces the file at a Windows path with the bytes. vb::Error on failure: 76 (Path not
// found) for a missing folder, 75 (Path/File access error) when the file cannot be written, 57
// (Device I/O error) when the data does not reach it.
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
    // Renames the copy over the file; errors as ReplaceFile.
    void Commit();

  private:
    std::string target_;   // Windows path
    std::string scratch_;  // Windows path
    bool committed_ = false;
};

// For tests: called with the native path of each file about to be put in place; false fails
// that save as a write error would. An empty function removes the hook.
void SetSaveFault(std::function<bool(const std::string& nativeTarget)> fault);

}  // namespace panelsave
