// Dialforge: the gauge editor. Qt supplies the windows, the dialogs and the message loop; the
// OpenGL ES device draws the preview.
#include "editor/EditorGlobals.h"
#include "editor/frmEdit.h"
#include "editor/frmTest.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "editor/qt/EditorViews.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/qt/QtRuntime.h"
#include "platform/win32/Path.h"

namespace {

// With DIALFORGE_SCREENSHOT_DIR set, the screen is saved there every few seconds (the demo uses
// it where no screenshot tool is installed); DIALFORGE_QUIT_AFTER ends the program after that
// many seconds, as Exit does; DIALFORGE_DEMO_EDIT makes the edits a user would make on the
// sample gauge (a caption text applied and saved, then the needle moved on its slider).
void StartDemoHooks(QObject* parent) {
    if (const char* dir = std::getenv("DIALFORGE_SCREENSHOT_DIR"); dir && *dir) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        auto* timer = new QTimer(parent);
        auto* count = new int(0);
        QObject::connect(timer, &QTimer::timeout, [dir, count] {
            QScreen* screen = QGuiApplication::primaryScreen();
            if (!screen) return;
            QString name = QString::fromLocal8Bit(dir) +
                           QString("/editor-%1.png").arg(++*count, 2, 10, QChar('0'));
            screen->grabWindow(0).save(name, "PNG");
        });
        timer->start(3000);
    }
    if (const char* edit = std::getenv("DIALFORGE_DEMO_EDIT"); edit && *edit) {
        QTimer::singleShot(2500, parent, [] {
            frmEdit& e = EditWindow();
            e.SSTab1.UserSelectTab(frmEdit::kTabCaption);
            e.txtCaption(1).SetText(e.txtCaption(1).Text() + " EDITED");
            if (e.ApplyCaption()) MainWindow().cmdSave.SetValue(true);
        });
        QTimer::singleShot(4500, parent, [] {
            frmEdit& e = EditWindow();
            e.SSTab1.UserSelectTab(frmEdit::kTabNeedle);
            e.sldNeedle.SetValue(std::clamp(120, e.sldNeedle.Min(), e.sldNeedle.Max()));
        });
    }
    if (const char* quit = std::getenv("DIALFORGE_QUIT_AFTER"); quit && *quit) {
        int seconds = std::atoi(quit);
        if (seconds > 0)
            QTimer::singleShot(seconds * 1000, parent,
                               [] { MainWindow().Command1.SetValue(true); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtviews::QtRuntime runtime;
    win32::App::SetTitle("Dialforge");
    d3d8::gl::UseGlDevices();
    editorqt::RegisterEditorWidgets();
    editor::G().FrameIntervalMs = editorqt::DisplayFrameInterval();
    editor::G().EndProgram = [&runtime](int code) { runtime.Loop().Quit(code); };
    StartDemoHooks(&app);
    MainWindow();
    return runtime.Run();
}
