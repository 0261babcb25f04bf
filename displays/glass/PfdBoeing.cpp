// The Boeing-family primary flight display: attitude, speed and altitude tapes with their bugs
// and bands, the altitude drums, heading, vertical speed, the director bars, the ILS pointers,
// the marker beacon and the flight-mode annunciations.

#include <algorithm>
#include <cmath>
#include <span>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "displays/glass/PfdBlocks.h"
#include "panel/PanelState.h"
#include "shell/modClient.h"

namespace glass {

namespace {

namespace pfd = el::pfd;

constexpr double kHalfPi = 1.5707963267948966;

// The flight-mode texts come with "_" for blanks. A link without flight-mode annunciations
// fills their fields with its placeholder "0", which is no mode: its box stays blank.
std::string Fma(const std::string& text, bool blanks = true) {
    if (text == "0") return {};
    std::string out = text;
    if (blanks)
        for (char& c : out)
            if (c == '_') c = ' ';
    return out;
}

using modClient::RoundToDecimals;

// The frame fields the display draws (PanelState::FieldHasReading; the altitude is
// PanelState::HasIndicatedAltitude): a part whose value has no reading is taken off, a readout
// shows kNoReading, and no marker follows from it.
constexpr int32_t kFieldRadioHeight = 7, kFieldPitch = 10, kFieldBank = 11, kFieldHeading = 12,
                  kFieldBall = 13, kFieldGroundSpeed = 14, kFieldIas = 16, kFieldVs = 18,
                  kFieldDme1 = 33, kSlotMach = 138, kSlotMinimums = 187;
// NAV 1's glideslope flag, deviation and glideslope deviation, the first marker flag (outer,
// then middle and inner).
constexpr int32_t kFieldNav1GlideslopeActive = 20, kFieldNav1Needle = 22, kFieldNav1Glideslope = 24,
                  kFieldOuterMarker = 30;

}  // namespace

void RunPfdBlocks(UserVistrel& g, std::span<const NamedPfdBlock> blocks) {
    panel::PanelState& s = panel::State();
    GlassState& gs = State();
    for (const NamedPfdBlock& b : blocks) b.block(g, s, gs);
    RenderGauge(g);
}

// Each block sets its own elements from the panel state and takes off what its own readings
// leave without a value, by one rule a block.
namespace boeing {

// Sky and ground, pitch ladder, bank pointer, slip and the director bars (whose commands it
// holds to their travel).
void Attitude(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    // Without a pitch and a bank the attitude shows its failure form: no sky or ground, no
    // ladder, no bank pointer or slip, no director bars.
    const bool attitudeOk = s.FieldHasReading(kFieldPitch) && s.FieldHasReading(kFieldBank);
    for (int16_t a : {pfd::kSky, pfd::kGround}) {
        g.AnnularID(a);
        g.AnnularValue(-s.SmoothPitch);
        g.AnnularOrthoValue(-s.SmoothBank);
        off.Annular(g, a, attitudeOk);
    }
    // The pitch ladder.
    auto ladder = [&](int16_t t) {
        g.TicID(t);
        g.TicValue(-s.SmoothPitch);
        g.TicOrthoValue(-s.SmoothBank);
    };
    for (int16_t t = pfd::kPitchLadderFirst; t <= pfd::kPitchLadderLast; ++t) ladder(t);
    ladder(pfd::kPitchLadderExtra);
    ClipPitchLadder(g, pfd::kPitchLadderFirst, pfd::kPitchLadderLast);
    for (int16_t t = pfd::kPitchLadderFirst; t <= pfd::kPitchLadderLast; ++t)
        off.Tic(g, t, attitudeOk);
    off.Tic(g, pfd::kPitchLadderExtra, attitudeOk);
    // Bank pointer and slip.
    SetNeedle(g, pfd::kBankPointer, s.SmoothBank);
    off.Needle(g, pfd::kBankPointer, attitudeOk);
    const bool yawDamper = s.McpYawDamper > 0;
    SetNeedle(g, pfd::kSlip, yawDamper ? s.SmoothBank : -s.BallDeflection);
    off.Needle(g, pfd::kSlip, yawDamper ? attitudeOk : s.FieldHasReading(kFieldBall));
    // The flight director's bars, held to their travel.
    // Commands that have never been good are no command to follow, nor are bars over an
    // attitude in its failure form: the bars stay away.
    if (s.FdSwitch > 0 && s.HasDirectorCommands() && attitudeOk) {
        s.FdBankSmooth = std::clamp(s.FdBankSmooth, -22.0f, 22.0f);
        s.FdPitchSmooth = std::clamp(s.FdPitchSmooth, -22.0f, 22.0f);
        g.NeedleID(pfd::kFdBank);
        g.NeedleOn(true);
        g.NeedleValue(-s.FdBankSmooth);
        g.NeedleID(pfd::kFdPitch);
        g.NeedleOn(true);
        g.NeedleValue(-s.FdPitchSmooth);
    } else {
        for (int16_t n : {pfd::kFdBank, pfd::kFdPitch}) {
            g.NeedleID(n);
            g.NeedleOn(false);
        }
    }
}

// Bands and barber pole, the phase's speed bugs, the tape, readout, selected speed and the
// ground speed or Mach.
void SpeedTape(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const float ias = s.SmoothIAS;
    const bool iasOk = s.FieldHasReading(kFieldIas);
    // The low-speed and barber-pole bands of the speed tape.
    for (int16_t t : {pfd::kStallBand0, pfd::kStallBand1})
        SetTic(g, t, static_cast<double>(gs.Speeds.VelocityStall) - ias - 150);
    // The barber pole (field 17) without a reading goes, as the speed does.
    const double pole = noreading::Or(s.FieldHasReading(17),
                                      static_cast<double>(RoundToDecimals(s.BarberPole, 0)) - ias);
    SetTic(g, pfd::kBarberPole, pole);
    for (int16_t t : {pfd::kStallBand0, pfd::kStallBand1, pfd::kBarberPole}) off.Tic(g, t, iasOk);
    g.TicID(pfd::kBarberPoleHigh);
    g.TicON(iasOk && ias >= 65);
    g.TicValue(pole);
    // The speed bugs of the flight phase.
    PlaceSpeedBugs(g);
    // The tape.
    SetTic(g, pfd::kSpeedTape0, -ias);
    SetTic(g, pfd::kSpeedTape1, -ias);
    off.Tic(g, pfd::kSpeedTape0, iasOk);
    off.Tic(g, pfd::kSpeedTape1, iasOk);
    // The speed readout: tens in the box, the ones on their drum.
    SetTic(g, pfd::kSpeedOnes, -ias);
    off.Tic(g, pfd::kSpeedOnes, iasOk);
    SetCaption(g, pfd::kSpeedTens,
               panel::TextOr(iasOk, Pic(ias > 10 ? std::floor(ias / 10.0) : 0.0, "00")));
    // The selected speed.
    SetCaption(g, pfd::kSpeedSelected,
               s.McpCo != 0
                   ? panel::TextOr(s.SlotHasReading(134), Txt(RoundToDecimals(s.McpMach, 3)))
                   : Txt(s.SlotReading(135, s.McpSpeed)));
    {
        const double d = RoundEven(static_cast<double>(s.McpSpeed) - ias);
        g.BugID(pfd::kSelectedSpeed);
        g.BugValue(noreading::Or(s.SlotHasReading(135), d <= -60  ? ias - 60.0
                                                        : d >= 60 ? ias + 60.0
                                                                  : s.McpSpeed));
        off.Bug(g, pfd::kSelectedSpeed, iasOk);
    }
    // Ground speed, or Mach above 0.4.
    // Without a Mach reading it is not known which of the two to show.
    SetCaption(g, pfd::kGroundSpeedOrMach,
               !s.SlotHasReading(kSlotMach) ? std::string(panel::kNoReading)
               : s.CurrentMach <= 0.4f      ? panel::TextOr(s.FieldHasReading(kFieldGroundSpeed),
                                                            Txt(static_cast<double>(s.CurrentGSValue)))
                                            : panel::TextOr(s.SlotHasReading(kSlotMach),
                                                            Txt(RoundToDecimals(s.CurrentMach, 3))));
}

// The target altitude marker, radio height, tape and band labels, drums and selected altitude.
void AltitudeTape(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const float alt = s.SmoothAlt;
    const bool altOk = s.HasIndicatedAltitude(), radioOk = s.FieldHasReading(kFieldRadioHeight);
    // The target altitude marker: the minimums (tail slot 187) against the radio height or the
    // altitude, which of the two the minimums selector says; none while either has no reading.
    {
        const double ref = s.EfisMins > 0 ? s.CurrentGAlt() : alt;
        const bool refOk = (s.EfisMins > 0 ? radioOk : altOk) && s.SlotHasReading(kSlotMinimums);
        const double d = RoundEven(s.EfisMinsValue - ref);
        g.BugID(pfd::kTargetAltitude);
        if (refOk && -400 < d && d < 400) {
            g.BugOn(true);
            g.BugValue(d);
            g.BugColor(65280);
        } else {
            g.BugOn(false);
        }
    }
    // Below 3,000 ft of radio height it shows: above a high field the altitude is no measure
    // of it. Without a radio reading the altitude's own rule says where it would show.
    if (radioOk ? s.CurrentGAlt() < 3000 : altOk && alt < 3000) {
        SetCaption(g, pfd::kRadioLabel, "RADIO");
        SetCaption(g, pfd::kRadioHeight, panel::TextOr(radioOk, Pic(s.CurrentGAltValue, "0000")));
    } else {
        SetCaption(g, pfd::kRadioLabel, "");
        SetCaption(g, pfd::kRadioHeight, "");
    }
    SetCaption(g, pfd::kAltitudeText, panel::TextOr(altOk, Txt(RoundEven(alt))));
    // The tape and its 2000-ft band labels.
    const double tape = -alt / 100.0;
    for (int16_t t : {pfd::kAltTapeLow, pfd::kAltTapeHigh, pfd::kAltTapeMarks}) SetTic(g, t, tape);
    gs.AltBand = static_cast<float>(std::floor((alt - 1000.0) / 2000));
    const int64_t p = static_cast<int64_t>(gs.AltBand) + 23;
    if (gs.AltBand != gs.AltBandShown) {
        g.TicID(pfd::kAltTapeBandLabels);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 5; ++k)
                g.LabelValue(vb::Variant(5 * i + k), Pic(2.0 * gs.AltBand + i, "00"));
        gs.AltBandShown = gs.AltBand;
        g.TicFlag(true);
    }
    for (int16_t t = pfd::kAltTapeLow; t <= pfd::kAltTapeBandLabels; ++t) {
        g.TicID(t);
        g.TicON(false);
    }
    SetTic(g, pfd::kAltTapeLowLabels, tape);
    SetTic(g, pfd::kAltTapeBandLabels, tape);
    g.TicFloatOffset(p % 2 == 1 ? -kHalfPi : kHalfPi);
    const bool high = alt >= 1000;
    for (int16_t t : {high ? pfd::kAltTapeHigh : pfd::kAltTapeLow,
                      high ? pfd::kAltTapeBandLabels : pfd::kAltTapeLowLabels}) {
        g.TicID(t);
        g.TicON(altOk);
    }
    off.Tic(g, pfd::kAltTapeMarks, altOk);
    // The altitude drums and the thousands.
    const AltitudeReadout drums = AltitudeDrums(alt);
    SetTic(g, pfd::kAltTens, drums.tensDrum);
    SetTic(g, pfd::kAltHundreds, drums.hundredsDrum);
    off.Tic(g, pfd::kAltTens, altOk);
    off.Tic(g, pfd::kAltHundreds, altOk);
    SetCaption(g, pfd::kAltThousands, panel::TextOr(altOk, Txt(drums.thousands)));
    // The selected altitude.
    {
        const double apAlt = s.SlotReading(131, s.McpAlt);
        const double T = noreading::Is(apAlt) ? apAlt : apAlt > 1000 ? std::floor(apAlt / 1000) : 0;
        SetCaption(g, pfd::kAltSelectedThousands, Txt(T));
        SetCaption(g, pfd::kAltSelectedRest, Pic(apAlt - 1000 * T, "000"));
        const double d = RoundEven(apAlt - alt);
        g.BugID(pfd::kSelectedAltitude);
        g.BugValue(d <= -450 ? -450.0 : d >= 450 ? 450.0 : d);
        off.Bug(g, pfd::kSelectedAltitude, altOk);
    }
}

void VerticalSpeed(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const bool vsOk = s.FieldHasReading(kFieldVs);
    // On a square-root scale: up in a climb, down in a descent, level within a tenth of a foot
    // a minute.
    {
        const float vs = s.CurrentVS;
        const double sign = std::fabs(vs) <= 0.1f ? 0 : vs > 0 ? 1 : -1;
        const double v = 0.18 * sign * std::sqrt(std::fabs(static_cast<double>(vs)));
        g.NeedleID(pfd::kVerticalSpeed);
        g.NeedleLength(5.0);
        g.NeedleValue(std::fabs(v) > 7 ? 7 * sign : v);
        off.Needle(g, pfd::kVerticalSpeed, vsOk);
    }
    // In hundreds.
    // In whole hundreds toward level, a descent as a climb: -767 ft/min reads -700 as +767
    // reads 700.
    SetCaption(g, pfd::kVsReadout, panel::TextOr(vsOk, Txt(std::trunc(s.CurrentVS / 100.0) * 100)));
}

// Rose, drift and the selected heading.
void Heading(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const bool headingOk = s.FieldHasReading(kFieldHeading);
    SetCaption(g, pfd::kHeadingText,
               "HDG " + panel::TextOr(headingOk, Pic(s.SmoothHeading, "000")));
    // The rose, drift and the selected heading.
    SetTic(g, pfd::kCompass0, -s.SmoothHeading);
    SetTic(g, pfd::kCompass1, -s.SmoothHeading);
    off.Tic(g, pfd::kCompass0, headingOk);
    off.Tic(g, pfd::kCompass1, headingOk);
    SetNeedle(g, pfd::kDrift,
              noreading::Or(headingOk && s.FieldHasReading(15) && s.HasWind(), gs.DriftAngle));
    // The selected heading (tail slot 132): its bug on the compass and its readout.
    const double selected = s.SlotReading(132, s.McpHeading);
    g.BugID(pfd::kSelectedHeading);
    g.BugValue(noreading::Or(headingOk, selected));
    SetCaption(g, pfd::kHeadingSelected, Txt(RoundEven(selected)));
    SetCaption(g, pfd::kHeadingH, "H");
    SetCaption(g, pfd::kHeadingMag, "MAG");
}

// The NAV1 ident, DME and course, and the altimeter setting.
void BaroAndDme(UserVistrel& g, panel::PanelState& s, GlassState&) {
    const panel::NavRadio& nav1 = s.NavRadios[1];
    SetCaption(g, pfd::kNavIdent, s.Nav1Ident);
    SetCaption(g, pfd::kNavDme,
               !s.FieldHasReading(kFieldDme1) ? panel::kNoReading
               : nav1.DmeHeard()              ? Txt(nav1.Dme)
                                              : "");
    SetCaption(g, pfd::kCourseText, "CRS " + Pic(s.SlotReading(84, nav1.SelectedCourse), "000"));
    SetCaption(g, pfd::kBaroLabel, "BARO");
    // The altimeter setting.
    SetCaption(g, pfd::kBaro,
               panel::TextOr(s.HasAltimeterSetting(),
                             s.EfisBaro != 0 ? Txt(RoundToDecimals(s.EfisBaroInches, 2))
                                             : Txt(RoundToDecimals(s.EfisBaroValue, 0))));
}

// The localiser and glideslope pointers and the marker beacon.
void IlsAndMarker(UserVistrel& g, panel::PanelState& s, GlassState&) {
    // The ILS pointers. The glideslope's only while one is received: a VOR has none, and
    // a centred diamond would read as on the glideslope. Each goes while what places it has no
    // reading: the localiser its deviation (field 22), the glideslope its deviation and its
    // flag (fields 24, 20).
    const panel::NavRadio& nav1 = s.NavRadios[1];
    if (nav1.ToFrom != 0) {
        g.NeedleID(pfd::kLocaliser);
        g.NeedleValue(nav1.Needle);
        g.NeedleOn(s.FieldHasReading(kFieldNav1Needle));
        g.NeedleID(pfd::kGlideslope);
        g.NeedleValue(-nav1.GlideslopeNeedle);
        g.NeedleOn(nav1.GlideslopeActive != 0 && s.FieldHasReading(kFieldNav1GlideslopeActive) &&
                   s.FieldHasReading(kFieldNav1Glideslope));
    } else {
        for (int16_t n : {pfd::kGlideslope, pfd::kLocaliser}) {
            g.NeedleID(n);
            g.NeedleOn(false);
        }
    }
    // The marker beacon, lit by no marker flag without a reading (fields 30 to 32).
    if (nav1.ToFrom != 0) {
        g.IconID(pfd::kMarker);
        const bool markers = s.FieldHasReading(kFieldOuterMarker) &&
                             s.FieldHasReading(kFieldOuterMarker + 1) &&
                             s.FieldHasReading(kFieldOuterMarker + 2);
        if (!markers || nav1.OuterMarker + nav1.MiddleMarker + nav1.InnerMarker < 1) {
            g.IconOn(false);
        } else {
            g.IconOn(true);
            g.IconFlag(true);
            const char* image = nav1.OuterMarker == 1    ? "\\OM.png"
                                : nav1.MiddleMarker != 0 ? "\\mM.png"
                                                         : "\\iM.png";
            g.IconImage(g.BitmapPath() + image);
        }
    }
}

void FlightModes(UserVistrel& g, panel::PanelState& s, GlassState&) {
    SetCaption(g, pfd::kFmaThrust, Fma(s.FmaThrustMode));
    SetCaption(g, pfd::kFmaRoll, Fma(s.FmaRollMode));
    SetCaption(g, pfd::kFmaPitch, Fma(s.FmaPitchMode));
    SetCaption(g, pfd::kFmaRollArmed, Fma(s.FmaRollArmed));
    SetCaption(g, pfd::kFmaPitchArmed, Fma(s.FmaPitchArmed));
    SetCaption(g, pfd::kFmaAutopilot, Fma(s.FmaAutopilotMode, false));
    SetCaption(g, pfd::kFmaCwsRoll, Fma(s.FmaCwsRoll));
    SetCaption(g, pfd::kFmaCwsPitch, Fma(s.FmaCwsPitch));
}

}  // namespace boeing

// The speed block places the phase's bugs, one of which the altitude block may set again: the
// speed comes first.
std::span<const NamedPfdBlock> BoeingPfdBlocks() {
    static constexpr NamedPfdBlock kBlocks[] = {
        {"Attitude", boeing::Attitude},         {"SpeedTape", boeing::SpeedTape},
        {"AltitudeTape", boeing::AltitudeTape}, {"VerticalSpeed", boeing::VerticalSpeed},
        {"Heading", boeing::Heading},           {"BaroAndDme", boeing::BaroAndDme},
        {"IlsAndMarker", boeing::IlsAndMarker}, {"FlightModes", boeing::FlightModes}};
    return kBlocks;
}

namespace {

void BoeingCycle(UserVistrel& g) {
    RunPfdBlocks(g, BoeingPfdBlocks());
}

}  // namespace

void DisplayPfdBoeing(UserVistrel& pfd) {
    Trapped("DisplayPFD Error: ", [&] { BoeingCycle(pfd); });
}

}  // namespace glass
