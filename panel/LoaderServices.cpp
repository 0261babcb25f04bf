/*
 * Holds the loader's table of entries and two shared settings as function-local statics, built on
 * first use and handed out by reference so that every caller reads and writes the same object, and
 * gives set-up routines two checks on a gauge's file.
 */
#include "panel/LoaderServices.h"

#include <memory>

#include "panel/PanelErrors.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"

namespace panel {

namespace {
std::unique_ptr<LoaderServices>& Instance() {
    static std::unique_ptr<LoaderServices> s = std::make_unique<LoaderServices>();
    return s;
}
}  // namespace

LoaderServices& Loader() {
    return *Instance();
}

void ResetLoaderServices() {
    // The old table is destroyed here, so a reference taken from Loader() earlier dangles; call
    // Loader() again afterwards.
    Instance() = std::make_unique<LoaderServices>();
}

int16_t& RadioOffset() {
    // Starts at 0 and outlives ResetLoaderServices, which replaces only the table.
    static int16_t offset = 0;
    return offset;
}

std::array<int16_t, 2>& AsiReadoutFlags() {
    static std::array<int16_t, 2> flags{};
    return flags;
}

bool RequireGaugeFile(const std::string& path) {
    if (modClient::PathExists(path)) return true;
    SayInBox(win32::Path::Shown(path) + " not found", "File error", win32::MsgBoxIcon::Exclamation);
    return false;
}

float GaugeFilePanelNumber(const std::string& key, const std::string& file) {
    const vb::Variant v = clsIniRw::ReadIniValue("Panel", key, file);
    if (v.HoldsNumber()) return vb::CSng(v);
    const std::string text = vb::CStr(v);
    // A key present but empty also counts as missing; a value abc gives: reads "abc", which is not
    // a number.
    const std::string what = text.empty() ? " is missing"
                                          : " reads \"" + text + "\", which is not a number";
    vb::Raise(vb::err::TypeMismatch, "[Panel] " + key + what + " in gauge file " +
                                         win32::Path::Shown(file) +
                                         ": write a number there, then reload the panel");
}

}  // namespace panel
