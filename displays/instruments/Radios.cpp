// The radio displays: their set-up from the .cfg record (frame, place, size, fonts, the spread
// of the two halves, the digits-only layout, colours, the stored standby frequencies) and the
// display cycle's part, the DME and the marker lamps. The frequencies themselves are written by
// the panel tick.

#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "panel/CfgRecord.h"
#include "panel/GaugeRecords.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"

namespace instruments {

namespace {

using panel::PanelState;

constexpr int16_t kAdf = 3, kDme = 6, kMarkers = 7;

// The frame, place, size and fonts every 2D gauge's record starts with (the radios' without
// "BmpFile: "): records 2 to 9, then the fonts.
void RadioHead(agauge::AGauge& a, cfg::Reader& r) {
    a.FrameShape(r.ShapeLine());
    a.SetPixelTop(cfg::AsSingle(r.Next()));
    a.SetPixelLeft(cfg::AsSingle(r.Next()));
    a.FrameStyle(vb::CInt(cfg::AsSingle(r.Next())));
    a.BorderWidth(cfg::AsSingle(r.Next()));
    a.BevelOuter(vb::CInt(cfg::AsSingle(r.Next())));
    a.BevelWidth(cfg::AsSingle(r.Next()));
    a.SetPixelHeight(cfg::AsSingle(r.Next()));
    a.SetPixelWidth(cfg::AsSingle(r.Next()));
}

// Fonts: "All" and a block per font, or the bare sizes of fonts 0 and 1.
void ReadFonts(agauge::AGauge& a, cfg::Reader& r, const cfg::Record& fonts) {
    if (cfg::AsText(fonts) == "All") {
        for (int16_t f = 0, n = a.Fonts(); f < n; ++f) panel::ReadGaugeFont(a, r, f);
        return;
    }
    a.FontID(0);
    a.FontSize(cfg::AsSingle(fonts));
    const cfg::Record second = r.Next();
    a.FontID(1);
    a.FontSize(cfg::AsSingle(second));
    a.FontID(0);
}

// Moves a coordinate away from the centre by v: first the negative side, then the positive.
float Spread(float x, float v) {
    if (x < 0) x -= v;
    if (x > 0) x += v;
    return x;
}

void ColourCaptions(agauge::AGauge& a, int16_t first, int16_t last, int32_t c) {
    // A digits-only display has removed its captions: there is nothing left to colour.
    for (int16_t i = first; i <= last && i < a.Captions(); ++i) {
        a.CaptionID(i);
        a.CaptionColor(c);
    }
}

void DigitsOnly(agauge::AGauge& a, PanelState& s) {
    s.RadioDigitsOnly = 1;
    a.Captions(0);
    a.Hubs(0);
    a.ScaleID(1);
    a.ScaleOriginY(-0.62f);
    a.ScaleID(2);
    a.ScaleOriginY(0.02f);
    a.NeedleID(0);
    a.NeedleDigitalX(-2.7f);
    a.NeedleDigitalY(0.25f);
    a.NeedleID(1);
    a.NeedleDigitalX(2.7f);
    a.NeedleDigitalY(0.25f);
    if (a.Needles() == 3) {
        a.NeedleID(2);
        a.NeedleDigitalX(0);
        a.NeedleDigitalY(0.25f);
    }
    a.TicID(0);
    a.TicInnerRadius(-5.6f);
    a.TicOuterRadius(5.6f);
    a.TicWidth(2.5f);
    if (a.Tics() == 3) {
        const int32_t c = a.TicColor();
        for (int16_t t = 1; t <= 2; ++t) {
            a.TicID(t);
            a.TicColor(c);
        }
        a.ScaleID(3);
        a.ScaleOriginY(-0.02f);
    }
}

void SetUpRadio(panel::PanelGauge gauge) {
    agauge::AGauge& a = *gauge.AGauge();
    PanelState& s = panel::State();
    const int32_t text = s.Lighting.Text;
    a.FrameColor(s.Colors.FrameDay);
    const std::string path = panel::CfgPath(gauge);
    if (!panel::RequireGaugeFile(path)) return;
    cfg::Reader r = cfg::Reader::FromFile(path);
    RadioHead(a, r);
    ReadFonts(a, r, r.Next());

    const float v = cfg::AsSingle(r.Next());
    panel::RadioOffset() = vb::CInt(v);
    for (int16_t c = 0; c <= 5; ++c) {
        a.CaptionID(c);
        a.CaptionX(Spread(a.CaptionX(), v));
    }
    for (int16_t n = 0; n <= 1; ++n) {
        a.NeedleID(n);
        a.NeedleDigitalX(Spread(a.NeedleDigitalX(), v));
    }
    for (int16_t c = 0; c <= 1; ++c) {
        a.ScaleID(c);
        a.ScaleOriginX(Spread(a.ScaleOriginX(), v));
    }
    for (int16_t c = 0; c <= 6; ++c) {
        a.Let(46, vb::Variant(c));
        a.CaptionColor(text);
    }
    a.OutlineColor(text);
    if (gauge.Index() == kMarkers) {
        for (int16_t t = 3; t <= 4; ++t) {
            a.TicID(t);
            a.TicColor(text);
        }
        for (int16_t h = 1; h <= 2; ++h) {
            a.HubID(h);
            a.HubColor(colour::kGrey);
        }
        a.HubID(0);
        a.HubColor(text);
    }
    a.FrameColor(s.Colors.FrameDay);
    if (!r.Eof()) {
        const cfg::Record d = r.Next();
        const std::string& tag = gauge.Tag();
        if (tag != "Markers" && tag != "Jet frequency display") {
            if (cfg::AsDouble(d) == 1) {
                DigitsOnly(a, s);
            } else {
                a.SetPixelHeight(a.PixelWidth() / (a.Needles() == 3 ? 2.050227f : 2.071823f));
                a.FontID(1);
            }
        }
    }
    if (!r.Eof()) {
        const int32_t digits = cfg::AsLong(r.Next());
        for (int16_t n = 0; n <= 1; ++n) {
            a.NeedleID(n);
            a.NeedleDigitalColor(digits);
        }
        ColourCaptions(a, 0, 5, cfg::AsLong(r.Next()));
        ColourCaptions(a, 6, 6, cfg::AsLong(r.Next()));
    }
    // The stored standby values start again from these; the next tick or swap brings them in
    // step with the radios.
    auto& m = s.RadioMemory;
    m[9] = 119;
    m[10] = 109;
    m[11] = 108;
    m[12] = 201;
    m[17] = 119;
    // The ADF's standby is the panel's own (the simulator gives none; only the standby swap
    // sets it): the head shows the stored one, which the swap brings in, and never reads or
    // swaps in a frequency of 0.
    if (gauge.Index() == kAdf && a.Needles() > 1) {
        a.NeedleID(1);
        a.NeedleValue(vb::Variant(m[12]));
    }
}

}  // namespace

void InitRadio(panel::PanelGauge gauge) {
    if (!gauge.AGauge()) return;
    panel::TrapGauge(gauge, "Init Radio: ", [&] { SetUpRadio(gauge); });
}

void DisplayRadio(frmPanel& p, PanelState& s) {
    if (p.NavCom.Exists(kDme)) {
        agauge::AGauge& a = p.NavCom(kDme);
        panel::TrapGauge(panel::PanelGauge(a), "DisplayRadio Error: ", [&] {
            if (!a.Visible()) return;
            // The selector (tail slot 87) chooses the receiver: without a reading it is not
            // known whose distance to show, so the head shows none.
            const bool selector = s.SlotHasReading(87);
            const bool nav1 = s.DmeStatus == 1;
            const panel::NavRadio& nav = s.NavRadios[nav1 ? 1 : 2];
            const float distance = nav.Dme;
            const float speed = nav1 ? s.Dme1Speed : s.Dme2Speed;
            // A receiver that hears no DME has no distance, nor a speed or time from it: the
            // head stays blank rather than read as over the station.
            const bool heard = nav.DmeHeard();
            // A distance or speed whose field has no reading shows as none, and so does the
            // time worked out from it.
            // The speed and the time are the station's the distance is from.
            const bool distanceReads = selector && s.FieldHasReading(nav1 ? 33 : 35),
                       speedReads = distanceReads && s.FieldHasReading(nav1 ? 34 : 36);
            auto show = [&](int16_t n, float v, bool reading) {
                a.NeedleID(n);
                if (!reading)
                    a.NeedleValue(vb::Variant(std::string(panel::kNoReading)));
                else
                    a.NeedleValue(heard ? vb::Variant(v) : vb::Variant(std::string()));
            };
            show(0, distance, distanceReads);
            show(1, speed, speedReads);
            // No time while the station's ground speed gives none (below 1 kt).
            show(2,
                 s.CurrentTAS > 0 && speed >= 1 ? modClient::RoundHalfUp(distance * 60 / speed)
                                                : 0.0f,
                 distanceReads && speedReads && s.FieldHasReading(15));
            // The receiver's mark: none without a selector reading.
            a.TicID(2);
            a.TicInnerRadius(!selector ? 0.0f : nav1 ? 0.76f : 1.29f);
            a.TicOuterRadius(!selector ? 0.0f : nav1 ? 1.0f : 1.53f);
        });
    }
    if (p.NavCom.Exists(kMarkers)) {
        agauge::AGauge& a = p.NavCom(kMarkers);
        panel::TrapGauge(panel::PanelGauge(a), "DisplayRadio Error: ", [&] {
            if (!a.Visible()) return;
            const panel::NavRadio& nav1 = s.NavRadios[1];
            const bool power = s.BatterySwitch != 0;
            // A lamp is lit by its own flag, and only while the flag has a reading (fields 32,
            // 30, 31): a flag without one lights none.
            auto lit = [&](int16_t flag, int32_t field) {
                return flag == 1 && s.FieldHasReading(field);
            };
            const int32_t lamps[3] = {lit(nav1.InnerMarker, 32) ? s.Lighting.Text : colour::kGrey,
                                      lit(nav1.OuterMarker, 30) ? 0xFF0000 : 0x800000,
                                      lit(nav1.MiddleMarker, 31) ? 0x0080FF : 0x004080};
            for (int16_t t = 0; t <= 2; ++t) {
                a.TicID(t);
                a.TicColor(power ? lamps[t] : colour::kBlack);
            }
        });
    }
}

}  // namespace instruments
