#include "panel/SafeSave.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"

namespace panelsave {

namespace fs = std::filesystem;

namespace {

std::function<bool(const std::string&)>& Fault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
}

// A hidden name beside the file, so that a scratch file left by a crash never shows in a
// listing of the gauges folder.
std::string ScratchName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + ".~" + name + ".saving";
}

std::string NativeOf(const std::string& path) {
    std::string native = win32::Path::Native(path);
    if (native.empty()) vb::Raise(vb::err::BadFileName);
    return native;
}

void CheckFolder(const std::string& native) {
    std::error_code ec;
    fs::path parent = fs::path(native).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) vb::Raise(vb::err::PathNotFound);
}

void WriteBytes(const std::string& native, std::string_view bytes) {
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    if (!out) vb::Raise(vb::err::PathFileAccessError);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) vb::Raise(vb::err::DeviceIOError);
}

// Puts the scratch file in the target's place; the scratch file is gone either way.
void PutInPlace(const std::string& scratch, const std::string& target) {
    std::error_code ec;
    if (Fault() && !Fault()(target)) {
        fs::remove(scratch, ec);
        vb::Raise(vb::err::DeviceIOError);
    }
    fs::rename(scratch, target, ec);
    if (ec) {
        fs::remove(scratch, ec);
        vb::Raise(vb::err::PathFileAccessError);
    }
    // Readers that keep parsed copies of ini files must see the new one.
    win32::WritePrivateProfileString(std::nullopt, std::nullopt, std::nullopt, target);
}

}  // namespace

void SetSaveFault(std::function<bool(const std::string&)> fault) {
    Fault() = std::move(fault);
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    std::string target = NativeOf(path);
    CheckFolder(target);
    std::error_code ec;
    if (fs::is_directory(target, ec)) vb::Raise(vb::err::PathFileAccessError);
    std::string scratch = NativeOf(ScratchName(path));
    try {
        WriteBytes(scratch, bytes);
    } catch (...) {
        fs::remove(scratch, ec);
        throw;
    }
    PutInPlace(scratch, target);
}

ScratchCopy::ScratchCopy(const std::string& path) : target_(path), scratch_(ScratchName(path)) {
    std::string target = NativeOf(target_);
    CheckFolder(target);
    std::string scratch = NativeOf(scratch_);
    std::error_code ec;
    if (fs::is_regular_file(target, ec)) {
        fs::copy_file(target, scratch, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fs::remove(scratch, ec);
            vb::Raise(vb::err::PathFileAccessError);
        }
    } else {
        WriteBytes(scratch, "");
    }
}

ScratchCopy::~ScratchCopy() {
    if (committed_) return;
    std::error_code ec;
    std::string scratch = win32::Path::Native(scratch_);
    if (!scratch.empty()) fs::remove(scratch, ec);
    win32::WritePrivateProfileString(std::nullopt, std::nullopt, std::nullopt, scratch_);
}

void ScratchCopy::Commit() {
    committed_ = true;
    PutInPlace(NativeOf(scratch_), NativeOf(target_));
}

}  // namespace panelsave
