/*
 * Turns names into paths in the share folder and moves bytes in and out of it. Writes to the
 * folder end in WriteFileReplacing, which fills a temporary file and renames it over the target,
 * so a failed write leaves the old content in place. Single values go the same way with CR LF
 * added, but a panel of another master uses the shell's share functions instead. Whole files
 * report a failure as vb::Error; for single values in the folder that error is swallowed.
 */
#include "fms/ShareFiles.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "planning/PlanningHost.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"
#include "shell/MasterShare.h"

namespace fs = std::filesystem;

namespace fms {

std::optional<std::string> ShareFilePath(const std::string& name) {
    return win32::Path::InsideFolder(planning::Panel().Share(), name);
}

void WriteFileReplacing(const std::string& nativePath, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep two writers on one PC from sharing a temporary file. It lies
    // beside the target because a rename works only within one file system.
    const std::string temp =
        nativePath + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    auto fail = [&](const std::string& why) {
        // The error code keeps a failed removal from throwing in place of the real error.
        std::error_code ec;
        fs::remove(temp, ec);
        throw vb::Error(vb::err::PathFileAccessError, "Cannot write " + nativePath + why);
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) fail("");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show in the stream state only after it.
        out.close();
        if (!out) fail("");
    }
    std::error_code ec;
    fs::rename(temp, nativePath, ec);
    if (ec) fail(": " + ec.message());
}

void WriteShareFile(const std::string& name, std::string_view bytes) {
    const std::optional<std::string> path = ShareFilePath(name);
    if (!path || path->empty())
        throw vb::Error(vb::err::PathFileAccessError,
                        "Cannot write " + name + " in " + planning::Panel().Share());
    WriteFileReplacing(*path, bytes);
}

namespace {

// A panel of another PC's master reaches its share only through the share's reader.
bool PanelOfAnotherMaster() {
    const planning::PanelServices& panel = planning::Panel();
    return panel.HasMaster && !panel.IsMaster;
}

}  // namespace

void WriteShareValue(const std::string& name, const std::string& value) {
    if (PanelOfAnotherMaster()) {
        shell::WriteMasterShareValue(name, value);
        return;
    }
    try {
        WriteShareFile(name, value + "\r\n");
    } catch (const vb::Error&) {
        // A lost exchange value is not reported: the next write brings it.
    }
}

std::string ReadShareValue(const std::string& name) {
    if (PanelOfAnotherMaster()) {
        const shell::MasterShareReader& reader = shell::MasterShare();
        if (name == "NDMODE") return reader.LastNdMode();
        if (name == "STEP") return reader.LastStep();
        return "";
    }
    try {
        const std::optional<std::string> path = ShareFilePath(name);
        // With ec an unreachable file simply gives false; a filesystem exception would pass the
        // vb::Error handler below.
        std::error_code ec;
        if (!path || path->empty() || !fs::is_regular_file(*path, ec)) return "";
        vb::ListReader reader = vb::ListReader::FromFile(*path);
        if (reader.Eof()) return "";
        return reader.InputString();
    } catch (const vb::Error&) {
        return "";
    }
}

}  // namespace fms
