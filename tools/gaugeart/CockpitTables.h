// The sample cockpit "Generic" and the gauge type repository "Repository\Generic": which gauge
// of the panel sits where, and which element numbers each gauge holds. This is the one place
// that ties element indices to elements; the files and images are written from it, and the
// tests read it. The panel program's display routines address elements by number: a gauge must
// hold every element its routine writes, and the counts below are at least those numbers + 1.
// Elements a routine writes but the sample look does not use are spare: present and off.
//
// To add a gauge (or grow one for a display routine):
//   1. 3D gauges: add a Gauge3D row to kGauges3D (or change its counts and roles); its file
//      is written to Cockpits\Generic\gauges1\<file>.ini and to Repository\Generic\ (the
//      template the loader copies when a cockpit lacks the file). The look comes from its
//      Dial (a round dial of tic rings, arcs and needles) or from a builder of its own in
//      CockpitGauges.cpp (the glass gauges, the three drawn instruments of GaugeFiles.cpp).
//   2. 2D gauges and labels: add a Gauge2D or Label row; the .cfg record is written in the
//      layout of panel/GaugeCfg.h, the design-time elements come from the 2D control's design
//      file (data\AGauge).
//   3. Switch it on in the panel file: kPanelKeys lists every [Gauges] key with its value.
// Then run scripts/make-gauge-art and commit data/.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gaugeart::cockpit {

// A place on the sample panel: pixels of its 1024 x 768 design resolution.
struct Place {
    int top = 0, left = 0, height = 100, width = 100;
};

// Element counts of a 3D gauge.
struct Counts {
    int annulars = 0, bugs = 0, captions = 0, fonts = 1, hubs = 0, icons = 0, needles = 0,
        scales = 1, tics = 0;
};

// A round dial: rings 0 (minor marks), 1 (major marks) and 2 (numerals) from `min` to `max`
// laid over startDeg to stopDeg (clockwise from twelve o'clock); needle 0 reads frame slot
// `slot`; caption 0 is the title, caption 1 the unit, caption 2 the digital readout; annulars
// 0 .. arcs-1 are the coloured arcs. Every further element up to the counts is spare.
struct Arc {
    int32_t colour;
    double from, to;
};
struct Dial {
    std::string title, unit;
    double min = 0, max = 100, startDeg = 225 - 360, stopDeg = 135;
    double minor = 5, major = 10, labels = 20;
    int slot = 0;  // frame slot of needle 0 (NeedleParameter)
    std::vector<Arc> arcs;
    double labelSize = 13;
    bool readout = false;  // caption 2 shows the value
    // Spare elements a settings row reads: the texts of spare captions, the colours of spare
    // tic rings (the attitude director's sky and ground, which its routine turns).
    std::vector<std::pair<int, std::string>> spareTexts;
    std::vector<std::pair<int, int32_t>> spareTicColours;
};

enum class Look {
    Dial,   // a Dial (below)
    Drawn,  // one of the drawn instruments of GaugeFiles.cpp (airspeed, attitude, heading)
    Pfd,    // the glass gauges: CockpitGauges.cpp
    Nd,
    Cdu,
    Instrument,  // a flight or navigation instrument of InstrumentGauges.cpp
    Engine,  // the engine needle gauges: EngineGauges.cpp
};

struct Gauge3D {
    std::string control;  // the panel window's control (array) name
    std::string file;     // the gauge definition file, without ".ini"
    std::string gaugeName;
    Place place;
    Counts counts;
    Look look = Look::Dial;
    Dial dial;
    std::string codeBase = "Generic";
    std::string family = "Generic";
    std::string mode = "A", dispType = "1";
    std::string roles;  // what the panel program's routines write, by element number
};

// The sample aircraft's flap detents in degrees, flaps up first: 0, then the cockpit's
// Flaps.cfg line.
const std::vector<int>& SampleFlapDetents();

// Every 3D gauge file of the sample cockpit and of the repository, in writing order.
const std::vector<Gauge3D>& Gauges3D();

// --- 2D gauges and labels ---------------------------------------------------------------------

enum class Layout2D { EngineIndicator, Radio, Single, Digital, Tape };

struct Gauge2D {
    std::string control;  // control (array) name
    std::string file;     // .cfg file, without ".cfg"
    Layout2D layout;
    Place place;
    std::string shape = "Rectangle";
    int fonts = 1;  // font blocks written
    double fontSize = 8.25;
    std::string roles;
};

struct Label {
    std::string control;  // MfdLabel, MfdActiveLbl, MfdActiveVal, CustomLbl, CustomVal
    std::string file;
    std::string tag, caption;
    Place place;
    int32_t foreColor = 0xFFFFFF, backColor = 0;
    double fontSize = 8.25;
    bool bold = true;
    std::string activeColors;  // value labels: "<colour above 0> <colour otherwise>"
};

const std::vector<Gauge2D>& Gauges2D();
const std::vector<Label>& Labels();

// --- the panel file ---------------------------------------------------------------------------

struct PanelKey {
    std::string key;
    int value;
};
// [Gauges] of Cockpits\Generic\panel1.ini: every key the loader reads, with its value.
const std::vector<PanelKey>& PanelKeys();

// Whether the sample panel shows a gauge (or label) file's control when it loads: its panel
// key is 1 (per-engine files of the two engines, the ND by its first mode file).
bool ShownOnPanel(const std::string& control, const std::string& file);

// Gauges of the sample panel that are meant to lie over another one: (upper, lower) by file.
// Every other pair of gauges shown on the panel keeps apart.
const std::vector<std::pair<std::string, std::string>>& Overlays();

// Whether a gauge file belongs to the sample cockpit (its gauge is on the panel, or is set up
// hidden) or only to the repository.
bool InSampleCockpit(const std::string& control, const std::string& file);

}  // namespace gaugeart::cockpit
