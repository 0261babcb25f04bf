/*
 * Gives a panel test its own folder tree and a known global state, so that one test's settings,
 * services and windows don't leak into the next. SetUp points the program at the folder and puts
 * recorders in place of the set-up passes. A test then writes or copies its files, runs the loader
 * through Load, and checks the files, the scripted dialogs, the log and the order of the recorded
 * passes. The recorders and the dialog scope refer to members of the fixture, so TearDown takes
 * them out before those members are destroyed. A derived fixture with its own SetUp must call this
 * one first.
 */
#pragma once
// A scratch program folder with the panel's services replaced by test doubles, for the loader's
// tests: the panel file and gauge files are written by each test, or copied from the sample
// cockpit and the repository we ship.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PanelTestFolder.h"
#include "fms/clsFMS.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/SafeSave.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"

namespace paneltest {

// What the fake set-up passes saw, in order ("InitAcf", "InitEng Egtemp0" ...).
class LoaderFixture : public ::testing::Test {
  protected:
    // The order matters: the resets come first because they would wipe the settings, hooks and
    // recorders installed further down. FakeSetups must run before FillAbsentServices, which fills
    // just the entries still empty.
    void SetUp() override {
        shell::ResetGlobals();
        shell::EndProgramThrows();
        panel::ResetState();
        panel::ResetServices();
        panel::ResetLoaderServices();
        panel::ResetSetupStore();
        panel::ResetErrorLog();
        win32::FlushPrivateProfileCache();
        win32::App::SetPath(dir.Root());
        shell::ClientSettingGlobals& s = shell::G().ClientSettings;
        s.CockpitName = "Generic";
        s.CockpitFolder = dir.Win("Cockpits/Generic/");
        s.PanelFile = "panel1";
        shell::G().TextPath = dir.Win("txt");
        std::filesystem::create_directories(dir.Native("txt"));
        std::filesystem::create_directories(dir.Native("Cockpits/Generic/gauges1"));
        std::filesystem::create_directories(dir.Native("Repository/Generic"));
        frmPanel::StartSimLinkHook() = [] {};
        frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
        FlightData().EngineCount = 0;
        // From here on messages go to the scripted ui, where the tests read them back through Last
        // and History.
        scope.emplace(ui);
        FakeSetups();
        // The loader with its fake set-ups: the families above the panel are left out.
        panel::FillAbsentServices();
    }

    // Forms are unloaded first, while the dialog scope and the services they may call are still in
    // place.
    void TearDown() override {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        scope.reset();
        frmPanel::StartSimLinkHook() = [] {};
        panel::ResetServices();
        panel::ResetLoaderServices();
        shell::SetEndProgramHook({});
        shell::ResetGlobals();
        fms::ReleaseFMS();
        win32::App::SetPath(std::nullopt);
        win32::FlushPrivateProfileCache();
    }

    // A disk that fills up half-way through the next file written.
    static win32::FileFaults HalfWay() {
        // The returned value does nothing by itself; the limit applies while a test holds it in a
        // FileFaultScope.
        win32::FileFaults f;
        f.writeLimit = 40;
        return f;
    }

    // Set-up passes that only record what they were given (no device, no drawing).
    void FakeSetups() {
        panel::SetupRoutines& r = panel::Loader().Setup;
        r.InitGlass = [this](const std::string&) { passes.push_back("InitGlass"); };
        r.InitAcf = [this] { passes.push_back("InitAcf"); };
        r.InitNav = [this] { passes.push_back("InitNav"); };
        r.InitFuel = [this] { passes.push_back("InitFuel"); };
        // The outer lambda makes one recorder per pass name. The inner one keeps the bare pointer,
        // which is sound because the names passed are string literals. Element 0 of Egtemp is
        // recorded as "InitEng Egtemp0"; a gauge outside an array has a negative index, which is
        // appended with its sign.
        auto one = [this](const char* name) {
            return [this, name](panel::PanelGauge g) {
                passes.push_back(std::string(name) + " " + g.Name() + std::to_string(g.Index()));
            };
        };
        r.InitEng = one("InitEng");
        r.InitDigitals = one("InitDigitals");
        r.InitTapes = one("InitTapes");
        panel::Svc().Instruments.InitMisc = one("InitMisc");
        panel::Svc().Instruments.InitRadio = one("InitRadio");
    }

    // The sample cockpit and the repository as we ship them.
    void CopySample() {
        // Files already in the folder under the same name are overwritten, so a test must make its
        // own changes after this call.
        const std::filesystem::path data = std::string(SKYREND_SOURCE_DIR) + "/data";
        for (const char* folder : {"Cockpits", "Repository", "GBmp", "Imagery", "MBmp", "txt"})
            std::filesystem::copy(data / folder, dir.Native(folder),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
    }

    // A panel file of the given [Gauges] lines (and [General], [Panel] as given).
    void WritePanel(const std::string& gauges, const std::string& general = kGeneral,
                    const std::string& panelSection = kPanel) {
        // The parts are joined as they stand, so each argument must end with a line break: gauges
        // given as "Asi=1" would run into the next header as "Asi=1[Panel]". The file name must
        // match the PanelFile chosen in SetUp.
        dir.Write("Cockpits/Generic/panel1.ini", "[General]\r\n" + general + "[Gauges]\r\n" +
                                                     gauges + "[Panel]\r\n" + panelSection);
    }
    static constexpr const char* kGeneral = "Name=Test\r\nXRes=1024\r\nYRes=768\r\nEngines=2\r\n";
    static constexpr const char* kGlassOff = "PFD=0\r\nND=0\r\nCDU=0\r\n";
    static constexpr const char* kPanel =
        "PanelColor=1\r\nFrameColor=1\r\nGaugeColor=1\r\nFrameBitmap=0\r\nFrameOn=0\r\n";

    bool Load() {
        // Starts as false, so a loader that returns early without setting it counts as failed. The
        // two sizes are dropped.
        bool ok = false;
        float x = 0, y = 0;
        panel::InitPanel(ok, x, y);
        return ok;
    }

    frmPanel& Panel() { return forms::Forms::Get<frmPanel>(); }

    // The log's lines.
    std::vector<std::string> Log() const {
        // Splits on CR LF. For "a\r\nb\r\n" pos goes 0, 3, 6 and the loop stops at the size, so
        // the final line break adds no empty line; an unterminated last line is still kept.
        std::string text = dir.Read("txt/log.txt");
        std::vector<std::string> lines;
        for (size_t pos = 0; pos < text.size();) {
            size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(pos, end - pos));
            pos = end + 2;
        }
        return lines;
    }
    bool Shown(const std::string& text) const {
        for (const auto& s : ui.History())
            if (s.text == text) return true;
        return false;
    }
    // Compares whole lines, not parts of them, and reads the file again on each call, so lines
    // written since the last check are seen.
    bool Logged(const std::string& line) const {
        for (const std::string& l : Log())
            if (l == line) return true;
        return false;
    }

    // The names of a collection's members, "Name" or "Name(i)" for array elements.
    static std::vector<std::string> Names(const panel::GaugeCollection& c) {
        // The index shown counts from 0, unlike the number in the gauge's file name: Egtemp(0) is
        // set up from Egtemp1.ini.
        std::vector<std::string> out;
        for (panel::PanelGauge g : c)
            out.push_back(g.Index() < 0 ? g.Name()
                                        : g.Name() + "(" + std::to_string(g.Index()) + ")");
        return out;
    }

    // A 3D gauge definition file with the element counts given.
    void WriteGauge(const std::string& file, const std::string& gaugeName,
                    const std::string& meta = "",
                    const std::string& folder = "Cockpits/Generic/gauges1/") {
        // The folder must end with a slash, as the file name is appended directly. The meta text
        // lands at the end of [Meta], so it can add keys there or open sections of its own, and it
        // too must end with a line break.
        dir.Write(
            folder + file + ".ini",
            "[Meta]\r\nFamily=Generic\r\nCodeBase=Generic\r\nGaugeName=" + gaugeName +
                "\r\nMode=A\r\nDispType=1\r\nAnnulars=0\r\nBugs=0\r\nCaptions=0\r\n"
                "Fonts=0\r\nHubs=0\r\nIcons=0\r\nNeedles=0\r\nScales=0\r\ntics=0\r\n"
                "GaugeFieldOfView=45\r\nInflateLinScale=1\r\nCaptionDrawOrder=0\r\n"
                "IconDrawOrder=0\r\nHasMap=False\r\n" +
                meta +
                "[Panel]\r\nTop=10\r\nLeft=20\r\nHeight=120\r\nWidth=100\r\nDirectionX=0\r\n"
                "[Back]\r\nBackColor=0\r\nBackPicture=\r\nBackPicScale=1\r\nMaskColor=0\r\n"
                "MaskPicture=\r\nMaskPicScale=1\r\nBorderWidth=0\r\nBevelInner=0\r\n"
                "BevelOuter=0\r\nBevelWidth=0\r\n[Frame]\r\nFrameBottom=0\r\nFrameColor=0\r\n"
                "FrameLeft=0\r\nFramePicture=\r\nFramePicScale=1\r\nFrameright=0\r\n"
                "FrameShape=Round\r\nFrameStyle=0\r\nFrameTop=0\r\n[Outline]\r\nOutline=0\r\n");
    }

    TempFolder dir;
    win32::ScriptedUi ui;
    // Declared after ui so that it is destroyed before it, and optional so that the redirection
    // starts in SetUp and ends in TearDown.
    std::optional<win32::UiScope> scope;
    std::vector<std::string> passes;
};

}  // namespace paneltest
