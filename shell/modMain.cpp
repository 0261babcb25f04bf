// The file, log, dialog and exchange-file routines of modMain.
#include "shell/modMain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/FileLocks.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"

namespace fs = std::filesystem;

namespace modMain {

namespace {

bool IsHiddenName(const std::string& name) {
    return !name.empty() && name[0] == '.';
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || vb::UCaseChar(pattern[p]) == vb::UCaseChar(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // "*.*" also matches names without a dot, as a folder listing does.
    if (p < pattern.size() && pattern.substr(p) == ".*") p = pattern.size();
    return p == pattern.size();
}

std::string LogFilePath() {
    std::string text = shell::G().TextPath;
    if (text.empty()) text = win32::App::Path() + "\\txt";
    return text + "\\log.txt";
}

namespace {

// A log that cannot be written is said once, on the standard error and in status panel 2 (as
// soon as there is a main window to show it), until a line goes in again: the lines lost in
// between are lost, the run goes on.
struct LogFault {
    std::string path;  // the log told of; another file's fault is a new one
    bool toldError = false, toldStatus = false;
};

LogFault& Fault() {
    static LogFault fault;
    return fault;
}

void TellLogFault(const std::string& path, int error) {
    LogFault& f = Fault();
    if (f.path != path) f = {path};
    const std::string text = "The log " + win32::Path::Shown(path) + " cannot be written (" +
                             win32::FileErrorText(error) + "): its lines are lost until it can";
    if (!f.toldError) {
        f.toldError = true;
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    if (!f.toldStatus && shell::LoadedMainWindow()) {
        f.toldStatus = true;
        shell::SetStatusText(2, text);
    }
}

}  // namespace

void WriteLog(const std::string& text) {
    try {
        const std::string path = LogFilePath();
        const std::string native = win32::Path::Native(path);
        std::FILE* f = native.empty() ? nullptr : std::fopen(native.c_str(), "ab");
        if (native.empty()) errno = ENOENT;
        if (!f) {
            TellLogFault(path, errno);
            return;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                             std::fwrite("\r\n", 1, 2, f) == 2;
        const int error = errno;
        if (std::fclose(f) != 0 || !written) {
            TellLogFault(path, written ? errno : error);
            return;
        }
        Fault() = {};
    } catch (...) {
        // The log is best effort: a line that cannot be written is dropped.
    }
}

bool FileExists(const std::string& path) {
    std::string name;
    std::string folder = SplitPath(path, name);
    if (name.empty()) return false;
    bool wild = name.find_first_of("*?") != std::string::npos;
    std::error_code ec;
    if (!wild) {
        std::string native = win32::Path::Native(path);
        if (native.empty()) return false;
        return fs::is_regular_file(native, ec) && !IsHiddenName(fs::path(native).filename());
    }
    std::string nativeFolder = win32::Path::Native(folder.empty() ? "." : folder);
    if (nativeFolder.empty() || !fs::is_directory(nativeFolder, ec)) return false;
    for (const auto& entry : fs::directory_iterator(nativeFolder, ec)) {
        std::string entryName = entry.path().filename().string();
        if (IsHiddenName(entryName) || !entry.is_regular_file(ec)) continue;
        if (WildcardMatch(name, entryName)) return true;
    }
    return false;
}

std::string TrimToFileName(const std::string& path) {
    size_t p = path.rfind('\\');
    if (p == std::string::npos) return path;
    return path.substr(p + 1);
}

std::string SplitPath(const std::string& path, std::string& name) {
    size_t p = path.rfind('\\');
    if (p == std::string::npos) {
        name = path;
        return "";
    }
    name = path.substr(p + 1);
    return path.substr(0, p + 1);
}

std::string MyDocumentsFolder() {
    return win32::GetKnownFolder(win32::KnownFolder::Documents);
}

std::string CommonFilesFolder() {
    return win32::GetKnownFolder(win32::KnownFolder::CommonFiles);
}

void OpenDocument(const std::string& file) {
    int result = win32::ShellExecute("open", file);
    if (result <= 30) {
        win32::MsgBox(
            "Problem running your web browser. "
            "You should check that your browser is correctly installed.  (Error " +
                std::to_string(result) + ")",
            win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, "Browser Unavailable");
    } else if (result == win32::kShellNoAssociation) {
        win32::MsgBox(win32::App::Title() + " could not find a file association for " + file +
                          " on your system. You should check that your browser "
                          "is correctly installed and associated with this type of file.",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation,
                      "Browser Unavailable");
    }
}

bool ChooseBackColor(int32_t& backColor) {
    // The dialog opens on the colour it edits, so that OK without a change hands back what
    // came in; what it cannot show (no colour, a system colour) opens it on dark blue.
    const bool plain = backColor >= 0 && backColor <= 0xFFFFFF;
    const win32::ColorRef start = plain ? backColor : win32::RGB(0, 0, 128);
    std::optional<win32::ColorRef> chosen = win32::Ui().ChooseColor(start);
    if (!chosen || *chosen == start) return false;
    backColor = *chosen;
    return true;
}

namespace {

// The filter as the dialog takes it: every "|" and ";" a NUL, a closing NUL, then the fixed
// "All Files" entry.
std::string DialogFilter(const std::string& filter) {
    std::string out;
    for (char c : filter) out += (c == '|' || c == ';') ? '\0' : c;
    if (out.empty() || out.back() != '\0') out += '\0';
    out += std::string("All Files (*.*)") + '\0' + "*.*" + '\0';
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> OpenFileFilterEntries(const std::string& filter) {
    return win32::FileFilterPairs(DialogFilter(filter));
}

std::string ShowOpenFileDialog(std::string& initialFolder, std::string& filter,
                               std::string& title) {
    win32::FileDialogRequest request;
    request.filter = DialogFilter(filter);
    request.initialFolder = initialFolder;
    request.title = title;
    std::string chosen = vb::Trim(win32::Ui().GetOpenFileName(request));
    if (!chosen.empty() && chosen.back() == '\0') chosen.pop_back();
    return chosen;
}

int32_t SelectListIndex(int32_t value, std::vector<int32_t>& list) {
    if (value < 12) return value;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int32_t>(i);
    if (list.empty()) list.resize(1);
    list[0] = value;
    return 0;
}

std::string GetDecimalSeparator() {
    char c = win32::NumberFormat::DecimalSeparator();
    return c ? std::string(1, c) : std::string();
}

// --- FMS share files --------------------------------------------------------------------------

// The native path of a file in the master's share, or "" when no share is known or the name
// would leave the share folder.
std::string FmsShareFilePath(const std::string& name) {
    const std::string folder = FmsShareFolder();
    if (folder.empty()) return "";
    std::optional<std::string> native = win32::Path::InsideFolder(folder, name);
    return native ? *native : "";
}

std::string FmsShareFolder() {
    const shell::FmcLink& fmc = shell::G().Fmc;
    if (fmc.FMC.empty() || !win32::Path::IsValidShareName(fmc.FMC)) return "";
    return "\\\\" + fmc.FMC + "\\Avionel\\FMS\\";
}

void WriteFmsShareFile(const std::string& name, const std::string& value) {
    // A lost exchange value is not reported.
    (void)TryWriteFmsShareFile(name, value);
}

int TryWriteFmsShareFile(const std::string& name, const std::string& value) {
    return WriteOneValueFile(FmsShareFilePath(name), value);
}

int WriteOneValueFile(const std::string& nativePath, const std::string& value) {
    try {
        if (nativePath.empty()) return ENOENT;
        // Readers on other PCs must never see a half-written or missing file: the value is
        // written beside it and renamed over it.
        return win32::ReplaceFileContent(nativePath, value + "\r\n");
    } catch (...) {
        return EIO;
    }
}

bool IsReadOnlyError(int error) {
    return error == EROFS || error == EACCES || error == EPERM;
}

std::string ReadFmsShareFile(const std::string& name) {
    return ReadOneValueFile(FmsShareFilePath(name));
}

std::string ReadOneValueFile(const std::string& path) {
    try {
        if (path.empty()) return "";
        // Only a plain file is read: opening anything else a share may hold in its place (a
        // pipe, a device) could wait on the interface thread for as long as nobody writes.
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return "";
        vb::ListReader reader = vb::ListReader::FromFile(path);
        if (reader.Eof()) return "";
        return reader.InputString();
    } catch (...) {
        return "";
    }
}

// --- The running mark ---------------------------------------------------------------------------

namespace {

// An open-file lock on the whole file: it belongs to the open file, not to the process, so a
// holder and an asker in one process (the tests) see each other as two programs do.
struct flock WholeFile(short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 0;
    l.l_pid = 0;
    return l;
}

}  // namespace

std::string NoFileLocksText(const std::string& nativePath, int error) {
    return nativePath + ": the mount does not carry file locks (" + win32::FileErrorText(error) +
           "). Mount it with file locks (NFS with its lock service, SMB without the \"nobrl\" "
           "option)";
}

RunningMark::RunningMark(const std::string& nativePath) {
    if (nativePath.empty()) return;
    const int fd = ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    struct flock l = WholeFile(F_WRLCK);
    if (win32::FileLockControl(fd, F_OFD_SETLK, &l) != 0) {
        error_ = errno;
        ::close(fd);
        return;
    }
    // The mark's time is when this run began: the panels tell this run's exchange files from
    // those a run before left by it.
    (void)::futimens(fd, nullptr);
    fd_ = fd;
}

RunningMark::~RunningMark() {
    if (fd_ >= 0) ::close(fd_);
}

bool RunningMarkHeld(const std::string& nativePath) {
    return AskRunningMark(nativePath, nullptr);
}

bool AskRunningMark(const std::string& nativePath, int* error) {
    if (error) *error = 0;
    if (nativePath.empty()) return false;
    std::error_code ec;
    // Only a plain file is opened: anything else a share may hold in its place could wait.
    if (!fs::is_regular_file(nativePath, ec)) return false;
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock l = WholeFile(F_RDLCK);
    const bool asked = win32::FileLockControl(fd, F_OFD_GETLK, &l) == 0;
    if (!asked && error) *error = errno;
    ::close(fd);
    return asked && l.l_type != F_UNLCK;
}

void HoldOwnRunningMark() {
    static std::unique_ptr<RunningMark> mark;
    static std::string heldAt;
    const std::string path = win32::Path::Native(shell::OwnFmsShare() + std::string(kRunningFile));
    if (mark && mark->Held() && path == heldAt) return;
    mark.reset();
    heldAt = path;
    mark = std::make_unique<RunningMark>(path);
    const int error = mark->Error();
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS)
        WriteLog(NoFileLocksText(path, error) + ": the other panels cannot see that this "
                                                "program runs, and take no route from it");
}

}  // namespace modMain

// --- Key command table ------------------------------------------------------------------------

namespace modMain {

namespace {

bool IsNumberCell(const vb::Variant& v) {
    return v.HoldsNumber();
}

// The panel hands a command on as a 16-bit code: the code itself below 2000, the code less 2000
// from there on. A code that cannot become one would run an unrelated command.
bool IsCommandCode(const vb::Variant& v) {
    double code = v.ToDouble();
    try {
        vb::CInt(code < 2000 ? code : code - 2000);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// A line as the log takes it: a junk line of any length costs the log one short line, and its
// bytes that are no printable text (a NUL, 0xFF, a terminal's escape) are written as escapes
// ("\x00"), so the log stays a text file that any viewer shows as it is.
std::string ShortenedLine(const std::string& line) {
    constexpr size_t kMost = 80;
    std::string shown;
    for (const char c : std::string_view(line).substr(0, kMost)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
    if (line.size() <= kMost) return shown;
    return shown + "... (" + std::to_string(line.size()) + " characters)";
}

// Why a file that is there cannot be read, in a few words ("permission denied").
std::string ReadFailure(const std::string& native) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return win32::FileErrorText(errno);
    char byte = 0;
    const ssize_t n = ::read(fd, &byte, 1);
    const int error = errno;
    ::close(fd);
    return n < 0 ? win32::FileErrorText(error) : "read error";
}

}  // namespace

std::vector<shell::KeyCommandRow> ParseKeyConfig(const std::string& bytes,
                                                 std::vector<std::string>* skipped) {
    std::vector<shell::KeyCommandRow> table;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        std::string line =
            bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (end == std::string::npos)
            pos = bytes.size();
        else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
        ++lineNo;
        if (vb::Trim(line).empty()) continue;

        // Each line is read on its own with the list-input rules, so a line with too few or
        // too many fields is dropped alone instead of shifting every later row.
        std::vector<vb::Variant> fields;
        try {
            vb::ListReader reader(line + "\r\n");
            while (!reader.Eof() && fields.size() <= 4) fields.push_back(reader.InputVariant());
        } catch (const vb::Error&) {
            fields.clear();
        }
        bool comment = fields.size() >= 3 && fields[2].IsString() &&
                       !fields[2].StringValue().empty() && fields[2].StringValue()[0] == '#';
        if (comment) continue;
        if (fields.size() != 4 || !IsNumberCell(fields[0]) || !IsNumberCell(fields[1]) ||
            !IsCommandCode(fields[0])) {
            if (skipped)
                skipped->push_back("keyconfig.txt line " + std::to_string(lineNo) +
                                   " skipped: " + ShortenedLine(line));
            continue;
        }
        table.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return table;
}

void LoadKeyConfig() {
    std::string path = shell::G().TextPath + "\\keyconfig.txt";
    modClient::RequireFile(path);
    std::string bytes;
    const std::string native = win32::Path::Native(path);
    try {
        bytes = vb::ReadAllBytes(native);
    } catch (const vb::Error&) {
        // The program runs on without its key commands; the user learns why and where.
        const std::string text = "Key commands are off: " + win32::Path::Shown(path) +
                                 " cannot be read (" + ReadFailure(native) + ")";
        WriteLog(text);
        shell::SetStatusText(2, text);
    }
    std::vector<std::string> skipped;
    shell::G().KeyCommandTable = ParseKeyConfig(bytes, &skipped);
    for (const std::string& line : skipped) WriteLog(line);
}

}  // namespace modMain
