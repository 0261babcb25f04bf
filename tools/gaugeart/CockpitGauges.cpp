// The 3D gauge files of the sample cockpit and the repository, from the cockpit tables: round
// dials built from their Dial rows, and the glass gauges with the element maps of their display
// routines.
#include "tools/gaugeart/CockpitGauges.h"

#include "tools/gaugeart/EngineGauges.h"
#include "tools/gaugeart/GaugeFiles.h"
#include "tools/gaugeart/GaugeIni.h"
#include "tools/gaugeart/InstrumentGauges.h"

namespace gaugeart {

Meta MetaOf(const cockpit::Gauge3D& g) {
    Meta m;
    m.gaugeName = g.gaugeName;
    m.family = g.family;
    m.codeBase = g.codeBase;
    m.mode = g.mode;
    m.dispType = g.dispType;
    const cockpit::Counts& c = g.counts;
    m.annulars = c.annulars;
    m.bugs = c.bugs;
    m.captions = c.captions;
    m.fonts = c.fonts;
    m.hubs = c.hubs;
    m.icons = c.icons;
    m.needles = c.needles;
    m.scales = c.scales;
    m.tics = c.tics;
    m.top = g.place.top;
    m.left = g.place.left;
    m.height = g.place.height;
    m.width = g.place.width;
    return m;
}

namespace {

using cockpit::Gauge3D;

Caption Spare(int font = 0) {
    Caption c{"", 0, 0, font};
    c.on = false;
    return c;
}

Bug SpareBug() {
    Bug b{1, 17, 1, 0};
    b.on = false;
    b.image = "";
    return b;
}

Needle SpareNeedle() {
    Needle n;
    n.on = false;
    n.length = 10;
    n.width = 0.6;
    return n;
}

void SpareIcons(Ini& ini, int from, int to) {
    for (int i = from; i < to; ++i) writeIcon(ini, i, 2, 2, "", false);
}

// Round dial: rings 0 minor, 1 major, 2 numerals; needle 0; captions 0 title, 1 unit,
// 2 readout; annulars the arcs; everything further spare.
std::string DialFile(const Gauge3D& g) {
    const cockpit::Dial& d = g.dial;
    const cockpit::Counts& c = g.counts;
    const bool full = d.stopDeg - d.startDeg >= 360;
    Ini ini;
    writeMeta(ini, MetaOf(g));
    for (int i = 0; i < c.annulars; ++i) {
        if (i < static_cast<int>(d.arcs.size())) {
            const cockpit::Arc& a = d.arcs[i];
            writeAnnular(ini, i, {a.colour, 17.3, 18.3, a.from, a.to});
        } else {
            Annular spare{kWhite, 17.3, 18.3, d.min, d.min};
            spare.on = false;
            writeAnnular(ini, i, spare);
        }
    }
    writeBack(ini, "", "");
    for (int i = 0; i < c.bugs; ++i) writeBug(ini, i, SpareBug());
    // Fonts: 0 the numerals, 1 the title and unit, 2 the readout (as far as the gauge has them).
    const int small = c.fonts > 1 ? 1 : 0, big = c.fonts > 2 ? 2 : small;
    for (int i = 0; i < c.captions; ++i) {
        if (i == 0)
            writeCaption(ini, i, {d.title, 0, -5.5, small});
        else if (i == 1)
            writeCaption(ini, i, {d.unit, 0, -8.2, small});
        else if (i == 2) {
            Caption readout{"0", 0, 7.5, big};
            readout.on = d.readout;
            writeCaption(ini, i, readout);
        } else {
            writeCaption(ini, i, Spare());
        }
    }
    const double fontSizes[3] = {d.labelSize, 9, 10};
    for (int i = 0; i < c.fonts; ++i) writeFont(ini, i, fontSizes[i < 3 ? i : 2], i != 1);
    writeFrame(ini);
    for (int i = 0; i < c.hubs; ++i) writeHub(ini, i, 1.8, "");
    SpareIcons(ini, 0, c.icons);
    for (int i = 0; i < c.needles; ++i) {
        if (i == 0) {
            Needle n;
            n.length = 17.5;
            n.width = 1.3;
            n.base = -3;
            n.parameter = std::to_string(d.slot);
            n.stop = d.min;
            writeNeedle(ini, i, n);
        } else {
            Needle n = SpareNeedle();
            n.stop = d.min;
            writeNeedle(ini, i, n);
        }
    }
    writeOutline(ini);
    for (int i = 0; i < c.scales; ++i) writeScale(ini, i, {d.min, d.max, d.startDeg, d.stopDeg});
    for (int i = 0; i < c.tics; ++i) {
        Tic t;
        t.start = d.min;
        if (i == 0) {
            t.stop = full ? d.max - d.minor : d.max;
            t.delta = d.minor;
            t.inner = 17.3;
            t.outer = 18.4;
            t.width = 0.24;
        } else if (i == 1) {
            t.stop = full ? d.max - d.major : d.max;
            t.delta = d.major;
            t.inner = 16.0;
            t.outer = 18.4;
            t.width = 0.5;
        } else if (i == 2) {
            t.stop = full ? d.max - d.labels : d.max;
            t.delta = d.labels;
            t.inner = 16.0;
            t.outer = 18.4;
            t.opacity = 0;  // numerals only
            t.label = true;
            t.labelRadius = 12.4;
        } else {
            t = spareTic();
            t.start = d.min;
            t.stop = d.max;
        }
        writeTic(ini, i, t);
    }
    return ini.text();
}

// The primary flight display in its set-up state: the attitude sphere behind the aircraft
// symbol, the speed and altitude boxes, the selected values and the heading line. The rest of
// the Boeing element map is present and off until the display cycle drives it.
std::string PfdFile(const Gauge3D& g) {
    const cockpit::Counts& c = g.counts;
    const int32_t sky = bgr(30, 110, 200), ground = bgr(130, 80, 35);
    const int32_t magenta = bgr(255, 0, 255), green = bgr(0, 255, 0);
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeAnnular(ini, 0, {sky, 0, 11.5, -90, 90, true, 1});
    writeAnnular(ini, 1, {ground, 0, 11.5, 90, 270, true, 1});
    for (int i = 2; i < c.annulars; ++i) {
        Annular spare{kWhite, 0, 1, 0, 0};
        spare.on = false;
        writeAnnular(ini, i, spare);
    }
    writeBack(ini, "", "");
    for (int i = 0; i < c.bugs; ++i) writeBug(ini, i, SpareBug());
    for (int i = 0; i < c.captions; ++i) {
        Caption cap = Spare(1);
        switch (i) {
            case 0:
                cap = {"250", -14.5, 15.5, 1, true, magenta};
                break;
            case 1:
                cap = {"10", 13, 15.5, 1, true, magenta};
                break;
            case 2:
                cap = {"000", 16.2, 15.5, 1, true, magenta};
                break;
            case 3:
                cap = {"00", -14.5, 0, 0, true, kWhite, 0};
                break;
            case 4:
                cap = {"0", 14.5, 0, 0, true, kWhite, 0};
                break;
            case 5:
                cap = {"GS 0", -14.5, -15.5, 2, true};
                break;
            case 7:
                cap = {"1013", 14.5, -15.5, 2, true, green};
                break;
            case 8:
                cap = {"0", 18.5, 0, 2, true};
                break;
            case 18:
                cap = {"HDG 000", 0, -17, 1, true};
                break;
            case 19:
                cap = {"BARO", 14.5, -13.3, 2, true, green};
                break;
            default:
                break;
        }
        writeCaption(ini, i, cap);
    }
    writeFont(ini, 0, 14, true);
    writeFont(ini, 1, 11, true);
    for (int i = 2; i < c.fonts; ++i) writeFont(ini, i, 9, false);
    writeFrame(ini, "", 0.5, "Rectangle");
    // Icon 3 (shown at load) is the aircraft symbol; icon 1 the marker beacon.
    for (int i = 0; i < c.icons; ++i)
        writeIcon(ini, i, 16, 4, i == 3 ? "aircraft.png" : "", i == 3);
    for (int i = 0; i < c.needles; ++i) {
        Needle n = SpareNeedle();
        n.stop = -180;
        if (i == 0) {  // the bank pointer
            n.on = true;
            n.length = 1.6;
            n.width = 1.6;
            n.base = 11.6;
        }
        writeNeedle(ini, i, n);
    }
    writeOutline(ini);
    writeScale(ini, 0, {-180, 180, -180, 180});
    writeScale(ini, 1, {0, 360, 0, 360});
    for (int i = 2; i < c.scales; ++i) writeScale(ini, i, {0, 100, 0, 360});
    for (int i = 0; i < c.tics; ++i) {
        Tic t = spareTic();
        t.stop = 360;
        if (i == 41 || i == 43 || i == 44) {  // switched on at load: the tape bands
            t.on = true;
            t.opacity = 0;
        }
        writeTic(ini, i, t);
    }
    return ini.text();
}

// The navigation display: the compass rose (turned by the heading) over the map layer, the
// aircraft symbol at its centre, the speed and wind texts in the corners.
std::string NdFile(const Gauge3D& g) {
    const cockpit::Counts& c = g.counts;
    const bool plan = g.mode == "PLAN";
    const bool centred = g.dispType != "EXP";
    // The expanded displays show the upper arc of a large rose around a low centre.
    const double originY = centred ? 0 : -13;
    const double rose = centred ? 15 : 26;
    const int32_t green = bgr(0, 255, 0), magenta = bgr(255, 0, 255);
    Ini ini;
    Meta m = MetaOf(g);
    m.hasMap = true;
    writeMeta(ini, m);
    for (int i = 0; i < c.annulars; ++i) writeAnnular(ini, i, {kWhite, 0, 1, 0, 0, false, 0});
    writeBack(ini, "", "");
    for (int i = 0; i < c.bugs; ++i) writeBug(ini, i, SpareBug());
    for (int i = 0; i < c.captions; ++i) {
        Caption cap = Spare(1);
        switch (i) {
            case 0:
                cap = {"GS", -18, 18, 1, true, kWhite, kNoColour, "L"};
                break;
            case 1:
                cap = {"000", -15, 18, 0, true, kWhite, kNoColour, "L"};
                break;
            case 2:
                cap = {"TAS", -18, 15.6, 1, true, kWhite, kNoColour, "L"};
                break;
            case 3:
                cap = {"000", -15, 15.6, 0, true, kWhite, kNoColour, "L"};
                break;
            case 4:
                cap = {"000\xB0/00", -18, 13.2, 1, true, kWhite, kNoColour, "L"};
                break;
            case 25:
                cap = {plan ? "PLAN" : g.mode, 16, 18, 0, true, green};
                break;
            case 26:
                cap = {"40", -7, originY + rose * 0.55, 1, true};
                break;
            case 27:
                cap = {"HDG", -2.5, 18, 1, true, green};
                break;
            case 28:
                cap = {"000", 2.5, 18, 0, true, magenta};
                break;
            default:
                break;
        }
        writeCaption(ini, i, cap);
    }
    writeFont(ini, 0, 12, true);
    for (int i = 1; i < c.fonts; ++i) writeFont(ini, i, 9, false);
    writeFrame(ini, "", 0.5, "Rectangle");
    SpareIcons(ini, 0, c.icons);
    for (int i = 0; i < c.needles; ++i) {
        Needle n = SpareNeedle();
        if (i == 3) {  // the aircraft symbol, fixed at 0
            n.on = true;
            n.length = 2.4;
            n.width = 1.4;
            n.base = -1.2;
        }
        writeNeedle(ini, i, n);
    }
    writeOutline(ini);
    Scale compass{0, 360, 0, 360};
    compass.originY = originY;
    writeScale(ini, 0, compass);
    for (int i = 0; i < c.tics; ++i) {
        Tic t;
        t.start = 0;
        if (i == 0) {  // numerals every 30 degrees
            t.stop = 330;
            t.delta = 30;
            t.inner = rose;
            t.outer = rose + 1.5;
            t.width = 0.35;
            t.label = true;
            t.labelRadius = rose - 1.8;
        } else if (i == 1) {
            t.stop = 350;
            t.delta = 10;
            t.inner = rose + 0.6;
            t.outer = rose + 1.5;
            t.width = 0.25;
        } else {
            t = spareTic();
            t.stop = 360;
        }
        writeTic(ini, i, t);
    }
    return ini.text();
}

// The CDU screen: forty captions in the page model's layout, the MENU page's texts as the set-up
// state. Fourteen rows from the title down to the scratchpad: caption 0 the title and 1 the page
// number on row 0; line n's labels on row 2n - 1 and its values on row 2n, left 2n + 2 and
// 2n + 3, centre 2n + 14 and 2n + 15, right 2n + 26 and 2n + 27; the scratchpad 2 and SAVED 3
// on row 13. The pages write the text, fonts, colours and X; the rows stay as set here.
std::string CduFile(const Gauge3D& g) {
    const cockpit::Counts& c = g.counts;
    Ini ini;
    writeMeta(ini, MetaOf(g));
    writeBack(ini, "", "");
    auto rowY = [](int row) { return 17.0 - row * 35.0 / 13.0; };
    for (int i = 0; i < c.captions; ++i) {
        Caption cap{"", 0, 0, 1};
        if (i == 0) {
            cap = {"MENU", 0, rowY(0), 0};
        } else if (i == 1) {
            cap = {"", 19.5, rowY(0), 1, true, kWhite, kNoColour, "R", "19.5"};
        } else if (i == 2) {
            cap = {"", -19.5, rowY(13), 0, true, kWhite, kNoColour, "L"};
        } else if (i == 3) {
            cap = {"", 19.5, rowY(13), 1, true, kWhite, kNoColour, "R", "19.5"};
        } else if (i <= 39) {
            // 4..15 left, 16..27 centre, 28..39 right; even numbers the labels.
            const int column = (i - 4) / 12;
            const int line = ((i - 4) % 12) / 2 + 1;
            const bool label = (i % 2) == 0;
            const int row = label ? 2 * line - 1 : 2 * line;
            const int font = label ? 1 : 0;
            const char* text = !label && column == 0 && line == 1   ? "<FMC"
                               : !label && column == 0 && line == 2 ? "<ACARS"
                                                                    : "";
            if (column == 0)
                cap = {text, -19.5, rowY(row), font, true, kWhite, kNoColour, "L"};
            else if (column == 1)
                cap = {"", 0, rowY(row), font, true, kWhite, kNoColour, "C"};
            else
                cap = {"", 19.5, rowY(row), font, true, kWhite, kNoColour, "R", "19.5"};
        }
        writeCaption(ini, i, cap);
    }
    writeFont(ini, 0, 12, true, "Courier New");
    for (int i = 1; i < c.fonts; ++i) writeFont(ini, i, 9, false, "Courier New");
    writeFrame(ini, "", 0.5, "Rectangle");
    writeOutline(ini);
    writeScale(ini, 0, {0, 360, 0, 360});
    return ini.text();
}

}  // namespace

std::string CockpitGaugeText(const cockpit::Gauge3D& g) {
    switch (g.look) {
        case cockpit::Look::Pfd:
            return PfdFile(g);
        case cockpit::Look::Nd:
            return NdFile(g);
        case cockpit::Look::Cdu:
            return CduFile(g);
        case cockpit::Look::Drawn:
            return DrawnGaugeText(g.file, g.place.top, g.place.left, g.place.height, g.place.width);
        case cockpit::Look::Engine:
            return enginegauges::GaugeText(g);
        case cockpit::Look::Instrument:
            return InstrumentGaugeText(g);
        case cockpit::Look::Dial:
            break;
    }
    return DialFile(g);
}

}  // namespace gaugeart
