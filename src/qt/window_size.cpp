/*
 * Sizes, places and zooms the view, driven by an event filter on the whole application. A key
 * press is translated by windowKey and runs a zoom or full-screen method; zoom changes end in
 * setZoom, which resizes the view and moves it back onto the screen. The limit, largest(), depends
 * on the frame, which is estimated until the first move or resize that shows a real one; the fit
 * is then checked again.
 */
#include "qt/window_size.h"

#include "qt/form_view.h"
#include "view/layout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace kelvarn {

namespace {

// Zooms can come from a division in largest(), so one that equals a step may differ in its last
// digits; closer than this, two zooms count as equal.
constexpr qreal tiny = 1e-6;

enum class WindowKey { None, FullScreen, ZoomIn, ZoomOut, ZoomReset };

WindowKey windowKey(const QKeyEvent& key) {
    // Shift and the keypad modifier are masked out, so Ctrl+Shift+= and the keypad's Plus zoom
    // too.
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A held F11 toggles once, since its repeats would flip the mode back and forth; held zoom
    // keys do repeat.
    if (key.key() == Qt::Key_F11 && mods == Qt::NoModifier)
        return key.isAutoRepeat() ? WindowKey::None : WindowKey::FullScreen;
    if (mods != Qt::ControlModifier) return WindowKey::None;
    switch (key.key()) {
    // Ctrl+= too: on many keyboards Plus is Shift+=.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return WindowKey::ZoomIn;
    case Qt::Key_Minus:
        return WindowKey::ZoomOut;
    case Qt::Key_0:
        return WindowKey::ZoomReset;
    default:
        return WindowKey::None;
    }
}

} // namespace

WindowSize::WindowSize(FormView& view) : view_(view) {
    qApp->installEventFilter(this);
}

WindowSize::~WindowSize() {
    qApp->removeEventFilter(this);
}

QSize WindowSize::frameExtra() const {
    if (frameSeen_) return view_.frameGeometry().size() - view_.size();
    // Before the window manager has framed the window: a title bar and thin borders.
    const int border = 4;
    const int title = view_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &view_);
    // With a 30-pixel title bar this gives 8 by 38.
    return {2 * border, title + 2 * border};
}

qreal WindowSize::largest() const {
    const QScreen* screen = view_.screen();
    if (!screen) return 1;
    const QRect area = screen->availableGeometry();
    const QSize extra = frameExtra();
    // The tighter direction decides: room for 0.9 of the width and 0.8 of the height gives 0.8. An
    // area smaller than the frame gives 0, not a negative zoom.
    return std::max(0.0, std::min((area.width() - extra.width()) / qreal(layout::clientWidth),
                                  (area.height() - extra.height()) / qreal(layout::clientHeight)));
}

void WindowSize::fit() {
    setZoom(std::min<qreal>(1, largest()));
    keepOnScreen();
}

void WindowSize::setZoom(qreal zoom) {
    zoom_ = zoom;
    view_.setZoom(zoom);
    view_.resize(qRound(layout::clientWidth * zoom), qRound(layout::clientHeight * zoom));
    keepOnScreen();
}

void WindowSize::keepOnScreen() {
    const QScreen* screen = view_.screen();
    if (!screen || view_.isFullScreen()) return;
    const QRect area = screen->availableGeometry();
    // A window's position is its frame's corner.
    const QSize outer = view_.size() + frameExtra();
    const auto within = [](int at, int low, int length, int room) {
        // With low 0, room 1000 and length 300, 800 becomes 700 and -50 becomes 0. A window longer
        // than the room starts at low, so its top left corner stays visible.
        return std::max(low, std::min(at, low + room - length));
    };
    const QPoint at(within(view_.x(), area.left(), outer.width(), area.width()),
                    within(view_.y(), area.top(), outer.height(), area.height()));
    if (at != view_.pos()) view_.move(at);
}

void WindowSize::toggleFullScreen() {
    if (view_.isFullScreen()) {
        view_.setFillsWindow(false);
        view_.showNormal();
        return;
    }
    view_.setFillsWindow(true);
    view_.showFullScreen();
}

void WindowSize::zoomIn() {
    if (view_.isFullScreen()) return;
    const qreal most = largest();
    const qreal* next =
        std::find_if(std::begin(steps), std::end(steps), [&](qreal s) { return s > zoom_ + tiny; });
    // From 0.9 the next step is 1.0, but a screen that holds 0.95 gives 0.95. Past the last step
    // the zoom goes straight to the largest.
    const qreal to = next == std::end(steps) ? most : std::min(*next, most);
    if (to > zoom_ + tiny) setZoom(to);
}

void WindowSize::zoomOut() {
    if (view_.isFullScreen()) return;
    // base() points one past the step found: from 0.93 the search stops at 0.9, base() is at 1.0
    // and before - 1 is 0.9 again. At the beginning, no smaller step exists.
    const qreal* before = std::find_if(std::rbegin(steps), std::rend(steps), [&](qreal s) {
                              return s < zoom_ - tiny;
                          }).base();
    if (before == std::begin(steps)) return;
    setZoom(*(before - 1));
}

void WindowSize::zoomReset() {
    if (view_.isFullScreen()) return;
    setZoom(std::min<qreal>(1, largest()));
}

bool WindowSize::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees every object's keys; those of other windows, such as a modal box, pass
        // untouched.
        if (!widget || (widget != &view_ && !view_.isAncestorOf(widget))) return false;
        const WindowKey key = windowKey(*static_cast<QKeyEvent*>(event));
        if (key == WindowKey::None) return false;
        switch (key) {
        case WindowKey::FullScreen:
            toggleFullScreen();
            break;
        case WindowKey::ZoomIn:
            zoomIn();
            break;
        case WindowKey::ZoomOut:
            zoomOut();
            break;
        case WindowKey::ZoomReset:
            zoomReset();
            break;
        case WindowKey::None:
            break;
        }
        return true;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // Once the window manager has framed the window, the frame too must fit the screen.
        if (watched == &view_ && !frameSeen_ && !view_.isFullScreen() && view_.isVisible() &&
            view_.frameGeometry().size() != view_.size()) {
            // Set before setZoom, so that largest() measures the real frame and the resize, which
            // comes back to this filter, does not run this branch again.
            frameSeen_ = true;
            if (largest() < zoom_ - tiny) setZoom(largest());
            keepOnScreen();
        }
        return false;
    default:
        return false;
    }
}

} // namespace kelvarn
