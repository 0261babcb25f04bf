#pragma once
// The Qt face of a 2D gauge control on a form: it draws the control with the painter view and
// redraws only when a member changed (the control's revision), its size or its back colour.
// Mouse actions reach the control through the form's view, as for every control.

#include <QImage>
#include <QWidget>
#include <cstdint>

namespace agauge {

class AGauge;

class AGaugeWidget : public QWidget {
  public:
    // The control must outlive the widget.
    explicit AGaugeWidget(AGauge& gauge, QWidget* parent = nullptr);

    AGauge& Gauge() const { return gauge_; }
    // How many times the control was drawn anew (tests).
    int Draws() const { return draws_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AGauge& gauge_;
    QImage cache_;
    uint64_t cachedRevision_ = 0;
    int32_t cachedBack_ = 0;
    int draws_ = 0;
    int32_t zOrder_ = 0;
};

// Makes every AGauge control on a form show as an AGaugeWidget.
void RegisterWidget();

}  // namespace agauge
