// The panel window on screen (off-screen Qt): its gauges show as their widgets, the user's
// presses on them reach the panel's selection, and a close of the window by the user warns and
// ends the program through the one shut-down routine.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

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
        p.SayFaults({{c.text}, 0});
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
        EXPECT_EQ(p.lblStatus.Height(), float(c.lines) * 300);
        const forms::Control& line = p.lblStatus;
        const bool apart = !c.gauge || gauge.Left() + gauge.Width() <= line.Left() ||
                           gauge.Top() + gauge.Height() <= line.Top();
        EXPECT_TRUE(apart) << "the line over the gauge";
        EXPECT_LE(line.Top() + line.Height(), p.ScaleHeight()) << "the line within the window";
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
    EXPECT_EQ(ui.History()[0].text, "Please do NOT use Alt-F4, use R-click and Gauge menu, Exit");
    EXPECT_TRUE(Logged("Exit"));
}

}  // namespace
