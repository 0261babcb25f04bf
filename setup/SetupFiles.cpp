/*
 * Copies files and compares them by Windows path, turning each path into its native form before
 * going to the disk, and cuts folder and last character out of path text. A copy reads the whole
 * source into memory first, so the target is not touched until the source has been read. The
 * comparisons answer false, rather than raise, when a file cannot be read.
 */
#include "setup/SetupFiles.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/vb/Error.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"

namespace setup {

namespace fs = std::filesystem;

namespace {

// Nullopt stands for no regular file or a failed read. An empty file gives an empty string:
// inserting its empty buffer sets only the fail bit of s, which is not tested.
std::optional<std::string> ReadAll(const std::string& native) {
    std::error_code ec;
    if (native.empty() || !fs::is_regular_file(native, ec)) return std::nullopt;
    std::ifstream in(native, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

}  // namespace

void CopyFileReplacing(const std::string& from, const std::string& to) {
    std::optional<std::string> bytes = ReadAll(win32::Path::Native(from));
    if (!bytes) vb::Raise(vb::err::FileNotFound);
    const std::string target = win32::Path::Native(to);
    std::error_code ec;
    // Checked ahead of the write so that a missing folder raises 76 and not the general 75.
    if (target.empty() || !fs::is_directory(fs::path(target).parent_path(), ec))
        vb::Raise(vb::err::PathNotFound);
    if (int error = win32::ReplaceFileContent(target, *bytes); error != 0)
        vb::Raise(vb::err::PathFileAccessError,
                  "Path/File access error (" + win32::FileErrorText(error) + ")");
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    const std::string na = win32::Path::Native(a), nb = win32::Path::Native(b);
    if (na.empty() || nb.empty()) return false;
    return fs::equivalent(na, nb, ec) && !ec;
}

bool SameContent(const std::string& a, const std::string& b) {
    std::optional<std::string> x = ReadAll(win32::Path::Native(a));
    std::optional<std::string> y = ReadAll(win32::Path::Native(b));
    return x && y && *x == *y;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LastCharacter(const std::string& s) {
    return s.empty() ? std::string() : s.substr(s.size() - 1);
}

}  // namespace setup
