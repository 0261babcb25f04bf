// The panel window on screen (off-screen Qt): its gauges show as their widgets, the user's
// presses on them reach the panel's selection, and a close of the window by the user warns and
// ends the program through the one shut-down routine.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

#include <cstring>
#include <filesystem>

#include "panel/qt/PanelViews.h"
#include "platform/agauge/qt/AGaugeWidget.h"
#include "platform/qt/QtFormView.h"
#include "tests/panel/PanelTestSupport.h"
#include "tests/qt/QtTestApp.h"

namespace {

class PanelView : public paneltest::PanelProgram {
  protected:
    void SetUp() override {
        TestApp();
        qtviews::InstallQtViews();
        panelqt::InstallViews();
        paneltest::PanelProgram::SetUp();
    }
    void TearDown() override {
        paneltest::PanelProgram::TearDown();
        forms::Forms::SetViewFactory({});
    }
    static void Press(QWidget* w, Qt::MouseButton button, QEvent::Type type) {
        const QPointF at(20, 20);
        QMouseEvent e(type, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    QWidget* WidgetOf(forms::Control& c) {
        auto* view = dynamic_cast<qtviews::QtFormView*>(Panel().View());
        return view ? view->WidgetOf(c) : nullptr;
    }
    // The panel's status line says the text; the label shows it whole, its words wrapped as
    // Qt wraps them within the label's room.
    void ExpectSaidWhole(frmPanel& p, const std::string& text) {
        p.SayFaults({{text}, 0});
        auto* label = dynamic_cast<QLabel*>(WidgetOf(p.lblStatus));
        ASSERT_NE(label, nullptr);
        PumpUntil([&] {
            return label->isVisible() && label->height() == int(p.lblStatus.Height() / 15);
        });
        const QRect room = label->contentsRect();
        const QRect need =
            QFontMetrics(label->font())
                .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label->text());
        EXPECT_LE(need.width(), room.width()) << label->text().toStdString();
        EXPECT_LE(need.height(), room.height()) << label->text().toStdString();
    }
};

TEST_F(PanelView, AGaugeShowsAsItsWidgetAndAPressSelectsIt) {
    int shown = 0;
    panel::Svc().Setup.ShowLocate = [&] { ++shown; };
    frmPanel& p = Panel();
    p.Show();
    agauge::AGauge& radio = p.NavCom(0);
    radio.SetPixelLeft(10);
    radio.SetPixelTop(10);
    radio.SetVisible(true);
    QWidget* w = WidgetOf(radio);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(dynamic_cast<agauge::AGaugeWidget*>(w), nullptr);
    PumpUntil([&] { return w->isVisible(); });
    Press(w, Qt::LeftButton, QEvent::MouseButtonPress);
    Press(w, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_EQ(shown, 0);
    Press(w, Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_EQ(p.cntgauge, panel::PanelGauge(radio));
    EXPECT_EQ(shown, 1);
}

// The gauges leave only a stretch of the panel's foot free, narrower than a fault's words: the
// status line shows every word of the fault there, wrapped, and covers no gauge; a fault that
// fits a line across the panel takes one line; one of two rows, the second what to do, takes
// both, over a panel of 1024 x 768 without a gauge shown, and one longer than the panel is wide
// is wrapped whole.
TEST_F(PanelView, TheStatusLineShowsEveryWordOfAFaultWhereverItLies) {
    frmPanel& p = Panel();
    p.Show();
    ASSERT_EQ(p.Width(), 1024 * 15) << "the panel of the settings, 1024 x 768";
    for (panel::PanelGauge g : p.AllGauges()) g.SetVisible(false);
    const std::string fault = "Skyrend data Error: no new flight data from the simulator";
    const std::string twoRows =
        "FSUIPC Connection failed: the simulator's window was not found\r\nSkyrend_Single ends "
        "now. Check that the simulator is running with FSUIPC, then start Skyrend_Single again.";
    const std::string longRow =
        "Init panel: PanelColor is missing (the file ends early) in "
        "/home/pilot/Skyrend/Cockpits/Generic/panel1.ini: mend the file or choose another panel, "
        "then reload the panel; the panel stays as it is until then";
    struct Case {
        const char* name;
        const std::string& text;
        float freeRight;  // pixels the gauge leaves free at the panel's right, top to foot
        float foot;       // pixels it leaves free below it, across the panel
        bool gauge;       // the gauge shown
        int lines;
    };
    for (const Case& c : {Case{"a narrow stretch at the right", fault, 250, 0, true, 3},
                          Case{"a line free across the foot", fault, 0, 40, true, 1},
                          Case{"two rows over no gauge", twoRows, 0, 0, false, 2},
                          Case{"a row longer than the panel", longRow, 0, 0, false, 2}}) {
        SCOPED_TRACE(c.name);
        agauge::AGauge& gauge = p.NavCom(0);
        gauge.Move(0, 0, p.ScaleWidth() - c.freeRight * 15, p.ScaleHeight() - c.foot * 15);
        gauge.SetVisible(c.gauge);
        ExpectSaidWhole(p, c.text);
        if (HasFatalFailure()) return;
        EXPECT_EQ(p.lblStatus.Height(), float(c.lines) * 300);
        const forms::Control& line = p.lblStatus;
        const bool apart = !c.gauge || gauge.Left() + gauge.Width() <= line.Left() ||
                           gauge.Top() + gauge.Height() <= line.Top();
        EXPECT_TRUE(apart) << "the line over the gauge";
        EXPECT_LE(line.Top() + line.Height(), p.ScaleHeight()) << "the line within the window";
        p.SayFaults({});
    }
}

// Every message the panel loader puts on the status line, from the fault a user meets: each
// names the file (as this system writes paths), the key and what to do; its cause comes first,
// within what status panel 2 of the main window shows of it; and the panel's status line shows
// it whole on the panel of 1024 x 768.
TEST_F(PanelView, EveryLoaderMessageNamesFileKeyAndRemedyAndShowsWhole) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
    for (const char* folder : {"GBmp", "Imagery"})
        fs::copy(data / folder, dir.Native(folder), fs::copy_options::recursive);
    const std::string panelFile = dir.Native("Cockpits/Generic/panel1.ini");
    const std::string asiFile = dir.Native("Cockpits/Generic/gauges1/Asi.ini");
    const std::string panelText = shelltest::ReadFile(panelFile);
    const std::string asiText = shelltest::ReadFile((data / "Cockpits/Generic/gauges1/Asi.ini").string());
    auto withGauges = [&](const std::string& gauges) {
        std::string t = panelText;
        t.replace(t.find("[Gauges]\r\n"), 10, "[Gauges]\r\n" + gauges);
        return t;
    };
    auto replaced = [](std::string t, const std::string& from, const std::string& to) {
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::string asiWide = [&] {
        std::string t = asiText;
        const size_t at = t.find("Width=", t.find("[Panel]"));
        t.replace(at, t.find("\r\n", at) - at, "Width=wide");
        return t;
    }();
    const struct Case {
        const char* name;
        std::string panel, asi;
        const std::string& file;
        const char* key;
    } kCases[] = {
        {"a key the panel file lacks", replaced(panelText, "PanelColor=1\r\n", ""), asiText,
         panelFile, "PanelColor"},
        {"a word for a gauge key", withGauges("Asi=yes\r\n"), asiText, panelFile, "Asi"},
        {"a colour the list refuses", replaced(panelText, "GaugeColor=1", "GaugeColor=9"), asiText,
         panelFile, "GaugeColor"},
        {"a panel file cut short", panelText.substr(0, panelText.find("[Panel]")), asiText,
         panelFile, "PanelColor"},
        {"a gauge file cut short", withGauges("Asi=1\r\n"), asiText.substr(0, asiText.size() / 2),
         asiFile, "FramePicScale"},
        {"a word in a gauge file", withGauges("Asi=1\r\n"), asiWide, asiFile, "Width"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        shelltest::WriteFile(panelFile, c.panel);
        shelltest::WriteFile(asiFile, c.asi);
        panel::ResetErrorLog();
        Main().cmdReload_Click();
        loop.Advance(1000);
        const std::string text = Status2();
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        const size_t key = text.find(c.key);
        ASSERT_NE(key, std::string::npos) << text;
        EXPECT_NE(text.find("reload the panel"), std::string::npos) << "what to do: " << text;
        EXPECT_LT(key, text.find(c.file)) << "the cause first: " << text;
        // What status panel 2 shows of it: its start, as wide as the panel.
        const QFontMetrics bar(QApplication::font());
        EXPECT_LE(bar.horizontalAdvance(QString::fromStdString(text.substr(0, key + strlen(c.key)))),
                  int(Main().sbStatusBar.PanelWidth(2) / 15) - 8)
            << "the cause within status panel 2: " << text;
        // The panel's own line, over the panel as the load left it.
        frmPanel& p = Panel();
        p.Show();
        ExpectSaidWhole(p, text);
        if (HasFatalFailure()) return;
        EXPECT_LE(p.lblStatus.Top() + p.lblStatus.Height(), p.ScaleHeight());
        p.SayFaults({});
    }
}

TEST_F(PanelView, TheUsersCloseWarnsAndShutsDown) {
    Panel().Show();
    auto* view = dynamic_cast<qtviews::QtFormView*>(Panel().View());
    ASSERT_NE(view, nullptr);
    bool ended = false;
    shell::SetEndProgramHook([&](int) {
        ended = true;
        throw shell::ProgramEnded{0};
    });
    view->Window()->close();
    try {
        PumpUntil([&] { return ended; });
    } catch (const shell::ProgramEnded&) {
    }
    EXPECT_TRUE(ended);
    ASSERT_FALSE(ui.History().empty());
    EXPECT_EQ(ui.History()[0].text.rfind("Please do NOT use Alt-F4, use R-click and Gauge menu, Exit. ", 0),
              0u);
    EXPECT_NE(ui.History()[0].text.find(" now ends as Exit ends it, its settings saved."),
              std::string::npos)
        << "what follows the box";
    EXPECT_TRUE(Logged("Exit"));
}

}  // namespace
