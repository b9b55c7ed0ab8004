#include "qt/held_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace kelvarn {

HeldInput::HeldInput(QObject* parent) : QObject(parent) {}

HeldInput::~HeldInput() {
    watch(false);
}

void HeldInput::watch(bool on) {
    // The whole application's events pass by a filter, so it watches only while it is needed.
    if (on == watching_ || !QCoreApplication::instance()) return;
    watching_ = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void HeldInput::hold() {
    holding_ = true;
    watch(true);
}

void HeldInput::release() {
    holding_ = false;
    if (held_.empty()) {
        if (!handingOn_) watch(false);
        return;
    }
    QMetaObject::invokeMethod(this, &HeldInput::handOn, Qt::QueuedConnection);
}

void HeldInput::drop() {
    held_.clear();
}

void HeldInput::handOn() {
    // In a later pause the input waits for that one's end; while input is being handed on, the
    // one handing it on goes on when the handler it ran has returned.
    if (holding_ || handingOn_) return;
    handingOn_ = true;
    while (!held_.empty() && !holding_) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.window) QCoreApplication::sendEvent(next.window, next.event.get());
    }
    handingOn_ = false;
    if (held_.empty() && !holding_) watch(false);
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
    // Each key, click, move or wheel turn reaches its window first, and only then the widget
    // under it or with the focus: held there, it is held once and whole. Text composed by an
    // input method goes to the focused widget directly.
    const bool input =
        (event->isInputEvent() && watched->isWindowType()) || event->type() == QEvent::InputMethod;
    if (!input) return false;
    if (!holding_ && (held_.empty() || handingOn_)) return false;
    held_.push_back({static_cast<QWindow*>(watched), std::unique_ptr<QEvent>(event->clone())});
    return true;
}

} // namespace kelvarn
