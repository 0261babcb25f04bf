// The panel window's life on the test loop, its tick and its display cycle, with fakes standing
// in for the display routines.

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "panel/PanelErrors.h"

#include "gaugelib/UserVistrel.h"
#include "panel/PanelGauge.h"
#include "panel/ShareValueReader.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

using paneltest::FrameBuilder;

class Window : public paneltest::PanelProgram {};

TEST_F(Window, TheLoadSetsThePerLoadStartValues) {
    panel::PanelState& s = panel::State();
    s.NavRadios[1].Dme = 5;
    s.StatusTexts[5] = "1";
    s.FrameFields[100] = "x";
    panel::BacklightColor() = 0x112233;
    Main().ReLoadAcft();
    ASSERT_NE(forms::Forms::Peek<frmPanel>(), nullptr);
    EXPECT_EQ(s.NavRadios[1].Dme, 0);
    EXPECT_EQ(s.StatusTexts[5], "0");
    EXPECT_EQ(s.FrameFields[100], "0");
    EXPECT_EQ(s.GearNose, 16383.0f);
    EXPECT_EQ(panel::BacklightColor(), 0x112233);
    EXPECT_EQ(linkStarts, 2);
    // The design-time gauges are there, hidden, with their design files applied.
    EXPECT_FALSE(Panel().NavCom(7).Visible());
    EXPECT_EQ(Panel().NavCom(5).Needles(), 5);
    EXPECT_EQ(Panel().NavCom(3).Tag(), "Automatic Direction Finder");
}

TEST_F(Window, ActivationKeepsOneTimerAndSetsKeyPreview) {
    for (int i = 0; i < 3; ++i) Panel().Form_Activate();
    EXPECT_TRUE(loop.HasTimer(frmPanel::TimerOwner(), 0));
    EXPECT_FALSE(Panel().KeyPreview());
    EXPECT_EQ(panel::State().FlapsLeft, 10);
    shell::G().ClientSettings.KeyCommandsOn = 1;
    Panel().Form_Activate();
    EXPECT_TRUE(Panel().KeyPreview());
}

TEST_F(Window, TheUnloadStoresWholeTwipsAndReleasesTheGauges) {
    frmPanel& p = Panel();
    panel::PanelGauge asi(p.Asi);
    asi.SetVisible(true);
    p.colAcfGauges.Add(asi);
    p.Move(0, 0, 15360.5f, 11521.5f);
    shell::UnloadPanelWindow();
    EXPECT_EQ(shell::G().ClientSettings.PanelWidth, 15360);
    EXPECT_EQ(shell::G().ClientSettings.PanelHeight, 11522);
    EXPECT_FALSE(asi.Visible());
    EXPECT_FALSE(asi.Enabled());
    EXPECT_TRUE(p.colAcfGauges.empty());
    EXPECT_FALSE(loop.HasTimer(frmPanel::TimerOwner(), 0));
}

// A sub-panel chosen from inside the window's own key handler reloads the window only after
// the handler has returned: nothing runs on a window that is gone.
TEST_F(Window, AReloadFromItsOwnHandlerIsQueued) {
    shell::G().KeyCommandTable.push_back(shell::KeyCommandRow{
        vb::Variant(2302.0), vb::Variant(1065.0), vb::Variant(), vb::Variant()});
    frmPanel* before = &Panel();
    ASSERT_GE(Main().cboSub.ListCount(), 2);
    int16_t a = 65;
    before->SetKeyPreview(true);
    before->UserKeyDown(a, 0);
    // Still the same window: the reload waits for the loop.
    EXPECT_EQ(forms::Forms::Peek<frmPanel>(), before);
    EXPECT_EQ(Main().cboSub.ListIndex(), 0);
    loop.Advance(1);
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    ASSERT_NE(forms::Forms::Peek<frmPanel>(), nullptr);
    EXPECT_EQ(linkStarts, 2);
}

TEST_F(Window, ATickWithoutAFrameDoesNothing) {
    int cycles = 0;
    panel::Svc().Display.DisplayLabel = [&] { ++cycles; };
    FlightData().SimDataFrame.clear();
    Panel().StartPanel();
    EXPECT_EQ(cycles, 0);
    Tick(FrameBuilder().Text());
    EXPECT_EQ(cycles, 1) << Status2();
}

// A frame that fails is shown and logged even with no peer linked; the tick draws nothing,
// and the same failure on every tick is logged once.
TEST_F(Window, AFailingTickIsShownAndLoggedOnce) {
    int cycles = 0;
    panel::Svc().Display.DisplayLabel = [&] { ++cycles; };
    ASSERT_FALSE(shell::G().PeerConnected);
    const std::string bad = FrameBuilder().Field(2, "fast").Text();
    for (int i = 0; i < 5; ++i) Tick(bad);
    EXPECT_EQ(cycles, 0);
    EXPECT_EQ(Status2().rfind("Skyrend data Error: ", 0), 0u) << Status2();
    auto lines = LogLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("Skyrend data Error: ", 0) == 0; }),
        1);
    // A failure that is over leaves the status bar and is logged; the next one is logged again.
    panel::ReportRecovered("Skyrend data Error: ", "Skyrend data: ticks again");
    EXPECT_EQ(Status2(), "");
    EXPECT_EQ(LogLines().back(), "Skyrend data: ticks again");
    Tick(bad);
    EXPECT_EQ(LogLines().back().rfind("Skyrend data Error: ", 0), 0u);
    panel::ReportRecovered("Other Error: ", "not this one");
    EXPECT_NE(Status2(), "");
}

// One simulator value out of range (engine 1's CHT at 1e300) costs only its field: the user
// reads the field and why in status panel 2, the log has it once, the rest of the panel goes
// on with each frame, and no stored file changes.
TEST_F(Window, AValueOutOfRangeIsToldOnceAndTheRestOfThePanelGoesOn) {
    int cycles = 0;
    panel::Svc().Display.DisplayLabel = [&] { ++cycles; };
    Tick(FrameBuilder().Engine(1, 9, "180").Field(16, "140").Text());
    const auto stored = StoredFiles();
    for (int i = 0; i < 5; ++i)
        Tick(FrameBuilder().Engine(1, 9, "1E+300").Field(16, std::to_string(141 + i)).Text());
    const std::string told =
        "Skyrend data: CHT 1 (flight-data engine 1 field 9) reads "
        "\"1E+300\", which does not fit: no reading until one does";
    EXPECT_EQ(Status2(), told);
    EXPECT_EQ(LoggedTimes(told), 1);
    EXPECT_EQ(cycles, 6) << "every tick drew the panel";
    EXPECT_EQ(panel::State().CurrentIAS, 145.0f);
    EXPECT_EQ(panel::State().EngCHT[1], 180.0f);
    EXPECT_EQ(StoredFiles(), stored);
}

// The log's lines from `from` on that end with `tail`, each cut before " reads ": the
// instrument and place they name.
std::vector<std::string> SaidFrom(const std::vector<std::string>& lines, size_t from,
                                  const std::string& tail) {
    std::vector<std::string> out;
    for (size_t i = from; i < lines.size(); ++i) {
        const size_t at = lines[i].find(" reads ");
        if (at != std::string::npos && lines[i].find(tail) != std::string::npos)
            out.push_back(lines[i].substr(0, at));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every value of the frame bad at once, then good: the log says the faults one line each as a
// minute's lines allow; when they fit again it says back one line each those it said, and the
// others in one line that names every one; the status bar and the panel's line keep none.
TEST_F(Window, EveryValueBadThenGoodComesBackAsItWasSaid) {
    Tick(FrameBuilder().Text());
    FrameBuilder bad;
    for (int n = 3; n <= 44; ++n) bad.Field(n, "-1.#IND");
    for (int p = 1; p <= 34; ++p) bad.Engine(1, p, "-1.#IND");
    for (int s = 79; s <= 244; ++s) bad.Slot(s, "-1.#IND");
    const size_t start = LogLines().size();
    for (int i = 0; i < 3; ++i) Tick(bad.Text());
    const std::vector<std::string> gone = SaidFrom(LogLines(), start, "which does not fit");
    ASSERT_FALSE(gone.empty());
    EXPECT_LE(gone.size(), static_cast<size_t>(panel::kErrorLinesPerMinute));
    const auto& reported = panel::State().FieldReported;
    const auto faults = static_cast<size_t>(std::count(reported.begin(), reported.end(), true));
    ASSERT_GT(faults, gone.size()) << "the burst is more than the log takes a minute";
    // What the status bar still shows and the log did not say: the instruments the line of
    // the others must name.
    std::vector<std::string> unsaid;
    for (const std::string& f : Main().FaultsSaid()) {
        const std::string named = f.substr(0, f.find(" reads "));
        if (std::binary_search(gone.begin(), gone.end(), named)) continue;
        const std::string name = named.substr(std::string("Skyrend data: ").size());
        unsaid.push_back(name.substr(0, name.find(" (flight-data ")));
    }
    ASSERT_FALSE(unsaid.empty());

    const size_t back = LogLines().size();
    Tick(FrameBuilder().Text());
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(SaidFrom(lines, back, "reads a value that fits again"), gone);
    std::vector<std::string> together;
    for (size_t i = back; i < lines.size(); ++i)
        if (lines[i].find("read values that fit again:") != std::string::npos)
            together.push_back(lines[i]);
    ASSERT_EQ(together.size(), 1u) << "the others come back in one line";
    EXPECT_EQ(together[0].rfind("Skyrend data: " + std::to_string(faults - gone.size()) +
                                    " fields whose faults came past the lines the log takes a "
                                    "minute read values that fit again: ",
                                0),
              0u)
        << together[0];
    std::vector<std::string> named;
    for (size_t at = together[0].find(": ", 14); at != std::string::npos;) {
        const size_t end = together[0].find(", ", at + 2);
        named.push_back(together[0].substr(at + 2, end == std::string::npos ? end : end - at - 2));
        at = end;
    }
    EXPECT_EQ(named.size(), faults - gone.size());
    for (const std::string& name : unsaid)
        EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name;
    EXPECT_LE(lines.size() - back, gone.size() + 1);
    EXPECT_EQ(Status2(), "");
    EXPECT_TRUE(Panel().FaultsSaid().empty());
}

// Every value bad at once, then good again one field every 0.7 s: the log says back in a line of
// its own each fault it said, and the others as a burst that came at once is said back, in one
// line that names each, at most one such line a minute: no field is said back that the log did
// not say unless in such a line, and every field comes back once.
TEST_F(Window, FieldsGoodAgainOneByOneComeBackAsTheyWereSaid) {
    Tick(FrameBuilder().Text());
    FrameBuilder bad;
    std::vector<std::pair<char, int>> fields;  // 'f' field, 'e' engine 1 value, 's' tail slot
    for (int n = 3; n <= 44; ++n) fields.push_back({'f', n});
    for (int p = 1; p <= 25; ++p) fields.push_back({'e', p});
    for (int s = 79; s <= 244; ++s) fields.push_back({'s', s});
    auto set = [](FrameBuilder& b, std::pair<char, int> f, const std::string& v) {
        if (f.first == 'f') b.Field(f.second, v);
        if (f.first == 'e') b.Engine(1, f.second, v);
        if (f.first == 's') b.Slot(f.second, v);
    };
    for (const auto& f : fields) set(bad, f, "-1.#IND");
    const size_t start = LogLines().size();
    for (int i = 0; i < 3; ++i) Tick(bad.Text());
    const std::vector<std::string> gone = SaidFrom(LogLines(), start, "which does not fit");
    const auto& reported = panel::State().FieldReported;
    const auto faults = static_cast<size_t>(std::count(reported.begin(), reported.end(), true));
    ASSERT_GT(faults, gone.size() + 20) << "the burst is more than the log takes a minute";

    const size_t back = LogLines().size();
    FrameBuilder frame = bad;
    for (const auto& f : fields) {
        set(frame, f, "0");
        loop.Advance(700);
        Tick(frame.Text());
    }
    // A minute on, the link's frames still coming.
    for (int i = 0; i < 70; ++i) {
        loop.Advance(1000);
        ++FlightData().FramesBuilt;
        Tick(frame.Text());
    }
    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> own = SaidFrom(lines, back, "reads a value that fits again");
    for (const std::string& f : gone)
        EXPECT_TRUE(std::binary_search(own.begin(), own.end(), f)) << f << " said back";
    size_t together = 0, named = 0;
    for (size_t i = back; i < lines.size(); ++i) {
        const size_t at = lines[i].find(" read values that fit again: ");
        if (at == std::string::npos) continue;
        ++together;
        named += static_cast<size_t>(std::count(lines[i].begin() + static_cast<long>(at),
                                                lines[i].end(), ',')) + 1;
    }
    EXPECT_EQ(own.size() + named, faults) << "every field comes back once";
    // 0.7 s a field: the returns take about 2 minutes 20, so a line of the others at most once
    // a minute (the first return may stand alone in its own).
    EXPECT_LE(own.size() - gone.size() + together, 4u);
    EXPECT_EQ(lines.size() - back, own.size() + together) << "nothing else is logged";
    EXPECT_TRUE(Panel().FaultsSaid().empty());
}

// The faults a hover list offers page by page, turned by `click` until its first page comes
// again: the faults in the order shown, and each page's line of which page it is. Every page
// must fit a screen.
struct Pages {
    std::vector<std::string> faults, footers;
    size_t longest = 0;
};
Pages TurnEveryPage(const std::function<std::string()>& tip, const std::function<void()>& click) {
    Pages out;
    const std::string first = tip();
    std::string page = first;
    for (int turns = 0; turns < 1000; ++turns) {
        std::vector<std::string> lines;
        for (size_t at = 0; at <= page.size();) {
            const size_t end = std::min(page.find('\n', at), page.size());
            lines.push_back(page.substr(at, end - at));
            at = end + 1;
        }
        out.longest = std::max(out.longest, lines.size());
        if (lines.back().rfind("Faults ", 0) == 0) {
            out.footers.push_back(lines.back());
            lines.pop_back();
        }
        out.faults.insert(out.faults.end(), lines.begin(), lines.end());
        click();
        page = tip();
        if (page == first) break;
    }
    return out;
}

// Every value of the frame bad at once: far more faults than a tooltip can show. Each one is
// reached by turning the pages, from the panel's own line and from status panel 2, and the
// count on the line is of all of them; one that comes back goes alone, and a page that the list
// no longer reaches gives way to one it does. The line covers no gauge.
TEST_F(Window, EveryCurrentFaultIsReachedPageByPageFromTheLineAndStatusPanel2) {
    frmPanel& p = Panel();
    ASSERT_FALSE(Main().Visible());
    Tick(FrameBuilder().Text());
    FrameBuilder bad;
    for (int n = 3; n <= 44; ++n) bad.Field(n, "-1.#IND");
    for (int e = 1; e <= 34; ++e) bad.Engine(1, e, "-1.#IND");
    for (int s = 79; s <= 244; ++s) bad.Slot(s, "-1.#IND");
    for (int i = 0; i < 2; ++i) Tick(bad.Text());
    const auto& reported = panel::State().FieldReported;
    const auto fields = static_cast<size_t>(std::count(reported.begin(), reported.end(), true));
    ASSERT_GT(fields, 150u);
    const std::vector<std::string> said = Main().FaultsSaid();
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& f) {
                                return f.find("which does not fit") != std::string::npos;
                            }),
              static_cast<std::ptrdiff_t>(fields))
        << "one fault said for each field refused";
    EXPECT_EQ(p.FaultsSaid(), said);
    const std::string more = "  [" + std::to_string(said.size() - 1) + " more]";
    ASSERT_TRUE(p.lblStatus.Visible());
    EXPECT_EQ(p.lblStatus.Caption(), " " + said.front() + more);

    const size_t perPage = shell::FaultPages::kPerPage;
    const size_t pages = (said.size() + perPage - 1) / perPage;
    const std::string of = " of " + std::to_string(said.size()) + ": click for the ";
    auto& bar = Main().sbStatusBar;
    struct Way {
        const char* name;
        std::function<std::string()> tip;
        std::function<void()> click;
    };
    for (const Way& way : {Way{"the panel's line", [&] { return p.lblStatus.ToolTipText(); },
                               [&] { p.lblStatus.UserClick(); }},
                           Way{"status panel 2", [&] { return bar.PanelToolTipText(2); },
                               [&] { bar.UserPanelClick(2); }}}) {
        const Pages seen = TurnEveryPage(way.tip, way.click);
        EXPECT_EQ(seen.faults, said) << way.name;
        EXPECT_LE(seen.longest, perPage + 1) << way.name;
        ASSERT_EQ(seen.footers.size(), pages) << way.name;
        EXPECT_EQ(seen.footers.front(),
                  "Faults 1-" + std::to_string(perPage) + of + "next " + std::to_string(perPage))
            << way.name;
        EXPECT_EQ(seen.footers.back(), "Faults " + std::to_string((pages - 1) * perPage + 1) + "-" +
                                           std::to_string(said.size()) + of + "first " +
                                           std::to_string(perPage))
            << way.name;
    }
    // A click on the other panel turns no page.
    const std::string firstPage = bar.PanelToolTipText(2);
    bar.UserPanelClick(1);
    EXPECT_EQ(bar.PanelToolTipText(2), firstPage);

    // On the last page, EGT 1 comes back: it alone goes, and the page is still one of the list.
    for (size_t i = 1; i < pages; ++i) {
        p.lblStatus.UserClick();
        bar.UserPanelClick(2);
    }
    Tick(FrameBuilder(bad).Engine(1, 7, "600").Text());
    std::vector<std::string> left = said;
    std::erase_if(left, [](const std::string& f) {
        return f.rfind("Skyrend data: EGT 1 (flight-data engine 1 field 7)", 0) == 0;
    });
    ASSERT_EQ(left.size(), said.size() - 1);
    EXPECT_EQ(Main().FaultsSaid(), left);
    EXPECT_EQ(p.FaultsSaid(), left);
    EXPECT_EQ(p.lblStatus.Caption(),
              " " + left.front() + "  [" + std::to_string(left.size() - 1) + " more]");
    for (const shell::FaultPages& page : {p.FaultsPage(), Main().FaultsPage()})
        EXPECT_LT(page.First(), left.size());
    EXPECT_EQ(p.lblStatus.ToolTipText(), bar.PanelToolTipText(2));
    EXPECT_NE(p.lblStatus.ToolTipText().find(left.back()), std::string::npos);

    // The line lies where no gauge that shows is.
    const forms::Control& line = p.lblStatus;
    for (panel::PanelGauge g : p.AllGauges()) {
        const forms::Control& c = g.Control();
        if (!c.Visible()) continue;
        const bool apart =
            c.Left() >= line.Left() + line.Width() || line.Left() >= c.Left() + c.Width() ||
            c.Top() >= line.Top() + line.Height() || line.Top() >= c.Top() + c.Height();
        EXPECT_TRUE(apart) << g.Name() << " under the status line";
    }

    // All but two come back: the page shown is the only one, whole and with no page line.
    Tick(FrameBuilder().Engine(1, 8, "-1.#IND").Slot(121, "-1.#IND").Text());
    ASSERT_EQ(Main().FaultsSaid().size(), 2u);
    for (const std::string& tip : {p.lblStatus.ToolTipText(), bar.PanelToolTipText(2)})
        EXPECT_EQ(tip, Main().FaultsSaid()[0] + "\n" + Main().FaultsSaid()[1]);
    EXPECT_EQ(p.lblStatus.Caption(), " " + Main().FaultsSaid()[0] + "  [1 more]");
}

// Texts that never repeat, past the list's bound: the oldest leave the list, and the line's
// count and the hover's last line still have them.
TEST_F(Window, FaultsPastTheListsBoundAreCountedAsNotListed) {
    ASSERT_FALSE(Main().Visible());
    const size_t kept = frmMainClient::kFaultsKept;
    for (size_t i = 0; i < kept + 3; ++i) Main().SetStatusText(2, "fault " + std::to_string(i));
    const shell::FaultList& faults = Main().Faults();
    ASSERT_EQ(faults.listed.size(), kept);
    EXPECT_EQ(faults.unlisted, 3u);
    EXPECT_EQ(faults.listed.back(), "fault 3");
    const std::string latest = "fault " + std::to_string(kept + 2);
    EXPECT_EQ(Panel().lblStatus.Caption(),
              " " + latest + "  [" + std::to_string(kept + 2) + " more]");
    const std::string tip = Main().sbStatusBar.PanelToolTipText(2);
    const std::string last = tip.substr(tip.rfind('\n') + 1);
    EXPECT_EQ(last,
              "and 3 older faults not listed: the list holds the latest " + std::to_string(kept));
    EXPECT_EQ(Panel().lblStatus.ToolTipText(), tip);
}

// One field bad and good again, spell after spell: each spell is said gone bad and said back,
// one line each, as many times as it happens.
TEST_F(Window, EachSpellOfOneFieldIsSaidAndSaidBack) {
    const std::string said = "Skyrend data: EGT 1 (flight-data engine 1 field 7) reads ";
    const std::string gone = said + "\"-1.#IND\", which does not fit: no reading until one does";
    const std::string back = said + "a value that fits again";
    Tick(FrameBuilder().Engine(1, 7, "600").Text());
    const size_t start = LogLines().size();
    for (int spell = 1; spell <= 10; ++spell) {
        Tick(FrameBuilder().Engine(1, 7, "-1.#IND").Text());
        Tick(FrameBuilder().Engine(1, 7, "-1.#IND").Text());
        EXPECT_EQ(Status2(), gone) << "spell " << spell;
        Tick(FrameBuilder().Engine(1, 7, "600").Text());
        EXPECT_EQ(Status2(), "") << "spell " << spell;
    }
    std::vector<std::string> expected;
    for (int spell = 1; spell <= 10; ++spell) {
        expected.push_back(gone);
        expected.push_back(back);
    }
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end()),
              expected);
}

TEST_F(Window, TheTickMirrorsTheAutopilotIntoTheMainWindow) {
    Tick(FrameBuilder().Slot(129, "1").Slot(131, "35000").Slot(132, "270.5").Text());
    EXPECT_EQ(Main().ApConn.Value(), forms::vbChecked);
    EXPECT_EQ(Main().ApLeft.Value(), forms::vbUnchecked);
    EXPECT_EQ(Main().txtMcpAlt.Text(), "35000");
    EXPECT_EQ(Main().txtMcpHdg.Text(), "270.5");
}

// The remote sub-panel selection reloads the panel, so it waits for the loop too.
TEST_F(Window, TheRemoteSubPanelSelectionIsQueued) {
    shell::G().ClientSettings.AllowRemoteSwitching = 1;
    frmPanel* before = &Panel();
    Tick(FrameBuilder().Slot(144, "3").Text());
    EXPECT_EQ(forms::Forms::Peek<frmPanel>(), before);
    loop.Advance(1);
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
}

TEST_F(Window, AFrameThatStopsChangingIsFlaggedStale) {
    const std::string frame = FrameBuilder().Text();
    Tick(frame);
    EXPECT_FALSE(panel::State().FrameStale);
    loop.Advance(3500);
    Tick(frame);
    EXPECT_TRUE(panel::State().FrameStale);
    EXPECT_NE(Status2().find("no new flight data"), std::string::npos);
    Tick(FrameBuilder().Slot(147, "12").Text());
    EXPECT_FALSE(panel::State().FrameStale);
}

// Frames every 1.5 s after a pause of more than three seconds (a simulator that answers that
// late, at the start): the word on the pause goes with the first new frame, and a later pause is
// said again.
TEST_F(Window, TheWordOnAStaleFrameGoesWhenFramesComeAgain) {
    const std::string stale = "Skyrend data Error: no new flight data from the simulator";
    const std::string frame = FrameBuilder().Text();
    Tick(frame);
    loop.Advance(3060);
    Tick(frame);
    ASSERT_EQ(Status2(), stale);
    for (int n = 1; n <= 20; ++n) {
        loop.Advance(1500);
        Tick(FrameBuilder().Slot(147, std::to_string(n)).Text());
        ASSERT_NE(Status2(), stale) << "frame " << n;
    }
    EXPECT_TRUE(Logged("Skyrend data: new flight data from the simulator again"));
    loop.Advance(3000);
    Tick(FrameBuilder().Slot(147, "20").Text());
    EXPECT_EQ(Status2(), stale);
    EXPECT_EQ(LoggedTimes(stale), 2);
}

// Frames the link keeps building are new frames, also when each reads as the one before (every
// value without one, a paused simulator): no staleness is said of them; once the link builds
// none for three seconds, it is.
TEST_F(Window, FramesTheLinkKeepsBuildingAreNotStaleThoughAlike) {
    const std::string stale = "Skyrend data Error: no new flight data from the simulator";
    std::string frame = "Data 1 ";
    for (int i = 3; i <= 44; ++i) frame += "-1.#IND ";
    for (int i = 0; i < 34; ++i) frame += "-1.#IND ";
    for (int i = 0; i < 166; ++i) frame += "-1.#IND ";
    frame += "end ";
    for (int n = 1; n <= 10; ++n) {
        ++FlightData().FramesBuilt;
        Tick(frame);
        loop.Advance(1500);
        ASSERT_NE(Status2(), stale) << "frame " << n;
    }
    EXPECT_FALSE(Logged(stale));
    loop.Advance(1600);
    Tick(frame);
    EXPECT_EQ(Status2(), stale);
}

// In PLAN mode the map follows the STEP file of the FMC share: read off the interface thread,
// acted on when it changes, and skipped when it is empty or no number.
TEST_F(Window, ThePlanMapFollowsTheShareStepOnChange) {
    std::vector<std::string> steps;
    panel::Svc().Glass.StepWaypoints = [&](const std::string& n) {
        steps.push_back(n);
        return int16_t(0);
    };
    UserVistrel& nd = Panel().ND.Gauge();
    nd.HasNavMap(true);
    nd.Mode("PLAN");
    const std::string step = modMain::FmsShareFilePath("STEP");
    ASSERT_FALSE(step.empty());
    std::filesystem::create_directories(std::filesystem::path(step).parent_path());
    auto write = [&](const std::string& v) {
        std::ofstream(step, std::ios::binary | std::ios::trunc) << v << "\r\n";
    };
    // Each tick past the refresh period starts a read, and the next one takes what it read.
    auto tickAndRead = [&] {
        for (int i = 0; i < 4; ++i) {
            Tick(FrameBuilder().Slot(147, std::to_string(i)).Text());
            loop.Advance(600);
            Panel().StepReader().WaitForRead(panel::ShareValueReader::kTimeoutMs);
        }
    };
    write("");
    tickAndRead();
    EXPECT_TRUE(steps.empty());
    write("abc");
    tickAndRead();
    EXPECT_TRUE(steps.empty());
    write("3");
    tickAndRead();
    EXPECT_EQ(steps, (std::vector<std::string>{"3"}));
    write("4");
    tickAndRead();
    EXPECT_EQ(steps, (std::vector<std::string>{"3", "4"}));
}

// The display cycle calls the routines in their fixed order, chooses the PFD by its family,
// skips disabled glass gauges and a hidden controls gauge, and goes on past a failing routine.
TEST_F(Window, TheDisplayCycleRunsItsRoutinesInOrder) {
    std::vector<std::string> calls;
    panel::DisplayRoutines& d = panel::Svc().Display;
    auto record = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    d.DisplayLabel = record("Label");
    d.DisplayAcf = [&] {
        calls.push_back("Acf");
        vb::Raise(vb::err::SubscriptOutOfRange, "bad gauge");
    };
    d.DisplayPfdBoeing = record("PfdBoeing");
    d.DisplayPfdCessna = record("PfdCessna");
    d.DisplayND = record("ND");
    d.DisplayCDU = record("CDU");
    d.DisplayNav = record("Nav");
    d.DisplayEng = record("Eng");
    d.DisplayRadio = record("Radio");
    d.DisplayMisc = record("Misc");
    d.DisplayAP = record("AP");
    d.DisplayCntls = record("Cntls");
    frmPanel& p = Panel();
    p.PFD.SetEnabled(true);
    p.PFD.Gauge().Family("Boeing");
    p.ND.SetEnabled(true);
    p.CDU.SetEnabled(true);
    p.Cntls.SetVisible(true);
    p.display();
    EXPECT_EQ(calls, (std::vector<std::string>{"Label", "Acf", "PfdBoeing", "ND", "CDU", "Nav",
                                               "Eng", "Radio", "Misc", "AP", "Cntls"}));
    EXPECT_EQ(Status2(), "DisplayAcf Error: bad gauge");
    calls.clear();
    p.PFD.Gauge().Family("boeing");
    p.ND.SetEnabled(false);
    p.CDU.Gauge().Enabled(false);
    p.Cntls.SetVisible(false);
    p.display();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Label", "Acf", "Nav", "Eng", "Radio", "Misc", "AP"}));
    calls.clear();
    p.PFD.Gauge().Family("Cessna");
    p.display();
    EXPECT_EQ(calls[2], "PfdCessna");
}

TEST(ShareValue, AReadRunsAsideAndAMissingFileReadsEmpty) {
    panel::ShareValueReader reader;
    const std::string path = std::filesystem::temp_directory_path() / "skyrend_step_test";
    std::ofstream(path, std::ios::binary) << "7\r\n";
    EXPECT_EQ(reader.Poll(path, 0), "");  // the read has only started
    reader.WaitForRead(2000);
    EXPECT_EQ(reader.Poll(path, 10), "7");
    std::filesystem::remove(path);
    EXPECT_EQ(panel::ShareValueReader::ReadFirstValue(path), "");
}

}  // namespace

namespace {

// On the FMC master a new active waypoint recalculates the flight plan; a recalculation that
// fails is reported and the rest of the tick (the autopilot mirror, the display) still runs.
TEST_F(Window, AFailingRecalculationLeavesTheRestOfTheTick) {
    shell::G().Fmc.IsMaster = true;
    int cycles = 0;
    panel::Svc().Display.DisplayLabel = [&] { ++cycles; };
    Tick(FrameBuilder().Slot(188, "WPT01").Slot(131, "12000").Text());
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(Main().txtMcpAlt.Text(), "12000");
}

}  // namespace
