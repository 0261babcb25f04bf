#pragma once

#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/QtUiService.h"

namespace qtviews {

// What a Qt program installs once its QApplication exists: the Qt message loop as the
// program's loop, the Qt dialogs as its UI service, and Qt windows for the forms it shows.
// Going out of scope unloads every form and puts the defaults back.
class QtRuntime {
  public:
    QtRuntime();
    ~QtRuntime();
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    QtMessageLoop& Loop() { return loop_; }
    QtUiService& Ui() { return ui_; }
    // Runs the loop until Quit.
    int Run() { return loop_.Run(); }

  private:
    QtMessageLoop loop_;
    QtUiService ui_;
};

}  // namespace qtviews
