#include "panel/clsGaugeSave.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/SafeSave.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace panel {

namespace {

float PanelNumber(const std::string& key, const std::string& file) {
    vb::Variant v = clsIniRw::ReadIniValue("Panel", key, file);
    if (!v.HoldsNumber()) vb::Raise(vb::err::TypeMismatch);
    return vb::CSng(v);
}

bool IsPlaceOrSize(const std::string& section, const std::string& key, bool placeOnly) {
    if (!win32::Cp1252::EqualsNoCase(section, "Panel")) return false;
    for (const char* k : {"Top", "Left", "Height", "Width"}) {
        if (placeOnly && (k[0] == 'H' || k[0] == 'W')) continue;
        if (win32::Cp1252::EqualsNoCase(key, k)) return true;
    }
    return false;
}

// The file as it was with the keys of the written copy that the save is for: its place and
// size, and what the choice names. Nullopt when the file is not there yet (the copy is then
// written whole) or cannot be read.
std::optional<std::string> KeepTheRest(const std::string& scratch, const std::string& iniFile,
                                       const SaveChoice* choice) {
    const std::string target = win32::Path::Native(iniFile);
    std::error_code ec;
    if (target.empty() || !std::filesystem::is_regular_file(target, ec)) return std::nullopt;
    std::optional<win32::ProfileDocument> written =
        win32::ProfileDocument::Read(win32::Path::Native(scratch));
    std::optional<win32::ProfileDocument> file = win32::ProfileDocument::Read(target);
    if (!written || !file) return std::nullopt;
    for (const std::string& section : written->SectionNames())
        for (const std::string& key : written->KeyNames(section)) {
            const std::string* text = written->Value(section, key);
            if (!text) continue;
            if (IsPlaceOrSize(section, key, choice && choice->placeOnly) ||
                (choice && choice->writesKey && choice->writesKey(section, key, *text)))
                file->Put(section, key, *text);
        }
    return file->Text();
}

// Steps 1 to 5 of every save class: geometry into the control, then the groups, written into a
// copy of the file that replaces it at the end.
void Save(PanelGauge gauge, const std::string& iniFile, float vf, float hf,
          std::initializer_list<const char*> groups, bool rebuild, const SaveChoice* choice) {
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
    if (std::optional<std::string> merged = KeepTheRest(copy.Path(), iniFile, choice)) {
        if (*merged != vb::ReadAllBytes(win32::Path::Native(iniFile)))
            panelsave::ReplaceFile(iniFile, *merged);
    } else {
        copy.Commit();
    }
    // Rebuilt at its new size; a gauge without a device (never shown) has nothing to rebuild.
    if (rebuild && VistrelRender::DeviceOf(*v)) v->InitScale();
}

}  // namespace

void clsGlassGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf,
                            const SaveChoice* choice) {
    Save(gauge, iniFile, vf, hf,
         {"Meta", "Panel", "Needles", "Annulars", "Bugs", "Scales", "Tics", "Captions", "Fonts",
          "Frame"},
         false, choice);
}

void clsAcfGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf,
                            const SaveChoice* choice) {
    Save(gauge, iniFile, vf, hf,
         {"Panel", "Meta", "Back", "Annulars", "Icons", "Bugs", "Hubs", "Needles", "Scales", "Tics",
          "Captions", "Fonts", "Frame"},
         true, choice);
}

void clsNavGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf,
                            const SaveChoice* choice) {
    Save(
        gauge, iniFile, vf, hf,
        {"Panel", "Meta", "Back", "Fonts", "Captions", "Fonts", "Needles", "Hubs", "Tics", "Frame"},
        true, choice);
}

void clsEngGauge::SaveGauge(PanelGauge gauge, const std::string& iniFile, float vf, float hf,
                            const SaveChoice* choice) {
    Save(gauge, iniFile, vf, hf,
         {"Panel", "Meta", "Back", "Annulars", "Bugs", "Captions", "Fonts", "Hubs", "Needles",
          "Scales", "Tics", "Frame"},
         true, choice);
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
