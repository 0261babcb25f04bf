#include "panel/clsGaugeSave.h"

#include <algorithm>
#include <initializer_list>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/SafeSave.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace panel {

namespace {

float PanelNumber(const std::string& key, const std::string& file) {
    vb::Variant v = clsIniRw::ReadIniValue("Panel", key, file);
    if (!v.HoldsNumber()) vb::Raise(vb::err::TypeMismatch);
    return vb::CSng(v);
}

// Steps 1 to 5 of every save class: geometry into the control, then the groups, written into a
// copy of the file that replaces it at the end.
void Save(PanelGauge gauge, const std::string& iniFile, float vf, float hf,
          std::initializer_list<const char*> groups, bool rebuild) {
    UserVistrel* v = gauge.Vistrel();
    if (!v) vb::Raise(vb::err::ObjectRequired);
    // A gauge switched off on the panel takes its size from its file.
    if (!gauge.Enabled()) {
        gauge.SetTop(PanelNumber("Top", iniFile));
        gauge.SetLeft(PanelNumber("Left", iniFile));
        gauge.SetHeight(PanelNumber("Height", iniFile));
        gauge.SetWidth(PanelNumber("width", iniFile));
    }
    gauge.SetTop(vf * static_cast<float>(v->ControlTop()));
    gauge.SetLeft(hf * static_cast<float>(v->ControlLeft()));
    // Height and width both follow the vertical factor: the gauge keeps its shape.
    gauge.SetHeight(vf * gauge.Height());
    gauge.SetWidth(vf * gauge.Width());
    v->ControlWidth(vb::CInt(gauge.Width()));
    v->ControlHeight(vb::CInt(gauge.Height()));
    const int16_t r = vb::CInt(std::max(gauge.Height(), gauge.Width()));
    v->RenderHeight(r);
    v->RenderWidth(r);

    panelsave::ScratchCopy copy(iniFile);
    bool firstFonts = true;
    for (const char* group : groups) {
        const std::string g = group;
        if (g == "Back") v->HasBackImage(IsImageFile(v->BackPicture()));
        v->WriteIniSection(g, copy.Path());
        if (g == "Fonts" && firstFonts) {
            firstFonts = false;
            if (gauge.Name() == "AdfInd")
                clsIniRw::WriteIniValue("Private", "RmiMode", v->AdfInRmiMode(), copy.Path());
        }
    }
    copy.Commit();
    // Rebuilt at its new size; a gauge without a device (never shown) has nothing to rebuild.
    if (rebuild && VistrelRender::DeviceOf(*v)) v->InitScale();
}

}  // namespace

void clsGlassGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf) {
    Save(gauge, iniFile, vf, hf,
         {"Meta", "Panel", "Needles", "Annulars", "Bugs", "Scales", "Tics", "Captions", "Fonts",
          "Frame"},
         false);
}

void clsAcfGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf) {
    Save(gauge, iniFile, vf, hf,
         {"Panel", "Meta", "Back", "Annulars", "Icons", "Bugs", "Hubs", "Needles", "Scales", "Tics",
          "Captions", "Fonts", "Frame"},
         true);
}

void clsNavGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf) {
    Save(
        gauge, iniFile, vf, hf,
        {"Panel", "Meta", "Back", "Fonts", "Captions", "Fonts", "Needles", "Hubs", "Tics", "Frame"},
        true);
}

void clsEngGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf) {
    Save(gauge, iniFile, vf, hf,
         {"Panel", "Meta", "Back", "Annulars", "Bugs", "Captions", "Fonts", "Hubs", "Needles",
          "Scales", "Tics", "Frame"},
         true);
}

bool IsImageFile(const std::string& path) {
    const std::string name = modMain::TrimToFileName(path);
    if (name.empty() || name == "0") return false;
    if (!modMain::FileExists(path)) {
        modMain::WriteLog("Saving gauge: Imagefile " + path + " does not exist");
        return false;
    }
    const std::string ext = vb::LCase(vb::Right(path, 3));
    return ext == "gif" || ext == "jpg" || ext == "png" || ext == "bmp";
}

}  // namespace panel
