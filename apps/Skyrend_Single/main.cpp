// Skyrend_Single: the panel program. Qt supplies the windows, the dialogs and the message loop;
// the shell's start sequence does the rest.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "apps/ProgramServices.h"
#include "mainwindow/frmMainClient.h"
#include "mainwindow/modClientStart.h"
#include "panel/qt/PanelViews.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/forms/Forms.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/QtUiService.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SystemLoop.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/clsSystem.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace {

void ScreenSize(float& width, float& height) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    width = static_cast<float>(screen->geometry().width());
    height = static_cast<float>(screen->geometry().height());
}

// With SKYREND_SCREENSHOT_DIR set, the whole screen is saved there every few seconds (the demo
// uses it where no screenshot tool is installed).
void StartScreenshots(QObject* parent) {
    const char* dir = std::getenv("SKYREND_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    auto* timer = new QTimer(parent);
    auto* count = new int(0);
    QObject::connect(timer, &QTimer::timeout, [dir, count] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        QPixmap shot = screen->grabWindow(0);
        QString name = QString::fromLocal8Bit(dir) +
                       QString("/screen-%1.png").arg(++*count, 2, 10, QChar('0'));
        shot.save(name, "PNG");
    });
    timer->start(5000);
}

// "--main-window": the main window stays on screen beside the panel instead of hiding once
// the simulator link runs (the demo shows both).
bool KeepMainWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--main-window") return true;
    return false;
}

// The boxes of a program whose display has gone: none can be shown, so each is logged and
// answered with its first button (an input box with its default, a dialog as cancelled).
class NoDisplayUi : public win32::UiService {
  public:
    win32::MsgBoxResult MsgBox(const std::string& text, win32::MsgBoxButtons buttons,
                               win32::MsgBoxIcon, const std::string& title) override {
        modMain::WriteLog("No display for the box " + title + ": " + text);
        return buttons == win32::MsgBoxButtons::YesNo ? win32::MsgBoxResult::Yes
                                                      : win32::MsgBoxResult::OK;
    }
    std::string InputBox(const std::string&, const std::string&,
                         const std::string& defaultText) override {
        return defaultText;
    }
    std::optional<win32::ColorRef> ChooseColor(win32::ColorRef) override { return std::nullopt; }
    std::optional<win32::FontChoice> ChooseFont(const win32::FontChoice&) override {
        return std::nullopt;
    }
    std::string GetOpenFileName(const win32::FileDialogRequest&) override { return ""; }
    std::string GetSaveFileName(const win32::FileDialogRequest&) override { return ""; }
};

// The program ends as Exit does, without the windows: nothing is shown on or taken down from a
// display that is gone, and no event of the toolkit runs any more.
void EndWithoutTheDisplay() {
    frmMainClient* main = forms::Forms::Peek<frmMainClient>();
    if (!main || main->Exiting()) return;
    static NoDisplayUi ui;
    win32::SetUi(&ui);
    static win32::SystemLoop loop;
    win32::SetLoop(&loop);
    forms::Forms::AbandonViews();
    modMain::WriteLog("The display went away: Exit");
    main->ExitOnSignal();
}

// Qt ends the process with exit(1) when the X display goes away (the X server died, the session
// ended without a signal), from inside its event processing, right after it warns that the
// connection broke. At that warning the program is still whole: it ends there as Exit does.
QtMessageHandler qtMessages = nullptr;
void WatchForTheDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    static bool ending = false;
    if (qtMessages)
        qtMessages(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (ending || type != QtWarningMsg || !text.startsWith("The X11 connection broke")) return;
    ending = true;
    EndWithoutTheDisplay();
}

void ShowMainWindowBesidePanel() {
    frmMainClient& main = MainClient();
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    const float gap = 8 * 15.0f;
    main.Move(static_cast<float>(s.PanelLeft + s.PanelWidth) + gap, static_cast<float>(s.PanelTop),
              main.Width(), main.Height());
    main.Show();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtviews::QtMessageLoop loop;
    win32::SetLoop(&loop);
    qtviews::QtUiService ui;
    win32::SetUi(&ui);
    qtviews::InstallQtViews();
    panelqt::InstallViews();
    // The 3D gauges draw with OpenGL ES (a GPU where there is one, Mesa's rasteriser else).
    d3d8::gl::UseGlDevices();
    program::ProgramServices services;
    services.DisplaySize = &ScreenSize;
    // The program ends at once wherever it is, as Basic's End does; every file it writes is
    // closed after each write, so nothing is lost by not unwinding.
    services.EndProgram = [](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    };
    const bool keepMainWindow = KeepMainWindow(argc, argv);
    services.KeepMainWindow = keepMainWindow;
    program::InstallProgramServices(services);
    StartScreenshots(&app);
    // A logout (SIGTERM), a lost session (SIGHUP) or Ctrl+C is the Exit command, and so is the
    // end of the display.
    modClient::TakeExitSignals();
    qtMessages = qInstallMessageHandler(WatchForTheDisplay);
    modClient::Main();
    if (keepMainWindow) ShowMainWindowBesidePanel();
    return loop.Run();
}
