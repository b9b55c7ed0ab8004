#include "qt/held_input.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
// Header only: what QTest uses to hand a widget an event as the window system does.
#include <QtTest/qtestspontaneevent.h>

namespace kelvarn {

namespace {

// What makes the held input again when it is handed on; empty for any other event. Each key,
// click, move or wheel turn reaches its window first, and only then the widget under it or with
// the focus: held there, it is held once and whole. Text composed by an input method goes to
// the focused widget directly. A touch or a pen is let through: unless a widget takes it, Qt
// makes mouse events of it, which are held. Enter and leave, and the shortcut query that comes
// before a key, change nothing of the game and are let through.
//
// A pointer event is made anew when it is handed on, from what it held: its point lives on in
// the pointing device, where the next move of the pointer moves it, so a copy kept for later
// would click where the pointer went afterwards.
std::function<std::unique_ptr<QEvent>()> maker(const QObject* receiver, const QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!receiver->isWindowType()) return {};
        [[fallthrough]];
    case QEvent::InputMethod: {
        std::shared_ptr<const QEvent> copy(event->clone());
        return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (!receiver->isWindowType()) return {};
        const auto& mouse = *static_cast<const QMouseEvent*>(event);
        return [type = mouse.type(), position = mouse.position(), scene = mouse.scenePosition(),
                global = mouse.globalPosition(), button = mouse.button(), buttons = mouse.buttons(),
                modifiers = mouse.modifiers(), device = mouse.pointingDevice(),
                timestamp = mouse.timestamp()] {
            auto made = std::make_unique<QMouseEvent>(type, position, scene, global, button,
                                                      buttons, modifiers, device);
            made->setTimestamp(timestamp);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    case QEvent::Wheel: {
        if (!receiver->isWindowType()) return {};
        const auto& wheel = *static_cast<const QWheelEvent*>(event);
        return [position = wheel.position(), global = wheel.globalPosition(),
                pixels = wheel.pixelDelta(), angle = wheel.angleDelta(), buttons = wheel.buttons(),
                modifiers = wheel.modifiers(), phase = wheel.phase(), inverted = wheel.inverted(),
                source = wheel.source(), device = wheel.pointingDevice(),
                timestamp = wheel.timestamp()] {
            auto made = std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons,
                                                      modifiers, phase, inverted, source, device);
            made->setTimestamp(timestamp);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    default:
        return {};
    }
}

} // namespace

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
        if (!next.receiver) continue;
        std::unique_ptr<QEvent> event = next.make();
        // It comes from the window system as the input did (a click gives the focus to what it
        // clicks only then): sent as such, not by sendEvent, which makes an event the
        // program's own.
        if (next.spontaneous) QSpontaneKeyEvent::setSpontaneous(event.get());
        QCoreApplication::instance()->notify(next.receiver, event.get());
    }
    handingOn_ = false;
    if (held_.empty() && !holding_) watch(false);
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
    if (!holding_ && (held_.empty() || handingOn_)) return false;
    std::function<std::unique_ptr<QEvent>()> make = maker(watched, event);
    if (!make) return false;
    held_.push_back({watched, std::move(make), event->spontaneous()});
    return true;
}

} // namespace kelvarn
