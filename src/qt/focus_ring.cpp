/*
 * Keeps a hollow widget over its parent: ring places, masks and raises it, and paintEvent fills it
 * black, then lays the focus colour over one of its two bands.
 */
#include "qt/focus_ring.h"

#include "view/layout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace kelvarn {

namespace {

QRegion edge(const QRect& r, int width) {
    return QRegion(r) - QRegion(r.adjusted(width, width, -width, -width));
}

} // namespace

FocusRing::FocusRing(QWidget* parent) : QFocusFrame(parent) {
    setObjectName(QStringLiteral("focusRing"));
    hide();
}

void FocusRing::ring(const QRect& band, int width, Dark dark) {
    if (band.isEmpty()) {
        if (!isHidden()) hide();
        return;
    }
    const QRect outer = dark == Dark::Outside ? band.adjusted(-width, -width, width, width) : band;
    // Comparing the outer rectangle also catches a change of side for the black band.
    if (!isHidden() && band == band_ && width == width_ && outer == geometry()) return;
    band_ = band;
    width_ = width;
    setGeometry(outer);
    // Twice the width covers both bands; the middle is cut out, so the control beneath stays
    // visible and clickable.
    setMask(edge(QRect(QPoint(0, 0), outer.size()), 2 * width));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const layout::Colour c = layout::focusRing;
    painter.setClipRegion(edge(band_.translated(-pos()), width_));
    painter.fillRect(rect(), QColor(c.r, c.g, c.b));
}

} // namespace kelvarn
