// The sample panel's layout as the program loads it from the files the cockpit tables wrote: no
// two gauges shown share panel pixels unless the tables say one lies over the other, every
// gauge lies inside the panel, and after a display cycle over a cruise frame every text of a 2D
// gauge and every label, measured with the font that draws it, fits its gauge, its lamp and its
// label box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelGauge.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "tools/gaugeart/CockpitTables.h"
#include "tools/gaugeart/TextRenderer.h"

namespace {

namespace ck = gaugeart::cockpit;

constexpr int kPanelWidth = 1024, kPanelHeight = 768;

struct Rect {
    std::string name;
    double left, top, width, height;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

std::string NameOf(const panel::PanelGauge& g) {
    return g.Index() < 0 ? g.Name() : g.Name() + std::to_string(g.Index() + 1);
}

// Every gauge and label the loaded panel shows, once each.
std::vector<std::pair<Rect, panel::PanelGauge>> Shown(frmPanel& p) {
    std::vector<std::pair<Rect, panel::PanelGauge>> out;
    for (panel::GaugeCollection* c : p.Collections())
        for (const panel::PanelGauge& g : *c) {
            if (!g.Visible()) continue;
            const std::string name = NameOf(g);
            if (std::any_of(out.begin(), out.end(),
                            [&](const auto& r) { return r.second == g; }))
                continue;
            out.push_back({{name, g.Left(), g.Top(), g.Width(), g.Height()}, g});
        }
    return out;
}

bool MeantToOverlap(const std::string& a, const std::string& b) {
    for (const auto& [upper, lower] : ck::Overlays())
        if ((upper == a && lower == b) || (upper == b && lower == a)) return true;
    return false;
}

TEST(SamplePanelLayout, GaugesKeepApartAndInsideThePanel) {
    sampletest::SamplePanel& sample = sampletest::Sample();
    ASSERT_TRUE(sample.Loaded());
    const auto shown = Shown(sample.Panel());
    ASSERT_GT(shown.size(), 60u);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect& a = shown[i].first;
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right() <= kPanelWidth &&
                    a.bottom() <= kPanelHeight)
            << a.name << " at " << a.left << "," << a.top << " size " << a.width << "x"
            << a.height << " leaves the " << kPanelWidth << "x" << kPanelHeight << " panel";
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Rect& b = shown[j].first;
            const bool apart = a.right() <= b.left || b.right() <= a.left ||
                               a.bottom() <= b.top || b.bottom() <= a.top;
            EXPECT_TRUE(apart || MeantToOverlap(a.name, b.name))
                << a.name << " (" << a.left << "," << a.top << " " << a.width << "x" << a.height
                << ") overlaps " << b.name << " (" << b.left << "," << b.top << " " << b.width
                << "x" << b.height << ")";
        }
    }
}

// --- texts ----------------------------------------------------------------------------------

// Arial and its metrics twin, as fontconfig matches them for the painter.
struct Fonts {
    gaugeart::TextRenderer regular{{"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}};
    gaugeart::TextRenderer bold{{"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"}};
    // Width in pixels of a text in a font of `points` at 96 dpi.
    int Width(const std::string& text, double points, bool isBold) {
        return (isBold ? bold : regular).advance(text, Pixels(points));
    }
    // The ink's top and bottom about the text's centre line, pixels, y up.
    std::pair<double, double> Height(const std::string& text, double points, bool isBold) {
        const gaugeart::TextRenderer::Ink i = (isBold ? bold : regular).ink(text, Pixels(points));
        return {-i.top, -i.bottom};
    }
    static int Pixels(double points) { return static_cast<int>(std::lround(points * 96 / 72)); }
};

std::string CruiseFrame() {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/tests/simlink/fixtures/fs_cruise.point.frame");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 2D gauge's lamp: a tic drawn across, as wide as its radii and as high as its width.
struct Lamp {
    double left, right, bottom, top;  // units
};

std::vector<Lamp> LampsOf(const agauge::AGauge& a) {
    std::vector<Lamp> lamps;
    for (const agauge::Tic& t : a.TicList()) {
        if (t.Width <= 0 || t.InnerRadius == t.OuterRadius || t.InnerRadius <= -99) continue;
        const auto& scales = a.ScaleList();
        if (t.ScaleID < 0 || static_cast<size_t>(t.ScaleID) >= scales.size()) continue;
        const agauge::Scale& s = scales[static_cast<size_t>(t.ScaleID)];
        const double angle = std::fmod(s.StartAngle + t.FloatOffset + 360.0, 360.0);
        if (std::fabs(angle - 90) > 0.01) continue;  // lamps lie across, from left to right
        lamps.push_back({s.OriginX + t.InnerRadius, s.OriginX + t.OuterRadius,
                         s.OriginY - t.Width / 2, s.OriginY + t.Width / 2});
    }
    return lamps;
}

// The texts of one state of the panel.
void TextsFit(frmPanel& p) {
    Fonts fonts;
    ASSERT_TRUE(fonts.regular.ok() && fonts.bold.ok());
    int measured = 0;
    for (const auto& [box, g] : Shown(p)) {
        if (const forms::Label* l = g.Label()) {
            const std::string& text = l->Caption();
            if (text.empty()) continue;
            const forms::FontSpec& f = l->Font();
            const int w = fonts.Width(text, f.Size, f.Bold);
            const auto [top, bottom] = fonts.Height(text, f.Size, f.Bold);
            ++measured;
            EXPECT_LE(w, box.width) << box.name << " \"" << text << "\" is " << w
                                    << " px wide in its " << box.width << " px";
            EXPECT_LE(top - bottom, box.height) << box.name << " \"" << text << "\"";
            continue;
        }
        const agauge::AGauge* a = g.AGauge();
        if (!a) continue;
        const double u = std::max(1.0, std::min(box.width, box.height) / 3.4);
        const std::vector<Lamp> lamps = LampsOf(*a);
        struct Placed {
            std::string text;
            double left, right, bottom, top;
        };
        std::vector<Placed> placed;
        for (const agauge::Caption& c : a->CaptionList()) {
            const std::string text = vb::CStr(c.Text);
            if (text.empty() || text.find_first_not_of(' ') == std::string::npos || c.Y <= -99)
                continue;
            const auto& fl = a->FontList();
            const agauge::Font f = c.FontID >= 0 && static_cast<size_t>(c.FontID) < fl.size()
                                       ? fl[static_cast<size_t>(c.FontID)]
                                       : agauge::Font{};
            const double w = fonts.Width(text, f.Size, f.Bold) / u;  // units
            const auto [inkTop, inkBottom] = fonts.Height(text, f.Size, f.Bold);
            const double top = c.Y + inkTop / u, bottom = c.Y + inkBottom / u;
            const double left = c.Align == 1 ? c.X : c.Align == 2 ? c.X - w : c.X - w / 2;
            const double halfW = box.width / 2 / u, halfH = box.height / 2 / u;
            ++measured;
            EXPECT_TRUE(left >= -halfW && left + w <= halfW && bottom >= -halfH && top <= halfH)
                << box.name << " \"" << text << "\" (" << w * u << " px wide at " << c.X << ","
                << c.Y << ") leaves its " << box.width << "x" << box.height << " gauge";
            // No two texts of a gauge run into each other.
            for (const Placed& q : placed)
                EXPECT_TRUE(left >= q.right || left + w <= q.left || top <= q.bottom ||
                            bottom >= q.top)
                    << box.name << " \"" << text << "\" runs into \"" << q.text << "\"";
            placed.push_back({text, left, left + w, bottom, top});
            for (const Lamp& lamp : lamps) {
                if (c.X < lamp.left || c.X > lamp.right || c.Y < lamp.bottom || c.Y > lamp.top)
                    continue;
                EXPECT_TRUE(left >= lamp.left && left + w <= lamp.right)
                    << box.name << " \"" << text << "\" (" << w * u << " px) is wider than its "
                    << (lamp.right - lamp.left) * u << " px lamp";
            }
        }
    }
    EXPECT_GT(measured, 100);
}

TEST(SamplePanelLayout, EveryTextFitsItsGaugeLampAndLabel) {
    sampletest::SamplePanel& sample = sampletest::Sample();
    ASSERT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    {
        SCOPED_TRACE("the simulator stand-in's cruise frame, one display cycle");
        panel::FrameIntakeActions actions;
        ASSERT_TRUE(panel::TakeFrame(CruiseFrame(), panel::State(), {}, actions));
        panel::SmoothValues(panel::State());
        p.display();
        TextsFit(p);
    }
    {
        // The flap and gear gauges show only with flaps and gear out.
        SCOPED_TRACE("a descending turn with flaps 15 and the gear down");
        sampletest::Show("descent-turn", simserver::SimKind::FS);
        ASSERT_TRUE(p.FlapLin.Visible() && p.GearInd.Visible());
        TextsFit(p);
    }
}

}  // namespace
