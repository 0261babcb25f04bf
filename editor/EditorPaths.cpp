/*
 * Checks the names that become parts of paths, copies images into the gauge folders and lists
 * folders for the editor. Paths come in Windows form and go through win32::Path before
 * std::filesystem touches the disk. A refused copy comes back as false with a reason to show, and
 * a folder that cannot be opened gives an empty list.
 */
#include "editor/EditorPaths.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/win32/Path.h"
#include "shell/modMain.h"

namespace fs = std::filesystem;

namespace editor {

// Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // Where char is signed, a letter beyond ASCII is negative and would count as a control
        // character without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            return false;
    }
    return true;
}

std::string WindowsPathOf(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

bool CopyImageInto(const std::string& source, const std::string& folder,
                   const std::string& fileName, std::string& reason) {
    std::string from = win32::Path::Native(source);
    std::optional<std::string> to = win32::Path::InsideFolder(folder, fileName);
    if (from.empty() || !to) {
        reason = "the image name is not allowed";
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        reason = "the image file is missing";
        return false;
    }
    fs::path target(*to);
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        reason = "the image folder cannot be made";
        return false;
    }
    // Copying a file onto itself is an error for copy_file, so an image picked from the target
    // folder itself counts as done.
    if (fs::exists(target, ec) && fs::equivalent(from, target, ec)) return true;
    fs::copy_file(from, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    return true;
}

}  // namespace editor

namespace editor {

namespace {

template <class Keep>
std::vector<std::string> Entries(const std::string& folder, Keep keep) {
    std::vector<std::string> out;
    std::string native = win32::Path::Native(folder);
    std::error_code ec;
    if (native.empty() || !fs::is_directory(native, ec)) return out;
    for (const auto& entry : fs::directory_iterator(native, ec)) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (keep(entry, name)) out.push_back(name);
    }
    // A directory iterator gives its entries in no set order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<std::string> SubFolders(const std::string& folder) {
    return Entries(folder, [](const fs::directory_entry& e, const std::string&) {
        std::error_code ec;
        return e.is_directory(ec);
    });
}

std::vector<std::string> FilesMatching(const std::string& folder, std::string_view pattern) {
    return Entries(folder, [pattern](const fs::directory_entry& e, const std::string& name) {
        std::error_code ec;
        return e.is_regular_file(ec) && modMain::WildcardMatch(pattern, name);
    });
}

}  // namespace editor
