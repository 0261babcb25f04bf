#pragma once
// The sample cockpit in a scratch program folder, loaded through the panel set-up form as the
// program loads it: its 3D gauges read from their files, its 2D gauges and labels set up from
// their records (nothing is drawn). The colour tables hold the program's named colours. The
// dialogs' boxes go through a scripted dialog service: this program runs the set-up forms without
// Qt, so that each test reads every box asked and its order; the set-up views' test answers the
// zero box's question through the real boxes, and the box service's own test every button.

#include <functional>
#include <memory>
#include <string>

#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"
#include "panel/ThinSetup.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "setup/SetupServices.h"
#include "setup/frmLocate.h"
#include "setup/frmSetup.h"
#include "tests/panel/LoaderFixture.h"

namespace setuptest {

// A form view that shows nothing; a modal show runs the test's stand-in for the user, who
// closes the form by one of its buttons.
class ScriptedView : public forms::FormView {
  public:
    ScriptedView(forms::Form& form, std::function<void(forms::Form&)>& user)
        : form_(form), user_(user) {}
    void FormChanged(forms::Prop) override {}
    void ControlChanged(forms::Control&, forms::Prop) override {}
    void ControlAdded(forms::Control&) override {}
    void ControlRemoved(forms::Control&) override {}
    void MenuChanged(forms::Menu&) override {}
    void MenuAdded(forms::Menu&) override {}
    void MenuRemoved(forms::Menu&) override {}
    void PopupMenu(forms::Menu&) override {}
    void RunModal() override {
        if (user_) user_(form_);
    }

  private:
    forms::Form& form_;
    std::function<void(forms::Form&)>& user_;
};

class SetupFixture : public paneltest::LoaderFixture {
  protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        FillPalette();
        setup::Install();
        // The time-to-go flag the settings dialog edits is the navigation displays' own.
        setup::SetTtgIndicationSource(instruments::TtgMode);
        setup::ImageFolders() = {};
        CopySample();
        panel::Svc().Instruments.InitMisc = [](panel::PanelGauge g) {
            panel::thin::InitGauge2D(g, "Init Misc: ");
        };
        panel::Svc().Instruments.InitRadio = [](panel::PanelGauge g) {
            panel::thin::InitGauge2D(g, "Init Radio: ");
        };
        panel::SetupRoutines& r = panel::Loader().Setup;
        r.InitEng = [](panel::PanelGauge g) {
            if (g.Kind() == panel::GaugeKind::Gauge2D) panel::thin::InitGauge2D(g, "Init Eng: ");
        };
        r.InitDigitals = [](panel::PanelGauge g) { panel::thin::InitGauge2D(g, "Init Dig: "); };
        r.InitTapes = [](panel::PanelGauge g) { panel::thin::InitGauge2D(g, "Init Tapes: "); };
        shell::G().Fmc.HasMaster = true;
        panel::FillAbsentServices();
    }
    void TearDown() override {
        forms::Forms::SetViewFactory(nullptr);
        LoaderFixture::TearDown();
    }

    // The program's named colours, as its start puts them into the tables.
    static void FillPalette() {
        shell::PaletteColors& p = shell::G().Palette;
        const int32_t day[12] = {14806002, 14737632, 12632256, 8421504, 4210752, 8438015,
                                 7381231,  3166400,  3162240,  64,      65793,   14733767};
        const int32_t night[12] = {12640511, 8438015, 6328543, 4210880, 4210816, 7385343,
                                   6328543,  1061024, 2109568, 48,      65793,   10525873};
        for (size_t i = 0; i < 12; ++i) {
            p.PanelDayColors[i + 1] = p.FrameDayColors[i + 1] = day[i];
            p.PanelNightColors[i + 1] = p.FrameNightColors[i + 1] = night[i];
        }
        const int32_t gauge[3] = {3355443, 4210752, 65793};
        for (size_t i = 0; i < 3; ++i)
            p.GaugeDayColors[i + 1] = p.GaugeNightColors[i + 1] = gauge[i];
    }

    // Loads the set-up form, which builds the panel from the cockpit's panel file.
    frmSetup& LoadPanel() {
        frmSetup& s = forms::Forms::Get<frmSetup>();
        EXPECT_NE(forms::Forms::Peek<frmPanel>(), nullptr) << testing::PrintToString(Log());
        PlaceGauges();
        return s;
    }

    // The 3D gauges where their files put them, as their families' set-up does (the fake set-up
    // passes only read them).
    void PlaceGauges() {
        frmPanel* p = forms::Forms::Peek<frmPanel>();
        if (!p) return;
        for (panel::GaugeCollection* c : p->Collections())
            for (panel::PanelGauge g : *c) {
                UserVistrel* v = g.Vistrel();
                if (!v) continue;
                const std::string file =
                    panel::GaugesFolder() + panel::LoadedGaugeFile(*v) + ".ini";
                auto key = [&](const char* k) {
                    return static_cast<float>(vb::Val(win32::GetPrivateProfileString(
                        "Panel", k, "0", win32::Path::Native(file))));
                };
                g.SetTop(key("Top"));
                g.SetLeft(key("Left"));
                g.SetHeight(key("Height"));
                g.SetWidth(key("Width"));
                const int16_t side = static_cast<int16_t>(std::max(key("Height"), key("Width")));
                v->RenderHeight(side);
                v->RenderWidth(side);
            }
    }

    // Selects a gauge on the panel as the user's click does, which opens the instrument set-up
    // dialog.
    frmLocate* Select(panel::PanelGauge g) {
        Panel().SelectionStep(g);
        return forms::Forms::Peek<frmLocate>();
    }

    // Modal shows run this stand-in for the user.
    void ScriptModals(std::function<void(forms::Form&)> user) {
        modalUser = std::move(user);
        forms::Forms::SetViewFactory([this](forms::Form& f) -> std::unique_ptr<forms::FormView> {
            return std::make_unique<ScriptedView>(f, modalUser);
        });
    }

    std::string PanelFile() const { return dir.Read("Cockpits/Generic/panel1.ini"); }
    std::string GaugeFile(const std::string& name) const {
        return dir.Read("Cockpits/Generic/gauges1/" + name);
    }
    std::string Key(const char* section, const char* key) const {
        return win32::GetPrivateProfileString(section, key, "",
                                              dir.Native("Cockpits/Generic/panel1.ini"));
    }

    std::function<void(forms::Form&)> modalUser;
};

}  // namespace setuptest
