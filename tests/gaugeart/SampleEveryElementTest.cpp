// Every element of every gauge of the sample cockpit, and of the gauge kinds it does not show
// (the Cessna PFD, the classic radio altimeter, the attitude director, the styled engine
// gauges), for every field of the frame: a field that goes bad in flight shows on each element
// exactly as the same field never good shows (needles, tapes, drums, cards, bugs, bands,
// pictures, lamps, colours and readouts), an element that reads the field shows no reading
// (taken off, or its number "---"), and a good value reads again. Nothing here names which
// display reads which field: the elements that read a field are the ones a good value changes.
// What is compared is what each element is given (its values, colours and texts), so the
// displays' drawing is left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/engine/EngineState.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/ControlFunctions.h"
#include "displays/instruments/InstrumentCommon.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "platform/agauge/AGauge.h"
#include "platform/agauge/NoReading.h"
#include "platform/forms/Controls.h"
#include "platform/vb/FileIO.h"
#include "simlink/FrameFieldTable.h"

namespace {

namespace fs = std::filesystem;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// What every element shows, one line each, in the order the panel holds them: "on" or "off"
// first for the kinds that can be taken off, then where it stands, its colour and its text.
// The elements are the same in every state of one panel, so their names are made once.
struct Snapshot {
    std::vector<std::string> lines;
};

class Elements {
  public:
    explicit Elements(frmPanel& p) : panel_(p) {}
    Snapshot Take() {
        Snapshot out;
        naming_ = names_.empty();
        out_ = &out;
        Panel();
        out_ = nullptr;
        EXPECT_EQ(out.lines.size(), names_.size()) << "the panel's elements changed";
        out.lines.resize(names_.size());
        return out;
    }
    const std::string& Name(size_t i) const { return names_[i]; }

  private:
    template <class NameOf>
    void Add(NameOf&& name, std::string line) {
        if (naming_) names_.push_back(name());
        out_->lines.push_back(std::move(line));
    }

    void Elements3D(UserVistrel& g, const std::string& gauge) {
        ElementShapes& sh = g.Shapes();
        auto on = [](bool v) { return std::string(v ? "on" : "off"); };
        // Where an element that is off would stand, and its colour, show nowhere.
        auto each = [&](ElementTable& t, const char* kind, auto line) {
            for (size_t i = 0; i < t.Size(); ++i) {
                if (!t.slots[i]) continue;
                std::string l = line(*t.slots[i]);
                if (l.rfind("off", 0) == 0) l = "off";
                Add([&] { return gauge + " " + kind + " " + std::to_string(i); }, std::move(l));
            }
        };
        each(sh.needles, "needle", [&](clsShapes3D& e) {
            return on(e.NeedleOn()) + " at " + Num(e.NeedleValue()) + " colour " +
                   std::to_string(e.NeedleColor());
        });
        each(sh.digitals, "needle readout", [&](clsShapes3D& e) { return "text " + e.Caption(); });
        each(sh.tics, "tic ring", [&](clsShapes3D& e) {
            return on(e.TicON()) + " at " + Num(e.TicValue()) + " colour " +
                   std::to_string(e.TicColor());
        });
        each(sh.bugs, "bug", [&](clsShapes3D& e) {
            return on(e.BugOn()) + " at " + Num(e.BugValue()) + " colour " +
                   std::to_string(e.BugColor());
        });
        each(sh.annulars, "band", [&](clsShapes3D& e) {
            return on(e.AnnularOn()) + " at " + Num(e.AnnularValue()) + " colour " +
                   std::to_string(e.AnnularColor());
        });
        each(sh.icons, "icon", [&](clsShapes3D& e) {
            return on(e.IconOn()) + " at " + Num(e.IconValue()) + " colour " +
                   std::to_string(e.IconColor());
        });
        each(sh.captions, "caption", [&](clsShapes3D& e) {
            return on(e.CaptionOn()) + " colour " + std::to_string(e.CaptionColor()) + " text " +
                   e.Caption();
        });
        if (g.HasBackImage())
            Add([&] { return gauge + " card picture"; },
                g.BackPictureNoReading() ? "off" : "on at " + Num(g.BackPicValue()));
        if (g.HasMaskImage())
            Add([&] { return gauge + " mask picture"; },
                g.MaskPictureNoReading() ? "off" : "on at " + Num(g.MaskpicValue()));
    }

    void Elements2D(agauge::AGauge& g, const std::string& gauge) {
        Add([&] { return gauge; }, g.Visible() ? "on" : "off");
        for (int16_t i = 0; i < g.Tics(); ++i) {
            g.TicID(i);
            Add([&] { return gauge + " tic " + std::to_string(i); },
                "x " + Num(g.TicOuterRadius()) + " colour " + std::to_string(g.TicColor()));
        }
        for (int16_t i = 0; i < g.Captions(); ++i) {
            g.CaptionID(i);
            Add([&] { return gauge + " caption " + std::to_string(i); },
                "colour " + std::to_string(g.CaptionColor()) + " text " + g.CaptionText());
        }
        for (int16_t i = 0; i < g.Needles(); ++i) {
            g.NeedleID(i);
            Add([&] { return gauge + " readout " + std::to_string(i); }, "text " + g.NeedleText());
        }
        for (int16_t i = 0; i < g.Pointers(); ++i) {
            g.PointerID(i);
            Add([&] { return gauge + " pointer " + std::to_string(i); },
                "at " + Num(g.PointerPosition()));
        }
    }

    void Panel() {
        for (panel::GaugeCollection* c : panel_.Collections()) {
            for (const panel::PanelGauge& h : *c) {
                const std::string name =
                    h.Name() + (h.Index() >= 0 ? "(" + std::to_string(h.Index()) + ")" : "");
                if (UserVistrel* g = h.Vistrel()) {
                    Add([&] { return name; }, h.Visible() ? "on" : "off");
                    Elements3D(*g, name);
                } else if (agauge::AGauge* a = h.AGauge()) {
                    Elements2D(*a, name);
                } else if (forms::Label* l = h.Label()) {
                    Add([&] { return name; }, std::string(l->Visible() ? "on" : "off") +
                                                  " colour " + std::to_string(l->ForeColor()) +
                                                  " text " + l->Caption());
                }
            }
        }
        // The controls bar's lamps and captions.
        for (int16_t f = 1; f <= 90; ++f) {
            std::string line = "raises";
            try {
                const instruments::FunctionState st =
                    instruments::EvaluateControlFunction(f, panel::State());
                line = "lamp " + std::to_string(static_cast<int>(st.lamp)) + " text " +
                       st.caption.value_or("");
            } catch (const std::exception&) {
            }
            Add([&] { return "controls bar function " + std::to_string(f); }, std::move(line));
        }
    }

    frmPanel& panel_;
    std::vector<std::string> names_;
    bool naming_ = false;
    Snapshot* out_ = nullptr;
};

bool HasDigit(const std::string& s) {
    for (char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// Two lines alike word by word: the same words, the numbers as `close` takes them (the word
// before a number says what it is: "at", "x", "text"); colours alike only when the same.
template <class Close>
bool AlikeBy(const std::string& a, const std::string& b, Close&& close) {
    if (a == b) return true;
    std::stringstream x(a), y(b);
    std::string u, v, before;
    for (; x >> u; before = u) {
        if (!(y >> v)) return false;
        if (u == v) continue;
        if (before == "colour") return false;
        char* ue = nullptr;
        char* ve = nullptr;
        const double p = std::strtod(u.c_str(), &ue), q = std::strtod(v.c_str(), &ve);
        if (*ue || *ve || ue == u.c_str() || ve == v.c_str()) return false;
        if (!close(before, u, v, p, q)) return false;
    }
    return !(y >> v);
}

// Two lines alike: the same words, the numbers within what the smoothing of the values and
// needles still moves between the states (a few per cent); a stale value differs by far more.
bool Alike(const std::string& a, const std::string& b, double within = 0.03) {
    return AlikeBy(a, b, [within](const std::string&, const std::string&, const std::string&,
                                  double p, double q) {
        return std::fabs(p - q) <= within * std::max({std::fabs(p), std::fabs(q), 1.0});
    });
}

// The twin's cruise frame (engine 1's block and the tail as for two engines) with one field
// replaced, through the panel's tick and its display cycle, element by element.
class FieldTable {
  public:
    explicit FieldTable(frmPanel& p) : panel_(p), elements_(p) {
        std::stringstream in(FlightData().SimDataFrame);
        for (std::string t; std::getline(in, t, ' ');) cruise_.push_back(t);
        while (data_ < cruise_.size() && cruise_[data_] != "Data") ++data_;
    }
    // The cruise frame's own token of the field.
    const std::string& Good(int32_t index) const {
        return cruise_.at(data_ + static_cast<size_t>(index) - 1);
    }
    // The field after the last one before "end".
    int32_t End() const { return static_cast<int32_t>(cruise_.size() - data_) - 1; }

    // The faults the table finds over the fields from `first` to before `end` that `take`
    // takes: each gone bad (as `bad`) against the same field never good.
    std::vector<std::string> Run(int32_t first, int32_t end, const std::function<bool(int32_t)>& take,
                                 const std::string& bad = "-1.#IND") {
        return Run(first, end, take, [&](int32_t) { return bad; });
    }
    // The same with each field's own bad token.
    std::vector<std::string> Run(int32_t first, int32_t end, const std::function<bool(int32_t)>& take,
                                 const std::function<std::string(int32_t)>& badOf) {
        const panel::PanelState& s = panel::State();
        std::vector<std::string> faults;
        // Every field good, and what the display cycle smooths settled.
        Snapshot last = Shown(first, Good(first));
        Settle(last);
        for (int32_t index = first; index < end; ++index) {
            if (!take(index)) continue;
            const std::string good = Good(index);
            const std::string bad = badOf(index);
            // As after a load: no field has had a value yet, the panel's power on.
            panel::State().ResetForLoad();
            panel::State().BatterySwitch = 1;
            panel::ResetErrorLog();
            const Snapshot never = Shown(index, bad);
            if (s.FieldHasReading(index)) continue;  // a text field: any token is its value
            const Snapshot shown = Shown(index, good);
            const Snapshot goneBad = Shown(index, bad);
            last = Shown(index, good);
            const Snapshot& again = last;
            const std::string field =
                "field " + std::to_string(index) + " (good \"" + good + "\")";
            for (size_t i = 0; i < never.lines.size(); ++i) {
                const std::string& v = never.lines[i];
                const std::string& k = elements_.Name(i);
                if (!Alike(v, goneBad.lines[i]))
                    faults.push_back(field + ": " + k + ": never good \"" + v + "\", gone bad \"" +
                                     goneBad.lines[i] + "\"");
                // The elements that read the field show none while it has none, and read again.
                const std::string& g = shown.lines[i];
                if (Alike(g, v)) continue;
                readers_.insert(k.substr(0, k.find(' ')));
                if (Alike(again.lines[i], v))
                    faults.push_back(field + ": " + k + " reads nothing again (\"" + v + "\")");
                const bool offNow = v.rfind("off", 0) == 0;
                const size_t text = v.find(" text ");
                const bool movable = v.find(" at ") != std::string::npos;
                if (movable && !offNow &&
                    !Alike(v.substr(0, v.find(" colour")), g.substr(0, g.find(" colour"))))
                    faults.push_back(field + ": " + k + " stands at \"" + v +
                                     "\" without a reading (\"" + g + "\" with one)");
                if (text != std::string::npos && !offNow) {
                    const std::string t = v.substr(text + 6), tg = g.substr(g.find(" text ") + 6);
                    if (t != tg && HasDigit(tg) && t.find(noreading::kText) == std::string::npos &&
                        !t.empty())
                        faults.push_back(field + ": " + k + " reads \"" + t +
                                         "\" without a reading (\"" + tg + "\" with one)");
                }
            }
            // What the field moved settles before the next field (the frame is the cruise
            // frame again).
            Settle(last);
        }
        return faults;
    }

  private:
    std::string Frame(int32_t index, const std::string& token) const {
        std::string out;
        for (size_t i = 0; i < cruise_.size(); ++i)
            out += (i == data_ + static_cast<size_t>(index) - 1 ? token : cruise_[i]) + " ";
        return out;
    }
    Snapshot Shown(int32_t index, const std::string& token, int ticks = 10) {
        FlightData().SimDataFrame = Frame(index, token);
        for (int tick = 0; tick < ticks; ++tick) panel_.StartPanel();
        panel_.display();
        return elements_.Take();
    }
    // The display cycle run on the cruise frame until what it shows holds still (the smoothed
    // values and needles a cycle before moved); `last` is what it showed last.
    void Settle(Snapshot& last) {
        for (int i = 0; i < 80; ++i) {
            Snapshot now = Shown(3, Good(3), 1);
            bool still = true;
            for (size_t k = 0; k < now.lines.size() && still; ++k)
                still = Alike(now.lines[k], last.lines[k], 0.002);
            last = std::move(now);
            if (still) return;
        }
    }

  public:
    std::set<std::string> readers_;
  private:
    frmPanel& panel_;
    Elements elements_;
    std::vector<std::string> cruise_;
    size_t data_ = 0;
};

// The engine's inserted targets and the reserved places are the panel's own, as are the ND's
// range and map options (tail slots 191, 196, 200, 201), which the panel's keys set between the
// frame's changes of them; the engine count places the tail.
bool FrameField(int32_t index) {
    if (index >= 45 + 25 && index <= 78) return false;
    return index != 191 + 34 && index != 196 + 34 && index != 200 + 34 && index != 201 + 34;
}

// The stand-in's flight in its climb on the FS link: the engines running, a VOR received, the
// autopilot flying a selected altitude, heading and speed, so that a field's good value is
// none of the values the field never good reads (a fixed state's zeros would hide a stale one).
void ServeClimb(simserver::SimKind kind = simserver::SimKind::FS) {
    simserver::ScriptedFlight flight(kind, sampletest::SampleStations());
    simserver::OffsetSpace space(kind);
    flight.Update(700, space);
    sampletest::ServeSpace(space, kind);
}

// The field table's row of a field of the climb's frame (two engine blocks) that has a range.
const FrameFieldTable::Row* Ranged(int32_t index) {
    const FrameFieldTable::Row* row = FrameFieldTable::At(index, 2);
    return row && (row->lo > -1e300 || row->hi < 1e300) ? row : nullptr;
}

// What the table compares is what the display routines give the elements: their drawing is
// left out, and comes back after.
class ValuesOnly : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        instruments::SetRenderHook([](UserVistrel&) {});
        engine::SetRenderHook([](UserVistrel&) {});
        glass::SetRenderHook([](UserVistrel&) {});
    }
    static void TearDownTestSuite() {
        instruments::SetRenderHook({});
        engine::SetRenderHook(nullptr);
        glass::SetRenderHook({});
    }
};

using SampleEveryElement = ValuesOnly;

TEST_F(SampleEveryElement, EachFieldGoneBadShowsAsNeverGoodOnEveryElement) {
    ASSERT_TRUE(sampletest::Sample().Loaded());
    ServeClimb();
    FieldTable table(sampletest::Sample().Panel());
    const std::vector<std::string> faults = table.Run(3, table.End(), FrameField);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " elements";
}

// On either link's frame, every field no number, and every field with a range of values an
// aircraft can have an infinity or a number just outside the range, shows on every element as
// the same field never good does, and a good value reads again.
TEST_F(SampleEveryElement, EachFieldWithoutAReadingShowsAsNeverGoodOnEitherLink) {
    ASSERT_TRUE(sampletest::Sample().Loaded());
    std::vector<std::string> faults;
    auto add = [&](const char* what, const std::vector<std::string>& found) {
        for (const std::string& f : found) faults.push_back(std::string(what) + ": " + f);
    };
    auto ranged = [](int32_t index) { return FrameField(index) && Ranged(index) != nullptr; };
    auto outside = [](bool above) {
        return [above](int32_t index) {
            const FrameFieldTable::Row& r = *Ranged(index);
            char v[32];
            std::snprintf(v, sizeof v, "%.10g", above ? r.hi + 1 : r.lo - 1);
            return (above ? r.hi < 1e300 : r.lo > -1e300) ? std::string(v) : std::string("1.#INF");
        };
    };
    for (const simserver::SimKind kind : {simserver::SimKind::FS, simserver::SimKind::XPlane}) {
        const bool xplane = kind == simserver::SimKind::XPlane;
        ServeClimb(kind);
        FieldTable table(sampletest::Sample().Panel());
        // The FS link's frame with every field no number is the test above.
        if (xplane) add("X-Plane, no number", table.Run(3, table.End(), FrameField));
        add(xplane ? "X-Plane, infinity" : "FS, infinity",
            table.Run(3, table.End(), ranged, std::string("1.#INF")));
        add(xplane ? "X-Plane, above" : "FS, above", table.Run(3, table.End(), ranged, outside(true)));
        add(xplane ? "X-Plane, below" : "FS, below",
            table.Run(3, table.End(), ranged, outside(false)));
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " elements";
}

// Two lines alike to what a display resolves: as Alike, and besides a position within half a
// unit of the element's scale (the two links' conversions of the altitude are 5 ft apart at
// 10,000 ft, half a unit of the selected-altitude bug), a number shown one step of its last digit
// apart (a temperature rounded on either side of its half), and an angle a full turn round (the
// FS link gives the bank from 0 to 360, the X-Plane link from -180 to 180).
bool AlikeToResolution(const std::string& a, const std::string& b) {
    return AlikeBy(a, b, [](const std::string& before, const std::string& u, const std::string& v,
                            double p, double q) {
        const double d = std::fabs(p - q);
        const bool position = before == "at" || before == "x";
        const bool lastDigit = before == "text" && u.find('.') == std::string::npos &&
                               v.find('.') == std::string::npos && d <= 1;
        const double turn = 2 * 3.14159265358979;
        const bool fullTurn = std::fabs(d - turn) < 0.01 || std::fabs(d - 360) < 0.5;
        return (position && d <= 0.5) || lastDigit || fullTurn || Alike(u, v);
    });
}

// One link's frame at a moment of the scripted flight (two engine blocks).
std::vector<std::string> FlightFrame(simserver::ScriptedFlight& flight, simserver::SimKind kind,
                                     double seconds) {
    simserver::OffsetSpace space(kind);
    flight.Update(seconds, space);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;
    decodetest::DecodeTick(space, kind == simserver::SimKind::XPlane, g, static_cast<int>(seconds));
    return decodetest::Tokens(g.SimDataFrame);
}

// The scripted flight on both links side by side, from the gate (the flaps out for the take-off)
// to the landing: at each moment every element of the sample cockpit reads the same on either
// link, within what the smoothing and the two links' conversions leave apart, the fields one link
// does not give taken as the other gives them; and neither link's flight puts an error in the
// log, which takes every text the status bar and the panel's line show.
TEST_F(SampleEveryElement, TheScriptedFlightReadsTheSameOnEitherLinkWithNoError) {
    frmPanel& p = sampletest::Sample().Panel();
    simserver::ScriptedFlight fs(simserver::SimKind::FS, sampletest::SampleStations());
    simserver::ScriptedFlight xp(simserver::SimKind::XPlane, sampletest::SampleStations());
    Elements elements(p);
    std::vector<double> moments;
    for (double t = 0; t < 120; t += 10) moments.push_back(t);
    for (double t = 120; t < simserver::ScriptedFlight::kLoopSeconds; t += 60) moments.push_back(t);
    std::vector<std::string> faults;
    std::string said;
    for (const simserver::SimKind kind : {simserver::SimKind::FS, simserver::SimKind::XPlane}) {
        panel::State().ResetForLoad();
        panel::State().BatterySwitch = 1;
        panel::ResetErrorLog();
        const size_t before = sampletest::LogText().size();
        for (const double t : moments) {
            const std::vector<std::string> frame = FlightFrame(
                kind == simserver::SimKind::FS ? fs : xp, kind, t);
            std::string text;
            for (const std::string& token : frame) text += token + " ";
            FlightData().SimDataFrame = text;
            p.StartPanel();
            // The window brought to the front, as a user does, after the first frame.
            if (t == moments.front()) p.Form_Activate();
            p.display();
        }
        said += sampletest::LogText().substr(before);
    }
    EXPECT_EQ(said.find("Error"), std::string::npos) << said;
    EXPECT_EQ(said.find("Division"), std::string::npos) << said;
    EXPECT_EQ(said.find("Overflow"), std::string::npos) << said;
    EXPECT_EQ(said.find("does not fit"), std::string::npos) << said;

    for (const double t : moments) {
        const std::vector<std::string> fsFrame = FlightFrame(fs, simserver::SimKind::FS, t);
        std::vector<std::string> xpFrame = FlightFrame(xp, simserver::SimKind::XPlane, t);
        ASSERT_EQ(fsFrame.size(), xpFrame.size()) << t << " s";
        for (size_t i = 0; i < xpFrame.size(); ++i)
            if (decodetest::OneLinkOnly(static_cast<int32_t>(i) + 1)) xpFrame[i] = fsFrame[i];
        Snapshot shown[2];
        int k = 0;
        for (const std::vector<std::string>* frame : {&fsFrame, const_cast<const std::vector<std::string>*>(&xpFrame)}) {
            std::string text;
            for (const std::string& token : *frame) text += token + " ";
            FlightData().SimDataFrame = text;
            // What the tick and the display cycle smooth settles first.
            for (int tick = 0; tick < 120; ++tick) p.StartPanel();
            p.display();
            Snapshot last = elements.Take();
            for (int cycle = 0; cycle < 200; ++cycle) {
                p.StartPanel();
                p.display();
                Snapshot now = elements.Take();
                bool still = true;
                for (size_t n = 0; n < now.lines.size() && still; ++n)
                    still = Alike(now.lines[n], last.lines[n], 0.001);
                last = std::move(now);
                if (still) break;
            }
            shown[k++] = std::move(last);
        }
        for (size_t i = 0; i < shown[0].lines.size(); ++i)
            if (!AlikeToResolution(shown[0].lines[i], shown[1].lines[i]))
                faults.push_back(std::to_string(static_cast<int>(t)) + " s: " + elements.Name(i) +
                                 ": FS \"" + shown[0].lines[i] + "\", X-Plane \"" +
                                 shown[1].lines[i] + "\"");
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " elements";
}

// The sample cockpit with the gauge kinds it does not show, and only those: the Cessna PFD in
// place of the Boeing one, the classic radio altimeter, the attitude director in its "Dash"
// style, and the engine gauges in the styles that replace their kind's rule ("Cessna" oil,
// "Mooney" oil temperature, "Cessna" and "Baron" EGT, "Dash" N2).
void OtherGaugeKinds(const fs::path& root) {
    const fs::path cockpit = root / "Cockpits" / "Generic";
    const fs::path gauges = cockpit / "gauges1";
    const fs::path repository = root / "Repository" / "Generic";
    fs::copy_file(cockpit / "gauges2" / "PFD.ini", gauges / "PFD.ini",
                  fs::copy_options::overwrite_existing);
    auto rewrite = [](const fs::path& file, const std::function<std::string(const std::string&)>& line) {
        std::ifstream in(file, std::ios::binary);
        std::string out, l;
        while (std::getline(in, l)) {
            const bool cr = !l.empty() && l.back() == '\r';
            if (cr) l.pop_back();
            out += line(l) + (cr ? "\r\n" : "\n");
        }
        in.close();
        std::ofstream(file, std::ios::binary) << out;
    };
    const std::pair<const char*, const char*> styled[] = {
        {"RadAlt", "Generic"}, {"AInd", "Dash"},      {"Oil1", "Cessna"},  {"Oil2", "Cessna"},
        {"OilTemp1", "Mooney"}, {"OilTemp2", "Mooney"}, {"Egtemp1", "Cessna"}, {"Egtemp2", "Baron"},
        {"N21", "Dash"},       {"N22", "Dash"}};
    for (const auto& [gauge, codeBase] : styled) {
        const fs::path file = gauges / (std::string(gauge) + ".ini");
        if (!fs::exists(file)) fs::copy_file(repository / (std::string(gauge) + ".ini"), file);
        rewrite(file, [cb = std::string(codeBase)](const std::string& l) {
            return l.rfind("CodeBase=", 0) == 0 ? "CodeBase=" + cb : l;
        });
    }
    static const char* const kOn[] = {"PFD", "RadAlt", "AInd", "Oil", "OilTemp", "Egtemp", "N2"};
    bool inGauges = false;
    rewrite(cockpit / "panel1.ini", [&](const std::string& l) {
        if (!l.empty() && l[0] == '[') inGauges = l == "[Gauges]";
        const size_t eq = l.find('=');
        if (!inGauges || eq == std::string::npos) return l;
        const std::string key = l.substr(0, eq);
        const bool on = std::find(std::begin(kOn), std::end(kOn), key) != std::end(kOn);
        return key + "=" + (on ? "1" : "0");
    });
}

using OtherKindsEveryElement = ValuesOnly;

TEST_F(OtherKindsEveryElement, EachFieldGoneBadShowsAsNeverGoodOnEveryElement) {
    sampletest::SamplePanel& sample = sampletest::SampleOf("other gauge kinds", OtherGaugeKinds);
    ASSERT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    ASSERT_EQ(p.PFD.Gauge().Family(), "Cessna");
    ASSERT_TRUE(p.RadAlt.Visible());
    ASSERT_TRUE(p.AInd.Gauge().Enabled());
    ASSERT_EQ(p.AInd.Gauge().CodeBase(), "Dash");
    ASSERT_EQ(p.Egtemp(1).Gauge().CodeBase(), "Baron");
    ASSERT_TRUE(p.Oil(0).Visible());
    ASSERT_TRUE(p.OilTemp(0).Visible());
    ServeClimb();
    FieldTable table(p);
    const std::vector<std::string> faults = table.Run(3, table.End(), FrameField);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " elements";
}

// A word the link cannot convert reaches the panel as the table's no number, on each link: the
// radio altitude's word out of range (FS) and the X-Plane plug-in's NaN word for the pitch, each
// read by a gauge kind the sample does not show (the classic radio altimeter, the attitude
// director), which then shows it as the table does.
TEST_F(OtherKindsEveryElement, AWordTheLinkCannotConvertIsTheTablesNoNumberOnEachLink) {
    sampletest::SamplePanel& sample = sampletest::SampleOf("other gauge kinds", OtherGaugeKinds);
    ASSERT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    struct Case {
        simserver::SimKind kind;
        simserver::Assignment word;
        int32_t field;
        std::function<bool(frmPanel&)> shows;
    };
    auto needle = [](UserVistrel& g, int16_t n) {
        g.NeedleID(n);
        return g.NeedleOn();
    };
    auto tic = [](UserVistrel& g, int16_t t) {
        g.TicID(t);
        return g.TicON();
    };
    const Case cases[] = {
        {simserver::SimKind::FS, {0x0574, {0xFF, 0xFF, 0xFF, 0x7F}}, 7,
         [&](frmPanel& q) { return needle(q.RadAlt.Gauge(), 0); }},
        {simserver::SimKind::XPlane, {0x0578, {0x00, 0x00, 0x00, 0x80}}, 10,
         [&](frmPanel& q) { return tic(q.AInd.Gauge(), 18) || needle(q.AInd.Gauge(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        sampletest::Serve("cruise", c.kind);
        for (int tick = 0; tick < 5; ++tick) p.StartPanel();
        p.display();
        ASSERT_TRUE(c.shows(p)) << "a good value shows";
        sampletest::Serve("cruise", c.kind, {c.word});
        std::vector<std::string> tokens;
        std::stringstream in(FlightData().SimDataFrame);
        for (std::string t; std::getline(in, t, ' ');) tokens.push_back(t);
        size_t data = 0;
        while (tokens.at(data) != "Data") ++data;
        EXPECT_EQ(tokens.at(data + static_cast<size_t>(c.field) - 1), "-1.#IND");
        for (int tick = 0; tick < 5; ++tick) p.StartPanel();
        p.display();
        EXPECT_FALSE(panel::State().FieldHasReading(c.field));
        EXPECT_FALSE(c.shows(p)) << "no reading shows as the table's no number";
    }
}

}  // namespace
