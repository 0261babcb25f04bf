// The panel window on screen (off-screen Qt): its gauges show as their widgets, the user's
// presses on them reach the panel's selection, and a close of the window by the user warns and
// ends the program through the one shut-down routine.

#include <QApplication>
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
