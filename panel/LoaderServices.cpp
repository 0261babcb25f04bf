#include "panel/LoaderServices.h"

#include <memory>

#include "panel/PanelErrors.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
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
    Instance() = std::make_unique<LoaderServices>();
}

int16_t& RadioOffset() {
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

}  // namespace panel
