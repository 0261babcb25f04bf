// The navigation instruments of one display cycle: the ADF indicator (a two-pointer RMI for
// "Collins"), the heading indicator, the magnetic compass, the HSI (first style, or "Dash") and
// the two VOR indicators (first style, or "Legacy").

#include "displays/instruments/GaugeDrive.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"

namespace instruments {

namespace {

constexpr const char* kPrefix = "DisplayNav Error: ";
constexpr int32_t kFlagAdf = 224, kFlagCompass = 230, kFlagHeading = 234, kFlagVor1 = 235,
                  kFlagVor2 = 236;

using panel::NavRadio;
using panel::PanelState;

float Bearing(float x) {
    return x < 0 ? x + 360 : x;
}

float Course(float c) {
    if (c > 360) c -= 360;
    if (c < 0) c += 360;
    return c;
}

// Radial + 180 as a 16-bit sum (radials are 0 to 360).
double Reciprocal(int16_t radial) {
    const int32_t r = static_cast<int32_t>(radial) + 180;
    if (r > 32767) vb::Raise(vb::err::Overflow);
    return r;
}

// The time to go in minutes, or 0 while the station's ground speed is too small to give one.
float TimeToGo(float distance, float speed) {
    if (speed < 1) return 0;
    return modClient::RoundHalfUp(distance * 60 / speed);
}

// A receiver's DME distance, or none where it hears no DME.
std::string DmeText(const NavRadio& nav) {
    return nav.DmeHeard() ? Text(nav.Dme) : std::string();
}

// The frame fields of a receiver the HSI draws (PanelState::FieldHasReading): a part whose value
// has no reading is taken off, a readout shows kNoReading, and a TO/FROM without one reads as
// no signal, so the flag shows.
struct ReceiverFields {
    int32_t toFrom, needle, radial, dme, dmeSpeed, courseSlot, glideslope, glideslopeActive;
};
// Receiver 2's glideslope is in the tail (slots 167, 168), given here as slots.
constexpr ReceiverFields kReceiverFields[3] = {
    {}, {21, 22, 23, 33, 34, 84, 24, 20}, {27, 28, 29, 35, 36, 85, -167, -168}};
constexpr int32_t kFieldHeading = 12, kFieldBall = 13, kFieldTas = 15, kFieldAdfBearing = 37,
                  kSlotAdfCard = 90, kSlotSelectedHeading = 132, kSlotClockMinutes = 146,
                  kSlotGyroChart = 153,
                  kSlotAdf2Bearing = 204;

// Whether field `f` of the table reads: a negative one is a tail slot.
bool Reads(const PanelState& s, int32_t f) {
    return f < 0 ? s.SlotHasReading(-f) : s.FieldHasReading(f);
}

// The bug that points at receiver `sel`, or at CARD + 90 when it has no signal (a TO/FROM
// without a reading is none); taken off while what it points by has no reading.
void VorPointer(UserVistrel& g, int16_t bug, const PanelState& s, int16_t sel, float card,
                bool cardReads) {
    const NavRadio& nav = s.NavRadios[static_cast<size_t>(sel)];
    const ReceiverFields& f = kReceiverFields[sel];
    const bool signal = Reads(s, f.toFrom) && nav.ToFrom != 0;
    // Parked at three o'clock without a signal; without a TO/FROM reading it is not known
    // whether there is one, and the pointer goes.
    SetBug(g, bug, signal ? Reciprocal(nav.Radial) : static_cast<double>(card) + 90);
    Off().Bug(g, bug, signal ? Reads(s, f.radial) : cardReads && Reads(s, f.toFrom));
}

void AdfPointer(UserVistrel& g, int16_t bug, float bearing, float card, bool reading) {
    SetBug(g, bug, static_cast<double>(Bearing(bearing) + card));
    Off().Bug(g, bug, reading);
}

void Card(UserVistrel& g, float card, bool reading) {
    for (int16_t t = 0; t <= 2; ++t) {
        SetTic(g, t, -card);
        Off().Tic(g, t, reading);
    }
    // A card that is a picture goes as the tics go.
    if (g.HasBackImage()) g.BackPicValue(noreading::Or(reading, -card));
}

void AdfInd(UserVistrel& g, const PanelState& s) {
    const float card = s.AdfCard;
    // An RMI's card is the heading (DisplayNav), another's its own slot.
    const bool cardReads =
        g.AdfInRmiMode() ? s.FieldHasReading(kFieldHeading) : s.SlotHasReading(kSlotAdfCard);
    const bool adf = cardReads && s.FieldHasReading(kFieldAdfBearing);
    if (g.CodeBase() == "Collins") {
        if (s.RmiSelect1 > 0) {
            SetIcon(g, 1, 180);
            VorPointer(g, 0, s, 1, card, cardReads);
        } else {
            SetIcon(g, 1, 0);
            AdfPointer(g, 0, s.AdfBearing, card, adf);
        }
        if (s.RmiSelect2 > 0) {
            SetIcon(g, 2, 180);
            AdfPointer(g, 1, s.Adf2Bearing, card, cardReads && s.SlotHasReading(kSlotAdf2Bearing));
        } else {
            SetIcon(g, 2, 0);
            VorPointer(g, 1, s, 2, card, cardReads);
        }
        Card(g, card, cardReads);
    } else {
        AdfPointer(g, 0, s.AdfBearing, card, adf);
        Card(g, card, cardReads);
        VorPointer(g, 1, s, 2, card, cardReads);
    }
}

void DirInd(UserVistrel& g, const PanelState& s) {
    const float card = -s.SmoothHeading - s.GyroChart;
    const bool reading = s.FieldHasReading(kFieldHeading) && s.SlotHasReading(kSlotGyroChart);
    for (int16_t t = 0; t <= 2; ++t) {
        SetTic(g, t, card);
        Off().Tic(g, t, reading);
    }
    // The selected heading (tail slot 132) stands on the card.
    SetBug(g, 0, noreading::Or(reading && s.SlotHasReading(kSlotSelectedHeading), s.McpHeading));
    if (g.HasBackImage()) g.BackPicValue(noreading::Or(reading, card));
}

void WetComp(UserVistrel& g, const PanelState& s) {
    const float c = s.SmoothHeading - 90;
    const float t = s.BallDeflection / 3;
    const bool card = s.FieldHasReading(kFieldHeading) && s.FieldHasReading(kFieldBall);
    SetTic(g, 0, c, t - 90);
    Off().Tic(g, 0, card);
    // The bug the control has selected: the compass's lubber line.
    const int16_t bug = g.BugID();
    g.BugValue(static_cast<double>(s.ClockMinutes) - (c + 270));
    g.BugOrthoValue(90 - t - c);
    Off().Bug(g, bug, card && s.SlotHasReading(kSlotClockMinutes));
    SetTic(g, 1, c, t - 90);
    Off().Tic(g, 1, card);
}

struct ReceiverReadings {
    bool signal, needle, course, dme, dmeSpeed, glideslope, glideslopeActive;
};
ReceiverReadings ReadingsOf(const PanelState& s, int16_t sel) {
    const ReceiverFields& f = kReceiverFields[sel];
    return {Reads(s, f.toFrom),
            Reads(s, f.needle),
            s.SlotHasReading(f.courseSlot),
            Reads(s, f.dme),
            Reads(s, f.dmeSpeed),
            Reads(s, f.glideslope),
            Reads(s, f.glideslopeActive)};
}

void Glideslope(UserVistrel& g, const NavRadio& nav, const ReceiverReadings& r, double on,
                double off) {
    if (r.glideslopeActive && nav.GlideslopeActive > 0) {
        SetIcon(g, 4, on);
        SetNeedle(g, 0, -static_cast<double>(nav.GlideslopeNeedle) * 128 / 118);
    } else {
        SetIcon(g, 4, off);
        SetNeedle(g, 0, 0);
    }
    // Only while a glideslope is received: a centred pointer would read as on the glideslope.
    Off().Needle(g, 0, r.glideslope && r.glideslopeActive && nav.GlideslopeActive > 0);
}

void CourseBars(UserVistrel& g, const NavRadio& nav, float crs, float hdg, bool course,
                bool deviation) {
    g.BugID(6);
    g.BugOrthoValue(static_cast<double>(crs) + 90);
    g.BugValue(270 + nav.Needle * 60.0 / 254);
    Off().Bug(g, 6, course && deviation);
    SetTic(g, 4, static_cast<double>(crs) + 90 - hdg);
    SetTic(g, 5, static_cast<double>(crs) + 90 - hdg);
    Off().Tic(g, 4, course);
    Off().Tic(g, 5, course);
}

void HSInd(UserVistrel& g, const PanelState& s) {
    const float hdg = s.SmoothHeading;
    const bool heading = s.FieldHasReading(kFieldHeading);
    for (int16_t t = 0; t <= 2; ++t) {
        SetTic(g, t, -hdg);
        Off().Tic(g, t, heading);
    }
    SetBug(g, 7,
           noreading::Or(heading && s.SlotHasReading(kSlotSelectedHeading), Bearing(s.McpHeading)));
    const int16_t sel = s.HsiSource != 0 ? 2 : 1;
    const NavRadio& nav = s.NavRadios[static_cast<size_t>(sel)];
    // Without a source reading it is not known whose receiver to show: none of its parts reads.
    const ReceiverReadings r = s.HasHsiSource() ? ReadingsOf(s, sel) : ReceiverReadings{};
    // A TO/FROM without a reading is no signal to show.
    const int16_t toFrom = r.signal ? nav.ToFrom : int16_t{0};
    const float crs = Course(nav.SelectedCourse);
    const bool course = r.course && heading;
    const std::string dme = "DME" + std::to_string(sel);
    if (g.CodeBase() != "Dash") {
        if (g.HasBackImage()) g.BackPicValue(noreading::Or(heading, -hdg));
        g.CaptionID(6);
        g.CaptionColor(sel == 1 ? colour::kGreen : colour::kOrange);
        g.Caption(sel == 1 ? "VOR1" : "VOR2");
        const float speed = sel == 1 ? s.Dme1Speed : s.Dme2Speed;
        if (toFrom != 0) {
            SetIcon(g, 3, 0);
            ShowIcon(g, 1, toFrom == 1);
            ShowIcon(g, 2, toFrom != 1);
        } else {
            SetIcon(g, 3, 310);
            ShowIcon(g, 1, false);
            ShowIcon(g, 2, false);
        }
        SetCaption(g, 5, panel::TextOr(r.course, Text(static_cast<int32_t>(nav.SelectedCourse))));
        SetBug(g, 4, crs);
        Off().Bug(g, 4, course);
        SetBug(g, 5, static_cast<double>(crs) + 180);
        Off().Bug(g, 5, course);
        CourseBars(g, nav, crs, hdg, course, r.needle);
        Glideslope(g, nav, r, 0, 50);
        SetCaption(g, 0, dme);
        SetCaption(g, 1, r.dme ? DmeText(nav) : std::string(panel::kNoReading));
        if (TtgMode() == 1) {
            SetCaption(g, 2, "TTG");
            // No distance, no time to go; nor from a distance or speed without a reading.
            const bool time = r.dme && r.dmeSpeed && s.FieldHasReading(kFieldTas);
            SetCaption(g, 3,
                       !time ? std::string(panel::kNoReading)
                       : !nav.DmeHeard()
                           ? std::string()
                           : Text(s.CurrentTAS > 0 ? TimeToGo(nav.Dme, speed) : 0.0f));
        } else {
            SetCaption(g, 2, "TAS");
            SetCaption(g, 3, panel::TextOr(r.dmeSpeed, Text(modClient::RoundHalfUp(speed))));
        }
        const int16_t otherSel = static_cast<int16_t>(3 - sel);
        const NavRadio& other = s.NavRadios[static_cast<size_t>(otherSel)];
        const bool otherRadial = Reads(s, kReceiverFields[otherSel].radial);
        SetBug(g, 0, Reciprocal(other.Radial));
        Off().Bug(g, 0, otherRadial);
        SetBug(g, 1, other.Radial);
        Off().Bug(g, 1, otherRadial);
        const float a = Bearing(s.AdfBearing);
        const bool adf = heading && s.FieldHasReading(kFieldAdfBearing);
        SetBug(g, 2, static_cast<double>(a + hdg));
        Off().Bug(g, 2, adf);
        SetBug(g, 3, static_cast<double>(a + hdg) + 180);
        Off().Bug(g, 3, adf);
        return;
    }
    g.BackPicValue(noreading::Or(heading, -hdg));
    SetIcon(g, 0, s.BatterySwitch > 0 ? 180 : 0);
    if (toFrom != 0) {
        SetIcon(g, 3, 180);
        g.BugID(5);
        g.BugOn(toFrom == 1);
        g.BugID(8);
        g.BugOn(toFrom != 1);
    } else {
        SetIcon(g, 3, 0);
        g.BugID(5);
        g.BugOn(false);
        g.BugID(8);
        g.BugOn(false);
    }
    SetCaption(g, 5, panel::TextOr(r.course, Text(static_cast<int32_t>(nav.SelectedCourse))));
    for (int16_t b : {0, 4, 5, 8}) SetBug(g, b, crs);
    SetBug(g, 1, static_cast<double>(crs) + 180);
    for (int16_t b : {0, 1, 4}) Off().Bug(g, b, course);
    CourseBars(g, nav, crs, hdg, course, r.needle);
    Glideslope(g, nav, r, 180, 0);
    SetCaption(g, 0, dme);
    SetCaption(g, 1, r.dme ? DmeText(nav) : std::string(panel::kNoReading));
    const bool radial = Reads(s, kReceiverFields[sel].radial);
    if (toFrom != 0) {
        SetBug(g, 2, Reciprocal(nav.Radial));
        Off().Bug(g, 2, radial);
        SetBug(g, 3, nav.Radial);
        Off().Bug(g, 3, radial);
    } else {
        SetBug(g, 2, static_cast<double>(hdg) + 90);
        Off().Bug(g, 2, heading);
        SetBug(g, 3, static_cast<double>(hdg) - 90);
        Off().Bug(g, 3, heading);
    }
}

void Vor(UserVistrel& g, const PanelState& s, int16_t sel, bool glideslope) {
    const NavRadio& nav = s.NavRadios[static_cast<size_t>(sel)];
    const ReceiverFields& f = kReceiverFields[sel];
    const double course = 36.0 / 254 * nav.Needle, gs = 40.0 / 254 * -nav.GlideslopeNeedle;
    // A TO/FROM or glideslope without a reading is no signal: the flag shows.
    const int16_t toFrom = Reads(s, f.toFrom) ? nav.ToFrom : int16_t{0};
    const bool gsActive = Reads(s, f.glideslopeActive) && nav.GlideslopeActive > 0;
    const bool needle = Reads(s, f.needle), gsNeedle = Reads(s, f.glideslope);
    if (g.CodeBase() != "Legacy") {
        // The course card, the mask picture here, goes while the course has no reading.
        g.MaskpicValue(noreading::Or(s.SlotHasReading(f.courseSlot), -nav.SelectedCourse));
        if (toFrom != 0) {
            ShowIcon(g, 2, toFrom == 1);
            ShowIcon(g, 3, toFrom != 1);
            ShowIcon(g, 0, false);
            SetScaledNeedle(g, 1, course);
        } else {
            ShowIcon(g, 2, false);
            ShowIcon(g, 3, false);
            ShowIcon(g, 0, true);
            SetNeedle(g, 1, 0);
        }
        Off().Needle(g, 1, toFrom == 0 || needle);
        if (glideslope) {
            ShowIcon(g, 1, true);
            if (gsActive) {
                g.IconColor(colour::kWhite);
                SetScaledNeedle(g, 2, gs);
            } else {
                g.IconColor(colour::kRed);
                SetNeedle(g, 2, 0);
            }
            Off().Needle(g, 2, !gsActive || gsNeedle);
        }
        return;
    }
    const bool courseReads = s.SlotHasReading(f.courseSlot);
    SetTic(g, 0, -nav.SelectedCourse);
    Off().Tic(g, 0, courseReads);
    SetTic(g, 1, -nav.SelectedCourse);
    Off().Tic(g, 1, courseReads);
    if (toFrom != 0) {
        SetCaption(g, 0, toFrom == 1 ? "TO" : "FROM");
        ColourIcon(g, 0, colour::kSilver);
        SetScaledNeedle(g, 1, course);
    } else {
        SetCaption(g, 0, "OFF");
        ColourIcon(g, 0, colour::kRed);
        SetNeedle(g, 1, 0);
    }
    Off().Needle(g, 1, toFrom == 0 || needle);
    if (glideslope) {
        g.CaptionID(2);
        g.IconID(1);
        if (gsActive) {
            g.IconOn(false);
            g.Caption("");
            SetScaledNeedle(g, 2, gs);
        } else {
            g.IconOn(true);
            g.Caption("GS");
            SetNeedle(g, 2, 0);
        }
        Off().Needle(g, 2, !gsActive || gsNeedle);
    }
}

}  // namespace

void DisplayNav(frmPanel& p, PanelState& s) {
    panel::TrapGauge(panel::PanelGauge(p.AdfInd), kPrefix, [&] {
        if (!p.AdfInd.Visible()) return;
        UserVistrel& g = p.AdfInd.Gauge();
        // An RMI's card follows the heading whatever its failure flag; the next frame writes
        // the card afresh.
        if (g.AdfInRmiMode()) s.AdfCard = s.SmoothHeading;
        if (!FlagReadsZero(s, kFlagAdf)) return;
        AdfInd(g, s);
        RenderGauge(g);
    });
    DriveGauge(p.DirInd, kPrefix, s, kFlagHeading, [&](UserVistrel& g) { DirInd(g, s); });
    DriveGauge(p.WetComp, kPrefix, s, kFlagCompass, [&](UserVistrel& g) { WetComp(g, s); });
    DriveGauge(p.HSInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { HSInd(g, s); });
    DriveGauge(p.Vor1, kPrefix, s, kFlagVor1, [&](UserVistrel& g) { Vor(g, s, 1, true); });
    DriveGauge(p.Vor2, kPrefix, s, kFlagVor2, [&](UserVistrel& g) { Vor(g, s, 2, false); });
}

}  // namespace instruments
