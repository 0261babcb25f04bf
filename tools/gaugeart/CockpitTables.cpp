/*
 * Supplies the rows from which the cockpit and repository files are generated: 3D gauges with
 * their places, element counts and dials, 2D gauges, labels and the panel's on/off keys. Each
 * table is built on the first call of its accessor and then handed out by const reference, with
 * the engine family's rows merged in from their own source. The keys decide what the sample
 * contains: InSampleCockpit turns a control and file name into a key and looks it up, and
 * ShownOnPanel narrows that to what is visible. Names must therefore agree between rows and keys,
 * since a key that is not found counts as off.
 */
#include "tools/gaugeart/CockpitTables.h"

#include <set>

#include "displays/glass/GlassElements.h"
#include "tools/gaugeart/EngineGauges.h"
#include "tools/gaugeart/GaugeIni.h"
#include "tools/gaugeart/GlassGauges.h"

namespace gaugeart::cockpit {

namespace {

namespace E = glass::el;

const int32_t kGreen = bgr(30, 190, 60);
const int32_t kAmber = bgr(245, 205, 20);
const int32_t kRed = bgr(230, 25, 25);
// The attitude instruments' sky and ground.
const int32_t kSky = bgr(38, 112, 196);
// Sky and ground reach the file through spareTicColours of the AInd row, which recolours tics 18
// and 19.
const int32_t kGround = bgr(122, 80, 38);

// Rows of the sample panel (1024 x 768): the glass gauges and the engine tapes across the
// top, the flight and navigation instruments, the engine and fuel dials, then the radios,
// autopilots, annunciators and labels.
constexpr int kRow2 = 262, kRow3 = 364, kDial = 100;
// A dial is 100 wide and the step is 102, which leaves a gap of 2 pixels. Column 9 starts at 920
// and ends at 1020, so it is the last one that fits a panel 1024 wide.
constexpr int Column(int i) {
    return 2 + 102 * i;
}
// Place is filled as top, left, height, width. The row argument is already a pixel position, such
// as kRow2, while the column is an index that Column converts.
Place DialAt(int row, int column) {
    return {row, Column(column), kDial, kDial};
}
// Where a gauge the sample panel does not show stands when the loader copies its template.
const Place kTemplatePlace{300, 300, kDial, kDial};

// Sets only what a plain dial needs. The look, family and code base keep the defaults of Gauge3D,
// so a row that wants another writer has to change its look afterwards, as FlapInd does.
Gauge3D MakeDial(std::string control, std::string file, std::string gaugeName, Place place,
                 Counts counts, Dial dial, std::string roles) {
    Gauge3D g;
    g.control = std::move(control);
    g.file = std::move(file);
    g.gaugeName = std::move(gaugeName);
    g.place = place;
    g.counts = counts;
    g.dial = std::move(dial);
    g.roles = std::move(roles);
    return g;
}

// minor, major and labels are steps in the units of the scale, not numbers of marks. The angles,
// numeral size and readout flag stay at the defaults of Dial; callers that need other angles set
// them on the result or pass it through Round.
Dial Scale(std::string title, std::string unit, double min, double max, double minor, double major,
           double labels, int slot, std::vector<Arc> arcs = {}) {
    Dial d;
    d.title = std::move(title);
    d.unit = std::move(unit);
    d.min = min;
    d.max = max;
    d.minor = minor;
    d.major = major;
    d.labels = labels;
    d.slot = slot;
    d.arcs = std::move(arcs);
    return d;
}

// A full-circle dial (clock, compass, altimeter): 0 at twelve o'clock.
Dial Round(Dial d) {
    // A span of 360 is also what DialFile tests to stop its rings one step before the maximum.
    d.startDeg = 0;
    d.stopDeg = 360;
    return d;
}

// The order of the add calls is the order in which allGaugeFiles lists the files. All rows go
// through add, which moves them into the vector.
std::vector<Gauge3D> Build() {
    std::vector<Gauge3D> all;
    auto add = [&all](Gauge3D g) { all.push_back(std::move(g)); };

    // --- glass gauges: the element maps of the PFD, ND and CDU routines ------------------------
    {
        Gauge3D pfd;
        // Using one name for both control and file marks a gauge that exists once; InSampleCockpit
        // then looks up the file name itself as the key.
        pfd.control = pfd.file = "PFD";
        pfd.gaugeName = "Primary Flight Display";
        // The three glass displays are 260 square and start at the top edge, so they end just
        // above the first dial row at 262.
        pfd.place = {0, 0, 260, 260};
        // The counts and the look are the glass family's (GlassGauges.cpp, from the display
        // routines' element table displays/glass/GlassElements.h).
        pfd.counts = {E::pfd::kAnnulars + kSamplePfdExtraAnnulars,
                      E::pfd::kBugs,
                      E::pfd::kCaptions,
                      5,
                      0,
                      E::pfd::kIcons,
                      E::pfd::kNeedles,
                      kSamplePfdScales,
                      E::pfd::kTics};
        pfd.look = Look::Pfd;
        pfd.family = "Boeing";
        pfd.codeBase = "Boeing";
        pfd.roles =
            "annulars 0, 1 attitude (sky, ground); tics 0-11, 17 pitch ladder; tics 18, 19, 32 "
            "speed tape; tics 20-24 altitude tape (23 carries the band labels); tics 25, 26 "
            "compass; tics 33, 34 altitude drums; tics 40-43 speed-tape bands; tic 44, 45 "
            "set at load; needle 0 bank pointer, 1 slip, 2 vertical speed, 8, 9 director bars, "
            "11, 13 glideslope and localiser, 14 drift; bug 0 selected speed, 1 selected "
            "altitude, 2 selected heading, 4-11, 13-16 phase speed bugs, 12 target altitude; "
            "caption 0 selected speed, 1, 2 selected altitude, 3 speed tens, 4 altitude "
            "thousands, 5 ground speed or Mach, 7 altimeter setting, 8 vertical speed, 9-11, "
            "14, 26-29 flight-mode texts, 12, 13 NAV1 ident and DME, 15, 16 radio height, "
            "17-20 course, heading, BARO, altitude, 21-23 selected heading; icon 1 marker "
            "beacon, icon 3 shown at load";
        add(pfd);
    }
    {
        // One definition file per ND mode; "Collins" would make the loader start in mode 4.
        const char* modes[7][3] = {{"APP", "EXP", "expanded approach"},
                                   {"VOR", "EXP", "expanded VOR"},
                                   {"MAP", "EXP", "expanded map"},
                                   {"APP", "CENT", "centred approach"},
                                   {"VOR", "CENT", "centred VOR"},
                                   {"MAP", "CENT", "centred map"},
                                   {"PLAN", "1", "plan"}};
        // The seven files are modes of one display, so they share a control, a place and the
        // single key ND. The file number is the mode index plus one: index 0 gives ND1, the
        // expanded approach, and index 6 gives ND7, the plan mode.
        for (int m = 0; m < 7; ++m) {
            Gauge3D nd;
            nd.control = "ND";
            nd.file = "ND" + std::to_string(m + 1);
            nd.gaugeName = "Navigation Display";
            nd.place = {0, 260, 260, 260};
            nd.counts = {1,
                         E::nd::kBugs,
                         E::nd::kCaptions,
                         3,
                         0,
                         E::nd::kIcons,
                         E::nd::kNeedles,
                         kSampleNdScales,
                         E::nd::kTics + kSampleNdExtraTics};
            nd.look = Look::Nd;
            nd.family = "Boeing";
            nd.codeBase = "Boeing";
            // The first two columns of the mode table go into the file as mode and display type;
            // the third only completes the sentence in roles.
            nd.mode = modes[m][0];
            nd.dispType = modes[m][1];
            nd.roles = std::string("mode ") + modes[m][2] +
                       ": tic 0 compass rose turned by the heading, tics 1, 2 marks; "
                       "needle 3 fixed at 0, needles 0-2, 4-6 radio, drift and wind pointers; "
                       "bugs 0-9 heading bug and course pointers; caption 1 GS, 3 TAS, 4 wind, "
                       "5-9, 16-19, 21-24 the VOR and ADF text blocks, 10-12 map overlays, "
                       "13-15, 20 cleared, 25-33 heading, range and mode texts; the map layer";
            add(nd);
        }
    }
    {
        Gauge3D cdu;
        cdu.control = cdu.file = "CDU";
        cdu.gaugeName = "Control Display Unit";
        // 764 plus the width of 260 is 1024, so the unit ends flush with the right edge. The gap
        // from 520 to 764, between it and the navigation display, holds the first two MFD legends.
        cdu.place = {0, 764, 260, 260};
        // Counts is filled by position: annulars, bugs, captions, fonts, hubs, icons, needles,
        // scales, tics. This row therefore has captions, two fonts and one scale and nothing else.
        cdu.counts = {0, 0, E::cdu::kCaptions, 2, 0, 0, 0, 1, 0};
        cdu.look = Look::Cdu;
        cdu.roles =
            "captions 0-39 the CDU screen (the page model writes text, alignment, place, font "
            "and colour): 0 title, 1-12 the six label and data lines of each side, 13-39 "
            "scratchpad and prompts; fonts 0 (large) and 1 (small)";
        add(cdu);
    }

    // --- aircraft gauges ----------------------------------------------------------------------
    auto drawn = [&add](std::string name, std::string gaugeName, Place p, Counts c,
                        std::string roles) {
        // The row has no Dial values, because the writer for this look is given only the file name
        // and the place.
        Gauge3D g;
        g.control = g.file = name;
        g.gaugeName = std::move(gaugeName);
        g.place = p;
        g.counts = c;
        g.look = Look::Drawn;
        g.roles = std::move(roles);
        add(g);
    };
    drawn("Asi", "Airspeed", DialAt(kRow2, 0), {5, 1, 6, 3, 1, 2, 2, 1, 4},
          "needle 0 airspeed, 1 the barber pole (off); annulars 0-3 the speed bands, 4 the blue "
          "line (off); caption 0 the name, 5 the unit, 1, 2 the TAS readout, 3, 4 the Mach "
          "readout (2 and 4 written by the panel); bug 0 the speed bug; icons 0, 1 the readout "
          "options (clear)");
    drawn("Hori", "Attitude", DialAt(kRow2, 1), {0, 0, 0, 1, 0, 6, 3, 3, 20},
          "tics 0-11, 17-19 turned by pitch and bank: 18 the sky, 19 the ground, 0-2 horizon "
          "and ladder (on scale 2, drawn over them); needle 0 bank pointer, 1, 2 director bars");
    // The flight and navigation instruments of InstrumentGauges.cpp.
    auto instrument = [&add](std::string name, std::string gaugeName, Place p, Counts c,
                             std::string roles) {
        // Differs from drawn only in the look, which makes CockpitGaugeText hand the whole row,
        // counts included, to InstrumentGaugeText.
        Gauge3D g;
        g.control = g.file = name;
        g.gaugeName = std::move(gaugeName);
        g.place = p;
        g.counts = c;
        g.look = Look::Instrument;
        g.roles = std::move(roles);
        add(g);
    };
    instrument("Alti", "Altimeter", DialAt(kRow2, 2), {0, 1, 4, 3, 1, 1, 5, 1, 3},
               "needles 0 ten thousands, 1 thousands, 2 hundreds (a dial of ten), 3 the setting "
               "in inches (digits), 4 in hectopascals (off); caption 0 the altitude from ten "
               "thousand feet, icon 0 the flag below it");
    {
        // 72 units are spread over 120 degrees, so the standard turn at 18 stands 30 degrees from
        // the centre. With numerals every 36, only -36, 0 and 36 are labelled.
        Dial turn = Scale("TURN", "2 MIN", -36, 36, 18, 18, 36, 19);
        turn.startDeg = -60;
        turn.stopDeg = 60;
        add(MakeDial("Turnc", "Turnc", "Turn coordinator", DialAt(kRow2, 3),
                     {0, 0, 3, 2, 0, 0, 2, 1, 3}, turn,
                     "needle 0 turn rate (18 a standard turn), 1 the ball"));
    }
    drawn("DirInd", "Heading", DialAt(kRow2, 4), {0, 1, 0, 1, 2, 0, 2, 1, 3},
          "the card (back picture) turned by the heading; bug 0 heading bug; needles 0, 1 and "
          "hubs 0, 1 the settings' colours (off)");
    // The range of 4000 gets a numeral at every second major mark: -2000, -1000, 0, 1000 and 2000.
    add(MakeDial("Verti", "Verti", "Vertical speed", DialAt(kRow2, 5), {0, 1, 3, 3, 1, 0, 1, 3, 3},
                 Scale("VERT SPEED", "FT/MIN", -2000, 2000, 100, 500, 1000, 18),
                 "needle 0 vertical speed; bug 0 the autopilot's vertical speed; scales 0-2 the "
                 "settings' maximum"));
    // The major step equals the numeral step, so each major mark from 0 to 2500 is labelled, six
    // in all. Of the six tics DialFile uses the first three for the rings and writes 3 to 5 as
    // spares.
    add(MakeDial("RadAlt", "RadAlt", "Radio altimeter", kTemplatePlace, {0, 1, 3, 3, 1, 0, 2, 1, 6},
                 Scale("RAD ALT", "FEET", 0, 2500, 50, 500, 500, 7),
                 "needle 0 height, 1 flag; tics 0-5 take the stop colour; bug 0 decision height"));
    {
        // An index in spareTicColours takes effect only if it is 3 or more and below the tic
        // count, here 20; DialFile uses the lower tics for its rings.
        Dial adi = Scale("ADI", "", -90, 90, 10, 30, 30, 10);
        adi.spareTicColours = {{18, kSky}, {19, kGround}};
        add(MakeDial("AInd", "AInd", "Attitude director", kTemplatePlace,
                     {0, 1, 5, 2, 0, 9, 10, 1, 20}, adi,
                     "needles 0-9 attitude, director and deviation bars; icons 0-8 flags; tics "
                     "18, 19 the sky and ground colours"));
        // The texts sit at 3 and 5 because captions 0 to 2 are the title, unit and readout. Both
        // indexes must stay below the caption count of 17.
        Dial controls = Scale("CONTROLS", "", -100, 100, 10, 50, 50, 0);
        controls.spareTexts = {{3, "SPOILERS"}, {5, "JET START"}};
        add(MakeDial("CntInd", "CntInd", "Controls indicator", kTemplatePlace,
                     {0, 0, 17, 2, 0, 9, 4, 1, 3}, controls,
                     "captions 0-16 control states (3 spoilers or carb heat, 5 jet starter or "
                     "magneto); icons 0-8 positions"));
    }
    instrument("Clock1", "Clock", DialAt(kRow3, 8), {0, 0, 11, 3, 1, 0, 3, 1, 3},
               "needles 0 minutes, 1 hours, 2 seconds, all on a dial of twelve; captions 1-3, "
               "9, 10 the digital clock's texts");
    {
        // Relies on the detent list being non-empty and ascending, so that its last entry, 40, is
        // the largest.
        const double full = SampleFlapDetents().back();
        Dial flaps = Scale("FLAPS", "DEG", 0, full, 5, 5, 5, 0);
        // 180 degrees for a range of 40 makes 4.5 degrees of dial for each degree of flap: the
        // detent at 15 stands 67.5 degrees on from -150, at -82.5.
        flaps.startDeg = -150;
        flaps.stopDeg = 30;
        // The annular count follows the detents, nine of them plus one, giving 10. Adding a detent
        // therefore changes this gauge's element count as well.
        Gauge3D g = MakeDial("FlapInd", "FlapInd", "Flap indicator", DialAt(kRow2, 9),
                             {static_cast<int>(SampleFlapDetents().size()) + 1, 0, 3, 3, 1, 0, 1,
                              1, 3},
                             flaps,
                             "needle 0 on the detent flown; tic 0 (labelled with the detents), "
                             "annulars 0 to the detent count (the detent marks) and scale 0 "
                             "rewritten from the flap detents (FlapInd.ini is kept by the "
                             "program)");
        // MakeDial does not set the look, so it is changed here, before the row is moved into the
        // table. Without this the gauge would be written as a plain dial.
        g.look = Look::Instrument;
        add(g);
    }
    // Rows of plain dials that differ only in name, counts and dial. The name serves as control,
    // file and key alike, so each entry needs the same spelling in BuildKeys.
    struct Small {
        const char* name;
        const char* gaugeName;
        Counts counts;
        Dial dial;
        const char* roles;
    };
    const Small smalls[] = {
        {"AltAsi",
         "Standby altimeter and airspeed",
         {0, 0, 7, 3, 1, 9, 3, 1, 10},
         Round(Scale("STBY", "", 0, 1000, 20, 100, 200, 6)),
         "needle 0 the hundreds, hub 0 its hub; tics 2-4 the speed, 5-9 the altitude drums; "
         "captions 2, 4 the setting, 5, 6 the settings' name and unit (off); icons 7, 8 the "
         "altitude flags"},
        {"BPress",
         "Brake pressure",
         {0, 0, 3, 2, 0, 0, 2, 1, 3},
         Scale("BRAKE", "PSI x100", 0, 40, 2, 10, 10, 0),
         "needles 0, 1 left and right"},
        {"Suction",
         "Suction",
         {0, 0, 3, 2, 0, 0, 1, 1, 3},
         Scale("SUCTION", "IN HG", 0, 10, 0.5, 1, 2, 154, {{kGreen, 4.5, 5.5}}),
         "needle 0"},
        {"Sync",
         "Propeller sync",
         {0, 0, 3, 2, 0, 0, 1, 1, 3},
         Scale("PROP SYNC", "", -10, 10, 1, 5, 5, 0),
         "needle 0"},
        {"Amps",
         "Ammeter",
         {0, 0, 3, 2, 0, 0, 2, 1, 3},
         Scale("AMPS", "", -60, 60, 10, 30, 30, 214),
         "needles 0, 1"},
        {"Volts",
         "Voltmeter",
         {0, 0, 3, 2, 0, 0, 2, 1, 3},
         Scale("VOLTS", "", 0, 32, 2, 8, 8, 216, {{kGreen, 24, 30}}),
         "needles 0, 1"},
        {"RudInd",
         "Rudder",
         {0, 0, 3, 2, 0, 0, 5, 1, 3},
         Scale("RUDDER", "", -100, 100, 10, 50, 50, 0),
         "needles 0-4"},
        {"YokeInd",
         "Yoke",
         {0, 0, 3, 2, 0, 0, 2, 1, 3},
         Scale("YOKE", "", -100, 100, 10, 50, 50, 0),
         "needles 0, 1"},
        {"ATrimInd",
         "Aileron trim",
         {0, 0, 3, 2, 0, 0, 2, 1, 3},
         Scale("AIL TRIM", "", -100, 100, 10, 50, 50, 0),
         "needles 0, 1"},
        {"RTrimInd",
         "Rudder trim",
         {0, 0, 3, 2, 0, 0, 1, 1, 3},
         Scale("RUD TRIM", "", -100, 100, 10, 50, 50, 0),
         "needle 0"},
        {"MainAnn",
         "Master annunciator",
         {0, 0, 24, 2, 0, 0, 1, 1, 3},
         Scale("WARNING", "", 0, 10, 1, 5, 5, 0),
         "captions 0-23 annunciator texts"},
    };
    // The keys of these gauges are all 0, so they are written to the repository only and keep the
    // template place. To show one on the sample panel, it needs both its key switched on and a
    // place of its own.
    for (const Small& s : smalls)
        add(MakeDial(s.name, s.name, s.gaugeName, kTemplatePlace, s.counts, s.dial, s.roles));

    // --- navigation gauges ----------------------------------------------------------------------
    instrument("HSInd", "HSI", DialAt(kRow2, 6), {0, 8, 7, 3, 1, 5, 1, 3, 6},
               "tics 0-2 the card, 4, 5 the course dots, 3 the glide slope dots; bugs 0, 1 the "
               "other receiver, 2, 3 the ADF, 4, 5 course and reciprocal, 6 deviation (scale 1), "
               "7 heading bug; icons 1, 2 TO and FROM, 3, 4 the flags; needle 0 glide slope "
               "(scale 2); captions 0, 1 DME, 2, 3 TAS or TTG, 5 course, 6 receiver");
    // The digit belongs to the control name here, unlike Fuel1 or Custom1: Vor1 and Vor2 are two
    // controls with a key each, not two files of one control.
    add(MakeDial("Vor1", "Vor1", "VOR 1", kTemplatePlace, {0, 0, 3, 3, 0, 4, 3, 1, 7},
                 Round(Scale("VOR 1", "", 0, 360, 5, 10, 30, 0)),
                 "needles 0-2 card, deviation, glideslope; icons 0-3 flags; captions 0-2; tics "
                 "3-6 the settings' tic colour (off)"));
    add(MakeDial("Vor2", "Vor2", "VOR 2", kTemplatePlace, {0, 0, 3, 3, 0, 4, 3, 1, 7},
                 Round(Scale("VOR 2", "", 0, 360, 5, 10, 30, 0)), "as Vor1"));
    instrument("AdfInd", "ADF", DialAt(kRow2, 7), {0, 9, 7, 3, 1, 5, 2, 1, 3},
               "tics 0-2 the card; bugs 0 the ADF pointer, 1 the VOR 2 pointer; icons 1, 2 the "
               "selector knobs of the two-pointer style");
    instrument("WetComp", "Compass", DialAt(kRow2, 8), {0, 1, 3, 3, 0, 0, 1, 1, 3},
               "tics 0, 1 the card on its drum, turned by the heading and tipped by the ball; "
               "needle 0 the lubber line (fixed); bug 0 spare (the routine writes the bug the "
               "control has selected)");

    // --- fuel and custom gauges
    // -------------------------------------------------------------------
    // The display puts a tank's needle at its percent of the scale's end, so the scale ends at
    // what a full main tank of the sample twin-jet holds: 1,200 US gallons of 6.7-lb fuel, in
    // thousands of pounds as the face says.
    const double fullMainTank = 1200 * 6.7 / 1000;
    // 1200 times 6.7 over 1000 puts the end of the scale at 8.04, so a tank at 50 percent reads
    // 4.02. The two files stand in columns 6 and 7, differ in title and frame slot, and share the
    // one key Fuel.
    for (int i = 1; i <= 2; ++i)
        add(MakeDial("Fuel", "Fuel" + std::to_string(i), "Fuel " + std::to_string(i),
                     DialAt(kRow3, 5 + i), {0, 0, 3, 3, 1, 0, 2, 2, 3},
                     Scale(i == 1 ? "FUEL L" : "FUEL R", "LB x1000", 0, fullMainTank, 0.5, 1, 2,
                           i == 1 ? 40 : 41, {{kRed, 0, 1}}),
                     "needle k on scale k: needle 0 the main tank (percent of the scale's end, "
                     "a full tank), 1 spare"));
    // All three files hang on the single key SFuel. It is 0, so they appear only in the
    // repository.
    for (int i = 1; i <= 3; ++i)
        add(MakeDial("SFuel", "SFuel" + std::to_string(i), "Fuel system " + std::to_string(i),
                     kTemplatePlace, {5, 0, 17, 3, 0, 9, 7, 7, 3},
                     Scale("FUEL", "", 0, 100, 5, 25, 25, 0),
                     "needles 0-6 tanks; captions 0-16; annulars 0-4; icons 0-8 valves"));
    // Only the first has a place on the panel. Custom2 is still written to the cockpit folder,
    // because InSampleCockpit accepts number 2 whatever its key says. All four start on the same
    // frame slot and differ in their title.
    for (int i = 1; i <= 4; ++i)
        add(MakeDial("Custom", "Custom" + std::to_string(i), "Custom " + std::to_string(i),
                     i == 1 ? DialAt(kRow3, 9) : kTemplatePlace, {0, 0, 3, 3, 1, 0, 5, 1, 3},
                     Scale("CUSTOM " + std::to_string(i), "", 0, 100, 5, 10, 20, 16),
                     "needles 0-4 read the frame slots of their NeedleParameter, smoothed"));

    // --- engine gauges, one file per engine: the engine family's table ------------------------
    for (Gauge3D& g : enginegauges::Gauges3D()) add(std::move(g));
    return all;
}

// The engine rows go in first, followed by the radios and the single gauges, and the files are
// listed in that order.
std::vector<Gauge2D> Build2D() {
    std::vector<Gauge2D> all;
    // Leaves the font size and shape at the defaults of Gauge2D. A gauge that needs another size
    // changes all.back() directly after its own add call; a row inserted between the two would
    // take the size instead.
    auto add = [&all](std::string control, std::string file, Layout2D layout, Place p, int fonts,
                      std::string roles) {
        Gauge2D g;
        g.control = std::move(control);
        g.file = std::move(file);
        g.layout = layout;
        g.place = p;
        g.fonts = fonts;
        g.roles = std::move(roles);
        all.push_back(std::move(g));
    };
    // The engine column and the engine readouts along the bottom edge: the engine family's
    // table.
    for (Gauge2D& g : enginegauges::Gauges2D()) all.push_back(std::move(g));
    // Radios along the lower rows; a radio's height follows its width (the radio set-up makes
    // it so), the marker lamps are a strip of their own.
    const struct {
        // The number in the file name, written out because the rows with a real place are not
        // consecutive: 3, 6 and 9 stay at the template place, and their keys are 0 in BuildKeys.
        int n;
        Place place;
    } radios[] = {{1, {466, 0, 72, 148}},   {2, {466, 150, 72, 148}}, {3, kTemplatePlace},
                  {4, {466, 300, 72, 148}}, {5, {466, 450, 72, 148}}, {6, kTemplatePlace},
                  {7, {466, 600, 72, 146}}, {8, {466, 780, 40, 128}}, {9, kTemplatePlace}};
    // The marker strip, number 8, has a single font; the others get a bold one and a smaller plain
    // one from GaugeCfgText.
    for (const auto& r : radios)
        add("NavCom", "NavCom" + std::to_string(r.n), Layout2D::Radio, r.place, r.n == 8 ? 1 : 2,
            "needles 0, 1 active and standby digits (2 the third on three-digit displays); "
            "captions 0-5 labels, 6 the brand; scales 0, 1 the halves; tics 0-4, hubs 0-2 "
            "(markers)");
    // The row at 540 is shared by three gauges with gaps of 4 pixels: this one ends at 480, ApGa
    // runs from 484 to 764 and ModeInd from 768 to 888. The radios above end at 538, and the
    // controls bar below starts at 608.
    add("AutoP", "AutoP", Layout2D::Single, {540, 0, 64, 480}, 2,
        "needles 0-5 the selected values; captions 10-20 the labels; tics 0-9 the lamps");
    add("ApGa", "ApGa", Layout2D::Single, {540, 484, 64, 280}, 2,
        "captions 0-5, 10, 11 buttons, 6-9 modes, 12, 13 labels; tics 0-7 lamps; needles 0, 1");
    add("ModeInd", "ModeInd", Layout2D::Single, {540, 768, 40, 120}, 1,
        "caption 0 the thrust mode; tic 0 its box, tic 1 back colour");
    // A wide bar (more than six times as wide as high): the set-up lays out its 8 x 3 grid.
    add("Cntls", "Cntls", Layout2D::Single, {608, 0, 72, 440}, 1,
        "24 buttons: caption b upper text, b + 24 lower text, tic b lamp; the Box records "
        "bind each button to a function of funlist.txt (InstrumentGauges.cpp)");
    // Two lines of a button's text within its lamp: the bar's layout puts them a quarter unit
    // (a 72nd of the height) apart.
    all.back().fontSize = 5.25;
    // The four gauges from here on stand side by side to the right of the controls bar, which ends
    // at 440. They run from 444 to 764, and the tallest ends at 758, within the panel height of
    // 768.
    add("TrimInd", "TrimInd", Layout2D::Single, {608, 444, 150, 56}, 1,
        "tics 0-9 scale, pointer element 1; caption 0 label, caption 1 the invert flag");
    add("FlapLin", "FlapLin", Layout2D::Single, {608, 502, 150, 56}, 1,
        "tic 1 tape, 2 bar, 3 the flap mark; captions 0 title, 1-4 the labels 0, 5, 15, 30, 5 "
        "the lever's detent");
    all.back().fontSize = 6.5;  // the labels of 0 and 5 flaps stand 8 pixels apart
    add("GearInd", "GearInd", Layout2D::Single, {608, 560, 45, 90}, 1,
        "tics 0 and 1 the gear lamp and back; captions 0, 1");
    add("GenAnn", "GenAnn", Layout2D::Single, {608, 654, 90, 110}, 1,
        "caption 0 the aircraft type, captions 1-7 status lines");
    all.back().fontSize = 7;  // "AUTOBRAKES  RTO" within the box
    return all;
}

// Builds the legends, then pairs of legend and value, then the custom pairs. The file numbers made
// here have to match the keys made in BuildKeys.
std::vector<Label> BuildLabels() {
    std::vector<Label> all;
    // The 21 legends of the MFD area, in the loader's order, and where the sample shows them.
    const char* legends[21] = {
        "N1",         "EGT",        "N2",    "FF/FU", "FUEL LB", "OIL P",      "OIL T",
        "OIL Q",      "VIB",        "HYD P", "HYD Q", "LBx1000", "separator1", "separator2",
        "separator3", "separator4", "EPR",   "OIL",   "FUEL",    "USED",       "T"};
    // The position in the array gives the file number, so an entry put in the middle renames all
    // later files; index 1, EGT, becomes MfdLabel2. Only the first two have a place on the panel,
    // side by side above the engine column, and only their keys are on.
    for (int n = 0; n < 21; ++n) {
        Label l;
        l.control = "MfdLabel";
        l.file = "MfdLabel" + std::to_string(n + 1);
        l.tag = legends[n];
        l.caption = legends[n];
        l.place = n == 0   ? Place{1, 528, 17, 108}
                  : n == 1 ? Place{1, 650, 17, 108}
                           : kTemplatePlace;
        all.push_back(l);
    }
    const char* fields[5][2] = {
        {"TOTFUEL", "0"}, {"GROSSWT", "0"}, {"TAT", "0"}, {"SAT", "0"}, {"XXX", "-X-"}};
    // Each field makes two files with the same number, a legend and its value, both tagged with
    // the field name.
    for (int n = 0; n < 5; ++n) {
        // The first four are placed on the panel, and BuildKeys switches on the same four. The two
        // have to be changed together, or a label would be shown at the template place.
        const bool shown = n < 4;
        Label legend;
        legend.control = "MfdActiveLbl";
        legend.file = "MfdActiveLbl" + std::to_string(n + 1);
        legend.tag = legend.caption = fields[n][0];
        // Rows are 20 high and 22 apart: 586, 608, 630 and 652. The legend ends at 888 and its
        // value starts at 892 on the same row.
        legend.place = shown ? Place{586 + 22 * n, 768, 20, 120} : kTemplatePlace;
        all.push_back(legend);
        Label value;
        value.control = "MfdActiveVal";
        value.file = "MfdActiveVal" + std::to_string(n + 1);
        value.tag = fields[n][0];
        // A starting text only; the tag, not the caption, says which field the label belongs to.
        value.caption = fields[n][1];
        value.place = shown ? Place{586 + 22 * n, 892, 20, 130} : kTemplatePlace;
        value.foreColor = bgr(0, 255, 0);
        // Green lettering on black while the value is above 0, red otherwise.
        value.activeColors = "0 255";
        all.push_back(value);
    }
    // A custom value label shows the frame field its tag numbers, counted as if the frame had
    // no engine block (the display adds 34 per engine from 45 on): tail value t is 44 + t. BATT
    // shows the battery voltage (tail 135), BUS the main bus voltage (tail 138).
    const int customFields[2] = {44 + 135, 44 + 138};
    // Tags count without the engine block: BATT is 44 + 135 = 179 and BUS is 182. With two engines
    // the display adds 68, so BATT reads field 247.
    for (int n = 1; n <= 2; ++n) {
        Label caption;
        caption.control = "CustomLbl";
        caption.file = "CustomLbl" + std::to_string(n);
        // A caption label is tagged with its own file name; only the value label below carries a
        // field number as its tag.
        caption.tag = "CustomLbl" + std::to_string(n);
        caption.caption = n == 1 ? "BATT" : "BUS";
        // Continues the two columns of the MFD fields further down, at 680 and 702, with the same
        // widths and the same step of 22.
        caption.place = {680 + 22 * (n - 1), 768, 20, 120};
        all.push_back(caption);
        Label value;
        value.control = "CustomVal";
        value.file = "CustomVal" + std::to_string(n);
        value.tag = std::to_string(customFields[n - 1]);
        value.caption = "0";
        value.place = {680 + 22 * (n - 1), 892, 20, 130};
        // No activeColors are set here, unlike the MFD values, so the row itself asks for nothing
        // but this green.
        value.foreColor = bgr(0, 255, 0);
        all.push_back(value);
    }
    return all;
}

// The set says what is on and the order array says which keys exist. A name that stands only in
// the set produces no key, so a new gauge has to be entered in the array as well. Gauges with
// several files, such as ND or Fuel, have one key for all of them.
std::vector<PanelKey> BuildKeys() {
    // Every key the loader reads, in its stage order; 1 shows the gauge on the sample panel.
    std::set<std::string> on = {"PFD",
                                "ND",
                                "CDU",
                                "Asi",
                                "Hori",
                                "Alti",
                                "Turnc",
                                "DirInd",
                                "Verti",
                                "Clock1",
                                "FlapInd",
                                "Custom1",
                                "HSInd",
                                "AdfInd",
                                "WetComp",
                                "Fuel",
                                "N1",
                                "N2",
                                "Egtemp",
                                "FFlow",
                                "OilPress",
                                "EngInd",
                                "dgN1",
                                "dgEGT",
                                "dgFF",
                                "dgOilP",
                                "tpN1",
                                "tpEGT",
                                "tpOilP",
                                "EngAnn",
                                "NavCom1",
                                "NavCom2",
                                "NavCom4",
                                "NavCom5",
                                "NavCom7",
                                "NavCom8",
                                "AutoP",
                                "TrimInd",
                                "Cntls",
                                "ApGa",
                                "FlapLin",
                                "GearInd",
                                "ModeInd",
                                "GenAnn",
                                "MfdLabel1",
                                "MfdLabel2",
                                "MfdActiveLbl1",
                                "MfdActiveLbl2",
                                "MfdActiveLbl3",
                                "MfdActiveLbl4",
                                "CustomLbl1"};
    const char* order[] = {
        "PFD",     "ND",       "CDU",      "Asi",     "Hori",     "Alti",    "Turnc",    "DirInd",
        "Verti",   "RadAlt",   "AInd",     "CntInd",  "Clock1",   "FlapInd", "AltAsi",   "BPress",
        "Suction", "Sync",     "Amps",     "Volts",   "RudInd",   "YokeInd", "ATrimInd", "RTrimInd",
        "Custom1", "Custom2",  "HSInd",    "Vor1",    "Vor2",     "AdfInd",  "WetComp",  "Fuel",
        "SFuel",   "MainAnn",  "Egtemp",   "FFlow",   "ManPress", "Oil",     "RpmIn",    "N1",
        "N2",      "EngInd",   "CHTemp",   "ITTemp",  "Prop",     "Torq",    "GasGen",   "VibInd",
        "OilTemp", "OilPress", "HydPress", "TorqPow", "HPress",   "HQuant",  "OilQuant", "dgN1",
        "dgN2",    "dgEGT",    "dgFF",     "dgOilP",  "dgOilT",   "dgVib",   "dgFU",     "dgFT",
        "tpEPR",   "tpN1",     "tpN2",     "tpEGT",   "tpOilP",   "tpOilT",  "tpOilQ",   "tpVib",
        "EngAnn",  "VoltsEng", "AmpsEng",  "NavCom1", "NavCom2",  "NavCom3", "NavCom4",  "NavCom5",
        "NavCom6", "NavCom7",  "NavCom8",  "NavCom9", "AutoP",    "TrimInd", "Cntls",    "ApGa",
        "FlapLin", "GearInd",  "ModeInd",  "GenAnn"};
    // The vector keeps the order of the array, and PanelFileText writes the keys out in that
    // order; the set serves for lookup alone.
    std::vector<PanelKey> keys;
    for (const char* k : order) keys.push_back({k, on.count(k) ? 1 : 0});
    // The limit of 21 has to equal the number of legends in BuildLabels: a label without a key
    // would count as off, and a key without a label would have no file.
    for (int n = 1; n <= 21; ++n) {
        std::string k = "MfdLabel" + std::to_string(n);
        keys.push_back({k, on.count(k) ? 1 : 0});
    }
    // There are no keys for the value labels. InSampleCockpit lets MfdActiveVal follow the legend
    // of the same number.
    for (int n = 1; n <= 5; ++n) {
        std::string k = "MfdActiveLbl" + std::to_string(n);
        keys.push_back({k, on.count(k) ? 1 : 0});
    }
    // Custom label 2 is there but not shown: the loader sets it up, hidden.
    keys.push_back({"CustomLbl1", 1});
    // The 0 makes ShownOnPanel answer false for the label and its value, while InSampleCockpit
    // still accepts both because their number is 2.
    keys.push_back({"CustomLbl2", 0});
    return keys;
}

}  // namespace

// Keep the list ascending and non-empty: the flap dial takes its last entry as the end of its
// scale and its length plus one as the number of annulars.
const std::vector<int>& SampleFlapDetents() {
    static const std::vector<int> detents{0, 1, 2, 5, 10, 15, 25, 30, 40};
    return detents;
}

// The static is initialised once, even when several threads make the first call, and references
// into it stay good because nothing alters the vector afterwards.
const std::vector<Gauge3D>& Gauges3D() {
    static const std::vector<Gauge3D> all = Build();
    return all;
}

const std::vector<Gauge2D>& Gauges2D() {
    static const std::vector<Gauge2D> all = Build2D();
    return all;
}

const std::vector<Label>& Labels() {
    static const std::vector<Label> all = BuildLabels();
    return all;
}

// The lookups below search this list from front to back, so if a key stood in it twice the first
// entry would win.
const std::vector<PanelKey>& PanelKeys() {
    static const std::vector<PanelKey> all = BuildKeys();
    return all;
}

// Stricter than InSampleCockpit in two places. Of the seven ND files only ND1 counts, since all
// share one spot, and a custom gauge or label needs its key on: CustomVal2 has files in the
// cockpit, but CustomLbl2 is 0, so the answer is false.
bool ShownOnPanel(const std::string& control, const std::string& file) {
    if (control == "ND") return file == "ND1" && InSampleCockpit(control, file);
    if (control == "Custom" || control == "CustomLbl" || control == "CustomVal") {
        // Assumes the file name begins with the control name; substr throws if the file name is
        // the shorter one.
        const std::string rest = file.substr(control.size());
        // A custom value has no key of its own and follows the label of the same number, so
        // CustomVal1 asks for CustomLbl1.
        const std::string key = (control == "Custom" ? "Custom" : "CustomLbl") + rest;
        for (const PanelKey& k : PanelKeys())
            if (k.key == key) return k.value == 1;
        // Reached when no key has that name, as for Custom3 and Custom4, which exist in the
        // repository alone.
        return false;
    }
    // For all other controls, being in the cockpit and being shown are the same thing.
    return InSampleCockpit(control, file);
}

// The list is empty, so a loop over it does nothing. It is static so that the returned reference
// stays valid after the call.
const std::vector<std::pair<std::string, std::string>>& Overlays() {
    static const std::vector<std::pair<std::string, std::string>> overlays;
    return overlays;
}

// Decides whether a gauge's file also goes into the cockpit folder. Controls with their own naming
// are dealt with first, and what remains is taken to be a per-engine array, so a new control that
// is neither single nor per-engine needs its own test above the last lines.
bool InSampleCockpit(const std::string& control, const std::string& file) {
    // A key that is missing gives the same answer as one set to 0, so a misspelt name silently
    // leaves a gauge out.
    auto on = [](const std::string& key) {
        for (const PanelKey& k : PanelKeys())
            if (k.key == key) return k.value == 1;
        return false;
    };
    const std::string rest = file.substr(control.size());
    // Runs before any control is tested, so each file name has to be the control name followed by
    // nothing or by a number: Fuel2 gives 2 and PFD gives 0. A rest that does not start with a
    // number makes stoi throw.
    const int number = rest.empty() ? 0 : std::stoi(rest);
    // Keys named after the file: single gauges, radios, MFD legends, custom gauges and labels
    // (which the loader sets up from number 2 on whether shown or not).
    if (control == file || control == "NavCom" || control == "MfdLabel" ||
        control == "MfdActiveLbl")
        return on(file);
    // The value goes wherever its legend goes: MfdActiveVal3 asks for the key MfdActiveLbl3.
    if (control == "MfdActiveVal") return on("MfdActiveLbl" + rest);
    if (control == "Custom" || control == "CustomLbl" || control == "CustomVal") {
        // Custom gauges have keys under their own name, while custom labels and values share the
        // CustomLbl keys.
        const std::string key = (control == "Custom" ? "Custom" : "CustomLbl") + rest;
        // Number 2 passes although its key is 0; number 1 passes through its key, and Custom3
        // fails because it has none.
        return number == 2 || on(key);
    }
    // One key admits all seven mode files, so the cockpit has a definition for each mode even
    // though ShownOnPanel accepts only the first.
    if (control == "ND") return on("ND");
    // The key is the bare control name and the number is not checked, so both Fuel files are in
    // and all three SFuel files are out.
    if (control == "Fuel" || control == "SFuel") return on(control);
    // Per-engine arrays: the sample has two engines.
    std::string key = control == "dgHP"   ? "HPress"
                      : control == "dgHQ" ? "HQuant"
                      : control == "dgOQ" ? "OilQuant"
                                          : control;
    // A file numbered 3 or 4 is left out even when its key is on, and so is a number of 0. The
    // limit of 2 goes with the Engines value in PanelFileText.
    return number >= 1 && number <= 2 && on(key);
}

}  // namespace gaugeart::cockpit
