// The classic flight instruments of one display cycle: turn coordinator, airspeed, altimeter,
// standby altimeter and airspeed, radio altimeter, vertical speed, attitude director and
// artificial horizon, each fed by the style its CodeBase names; the drum digits; the "Dash"
// flap reference speed.

#include <cmath>

#include "displays/instruments/GaugeDrive.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/FlapDetents.h"
#include "panel/frmPanel.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"

namespace instruments {

namespace {

constexpr const char* kPrefix = "DisplayAcf Error: ";

using panel::PanelState;

// Failure flags of the flight instruments.
constexpr int32_t kFlagAsi = 225, kFlagAlti = 226, kFlagAttitude = 227, kFlagTurn = 239,
                  kFlagVsi = 241;

// A needle's frame value: the field its NeedleParameter names, as it stands (no engine offset).
double ParameterValue(UserVistrel& g, const PanelState& s) {
    return FieldDouble(s, ParameterIndex(g.NeedleParameter()));
}
bool ParameterReads(UserVistrel& g, const PanelState& s) {
    return s.BoundValueHasReading(ParameterIndex(g.NeedleParameter()));
}

// The frame fields the instruments draw (PanelState::FieldHasReading; the altitude is
// PanelState::HasIndicatedAltitude): a part whose value has no reading is taken off (a readout
// shows kNoReading) and lights no caution.
constexpr int32_t kFieldRadioHeight = 7, kFieldPitch = 10, kFieldBank = 11,
                  kFieldBall = 13, kFieldTas = 15, kFieldIas = 16, kFieldVs = 18, kFieldTurn = 19,
                  kFieldGlideslopeActive = 20, kFieldLocaliser = 22, kFieldGlideslope = 24,
                  kSlotMach = 138, kSlotMcpSpeed = 135, kSlotFdSwitch = 149;

bool AttitudeReads(const PanelState& s) {
    return s.FieldHasReading(kFieldPitch) && s.FieldHasReading(kFieldBank);
}

// The "Dash" flap reference speed is worked out from the gross weight (tail slot 152) and the
// flap lever's detent (slot 104): it has a reading while both have.
bool FlapReferenceReads(const PanelState& s) {
    return s.SlotHasReading(152) && s.SlotHasReading(104);
}

// Digits 1 to 5 of v as drums show them: tic ring i gets -digit.
void Drums(UserVistrel& g, const float (&d)[6], std::initializer_list<int16_t> ringsFromUnits,
           int firstDigit = 5) {
    int digit = firstDigit;
    for (int16_t ring : ringsFromUnits) SetTic(g, ring, -static_cast<double>(d[digit--]));
}
// The drums of a value, taken off while it has no reading.
void Drums(UserVistrel& g, const float (&d)[6], std::initializer_list<int16_t> ringsFromUnits,
           bool reading) {
    Drums(g, d, ringsFromUnits);
    for (int16_t ring : ringsFromUnits) Off().Tic(g, ring, reading);
}

void Turnc(UserVistrel& g, const PanelState& s, float& turn) {
    if (turn > 6) turn = 6;
    if (turn != 0) SetScaledNeedle(g, 0, static_cast<double>(turn * 6));
    Off().Needle(g, 0, s.FieldHasReading(kFieldTurn));
    SetScaledNeedle(g, 1, s.BallDeflection);
    Off().Needle(g, 1, s.FieldHasReading(kFieldBall));
    if (g.CodeBase() == "Dash") {
        g.IconID(1);
        if (s.BatterySwitch < 1) {
            g.IconOn(true);
            g.NeedleValue(0);
        } else {
            g.IconOn(false);
        }
    }
}

void Asi(UserVistrel& g, const PanelState& s) {
    const int16_t needles = g.Needles();
    if (g.CodeBase() != "Dash") {
        g.BackPicValue(s.AsiPressure);
        for (int16_t n = 0; n < needles; ++n) {
            g.NeedleID(n);
            const double v = ParameterValue(g, s);
            if (g.NeedleHasSens())
                g.DoSensitivity(0, n, static_cast<float>(v));
            else
                g.NeedleValue(v);
            g.NeedleID(n);
            Off().Needle(g, n, ParameterReads(g, s));
        }
        SetCaption(g, 2,
                   panel::TextOr(s.FieldHasReading(kFieldTas),
                                 Text(g.NeedleScalar() * static_cast<double>(s.CurrentTAS))));
        SetCaption(
            g, 4,
            panel::TextOr(s.SlotHasReading(kSlotMach), Text(TruncateToHundredths(s.CurrentMach))));
    } else {
        double last = 0;
        bool reading = true;
        for (int16_t n = 0; n < needles; ++n) {
            g.NeedleID(n);
            last = ParameterValue(g, s);
            reading = ParameterReads(g, s);
            g.NeedleValue(last);
            Off().Needle(g, n, reading);
        }
        const double v = last * g.NeedleScalar();
        const double drum = v >= 100 ? -100 : -v;
        SetTic(g, 2, drum);
        SetTic(g, 3, drum);
        Off().Tic(g, 2, reading);
        Off().Tic(g, 3, reading);
    }
    SetBug(g, 0, s.SlotReading(kSlotMcpSpeed, s.McpSpeed));
}

void Alti(UserVistrel& g, const PanelState& s) {
    g.NeedleID(0);
    const float v = static_cast<float>(g.NeedleScalar() * static_cast<double>(s.CurrentAlt));
    const float w = v / 1000, t = v / 10000, u = v / 100;
    g.CaptionID(0);
    g.IconID(0);
    float d[6] = {};
    const std::string style = g.CodeBase();
    const bool reading = s.HasIndicatedAltitude();
    // The setting's own drums and needles (slot 117 or the first officer's 89).
    const bool baro = s.HasAltimeterSetting();
    // A setting needle the gauge shows, or that a setting without a reading took off.
    auto baroNeedle = [&](int16_t n, float value) {
        g.NeedleID(n);
        if (!g.NeedleOn() && !Off().IsOff(g, PartsOff::Part::Needle, n)) return;
        g.NeedleValue(value);
        Off().Needle(g, n, baro);
    };
    auto altitudeIcon = [&] { g.IconOn(reading && w < 10); };
    if (style == "Dash") {
        SplitValue(v, d);
        altitudeIcon();
        Drums(g, d, {5, 6, 7, 8, 9}, reading);
        SplitValue(s.EfisBaroInches * 100, d);
        Drums(g, d, {14, 15, 16, 17}, baro);
        SplitValue(s.EfisBaroValue, d);
        Drums(g, d, {10, 11, 12, 13}, baro);
    } else if (style == "Collins") {
        SplitValue(v, d);
        altitudeIcon();
        Drums(g, d, {5, 6, 7, 8, 9}, reading);
        g.NeedleID(3);
        if (g.NeedleOn()) {
            ShowCaption(g, 2, true);
            SplitValue(s.EfisBaroInches * 100, d);
        }
        g.NeedleID(4);
        if (g.NeedleOn()) {
            ShowCaption(g, 2, false);
            SplitValue(s.EfisBaroValue, d);
        }
        Drums(g, d, {10, 11, 12, 13}, baro);
    } else if (style == "Beechcraft") {
        SplitValue(v, d);
        altitudeIcon();
        Drums(g, d, {6, 7, 8, 9, 10}, reading);
        SetNeedle(g, 3, s.EfisBaroInches);
        Off().Needle(g, 3, baro);
        SetNeedle(g, 4, s.EfisBaroValue);
        Off().Needle(g, 4, baro);
    } else if (style == "Baron" || style == "Cessna") {
        baroNeedle(3, s.EfisBaroInches);
    } else {
        if (!reading || w >= 10) {
            g.Caption(panel::TextOr(reading, Text(std::floor(v))));
            g.CaptionOn(true);
            g.IconOn(false);
        } else {
            g.CaptionOn(false);
            g.IconOn(true);
        }
        baroNeedle(3, s.EfisBaroInches);
        baroNeedle(4, s.EfisBaroValue);
    }
    SetNeedle(g, 0, t);
    Off().Needle(g, 0, reading);
    SetNeedle(g, 1, w);
    Off().Needle(g, 1, reading);
    g.NeedleID(2);
    if (w >= 0) {
        g.NeedleSmoothing(true);
        g.NeedleValue(u);
    } else {
        g.NeedleSmoothing(false);
        g.NeedleValue(u + 10);
    }
    Off().Needle(g, 2, reading);
}

void AltAsi(UserVistrel& g, const PanelState& s) {
    const bool ias = s.FieldHasReading(kFieldIas), alt = s.HasIndicatedAltitude();
    if (g.HasSens()) {
        const int16_t n = g.NeedleID();
        g.DoSensitivity(0, n, s.CurrentIAS);
        Off().Needle(g, n, ias);
    } else {
        const double v = -g.NeedleScalar() * static_cast<double>(s.CurrentIAS);
        SetTic(g, 2, v);
        SetTic(g, 3, v);
        Off().Tic(g, 2, ias);
        Off().Tic(g, 3, ias);
        g.TicID(4);
        if (g.TicON() || Off().IsOff(g, PartsOff::Part::Tic, 4)) {
            g.TicValue(v);
            Off().Tic(g, 4, ias);
        }
    }
    const bool baro = s.HasAltimeterSetting();
    SetCaption(g, 2, panel::TextOr(baro, Text(s.EfisBaroValue)));
    SetCaption(g, 4, panel::TextOr(baro, Text(s.EfisBaroInches)));
    const float v = static_cast<float>(g.NeedleScalar() * static_cast<double>(s.CurrentAlt));
    float d[6] = {};
    SplitValue(v, d);
    const float w = v / 1000;
    const float r = (w - std::trunc(w)) * 1000;
    ShowIcon(g, 7, alt && w < 0);
    ShowIcon(g, 8, alt && w >= 0 && w < 10);
    SetNeedle(g, 0, r);
    Off().Needle(g, 0, alt);
    Drums(g, d, {5, 6, 7, 8, 9}, alt);
}

void RadAlt(UserVistrel& g, const PanelState& s) {
    const int32_t h = s.CurrentGAltValue;
    const bool reading = s.FieldHasReading(kFieldRadioHeight);
    g.NeedleID(0);
    if (g.NeedleHasSens()) {
        g.DoSensitivity(0, 0, static_cast<float>(h));
        g.NeedleID(0);
        g.NeedleOn(reading && h < 2501);
    } else {
        g.NeedleValue(h);
        Off().Needle(g, 0, reading);
    }
    if (g.CodeBase() == "Collins") {
        g.NeedleID(1);
        if (g.NeedleHasSens())
            g.DoSensitivity(0, 1, static_cast<float>(s.DecisionHeight));
        else
            g.NeedleValue(s.DecisionHeight);
        // Below the decision height only by a height the gauge has.
        ColourIcon(g, 0, reading && h < s.DecisionHeight ? colour::kOrange : 0x00408F);
    }
}

void Verti(UserVistrel& g, const PanelState& s) {
    const float v = static_cast<float>(g.NeedleScalar() * static_cast<double>(s.CurrentVS));
    const double max = g.ScaleMaxValue();
    const bool clamp = v > 0 && v > max;
    if (g.NeedleHasSens()) {
        if (clamp)
            g.DoSensitivity(0, 0, static_cast<float>(max / g.NeedleScalar()));
        else
            g.DoSensitivity(0, 0, s.CurrentVS);
    } else {
        g.NeedleValue(clamp ? max : v);
    }
    Off().Needle(g, 0, s.FieldHasReading(kFieldVs));
    if (g.Bugs() > 0) SetBug(g, 0, g.NeedleScalar() * static_cast<double>(s.McpVSpeed));
}

void AInd(UserVistrel& g, PanelState& s, float& turn, float referenceSpeed) {
    const std::string style = g.CodeBase();
    const bool dash = style == "Dash";
    const float pitch = s.SmoothPitch, bank = s.SmoothBank;
    float p = pitch;
    if (style == "Cessna" && std::fabs(pitch) < 90) p = pitch / 2;
    SetTic(g, 18, -p, -bank);
    SetTic(g, 19, -p, -bank);
    for (int16_t t = 0; t <= 11; ++t)
        SetTic(g, t, static_cast<double>(s.CompassAngle) - static_cast<double>(p), -bank);
    SetTic(g, 17, -p, -bank);
    SetNeedle(g, 0, bank);
    const bool attitude = AttitudeReads(s);
    for (int16_t t : {18, 19, 17}) Off().Tic(g, t, attitude);
    for (int16_t t = 0; t <= 11; ++t) Off().Tic(g, t, attitude);
    Off().Needle(g, 0, attitude);

    // The localiser and glideslope pointers of NAV 1. A pointer goes while its deviation
    // (fields 22, 24) has no reading; a glideslope flag without one (field 20) is no glideslope,
    // so its flag shows, as on the VOR indicators.
    panel::NavRadio& nav1 = s.NavRadios[1];
    if (nav1.ToFrom != 0) {
        SetNeedle(g, 4, (dash ? 17.0 : 36.0) / 254 * nav1.Needle);
        if (!dash) SetIcon(g, 1, 180);
    } else {
        // The later displays of this cycle see the flag value too, until the next frame.
        nav1.GlideslopeNeedle = 256;
        SetNeedle(g, 4, dash ? 256 : 40);
        if (!dash) SetIcon(g, 1, 45);
    }
    Off().Needle(g, 4, nav1.ToFrom == 0 || s.FieldHasReading(kFieldLocaliser));
    const bool glideslope = s.FieldHasReading(kFieldGlideslopeActive) && nav1.GlideslopeActive >= 1;
    if (!glideslope) {
        SetNeedle(g, 5, 40);
        if (!dash) SetIcon(g, 2, 170);
    } else {
        SetNeedle(g, 5, (dash ? 24.0 : 40.0) / 254 * -nav1.GlideslopeNeedle);
        if (!dash) SetIcon(g, 2, 0);
    }
    Off().Needle(g, 5, !glideslope || s.FieldHasReading(kFieldGlideslope));
    // An attitude without a reading shows the gauge's own failure flag.
    const bool attitudeFailed = FlagReadsOne(s, kFlagAttitude) || !attitude;
    if (dash) {
        SetIcon(g, 0, attitudeFailed ? 0 : 180);
        SetIcon(g, 1, s.BatterySwitch < 1 ? 0 : 180);
    } else {
        SetIcon(g, 0, attitudeFailed ? 225 : 0);
    }

    if (style == "Collins" || dash) {
        if (turn > 6) turn = 6;
        if (turn != 0) SetScaledNeedle(g, 8, static_cast<double>(turn * 6));
        Off().Needle(g, 8, s.FieldHasReading(kFieldTurn));
        SetScaledNeedle(g, 6, s.BallDeflection);
        Off().Needle(g, 6, s.FieldHasReading(kFieldBall));
    }
    const double director = (-static_cast<double>(s.FdPitchSmooth) - pitch) / 3;
    if (style == "Bendix" || style == "Collins" || dash) {
        // The director's commands over an attitude in its failure form, or without a reading of
        // their own, are none to follow: the director goes.
        g.IconID(3);
        g.IconY(dash ? director + 2.2 : director);
        g.IconValue(noreading::Or(attitude && s.HasDirectorCommands(),
                                  static_cast<double>(bank) - static_cast<double>(s.FdBankSmooth)));
    }
    if (dash) {
        const int32_t h = s.CurrentGAltValue;
        if (!s.FieldHasReading(kFieldRadioHeight)) {
            SetCaption(g, 0, panel::kNoReading);
        } else if (h >= -19) {
            g.CaptionID(0);
            if (h > 2499)
                g.Caption(" ");
            else
                g.Caption(Text(modClient::RoundToDecimals(static_cast<float>(h) / 10, 0) * 10));
        }
        const long double vref = referenceSpeed;
        const float f = static_cast<float>((static_cast<long double>(s.CurrentIAS) - 1.3L * vref) *
                                           23 / (0.4L * vref + 0.01L));
        SetNeedle(g, 9, f < 11.5f ? f : 11.5f);
        Off().Needle(g, 9, s.FieldHasReading(kFieldIas) && FlapReferenceReads(s));
    }
}

void Hori(UserVistrel& g, const PanelState& s) {
    const float pitch = s.SmoothPitch, bank = s.SmoothBank;
    static constexpr int16_t kRings[] = {18, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17};
    for (int16_t t : kRings) SetTic(g, t, -pitch, -bank);
    SetNeedle(g, 0, bank);
    const bool attitude = AttitudeReads(s);
    for (int16_t t : kRings) Off().Tic(g, t, attitude);
    Off().Needle(g, 0, attitude);
    const std::string style = g.CodeBase();
    // The flight director's commands (PanelState::HasDirectorCommands) over an attitude in its
    // failure form, or without a reading of their own, are none to follow: the bars go.
    const bool fd = attitude && s.HasDirectorCommands();
    if (style == "Collins") {
        g.IconID(0);
        g.IconY((-static_cast<double>(s.FdPitchSmooth) - pitch) / 3 + 1.9);
        g.IconValue(noreading::Or(fd, static_cast<double>(bank) - s.FdBankSmooth));
        SetScaledNeedle(g, 3, s.BallDeflection);
        Off().Needle(g, 3, s.FieldHasReading(kFieldBall));
    } else if (style == "Dash") {
        SetIcon(g, 0, 0);
    } else if (s.FdSwitch != 0 && s.SlotHasReading(kSlotFdSwitch)) {
        g.NeedleID(1);
        g.NeedleOn(true);
        g.NeedleValue(noreading::Or(fd, -s.FdBankSmooth));
        g.NeedleID(2);
        g.NeedleOn(true);
        g.NeedleValue(noreading::Or(fd, -s.FdPitchSmooth));
    } else {
        g.NeedleID(1);
        g.NeedleOn(false);
        g.NeedleID(2);
        g.NeedleOn(false);
    }
}

}  // namespace

void SplitValue(float v, float (&d)[6]) {
    const long double x = v;
    const long double d1 = std::trunc(x / 10000);
    const long double d2 = std::trunc(x / 1000 - 10 * d1);
    const long double d3 = std::trunc(x / 100 - 100 * d1 - 10 * d2);
    const long double d4 = std::trunc(x / 10 - 1000 * d1 - 100 * d2 - 10 * d3);
    const long double d5 = std::trunc(x - 10000 * d1 - 1000 * d2 - 100 * d3 - 10 * d4);
    d[1] = static_cast<float>(d1);
    d[2] = static_cast<float>(d2);
    d[3] = static_cast<float>(d3);
    d[4] = static_cast<float>(d4);
    d[5] = static_cast<float>(d5);
}

void RecalcDash(PanelState& s) {
    InstrumentState& st = Instruments();
    const int16_t detent = vb::CInt(static_cast<double>(s.FlapIndex) / 16383 * MaxFlapAngle());
    st.CurrentFlapDetent = detent;
    struct Row {
        int16_t detent;
        long double k, c;
    };
    static constexpr Row kRows[] = {
        {0, 0.033166L, 80.2L}, {5, 0.02933L, 72.5L}, {15, 0.027L, 66.2L}, {35, 0.021166L, 62.1L}};
    st.FlapReferenceSpeed = 0;
    for (const Row& r : kRows)
        if (r.detent == detent)
            st.FlapReferenceSpeed = static_cast<float>(
                (static_cast<long double>(s.GrossWeight) * 0.4053L - 11000) * r.k + r.c);
    st.ReferencePending = false;
}

void DisplayAcf(frmPanel& p, PanelState& s) {
    InstrumentState& st = Instruments();
    // A reference worked out while the weight or the lever had no reading is worked out again
    // once both read; until then the needle that shows it goes.
    if (!FlapReferenceReads(s))
        st.ReferencePending = true;
    else if (st.ReferencePending && s.GrossWeight > 0)
        RecalcDash(s);
    st.TurnValue = s.TurnRate / 170.66f;
    float& turn = st.TurnValue;
    DriveGauge(p.Turnc, kPrefix, s, kFlagTurn, [&](UserVistrel& g) { Turnc(g, s, turn); });
    DriveGauge(p.Asi, kPrefix, s, kFlagAsi, [&](UserVistrel& g) { Asi(g, s); });
    DriveGauge(p.Alti, kPrefix, s, kFlagAlti, [&](UserVistrel& g) { Alti(g, s); });
    DriveGauge(p.AltAsi, kPrefix, s, kNoFlag, [&](UserVistrel& g) { AltAsi(g, s); });
    DriveGauge(p.RadAlt, kPrefix, s, kNoFlag, [&](UserVistrel& g) { RadAlt(g, s); });
    DriveGauge(p.Verti, kPrefix, s, kFlagVsi, [&](UserVistrel& g) { Verti(g, s); });
    // The attitude director follows its Enabled, not its visibility.
    panel::TrapGauge(panel::PanelGauge(p.AInd), kPrefix, [&] {
        UserVistrel& g = p.AInd.Gauge();
        if (!g.Enabled()) return;
        AInd(g, s, turn, st.FlapReferenceSpeed);
        RenderGauge(g);
    });
    DriveGauge(p.Hori, kPrefix, s, kFlagAttitude, [&](UserVistrel& g) { Hori(g, s); });
    DisplaySystems(p, s);
    if (p.MainAnn.Visible()) DisplayAnn(p, s);
    DisplayCustom(p, s, static_cast<int16_t>((s.FrameEngines - 1) * 34));
}

}  // namespace instruments
