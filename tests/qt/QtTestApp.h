#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// One application for the whole test program, on the off-screen platform unless the
// environment names another.
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics are gone by the time a static object would go.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs Qt's events until done() holds, for a bounded number of rounds.
inline void PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
