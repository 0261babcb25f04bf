// The Cessna-family primary flight display: attitude with its bank scale, speed and altitude
// tapes on the unsmoothed values, the heading scale, and the horizontal-situation section with
// the course of NAV1 and a bearing set of the receiver the HSI source selects.

#include <cmath>
#include <span>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "displays/glass/PfdBlocks.h"
#include "panel/PanelState.h"

namespace glass {

namespace {

namespace ce = el::cessna;

constexpr double kHalfPi = 1.5707963267948966;

// The frame fields the display draws (PanelState::FieldHasReading; the altitude is
// PanelState::HasIndicatedAltitude): a part whose value has no reading is taken off and a
// readout shows kNoReading.
constexpr int32_t kFieldPitch = 10, kFieldBank = 11, kFieldHeading = 12,
                  kFieldBall = 13, kFieldTas = 15, kFieldIas = 16, kFieldVs = 18,
                  kFieldNav1Needle = 22, kFieldNav1Radial = 23,
                  kFieldNav2Needle = 28, kFieldNav2Radial = 29;
// NAV 1's glideslope flag and deviation, the first marker flag (outer, then middle and inner).
constexpr int32_t kFieldNav1GlideslopeActive = 20, kFieldNav1Glideslope = 24,
                  kFieldOuterMarker = 30;
// Tail slots: NAV 1's selected course, the OAT, the selected altitude and heading.
constexpr int32_t kSlotCourse = 84, kSlotOat = 121, kSlotMcpAlt = 131, kSlotMcpHeading = 132;

// A course brought into 0..360 the way the display's bugs take it.
double Course(double c) {
    if (c > 360) c -= 360;
    if (c < 0) c += 360;
    return c;
}

}  // namespace

// Each block sets its own elements from the panel state and takes off what its own readings
// leave without a value, by one rule a block.
namespace cessna {

// Sky and ground, bank scale and arc, pitch ladder, bank pointer and slip.
void Attitude(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    // Attitude, bank scale, pitch ladder, bank pointer and slip. Without a pitch and a bank the
    // attitude shows its failure form: none of them.
    const bool attitudeOk = s.FieldHasReading(kFieldPitch) && s.FieldHasReading(kFieldBank);
    for (int16_t a : {ce::kSky, ce::kGround}) {
        g.AnnularID(a);
        g.AnnularValue(-s.SmoothPitch);
        g.AnnularOrthoValue(-s.SmoothBank);
        off.Annular(g, a, attitudeOk);
    }
    SetTic(g, ce::kBankScale0, s.SmoothBank);
    SetTic(g, ce::kBankScale1, s.SmoothBank);
    SetTic(g, ce::kBankScaleInverse, -s.SmoothBank);
    SetTic(g, ce::kBankScale2, s.SmoothBank);
    for (int16_t t : {ce::kBankScale0, ce::kBankScale1, ce::kBankScaleInverse, ce::kBankScale2})
        off.Tic(g, t, attitudeOk);
    g.AnnularID(ce::kBankArc);
    g.AnnularValue(s.SmoothBank);
    off.Annular(g, ce::kBankArc, attitudeOk);
    auto ladder = [&](int16_t t) {
        g.TicID(t);
        g.TicValue(-s.SmoothPitch);
        g.TicOrthoValue(-s.SmoothBank);
        off.Tic(g, t, attitudeOk);
    };
    for (int16_t t = ce::kPitchLadderFirst; t <= ce::kPitchLadderLast; ++t) ladder(t);
    ladder(ce::kPitchLadderExtra);
    SetNeedle(g, ce::kBankPointer, s.SmoothBank);
    off.Needle(g, ce::kBankPointer, attitudeOk);
    SetNeedle(g, ce::kSlip, -s.BallDeflection);
    off.Needle(g, ce::kSlip, s.FieldHasReading(kFieldBall));
}

// The tape, readout and true airspeed.
void SpeedTape(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const float ias = s.CurrentIAS;
    const bool iasOk = s.FieldHasReading(kFieldIas);
    // Speed tape, the speed readout and the true airspeed.
    SetTic(g, ce::kSpeedTape0, -ias);
    SetTic(g, ce::kSpeedTape1, -ias);
    SetTic(g, ce::kSpeedOnes, -ias);
    for (int16_t t : {ce::kSpeedTape0, ce::kSpeedTape1, ce::kSpeedOnes}) off.Tic(g, t, iasOk);
    SetCaption(g, ce::kSpeedTens,
               panel::TextOr(iasOk, Pic(ias > 10 ? std::floor(ias / 10.0) : 0.0, "00")));
    SetCaption(g, ce::kTrueAirspeed,
               panel::TextOr(s.FieldHasReading(kFieldTas), Txt(s.CurrentTAS)));
}

// Tape and band labels, drums and the selected altitude.
void AltitudeTape(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const float alt = s.CurrentAlt;
    const bool altOk = s.HasIndicatedAltitude();
    // The altitude tape and its band labels, ten a thousand.
    const double tape = -alt / 100.0;
    for (int16_t t : {ce::kAltTapeLow, ce::kAltTapeHigh, ce::kAltTapeMarks}) SetTic(g, t, tape);
    gs.CessnaAltBand = static_cast<float>(std::floor((alt - 1000.0) / 2000));
    const int64_t p = static_cast<int64_t>(gs.CessnaAltBand) + 23;
    if (gs.CessnaAltBand != gs.CessnaAltBandShown) {
        g.TicID(ce::kAltTapeBandLabels);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 10; ++j)
                g.LabelValue(vb::Variant(10 * i + j), Txt(2.0 * gs.CessnaAltBand + i));
        gs.CessnaAltBandShown = gs.CessnaAltBand;
        g.TicFlag(true);
    }
    for (int16_t t = ce::kAltTapeLow; t <= ce::kAltTapeBandLabels; ++t) {
        g.TicID(t);
        g.TicON(false);
    }
    SetTic(g, ce::kAltTapeLowLabels, tape);
    SetTic(g, ce::kAltTapeBandLabels, tape);
    g.TicFloatOffset(p % 2 == 1 ? -kHalfPi : kHalfPi);
    const float labelOffset = gs.CessnaAltBand >= 4 ? -2.9f : -3.3f;
    auto showTape = [&](int16_t tape, int16_t labels) {
        g.TicID(tape);
        g.TicLabelOffset(labelOffset);
        g.TicFlag(true);
        g.TicON(altOk);
        g.TicID(labels);
        g.TicON(altOk);
    };
    if (alt >= 1000)
        showTape(ce::kAltTapeHigh, ce::kAltTapeBandLabels);
    else
        showTape(ce::kAltTapeLow, ce::kAltTapeLowLabels);

    // Drums, thousands, the selected altitude and its bug.
    const AltitudeReadout drums = AltitudeDrums(alt);
    SetTic(g, ce::kAltTens, drums.tensDrum);
    SetTic(g, ce::kAltHundreds, drums.hundredsDrum);
    for (int16_t t : {ce::kAltTens, ce::kAltHundreds, ce::kAltTapeMarks}) off.Tic(g, t, altOk);
    SetCaption(g, ce::kAltThousands, panel::TextOr(altOk, Txt(drums.thousands)));
    {
        const double apAlt = s.SlotReading(kSlotMcpAlt, s.McpAlt);
        const double P = noreading::Is(apAlt) ? apAlt : vb::CInt(std::floor(apAlt / 1000));
        SetCaption(g, ce::kAltSelectedThousands, Txt(P));
        SetCaption(g, ce::kAltSelectedRest, Txt(apAlt - 1000 * P));
        const double x = RoundEven(RoundEven(apAlt) - alt);
        g.BugID(ce::kSelectedAltitude);
        g.BugOn(altOk && -400 < x && x < 400);
        g.BugValue(noreading::Or(altOk, x));
    }
}

void VerticalSpeed(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const bool vsOk = s.FieldHasReading(kFieldVs);
    // The needle is given the square-root scale's value and then the feet a minute, which is
    // what it shows; a smoothed needle takes a step toward each.
    {
        const float vs = s.CurrentVS;
        const double sign = std::fabs(vs) <= 0.1f ? 0 : vs > 0 ? 1 : -1;
        SetNeedle(g, ce::kVerticalSpeed,
                  0.18 * sign * std::sqrt(std::fabs(static_cast<double>(vs))));
    }
    SetNeedle(g, ce::kVerticalSpeed, s.CurrentVS);
    off.Needle(g, ce::kVerticalSpeed, vsOk);
}

// The compass cards, the heading readout and the heading bug.
void Heading(UserVistrel& g, panel::PanelState& s, GlassState& gs) {
    PartsOff& off = gs.Window->NoReading;
    const bool headingOk = s.FieldHasReading(kFieldHeading);
    SetTic(g, ce::kCompass0, -s.SmoothHeading);
    SetTic(g, ce::kCompass1, -s.SmoothHeading);
    SetCaption(g, ce::kHeading, panel::TextOr(headingOk, Txt(RoundEven(s.SmoothHeading))));
    SetTic(g, ce::kCompass2, -s.SmoothHeading);
    for (int16_t t : {ce::kCompass0, ce::kCompass1, ce::kCompass2}) off.Tic(g, t, headingOk);
    {
        // The heading bug follows the autopilot's selected heading.
        double h = s.SlotReading(kSlotMcpHeading, s.McpHeading);
        if (h < 0) h += 360;
        g.BugID(ce::kHeadingBug);
        g.BugValue(noreading::Or(headingOk, h));
        SetCaption(g, ce::kHeadingBugText, Txt(std::floor(h)));
    }
}

void MarkerLamp(UserVistrel& g, panel::PanelState& s, GlassState&) {
    const panel::NavRadio& nav1 = s.NavRadios[1];
    if (nav1.ToFrom != 0) {
        g.IconID(ce::kMarkerLamp);
        // Lit by no marker flag without a reading (fields 30 to 32): its colour asks all three.
        const bool markers = s.FieldHasReading(kFieldOuterMarker) &&
                             s.FieldHasReading(kFieldOuterMarker + 1) &&
                             s.FieldHasReading(kFieldOuterMarker + 2);
        if (markers && nav1.OuterMarker + nav1.MiddleMarker + nav1.InnerMarker >= 1) {
            g.IconOn(true);
            g.IconFlag(true);
            g.IconColor(nav1.OuterMarker == 1    ? 8421631
                        : nav1.MiddleMarker != 0 ? 33023
                        : nav1.InnerMarker != 0  ? 16777215
                                                 : 65535);
        } else {
            g.IconColor(65535);
            g.IconOn(true);
        }
    }
}

// The horizontal-situation section: glideslope, to/from, NAV1's course and deviation, and the
// bearing of the receiver the HSI source selects (a NAV1 without a station is centred).
void Hsi(UserVistrel& g, panel::PanelState& s, GlassState&) {
    panel::NavRadio& nav1 = s.NavRadios[1];
    const panel::NavRadio& bearing = s.NavRadios[s.HsiSource == 0 ? 2 : 1];
    // The glideslope only while one is received (a VOR has none): not while its flag (field 20)
    // has no reading, and the pointer not while its deviation (field 24) has none.
    if (nav1.ToFrom != 0 && nav1.GlideslopeActive != 0 &&
        s.FieldHasReading(kFieldNav1GlideslopeActive)) {
        g.NeedleID(ce::kGlideslope);
        g.NeedleOn(s.FieldHasReading(kFieldNav1Glideslope));
        g.NeedleValue(-nav1.GlideslopeNeedle);
        g.NeedleID(ce::kGlideslopeScale);
        g.NeedleOn(true);
        g.IconID(ce::kGlideslopeFlag);
        g.IconOn(true);
    } else {
        for (int16_t n : {ce::kGlideslope, ce::kGlideslopeScale}) {
            g.NeedleID(n);
            g.NeedleOn(false);
        }
        g.IconID(ce::kGlideslopeFlag);
        g.IconOn(false);
    }
    // The course (tail slot 84) places the course pointer, the deviation bar and its scale.
    const double course = s.SlotReading(kSlotCourse, nav1.SelectedCourse);
    g.BugID(ce::kToFrom);
    if (nav1.ToFrom != 0) {
        g.BugOn(true);
        g.BugValue(nav1.ToFrom == 1 ? course : course + 180.0);
    } else {
        g.BugOn(false);
        nav1.Needle = 0;
    }
    const double c = noreading::Is(course) ? course : Course(course);
    SetCaption(g, ce::kCourseText, Txt(course));
    g.BugID(ce::kCourse);
    g.BugValue(c);
    g.BugID(ce::kCourseTail);
    g.BugValue(c + 180);
    g.BugID(ce::kDeviationBar);
    g.BugOrthoValue(c + 90);
    g.BugValue(noreading::Or(!noreading::Is(c) && s.FieldHasReading(kFieldNav1Needle),
                             40.0 / 254 * nav1.Needle + 270));
    g.BugID(ce::kDeviationScale);
    g.BugValue(c + 90);
    if (s.NavRadios[2].ToFrom != 0) {
        // The bearing set reads the receiver the HSI source selects.
        const bool nav2 = s.HsiSource == 0;
        const double c2 = noreading::Or(
            s.HasHsiSource() && s.FieldHasReading(nav2 ? kFieldNav2Radial : kFieldNav1Radial),
            Course(bearing.Radial));
        g.BugID(ce::kBearingHead);
        g.BugValue(c2 + 180);
        g.BugID(ce::kBearingTail);
        g.BugValue(c2);
        g.BugID(ce::kBearingBar);
        g.BugOrthoValue(c2 + 90);
        g.BugValue(noreading::Or(
            !noreading::Is(c2) && s.FieldHasReading(nav2 ? kFieldNav2Needle : kFieldNav1Needle),
            40.0 / 254 * bearing.Needle + 270));
    }
}

// The outside air temperature.
void Oat(UserVistrel& g, panel::PanelState& s, GlassState&) {
    SetCaption(g, ce::kOat, Txt(s.SlotReading(kSlotOat, s.CurrentOAT)));
}

}  // namespace cessna

std::span<const NamedPfdBlock> CessnaPfdBlocks() {
    static constexpr NamedPfdBlock kBlocks[] = {{"Attitude", cessna::Attitude},
                                                {"SpeedTape", cessna::SpeedTape},
                                                {"AltitudeTape", cessna::AltitudeTape},
                                                {"VerticalSpeed", cessna::VerticalSpeed},
                                                {"Heading", cessna::Heading},
                                                {"MarkerLamp", cessna::MarkerLamp},
                                                {"Hsi", cessna::Hsi},
                                                {"Oat", cessna::Oat}};
    return kBlocks;
}

namespace {

void CessnaCycle(UserVistrel& g) {
    RunPfdBlocks(g, CessnaPfdBlocks());
}

}  // namespace

void DisplayPfdCessna(UserVistrel& pfd) {
    Trapped("DisplayPFD Error: ", [&] { CessnaCycle(pfd); });
}

}  // namespace glass
