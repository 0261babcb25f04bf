// Panel files (<cockpit>\panel<n>.ini): the panel load (panel::InitPanel) of the file from the
// input in a program folder of its own, the gauge families' set-ups standing by (they only
// see the gauges made), then the set-up dialog's save of the panel file (SaveSetup). What must
// hold: a load fails only by saying why, never by a crash or an escaping error, and a failed
// load leaves the file as it was; a loaded panel saves, the saved file loads again, and its
// second save is byte for byte the first.
//
// The panel window stays loaded from one input to the next, as it does when the set-up
// dialog's OK loads the panel again (a fresh window per input would spend most of each run
// reading its design files).
//
// Input: the file's bytes.

#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"

namespace {

win32::ScriptedUi ui;

std::string Root() {
    return fuzz::ScratchFolder() + "/program";
}
std::string PanelPath() {
    return Root() + "/Cockpits/Generic/panel1.ini";
}

void Fresh() {
    shell::ResetGlobals();
    shell::EndProgramThrows();
    panel::ResetState();
    panel::ResetServices();
    panel::ResetLoaderServices();
    panel::ResetSetupStore();
    panel::ResetErrorLog();
    win32::FlushPrivateProfileCache();
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    s.CockpitName = "Generic";
    s.CockpitFolder = Root() + "\\Cockpits\\Generic\\";
    s.PanelFile = "panel1";
    shell::G().TextPath = Root() + "\\txt";
    frmPanel::StartSimLinkHook() = [] {};
    FlightData().EngineCount = 0;
    panel::SetupRoutines& r = panel::Loader().Setup;
    r.InitGlass = [](const std::string&) {};
    r.InitAcf = r.InitNav = r.InitFuel = [] {};
    r.InitEng = r.InitDigitals = r.InitTapes = [](panel::PanelGauge) {};
    panel::Svc().Instruments.InitMisc =
        panel::Svc().Instruments.InitRadio = [](panel::PanelGauge) {};
    // The log of a long run would only grow.
    std::error_code ec;
    std::filesystem::remove(Root() + "/txt/log.txt", ec);
}

// True when the panel loaded; the panel's design resolution in x, y.
bool Load(float& x, float& y) {
    Fresh();
    bool ok = false;
    try {
        panel::InitPanel(ok, x, y);
    } catch (const vb::Error& e) {
        std::fprintf(stderr, "the load let an error out: %s\n", e.what());
        FUZZ_CHECK(!"a load fails only by saying why");
    }
    return ok;
}

std::string Save(float x, float y) {
    panel::SetupStore().SaveSetup(x, y);
    win32::FlushPrivateProfileCache();
    return fuzz::ReadFile(PanelPath());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The sample cockpit's flap detents and 2D gauge records, without its 3D gauge files (a
    // load reads each of those whole, which would slow every run to seconds; a gauge without
    // its file is passed over) and without a repository to copy them from.
    const std::string cockpit = "program/Cockpits/Generic";
    fuzz::CopyFromSource("data/Cockpits/Generic/Flaps.cfg", cockpit);
    for (const auto& e : std::filesystem::directory_iterator(std::string(SKYREND_SOURCE_DIR) +
                                                             "/data/Cockpits/Generic/gauges1"))
        if (e.path().extension() == ".cfg")
            fuzz::CopyFromSource("data/Cockpits/Generic/gauges1/" + e.path().filename().string(),
                                 cockpit + "/gauges1");
    for (const char* f : {"txt", "Repository/Generic"})
        std::filesystem::create_directories(Root() + "/" + f);
    win32::App::SetPath(Root());
    win32::SetUi(&ui);
    frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    win32::NumberFormat::Scope locale('.', ',');
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(PanelPath(), bytes);
    ui.Clear();
    float x = 0, y = 0;
    if (!Load(x, y)) {
        FUZZ_CHECK(fuzz::ReadFile(PanelPath()) == bytes);
        return 0;
    }
    std::string first;
    try {
        first = Save(x, y);
    } catch (const vb::Error& e) {
        // A value the dialog cannot hold (a colour entry beyond its list) is refused whole.
        FUZZ_CHECK(fuzz::ReadFile(PanelPath()) == bytes);
        return 0;
    }
    float x2 = 0, y2 = 0;
    FUZZ_CHECK(Load(x2, y2));
    FUZZ_CHECK(x2 == x && y2 == y);
    FUZZ_CHECK(Save(x2, y2) == first);
    return 0;
}
