#include "displays/engine/DigitalReadouts.h"

#include <filesystem>
#include <optional>
#include <string>

#include "displays/engine/EngineRecords.h"
#include "displays/engine/EngineState.h"
#include "displays/engine/TapeDisplay.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/Path.h"
#include "shell/modClient.h"

namespace engine {

namespace {

enum class Rounding : uint8_t { None, TwoDecimals, OneDecimal, Whole };

using Values = panel::PerEngine<float> panel::PanelState::*;
using PS = panel::PanelState;

}  // namespace

struct ReadoutKind {
    const char* name;
    Values value;  // nullptr: the fuel temperature, one value for every engine
    bool scaled;   // times the readout's scalar (caption 2)
    Rounding rounding;
    bool noNegative;  // a negative value shows as 0
    bool box;         // the box (tic 0) follows the panel power with the number
};

namespace {

// Each readout shows its own engine's value: the hydraulic readouts their engine's hydraulic
// pressure and quantity. Whole numbers are rounded without the 16-bit limit, so a fuel used of
// 40000 shows as it is.
constexpr ReadoutKind kReadouts[] = {
    {"dgOQ", &PS::EngOilQuantity, false, Rounding::None, false, true},
    {"dgHP", &PS::EngHydPressure, false, Rounding::None, false, true},
    {"dgHQ", &PS::EngHydQuantity, false, Rounding::None, false, true},
    {"dgEGT", &PS::EngEGT, false, Rounding::None, true, false},
    {"dgFF", &PS::EngFuelFlow, true, Rounding::TwoDecimals, false, true},
    {"dgOilP", &PS::EngOilPressure, false, Rounding::Whole, false, true},
    {"dgOilT", &PS::EngOilTemp, false, Rounding::Whole, false, true},
    {"dgVib", &PS::EngVibration, true, Rounding::OneDecimal, false, true},
    {"dgFU", &PS::EngFuelUsed, true, Rounding::Whole, false, true},
    {"dgFT", nullptr, false, Rounding::Whole, false, true},
    {"dgN1", &PS::EngRPM1, true, Rounding::Whole, false, true},
    {"dgN2", &PS::EngRPM2, true, Rounding::Whole, false, true},
};

float Rounded(float v, Rounding r) {
    switch (r) {
        case Rounding::None:
            return v;
        case Rounding::TwoDecimals:
            return modClient::RoundToDecimals(v, 2);
        case Rounding::OneDecimal:
            return modClient::RoundToDecimals(v, 1);
        case Rounding::Whole:
            return modClient::RoundHalfUp(v);
    }
    return v;
}

// A picture named by a record: inside the program folder only (the name as the record gives
// it, with or without the separator that joins it to the folder).
std::optional<std::string> PictureOf(const std::string& name) {
    std::string_view rest = name;
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    std::optional<std::string> native = win32::Path::InsideFolder(win32::App::Path(), rest);
    std::error_code ec;
    if (!native || !std::filesystem::is_regular_file(*native, ec)) return std::nullopt;
    return native;
}

void SetUpReadout(agauge::AGauge& g, const panel::PanelGauge& gauge) {
    std::optional<cfg::Reader> record = OpenRecord(g, gauge);
    if (!record) return;
    cfg::Reader& file = *record;
    cfg::Record r = file.Next();
    float top = 0;
    if (r.label == "BmpFile: ") {
        const std::string picture = cfg::AsText(r);
        if (!picture.empty()) {
            if (std::optional<std::string> native = PictureOf(picture)) {
                g.BackPicture(*native);
                g.OutlineTitle(picture);
            }
        }
        top = NextNumber(file);
    } else {
        // An older record without the picture: its top is a whole number.
        top = static_cast<float>(cfg::AsInteger(r));
    }
    ReadPlaceAndFrame(g, file, top);
    cfg::Record fonts;
    ReadWidth(g, file, fonts);
    ReadFonts(g, file, fonts);
    if (FindReadoutKind(g.Name()) && !file.Eof()) {
        const int32_t colour = NextColour(file);
        g.CaptionID(0);
        g.CaptionColor(colour);
        const int32_t back = NextColour(file);
        g.TicID(1);
        g.TicColor(back);
        const float box = NextNumber(file);
        g.TicID(0);
        g.TicInnerRadius(box);
        g.TicOuterRadius(box == -99 ? box : -box);
    }
    if (!file.Eof()) {
        const cfg::Record scalar = file.Next();
        if (scalar.label == "Scalar: ") {
            g.CaptionID(2);
            if (scalar.value.IsNumeric() && !scalar.value.IsEmpty())
                g.Caption(vb::Variant(cfg::AsSingle(scalar)));
            else
                g.Caption(vb::Variant(int16_t{1}));
            g.CaptionColor(GaugeBackColor());
        }
    }
    if (!file.Eof()) {
        for (int16_t caption : {0, 1}) {
            const int32_t colour = cfg::AsLong(file.Next());
            g.CaptionID(caption);
            g.CaptionColor(colour);
        }
    }
    if (!file.Eof()) {
        const int32_t colour = cfg::AsLong(file.Next());
        g.CaptionID(3);
        g.CaptionColor(colour);
    }
    g.CaptionID(0);
}

}  // namespace

void InitDigitals(panel::PanelGauge gauge) {
    agauge::AGauge* readout = gauge.AGauge();
    if (!readout) return;
    panel::TrapGauge(gauge, "Init Dig: ", [&] { SetUpReadout(*readout, gauge); });
}

const ReadoutKind* FindReadoutKind(std::string_view name) {
    for (const ReadoutKind& k : kReadouts)
        if (name == k.name) return &k;
    return nullptr;
}

void RunReadoutKind(const ReadoutKind& kind, agauge::AGauge& g, int e) {
    const panel::PanelState& s = panel::State();
    const float scalar = kind.scaled ? ReadCaptionValue(g) : 1.0f;
    float v = kind.value ? PerEngine(s.*(kind.value), e + 1) : s.FuelTemperature;
    if (kind.scaled) v *= scalar;
    if (kind.noNegative && v < 0) v = 0;
    v = Rounded(v, kind.rounding);
    g.CaptionID(0);
    // The fuel temperature is tail slot 122 of the frame.
    const bool reading = kind.value ? s.EngineHasReading(kind.value, e + 1) : s.SlotHasReading(122);
    if (!reading)
        g.Caption(vb::Variant(std::string(panel::kNoReading)));
    else
        g.Caption(vb::Variant(v));
    g.TicID(0);
    const int32_t colour = s.BatterySwitch <= 0 ? kBlack : kWhite;
    g.CaptionColor(colour);
    if (kind.box) g.TicColor(colour);
}

}  // namespace engine
