/*
 * Each paint compares the cached image's size, revision and back colour with the gauge's, renders
 * it again on a mismatch, then copies it to the widget.
 */
#include "platform/agauge/qt/AGaugeWidget.h"

#include <QPainter>

#include "platform/agauge/AGauge.h"
#include "platform/agauge/qt/AGaugePainter.h"
#include "platform/qt/QtFormView.h"

namespace agauge {

AGaugeWidget::AGaugeWidget(AGauge& gauge, QWidget* parent) : QWidget(parent), gauge_(gauge) {
    // Qt then erases no background before a paint, so the image must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AGaugeWidget::paintEvent(QPaintEvent*) {
    const QSize size = this->size();
    if (size.isEmpty()) return;
    // A null cache_ has size 0 x 0, so the first paint renders.
    if (cache_.size() != size || cachedRevision_ != gauge_.Revision() ||
        cachedBack_ != gauge_.BackColor()) {
        cache_ = Render(gauge_, size);
        cachedRevision_ = gauge_.Revision();
        cachedBack_ = gauge_.BackColor();
        ++draws_;
    }
    QPainter p(this);
    p.drawImage(0, 0, cache_);
    if (zOrder_ != gauge_.ZOrderStamp()) {
        zOrder_ = gauge_.ZOrderStamp();
        // Brought to the front: once this paint is done.
        QMetaObject::invokeMethod(
            this, [this] { raise(); }, Qt::QueuedConnection);
    }
}

void RegisterWidget() {
    qtviews::RegisterWidgetFactory("AGauge", [](forms::Control& c, QWidget* parent) -> QWidget* {
        return new AGaugeWidget(static_cast<AGauge&>(c), parent);
    });
}

}  // namespace agauge
