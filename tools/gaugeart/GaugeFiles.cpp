#include "tools/gaugeart/GaugeFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/gaugeart/GaugeIni.h"
#include "tools/gaugeart/GaugeLayout.h"

namespace gaugeart {

namespace L = layout;

namespace {

// Airspeed indicator, 40 to 400 kt: needle with a digital readout, tic rings and labels every
// 40 kt, the flap, normal and caution arcs and the maximum operating speed's line, speed bug,
// TAS and Mach captions (the panel program writes captions 2 and 4).
std::string airspeed(const Meta& place) {
    Ini ini;
    Meta m = place;
    m.gaugeName = "Airspeed";
    m.annulars = 5;
    m.bugs = 1;
    m.captions = 6;
    m.fonts = 3;
    m.hubs = 1;
    m.icons = 2;
    m.needles = 2;
    m.scales = 1;
    m.tics = 4;
    writeMeta(ini, m);
    // The speed bands end to end as the settings dialog edits them (flap, normal, caution, the
    // never-exceed line from Vmo on), and the blue line, off.
    writeAnnular(ini, 0, {kWhite, 16.3, 17.1, 100, 230});
    writeAnnular(ini, 1, {bgr(30, 190, 60), 17.2, 18.2, 130, 320});
    writeAnnular(ini, 2, {bgr(245, 205, 20), 17.2, 18.2, 320, L::kAsiVmo});
    writeAnnular(ini, 3, {bgr(230, 25, 25), 16.3, 18.6, L::kAsiVmo, L::kAsiVmo + 1.4});
    Annular blue{bgr(40, 110, 255), 16.3, 18.6, 100, 101};
    blue.on = false;
    writeAnnular(ini, 4, blue);
    writeBack(ini, "face.png", "");
    writeBug(ini, 0, {L::kAsiBugWidth, L::kAsiBugBase, L::kAsiBugLength, 3});
    // The readouts sit at the top of the dial, where the needle passes only beyond the scale:
    // captions 1, 2 the TAS readout, 3, 4 the Mach readout, 5 the unit.
    writeCaption(ini, 0, {"AIRSPEED", 0, -6.2, 1});
    writeCaption(ini, 1, {"TAS", -2.4, 8.2, 1});
    writeCaption(ini, 2, {"0", 2.6, 8.2, 2});
    writeCaption(ini, 3, {"M", -2.4, 5.9, 1});
    writeCaption(ini, 4, {"0", 2.6, 5.9, 2});
    writeCaption(ini, 5, {"KNOTS", 0, -8.0, 1});
    writeFont(ini, 0, 13, true);
    writeFont(ini, 1, 7, false);
    writeFont(ini, 2, 9, true);
    writeFrame(ini);
    writeHub(ini, 0, L::kAsiHubSide);
    // The options of the Mach (icon 0) and TAS (icon 1) readouts: shown, and clear.
    writeIcon(ini, 0, 1, 1, "hub.png", true, 0);
    writeIcon(ini, 1, 1, 1, "hub.png", true, 0);
    Needle n;
    n.digital = true;
    n.digitalY = 10.8;
    n.length = L::kAsiNeedleLength;
    n.width = L::kAsiNeedleWidth;
    n.base = L::kAsiNeedleBase;
    n.parameter = "16";
    n.image = "needle.png";
    n.stop = L::kAsiMin;
    writeNeedle(ini, 0, n);
    Needle barber;  // the barber pole, off
    barber.on = false;
    barber.length = L::kAsiNeedleLength;
    barber.width = L::kAsiNeedleWidth;
    barber.base = L::kAsiNeedleBase;
    barber.colour = bgr(230, 25, 25);
    writeNeedle(ini, 1, barber);
    writeOutline(ini);
    writeScale(ini, 0, {L::kAsiMin, L::kAsiMax, L::kAsiStartDeg, L::kAsiStopDeg});
    Tic minor;
    minor.start = L::kAsiMin;
    minor.stop = L::kAsiMax;
    minor.delta = 10;
    minor.inner = 17.3;
    minor.outer = 18.2;
    minor.width = 0.24;
    minor.labelRadius = 13.2;
    writeTic(ini, 0, minor);
    Tic major = minor;
    major.delta = 20;
    major.inner = 16.2;
    major.width = 0.42;
    writeTic(ini, 1, major);
    Tic labels = major;
    labels.delta = 40;
    labels.opacity = 0;  // numerals only: the tics are ring 1's
    labels.label = true;
    writeTic(ini, 2, labels);
    writeTic(ini, 3, spareTic());  // the bug turns with this ring, which stays at 0
    return ini.text();
}

// Attitude indicator: sky, ground, horizon and pitch ladder on a drum behind a fixed mask
// with the bank scale, sky pointer, aircraft symbol. The panel program turns rings 0 to 11
// and 17 to 19 by pitch and bank, so the file has 20 rings: the sky is ring 18 and the ground
// ring 19 (the colours the flight instrument settings show as "Sky color" and "Earth color"),
// the horizon and the ladder rings 0 to 2 (their "Digit/Stop color"). The ladder's drum is a
// scale of its own drawn in the second pass, over the sky and the ground of the first.
std::string attitude(const Meta& place) {
    Ini ini;
    Meta m = place;
    m.gaugeName = "Attitude";
    m.fonts = 1;
    m.icons = 6;  // the settings colour icon 5 with the ladder
    m.needles = 3;
    m.scales = 3;
    m.tics = 20;
    // The symbol, the mask and the pointers over the ladder.
    m.iconDrawOrder = 1;
    m.maskDrawOrder = 1;
    writeMeta(ini, m);
    writeBack(ini, "", "mask.png");
    writeFont(ini, 0, 9, true);
    writeFrame(ini);
    writeIcon(ini, 0, L::kHoriSymbolWidth, L::kHoriSymbolHeight, "aircraft.png");
    for (int i = 1; i < 6; ++i) writeIcon(ini, i, 2, 2, "aircraft.png", false);
    Needle pointer;
    pointer.length = L::kHoriPointerLength;
    pointer.width = L::kHoriPointerWidth;
    pointer.base = L::kHoriPointerBase;
    pointer.image = "pointer.png";
    pointer.stop = L::kHoriNeedleStop;
    writeNeedle(ini, 0, pointer);
    Needle director;  // flight-director bars, shown while the director is on
    director.on = false;
    director.colour = bgr(255, 0, 255);
    director.length = 11;
    director.width = 0.35;
    director.base = -5.5;
    director.stop = L::kHoriNeedleStop;
    writeNeedle(ini, 1, director);  // roll command: a vertical bar
    director.width = 11;            // pitch command: a horizontal bar
    director.length = 0.35;
    director.base = -0.175;
    writeNeedle(ini, 2, director);
    writeOutline(ini);
    Scale dial{0, 360, 0, 360};
    dial.drawOrder = 1;
    writeScale(ini, 0, dial);
    Scale drum{0, 360, 0, 360};
    drum.clipTics = true;  // only the drum's near half, in front of the dial plane
    drum.clipMin = 10;
    drum.clipMax = 50;
    writeScale(ini, 1, drum);  // sky and ground
    drum.drawOrder = 1;
    writeScale(ini, 2, drum);  // horizon and ladder
    // Drum rings stand on a cylinder of radius TicLabelRadius; ring angle 270 faces the
    // camera, so the horizon sits there and pitch p at 270 + p.
    Tic sky;
    sky.scale = 1;
    sky.normal = 3;
    sky.labelRadius = L::kHoriDrumRadius;
    sky.colour = bgr(38, 112, 196);
    sky.start = 0;
    // Sky and ground tics are centred 2 degrees off the horizon, so that neither band
    // reaches across it.
    sky.stop = 176;
    sky.delta = 4;
    sky.floatOffsetDeg = 272;
    sky.inner = 0;
    sky.outer = 64;
    sky.width = 1.42;
    Tic ground = sky;
    ground.colour = bgr(122, 80, 38);
    ground.floatOffsetDeg = 92;
    Tic horizon = sky;
    horizon.scale = 2;
    horizon.colour = kWhite;
    horizon.stop = 0;
    horizon.delta = 10;
    horizon.floatOffsetDeg = 270;
    horizon.width = 0.32;
    writeTic(ini, 0, horizon);
    Tic tens = horizon;
    tens.stop = 80;
    tens.floatOffsetDeg = 230;
    tens.outer = 8;
    tens.width = 0.3;
    writeTic(ini, 1, tens);
    Tic fives = tens;
    fives.stop = 70;
    fives.floatOffsetDeg = 235;
    fives.outer = 4;
    fives.width = 0.26;
    writeTic(ini, 2, fives);
    for (int i = 3; i < 18; ++i) writeTic(ini, i, spareTic());
    writeTic(ini, 18, sky);
    writeTic(ini, 19, ground);
    return ini.text();
}

// Heading indicator: the compass card is the background picture, which the panel program
// turns by the heading; lubber line and aircraft on the mask; heading bug. The two needles and
// the two hubs the flight instrument settings colour are there, off.
std::string heading(const Meta& place) {
    Ini ini;
    Meta m = place;
    m.gaugeName = "Heading";
    m.bugs = 1;
    m.fonts = 1;
    m.hubs = 2;
    m.needles = 2;
    m.scales = 1;
    m.tics = 3;
    writeMeta(ini, m);
    writeBack(ini, "card.png", "mask.png");
    writeBug(ini, 0, {L::kDirBugWidth, L::kDirBugBase, L::kDirBugLength, 0});
    writeFont(ini, 0, 9, true);
    writeFrame(ini);
    for (int i = 0; i < 2; ++i) writeHub(ini, i, 1.8, "", false);
    for (int i = 0; i < 2; ++i) {
        Needle n;
        n.on = false;
        n.length = 10;
        n.width = 0.6;
        writeNeedle(ini, i, n);
    }
    writeOutline(ini);
    writeScale(ini, 0, {0, 360, 0, 360});
    for (int i = 0; i < 3; ++i) writeTic(ini, i, spareTic());
    return ini.text();
}

}  // namespace

std::string DrawnGaugeText(const std::string& file, int top, int left, int height, int width) {
    Meta place;
    place.top = top;
    place.left = left;
    place.height = height;
    place.width = width;
    if (file == "Asi") return airspeed(place);
    if (file == "Hori") return attitude(place);
    return heading(place);
}

}  // namespace gaugeart
