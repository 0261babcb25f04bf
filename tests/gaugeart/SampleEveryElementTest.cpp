// Every element of every gauge of the sample cockpit, for every field of the frame: a field
// that goes bad in flight shows on each element exactly as the same field never good shows
// (needles, tapes, drums, cards, bugs, bands, pictures, lamps, colours and readouts), an element
// that reads the field shows no reading (taken off, or its number "---"), and a good value
// reads again. Nothing here names which display reads which field: the elements that read a
// field are the ones a good value changes.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/instruments/ControlFunctions.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "platform/agauge/AGauge.h"
#include "platform/agauge/NoReading.h"
#include "platform/forms/Controls.h"

namespace {

using Snapshot = std::map<std::string, std::string>;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// What an element shows, as one line each: "on" or "off" first for the kinds that can be taken
// off, then where it stands, its colour and its text.
void Elements3D(UserVistrel& g, const std::string& gauge, Snapshot& out) {
    ElementShapes& sh = g.Shapes();
    auto on = [](bool v) { return std::string(v ? "on" : "off"); };
    // Where an element that is off would stand, and its colour, show nowhere.
    auto each = [&](ElementTable& t, const char* kind, auto line) {
        for (size_t i = 0; i < t.Size(); ++i) {
            if (!t.slots[i]) continue;
            std::string l = line(*t.slots[i]);
            if (l.rfind("off", 0) == 0) l = "off";
            out[gauge + " " + kind + " " + std::to_string(i)] = l;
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
        return on(e.BugOn()) + " at " + Num(e.BugValue()) + " colour " + std::to_string(e.BugColor());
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
        out[gauge + " card picture"] =
            g.BackPictureNoReading() ? "off" : "on at " + Num(g.BackPicValue());
    if (g.HasMaskImage())
        out[gauge + " mask picture"] =
            g.MaskPictureNoReading() ? "off" : "on at " + Num(g.MaskpicValue());
}

void Elements2D(agauge::AGauge& g, const std::string& gauge, Snapshot& out) {
    out[gauge] = g.Visible() ? "on" : "off";
    for (int16_t i = 0; i < g.Tics(); ++i) {
        g.TicID(i);
        out[gauge + " tic " + std::to_string(i)] =
            "x " + Num(g.TicOuterRadius()) + " colour " + std::to_string(g.TicColor());
    }
    for (int16_t i = 0; i < g.Captions(); ++i) {
        g.CaptionID(i);
        out[gauge + " caption " + std::to_string(i)] =
            "colour " + std::to_string(g.CaptionColor()) + " text " + g.CaptionText();
    }
    for (int16_t i = 0; i < g.Needles(); ++i) {
        g.NeedleID(i);
        out[gauge + " readout " + std::to_string(i)] = "text " + g.NeedleText();
    }
    for (int16_t i = 0; i < g.Pointers(); ++i) {
        g.PointerID(i);
        out[gauge + " pointer " + std::to_string(i)] = "at " + Num(g.PointerPosition());
    }
}

Snapshot Everything(frmPanel& p) {
    Snapshot out;
    for (panel::GaugeCollection* c : p.Collections()) {
        for (const panel::PanelGauge& h : *c) {
            const std::string name =
                h.Name() + (h.Index() >= 0 ? "(" + std::to_string(h.Index()) + ")" : "");
            if (UserVistrel* g = h.Vistrel()) {
                out[name] = h.Visible() ? "on" : "off";
                Elements3D(*g, name, out);
            } else if (agauge::AGauge* a = h.AGauge()) {
                Elements2D(*a, name, out);
            } else if (forms::Label* l = h.Label()) {
                out[name] = std::string(l->Visible() ? "on" : "off") + " colour " +
                            std::to_string(l->ForeColor()) + " text " + l->Caption();
            }
        }
    }
    // The controls bar's lamps and captions.
    for (int16_t f = 1; f <= 90; ++f) {
        try {
            const instruments::FunctionState st =
                instruments::EvaluateControlFunction(f, panel::State());
            out["controls bar function " + std::to_string(f)] =
                "lamp " + std::to_string(static_cast<int>(st.lamp)) + " text " +
                st.caption.value_or("");
        } catch (const std::exception&) {
        }
    }
    return out;
}

bool HasDigit(const std::string& s) {
    for (char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// Two lines alike: the same words, the numbers within what the smoothing of the values and
// needles still moves between the states (a few per cent); a stale value differs by far more.
bool Alike(const std::string& a, const std::string& b, double within = 0.03) {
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
        if (std::fabs(p - q) > within * std::max({std::fabs(p), std::fabs(q), 1.0})) return false;
    }
    return !(y >> v);
}

// A field of the twin's frame (engine 1's block and the tail as for two engines).
struct Field {
    int32_t index;
    std::string name;
};

class SampleEveryElement : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(sampletest::Sample().Loaded());
        sampletest::Serve("cruise", simserver::SimKind::FS);
        cruise_ = new std::vector<std::string>();
        std::stringstream in(FlightData().SimDataFrame);
        for (std::string t; std::getline(in, t, ' ');) cruise_->push_back(t);
    }
    static void TearDownTestSuite() {
        delete cruise_;
        cruise_ = nullptr;
    }
    static std::string Frame(int32_t index, const std::string& token) {
        std::vector<std::string> tokens = *cruise_;
        size_t data = 0;
        while (data < tokens.size() && tokens[data] != "Data") ++data;
        tokens.at(data + static_cast<size_t>(index) - 1) = token;
        std::string out;
        for (const std::string& t : tokens) out += t + " ";
        return out;
    }
    // The cruise frame's own token of the field.
    static std::string Good(int32_t index) {
        size_t data = 0;
        while ((*cruise_)[data] != "Data") ++data;
        return cruise_->at(data + static_cast<size_t>(index) - 1);
    }
    static Snapshot Shown(int32_t index, const std::string& token, int ticks = 10) {
        FlightData().SimDataFrame = Frame(index, token);
        frmPanel& p = sampletest::Sample().Panel();
        for (int tick = 0; tick < ticks; ++tick) p.StartPanel();
        p.display();
        return Everything(p);
    }
    // The display cycle run until what it shows holds still (the smoothed values and needles
    // a row before moved).
    static void Settle(int32_t index, const std::string& good) {
        Snapshot before = Shown(index, good);
        for (int i = 0; i < 80; ++i) {
            Snapshot now = Shown(index, good, 1);
            bool still = true;
            for (const auto& [k, v] : now)
                if (!Alike(v, before[k], 0.002)) still = false;
            if (still) return;
            before = std::move(now);
        }
    }
    static std::vector<std::string>* cruise_;
};
std::vector<std::string>* SampleEveryElement::cruise_ = nullptr;

// The elements of `a` that differ in `b`, each with both sides.
std::vector<std::string> Differences(const Snapshot& a, const Snapshot& b, const char* as,
                                     const char* bs) {
    std::vector<std::string> out;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        const std::string w = it == b.end() ? "(none)" : it->second;
        if (!Alike(v, w))
            out.push_back(k + ": " + as + " \"" + v + "\", " + bs + " \"" + w + "\"");
    }
    return out;
}

TEST_F(SampleEveryElement, EachFieldGoneBadShowsAsNeverGoodOnEveryElement) {
    const panel::PanelState& s = panel::State();
    // Every other field good and settled (the smoothed values and needles too).
    Settle(3, Good(3));
    std::vector<std::string> faults;
    // Every field of the twin's frame but the engine count, up to its last before "end".
    size_t data = 0;
    while ((*cruise_)[data] != "Data") ++data;
    const int32_t last = static_cast<int32_t>(cruise_->size() - data) - 1;
    for (int32_t index = 3; index < last; ++index) {
        // The engine's inserted targets and the reserved places are the panel's own, as are
        // the ND's range and map options (tail slots 191, 196, 200, 201), which the panel's
        // keys set between the frame's changes of them.
        if (index >= 45 + 25 && index <= 78) continue;
        if (index == 191 + 34 || index == 196 + 34 || index == 200 + 34 || index == 201 + 34)
            continue;
        const std::string good = Good(index);
        // What the row before moved settles first.
        Settle(index, good);
        // As after a load: no field has had a value yet, the panel's power on.
        panel::State().ResetForLoad();
        panel::State().BatterySwitch = 1;
        panel::ResetErrorLog();
        const Snapshot never = Shown(index, "-1.#IND");
        if (s.HasReading(index)) continue;  // a text field: any token is its value
        const Snapshot shown = Shown(index, good);
        const Snapshot goneBad = Shown(index, "-1.#IND");
        const Snapshot again = Shown(index, good);
        const std::string field = "field " + std::to_string(index) + " (good \"" + good + "\")";
        for (const std::string& d : Differences(never, goneBad, "never good", "gone bad"))
            faults.push_back(field + ": " + d);
        // The elements that read the field show none while it has none, and read again.
        for (const auto& [k, v] : never) {
            const std::string& g = shown.at(k);
            if (Alike(g, v)) continue;
            if (Alike(again.at(k), v))
                faults.push_back(field + ": " + k + " reads nothing again (\"" + v + "\")");
            const bool offNow = v.rfind("off", 0) == 0;
            const size_t text = v.find(" text ");
            const bool movable = v.find(" at ") != std::string::npos;
            if (movable && !offNow &&
                !Alike(v.substr(0, v.find(" colour")), g.substr(0, g.find(" colour"))))
                faults.push_back(field + ": " + k + " stands at \"" + v + "\" without a reading (\"" +
                                 g + "\" with one)");
            if (text != std::string::npos && !offNow) {
                const std::string t = v.substr(text + 6), tg = g.substr(g.find(" text ") + 6);
                if (t != tg && HasDigit(tg) && t.find(noreading::kText) == std::string::npos &&
                    !t.empty())
                    faults.push_back(field + ": " + k + " reads \"" + t +
                                     "\" without a reading (\"" + tg + "\" with one)");
            }
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " elements";
}

}  // namespace
