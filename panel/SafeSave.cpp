/*
 * Writes whole files through a single replace step that turns system errors into vb errors and
 * refreshes ini readers. ScratchCopy builds on it: the constructor fills a copy beside the target,
 * the caller edits that copy on disk, Commit reads it back and replaces the target, and the
 * destructor removes the copy.
 */
#include "panel/SafeSave.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"

namespace panelsave {

namespace fs = std::filesystem;

namespace {

// A hidden name beside the file, so that a scratch file left by a crash never shows in a
// listing of the gauges folder.
std::string ScratchName(const std::string& path) {
    // Both slash kinds count as separators: C:\g\a.cfg gives C:\g\.~a.cfg.editing, and a bare
    // a.cfg gives .~a.cfg.editing with no folder.
    size_t slash = path.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + ".~" + name + ".editing";
}

std::string NativeOf(const std::string& path) {
    std::string native = win32::Path::Native(path);
    if (native.empty()) vb::Raise(vb::err::BadFileName, path);
    return native;
}

[[noreturn]] void Failed(int error, const std::string& path) {
    // Stays in force for an error that none of the tests below matches.
    int number = vb::err::PathFileAccessError;
    if (error == ENOENT || error == ENOTDIR) number = vb::err::PathNotFound;
    if (error == EACCES || error == EPERM || error == EROFS) number = vb::err::PermissionDenied;
    if (error == ENOSPC || error == EDQUOT) number = vb::err::DiskFull;
    vb::Raise(number, path + ": " + win32::FileErrorText(error));
}

void Replace(const std::string& path, const std::string& native, std::string_view bytes) {
    if (int error = win32::ReplaceFileContent(native, bytes)) Failed(error, path);
    // Readers that keep parsed copies of ini files must see the new one.
    win32::WritePrivateProfileString(std::nullopt, std::nullopt, std::nullopt, native);
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    Replace(path, NativeOf(path), bytes);
}

ScratchCopy::ScratchCopy(const std::string& path) : target_(path), scratch_(ScratchName(path)) {
    const std::string target = NativeOf(target_);
    std::error_code ec;
    std::string content;
    // The error_code form keeps a missing target from throwing; the copy then starts empty.
    if (fs::is_regular_file(target, ec)) content = vb::ReadAllBytes(target);
    // Going through Replace overwrites a scratch file left from an earlier run and makes ini
    // readers drop what they parsed from it.
    Replace(scratch_, NativeOf(scratch_), content);
}

// Runs after a Commit as well, since that leaves the scratch file in place. An exception must not
// leave a destructor, so an empty native path just returns, where NativeOf would raise, and a
// failed removal is ignored.
ScratchCopy::~ScratchCopy() {
    std::string scratch = win32::Path::Native(scratch_);
    if (scratch.empty()) return;
    std::error_code ec;
    fs::remove(scratch, ec);
    win32::WritePrivateProfileString(std::nullopt, std::nullopt, std::nullopt, scratch);
}

void ScratchCopy::Commit() {
    // Takes the content from disk, so edits must have been written out to the copy before this
    // call.
    ReplaceFile(target_, vb::ReadAllBytes(NativeOf(scratch_)));
}

}  // namespace panelsave
