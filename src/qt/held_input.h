// The player's input during a pause: held, and handed on to its window when the running handler
// is done, in the order it was made.
//
// Qt's own way to keep input queued (an event loop that excludes user input) holds back a
// request to close the window as well, since Qt counts it as user input; so the pause's loop
// handles every event, and the input is held here instead, as each key, click or move reaches
// its window.
#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QEvent;
QT_END_NAMESPACE

namespace kelvarn {

class HeldInput : public QObject {
public:
    explicit HeldInput(QObject* parent = nullptr);
    ~HeldInput() override;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // From `hold` on, input that reaches a window is held. After `release`, it is handed on as
    // soon as the event loop turns: after the running handler, or in a box that it opens (where
    // the box keeps it from the window it blocks). Input that comes before it has all been
    // handed on goes after it.
    void hold();
    void release();
    // Held input is dropped (the window is closing).
    void drop();

    bool holding() const { return holding_; }
    std::size_t size() const { return held_.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::function<std::unique_ptr<QEvent>()> make;
        bool spontaneous = false;
    };

    void handOn();
    void watch(bool on);

    std::deque<Held> held_;
    bool holding_ = false;
    bool handingOn_ = false;
    bool watching_ = false;
};

} // namespace kelvarn
