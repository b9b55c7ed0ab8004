#include "qt/qt_platform.h"

#include "qt/form_view.h"
#include "qt/text.h"
#include "view/placement.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

#include <chrono>
#include <vector>

namespace kelvarn {

namespace {

placement::Rect toRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// A code box opens where it covers neither the codefield memo nor the chart, from which the
// player reads the code, and stays on the screen; otherwise it would open centred on the window.
void placeBeside(QDialog& box, const FormView& view) {
    const QScreen* screen = view.screen();
    if (!screen) return;
    box.adjustSize();
    // The box gets a frame as the window has one.
    const QSize size = box.size() + view.frameGeometry().size() - view.geometry().size();
    std::vector<placement::Rect> clear;
    for (const QRect& r : view.readingOnScreen())
        clear.push_back(toRect(r));
    const QPoint centred = view.frameGeometry().center() - QPoint(size.width(), size.height()) / 2;
    const placement::Point at =
        placement::placeBox(toRect(screen->availableGeometry()), clear, size.width(), size.height(),
                            {centred.x(), centred.y()});
    box.move(at.x, at.y);
}

} // namespace

QtPlatform::QtPlatform(std::string applicationTitle) : title_(std::move(applicationTitle)) {}

void QtPlatform::Sleep(int ms) {
    // Everything the handler changed so far is on screen before the thread blocks.
    if (view_) view_->showNow();
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtPlatform::ShowMessage(const std::string& text) {
    // Once the player has asked to close the window, a box is closed as soon as it opens.
    if (view_ && view_->closeRequested()) return;
    if (view_) view_->sync();
    {
        QMessageBox box(QMessageBox::NoIcon, toDisplay(title_), toDisplay(text), QMessageBox::Ok,
                        view_);
        // Centred on the screen, not on the window.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            box.adjustSize();
            box.move(screen->availableGeometry().center() - box.rect().center());
        }
        box.exec();
    }
    if (view_) view_->modalClosed();
}

std::string QtPlatform::InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& deflt) {
    if (view_ && view_->closeRequested()) return deflt;
    if (view_) view_->sync();
    bool ok = false;
    QString typed;
    {
        QInputDialog dialog(view_);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(toDisplay(caption));
        dialog.setLabelText(toDisplay(prompt));
        dialog.setTextValue(toDisplay(deflt));
        if (view_) placeBeside(dialog, *view_);
        ok = dialog.exec() == QDialog::Accepted;
        typed = dialog.textValue();
    }
    if (view_) view_->modalClosed();
    if (!ok) return deflt;
    return fromDisplay(typed);
}

void QtPlatform::Randomize() {
    // Nanoseconds, so that two reseeds within one click differ.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    seed_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns) & 0xffffffffu);
    generator_.seed(seed_);
}

int QtPlatform::Random(int n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int> distribution(0, n - 1);
    return distribution(generator_);
}

} // namespace kelvarn
