/*
 * Builds a window full of hidden child widgets and paints it black, with up to two pixmaps on top.
 * The constructor fills the pixmaps and the sprite rectangle for Pictures::Moving alone, and
 * painting tells the two modes apart by whether a pixmap is null. Arrow keys only shift the
 * rectangle and request a repaint; the drawing follows later in paintEvent.
 */
#include "floor_window.h"

#include <QChartView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace floor_window {

namespace {

QPixmap gradient(int width, int height, QColor from, QColor to) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient fill(0, 0, width, height);
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    p.fillRect(pixmap.rect(), fill);
    return pixmap;
}

} // namespace

FloorWindow::FloorWindow(Pictures pictures) {
    setWindowTitle(QStringLiteral("Floor"));
    // Qt no longer erases the background before painting, so paintEvent has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(685, 449);
    move(189, 105);
    setFocusPolicy(Qt::StrongFocus);

    auto hidden = [](QWidget* w) { w->hide(); };
    // The window owns these widgets as their parent. Without the explicit hide, showing the window
    // would show them too.
    for (int i = 0; i < edits; ++i)
        hidden(new QLineEdit(this));
    for (int i = 0; i < buttons; ++i)
        hidden(new QPushButton(QStringLiteral("Button"), this));
    for (int i = 0; i < memos; ++i)
        hidden(new QPlainTextEdit(this));
    for (int i = 0; i < charts; ++i)
        hidden(new QChartView(this));

    if (pictures == Pictures::Moving) {
        background_ = gradient(665, 449, QColor(20, 60, 20), QColor(90, 120, 90));
        figure_ = gradient(41, 41, QColor(200, 40, 40), QColor(240, 200, 60));
        sprite_ = QRect(408, 408, 41, 41);
    }
    setFocus(Qt::OtherFocusReason);
}

void FloorWindow::paintEvent(QPaintEvent* event) {
    ++paints_;
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (!background_.isNull()) painter.drawPixmap(8, 0, background_);
    if (!figure_.isNull()) painter.drawPixmap(sprite_.topLeft(), figure_);
}

void FloorWindow::keyPressEvent(QKeyEvent* event) {
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // One update before the move and one after it mark both places. A step left from 408 dirties
    // columns 407 to 448, and the old right edge is painted over.
    update(sprite_);
    sprite_.translate(step);
    update(sprite_);
}

} // namespace floor_window
