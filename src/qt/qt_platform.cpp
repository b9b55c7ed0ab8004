#include "qt/qt_platform.h"

#include "qt/game_screen.h"
#include "qt/held_input.h"
#include "qt/text.h"
#include "view/layout.h"
#include "view/placement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace kelvarn {

namespace {

placement::Rect toRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// A code box opens where it covers neither the codefield memo nor the chart, from which the
// player reads the code, and stays on the screen; otherwise it would open centred on the window.
void placeBeside(QDialog& box, const QWidget& window, const std::vector<QRect>& reading) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    box.adjustSize();
    // The box gets a frame as the window has one.
    const QSize size = box.size() + window.frameGeometry().size() - window.geometry().size();
    std::vector<placement::Rect> clear;
    for (const QRect& r : reading)
        clear.push_back(toRect(r));
    const QPoint centred =
        window.frameGeometry().center() - QPoint(size.width(), size.height()) / 2;
    const placement::Point at =
        placement::placeBox(toRect(screen->availableGeometry()), clear, size.width(), size.height(),
                            {centred.x(), centred.y()});
    box.move(at.x, at.y);
}

} // namespace

QtPlatform::QtPlatform(std::string applicationTitle)
    : GamePlatform(*this, std::mt19937::default_seed), title_(std::move(applicationTitle)),
      heldInput_(std::make_unique<HeldInput>()) {}

QtPlatform::~QtPlatform() = default;

bool QtPlatform::closing() const {
    return screen_ && screen_->closeRequested();
}

void QtPlatform::pause(int ms) {
    // Once the player has asked to close the window, the running handler hurries to its end.
    if (closing()) return;
    // Everything the handler changed so far is on screen before the pause. The pause counts
    // from its call, the repaint included: a step of the helicopter every 20 ms, not every 20 ms
    // and a repaint.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    if (screen_) screen_->showNow();
    if (ms <= 0) return;

    // The window counts the pauses; without one, a pause is the only one.
    if (!screen_ || screen_->pauseBegins()) heldInput_->hold();
    // Wakes the loop shortly before the end; the loop also wakes for each event it handles, so
    // a close request ends the pause as soon as it has been handled. The event loop's timers go
    // by whole milliseconds and wake up to one late, so the last moment of the pause is slept
    // through precisely instead: at most `lastMoment`, in which the window waits.
    constexpr std::chrono::milliseconds lastMoment(2);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        if (closing()) break;
        const Clock::duration left = end - Clock::now();
        if (left <= Clock::duration::zero()) break;
        if (left <= lastMoment) {
            std::this_thread::sleep_until(end);
            continue;
        }
        if (!wake.isActive())
            wake.start(std::chrono::floor<std::chrono::milliseconds>(left) -
                       std::chrono::milliseconds(1));
        // Every event, the player's input included, which is held for after the running
        // handler (Qt's own exclusion of user input would hold back a close as well).
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (screen_ && !screen_->pauseEnds()) return;
    // After a close the input made before it is not done any more.
    if (closing()) heldInput_->drop();
    heldInput_->release();
}

void QtPlatform::message(const std::string& text) {
    // Once the player has asked to close the window, a box is closed as soon as it opens.
    if (closing()) return;
    if (screen_) {
        screen_->sync();
        // Told as well: a screen reader does not always read a box that opens as another
        // closes, and then says no more than its OK button.
        screen_->tell(text);
    }
    {
        QMessageBox box(QMessageBox::NoIcon, toDisplay(title_), toDisplay(text), QMessageBox::Ok,
                        screen_ ? screen_->boxParent() : nullptr);
        // Centred on the screen, not on the window.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            box.adjustSize();
            box.move(screen->availableGeometry().center() - box.rect().center());
        }
        box.exec();
    }
    if (screen_) screen_->boxClosed();
}

std::optional<std::string> QtPlatform::input(const std::string& caption, const std::string& prompt,
                                             const std::string& deflt, bool again) {
    if (closing()) return std::nullopt;
    if (screen_) screen_->sync();
    bool ok = false;
    QString typed;
    {
        QInputDialog dialog(screen_ ? screen_->boxParent() : nullptr);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(toDisplay(caption));
        dialog.setLabelText(toDisplay(prompt));
        dialog.setTextValue(toDisplay(deflt));
        // A box that opens again straight after it was answered says why, to a player who
        // cannot see that it is the same box again.
        if (again && screen_) screen_->tell(std::string(layout::boxAgainText));
        if (screen_) placeBeside(dialog, *screen_->boxParent(), screen_->readingOnScreen());
        ok = dialog.exec() == QDialog::Accepted;
        typed = dialog.textValue();
    }
    if (screen_) screen_->boxClosed();
    if (!ok) return std::nullopt;
    return fromDisplay(typed);
}

} // namespace kelvarn
