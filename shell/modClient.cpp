// Start-up checks and file routines of modClient (the start sequence itself, which loads the
// main window, is in mainwindow/modClient.cpp).
#include "shell/modClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <filesystem>

#include "platform/dao/Dao.h"
#include "platform/forms/ListControl.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/MasterShare.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace fs = std::filesystem;

namespace modClient {

namespace {

// The library folder of this machine's architecture below the system folder.
std::string MultiarchFolder() {
#if defined(__x86_64__)
    return "x86_64-linux-gnu";
#elif defined(__aarch64__)
    return "aarch64-linux-gnu";
#elif defined(__i386__)
    return "i386-linux-gnu";
#else
    return "";
#endif
}

}  // namespace

const std::vector<SystemFile>& SystemFileList() {
    // Each run-time file the program needs, by the name it is known by, and the library that
    // does its work here: the database engine is SQLite, the controls and dialogs are Qt,
    // Direct3D is OpenGL ES through EGL, fonts come through FreeType, sockets and files through
    // the C library.
    static const std::vector<SystemFile> list = {
        {"dao360.dll", "libsqlite3.so.0"},      {"mfc42.dll", "libQt6Core.so.6"},
        {"msacm32.dll", "libstdc++.so.6"},      {"scrrun.dll", "libstdc++.so.6"},
        {"mswinsck.ocx", "libc.so.6"},          {"mscomctl.ocx", "libQt6Widgets.so.6"},
        {"comctl32.ocx", "libQt6Widgets.so.6"}, {"tabctl32.ocx", "libQt6Widgets.so.6"},
        {"dx8vb.dll", "libGLESv2.so.2"},        {"d3dxof.dll", "libfreetype.so.6"},
        {"agauge.ocx", "libEGL.so.1"},
    };
    return list;
}

std::string SystemFolder() {
    std::string base = win32::GetKnownFolder(win32::KnownFolder::System);
    std::string arch = MultiarchFolder();
    std::error_code ec;
    if (!arch.empty() && fs::is_directory(fs::path(base) / arch, ec)) return base + "/" + arch;
    return base;
}

void CheckSystemFiles() {
    for (const SystemFile& f : SystemFileList()) {
        std::string path = SystemFolder() + "\\" + f.file;
        if (!PathExists(path)) {
            win32::MsgBox(path + " not found" + "\r\n" + "You are missing a system file",
                          win32::MsgBoxButtons::OK, win32::MsgBoxIcon::None, "");
            shell::EndProgram(1);
        }
    }
}

namespace {

// Writes, reads back and removes a probe file of its own at a native path: the errno of the
// step that failed, 0 when all went well. Once made, the probe is removed on every path.
int ProbeWrite(const std::string& native) {
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct Removal {
        const std::string& path;
        ~Removal() { ::unlink(path.c_str()); }
    } removal{native};
    int error = 0;
    const std::string line = vb::WriteLine({vb::Variant("test")});
    // A full disk may take the bytes and refuse them only when they are flushed.
    if (!win32::WriteAllTo(fd, line) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return error;
    try {
        vb::ListReader reader = vb::ListReader::FromFile(native);
        if (reader.InputString() != "test") return EIO;
    } catch (const vb::Error&) {
        return EIO;
    }
    return 0;
}

}  // namespace

int WriteAccessError(const std::string& path) {
    try {
        // A name no user file has: the test must never overwrite or delete one.
        static std::atomic<unsigned> counter{0};
        std::string name = "~skyrend-access-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + ".tmp";
        std::string native = win32::Path::Native(path + "\\" + name);
        if (native.empty()) return ENOENT;
        return ProbeWrite(native);
    } catch (const std::exception&) {
        return EIO;
    }
}

std::string CannotWriteText(const std::string& nativePath, int error) {
    return "cannot write to " + nativePath + ": " +
           (modMain::IsReadOnlyError(error) ? std::string("the share is read-only")
                                            : win32::FileErrorText(error));
}

MasterShareFinding MasterShareAsked() {
    const shell::FmcLink& fmc = shell::G().Fmc;
    MasterShareFinding asked;
    asked.fmc = fmc.FMC;
    asked.share = fmc.FMC.empty() ? "" : fmc.FMCShare;
    asked.ndFile = fmc.NDFile;
    asked.thisPc = vb::UCase(win32::HostName()) == vb::UCase(fmc.FMC);
    return asked;
}

MasterShareFinding FindMasterShare(MasterShareFinding found) {
    found.look = MasterShareLook::Missing;
    found.error = 0;
    found.shown.clear();
    const std::string native = found.share.empty() ? "" : win32::Path::Native(found.share);
    std::error_code ec;
    if (native.empty() || !fs::is_directory(native, ec)) return found;
    found.shown = native;
    std::string share = found.share;
    if (share.back() == '\\') share.pop_back();
    // The flag file is what the master writes to: a share this PC cannot write to is no
    // master for it, until it can.
    int e = WriteAccessError(share);
    if (e == 0) {
        const std::optional<std::string> flag =
            win32::Path::InsideFolder(found.share, found.ndFile);
        e = modMain::WriteOneValueFile(flag ? *flag : "", "0");
    }
    if (e != 0) {
        found.error = e;
        found.look = MasterShareLook::NotWritable;
        return found;
    }
    found.look = MasterShareLook::Found;
    // What this panel's FMS reads of another PC's master, it reads from its own copy.
    if (!found.thisPc) (void)shell::CopyMasterFiles(found.share);
    return found;
}

MasterShareLook TakeMasterShareFinding(const MasterShareFinding& found, int* error) {
    shell::FmcLink& fmc = shell::G().Fmc;
    fmc.HasMaster = false;
    fmc.IsMaster = false;
    shell::G().FmcCheck = {};
    if (error) *error = 0;
    if (found.fmc != fmc.FMC) return MasterShareLook::Missing;
    shell::G().FmcCheck.Shown = found.shown;
    if (found.look == MasterShareLook::NotWritable) {
        if (error) *error = found.error;
        shell::G().FmcCheck.NotWritable = true;
    }
    if (found.look != MasterShareLook::Found) return found.look;
    fmc.HasMaster = true;
    fmc.IsMaster = found.thisPc;
    return found.look;
}

MasterShareLook LookAtMasterShare(int* error) {
    return TakeMasterShareFinding(FindMasterShare(MasterShareAsked()), error);
}

void MasterShareCheck::Begin() {
    MasterShareFinding asked = MasterShareAsked();
    // The same share once more while it has not answered: the check under way says it.
    if (job_ && !job_->Finished() && asked_ == asked.fmc) return;
    asked_ = asked.fmc;
    // A check that fails as a whole found nothing.
    job_ = shell::ThreadJob<MasterShareFinding>::Start([asked] { return FindMasterShare(asked); },
                                                      asked);
}

bool MasterShareCheck::Busy() const {
    return job_ != nullptr;
}

bool MasterShareCheck::Wait(uint32_t ms) {
    return job_ && job_->Wait(ms);
}

std::optional<MasterShareFinding> MasterShareCheck::Take() {
    if (!job_) return std::nullopt;
    std::optional<MasterShareFinding> found = job_->Take();
    if (found) job_.reset();
    return found;
}

void CheckFileAccess(const std::string& path, bool writeTest) {
    std::string action = " read from ";
    std::string shown = path;
    bool ok = true;
    int error = 0;
    try {
        if (writeTest) {
            action = " write to ";
            error = WriteAccessError(path);
            ok = error == 0;
        } else {
            std::string name;
            std::string folder = modMain::SplitPath(path, name);
            shown = folder;
            std::string native = win32::Path::Native(path);
            if (native.empty()) vb::Raise(vb::err::FileNotFound);
            (void)vb::ReadAllBytes(native);
        }
    } catch (const vb::Error&) {
        ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) return;
    const bool full = error == ENOSPC || error == EDQUOT;
    const std::string advice = full ? "The disk is full: free some space on it, then start the "
                                      "program again"
                                    : "Check your file permissions";
    win32::MsgBox("Couldn't " + action + shown + "\r\n" + advice, win32::MsgBoxButtons::OK,
                  win32::MsgBoxIcon::None, "");
    shell::EndProgram(1);
}

namespace {

const int kMainWindowToken = 0;

}  // namespace

// The copy of the template is written beside the target and renamed over it, so a database
// someone still has open keeps its own file instead of being overwritten under it (the other
// panels notice the new file and open it). The database is the one of this PC's FMS share,
// where the planner opens it as the FMC master; a share folder of its own without the template
// takes the program folder's.
void ResetTempDatabase() {
    const std::string folder = shell::OwnFmsShare() + "db\\";
    std::string from = win32::Path::Native(folder + "empty.mdb");
    std::string to = win32::Path::Native(folder + "temp.mdb");
    std::error_code ec;
    if (!from.empty() && !fs::is_regular_file(from, ec))
        from = win32::Path::Native(win32::App::Path() + "\\FMS\\db\\empty.mdb");
    if (from.empty() || to.empty() || !fs::is_regular_file(from, ec)) return;
    std::string temp = to + ".new";
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temp, ec);
        return;
    }
    // A journal that a master killed while writing temp.mdb left beside it must never meet the
    // fresh file: the replacement goes through SQLite (dao::ReplaceDatabase).
    try {
        dao::ReplaceDatabase(temp, to);
    } catch (const vb::Error&) {
        fs::remove(temp, ec);
    }
}

const void* MainWindowOwner() {
    return &kMainWindowToken;
}

}  // namespace modClient

namespace modMain {

void SelectListValue(int32_t value, std::vector<int32_t>& list, forms::ListControl& box) {
    int32_t index = SelectListIndex(value, list);
    if (index >= 0 && index < box.ListCount()) box.SetListIndex(static_cast<int16_t>(index));
}

}  // namespace modMain
