// A shown window on a fake platform in a story folder of its own, and the means to answer the
// modal boxes it opens.
#pragma once

#include "core/form/control_table.h"
#include "core/form/errors.h"
#include "core/form/form.h"
#include "core/story/reader.h"
#include "fake_platform.h"
#include "qt/focus_ring.h"
#include "qt/form_view.h"
#include "story_dir.h"
#include "view/layout.h"

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvarn::test {

// What a modal box showed when it was answered.
struct SeenBox {
    QString kind; // "message" or "input"
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    int openBoxes = 0; // message boxes shown at that moment, this one included
};

// Answers every modal box that opens while it lives, polling from a timer: message boxes with
// their OK button, input boxes with the queued answers (nullopt: Cancel).
class BoxAnswerer {
public:
    BoxAnswerer() {
        poll_.setInterval(2);
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start();
    }

    std::vector<SeenBox> seen;
    std::vector<std::optional<QString>> inputs;
    // Runs before a box is answered, with the box.
    std::function<void(QWidget*)> onBox;

private:
    static int openMessageBoxes() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++n;
        return n;
    }

    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (onBox) onBox(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back({"message", box->windowTitle(), box->text(), box->icon(),
                            static_cast<int>(box->buttons().size()), openMessageBoxes()});
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (ok)
                ok->click();
            else
                box->reject();
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            seen.push_back({"input", input->windowTitle(), input->labelText(), QMessageBox::NoIcon,
                            0, openMessageBoxes()});
            std::optional<QString> reply;
            if (!inputs.empty()) {
                reply = inputs.front();
                inputs.erase(inputs.begin());
            }
            if (reply) {
                input->setTextValue(*reply);
                input->accept();
            } else {
                input->reject();
            }
        }
    }

    QTimer poll_;
};

class ViewTest : public ::testing::Test {
protected:
    StoryDir story;
    FakePlatform platform;
    TForm1 form{platform};
    FormView view{form, applicationTitle("/usr/games/P_Kelvarn")};
    // Answers every modal box, so that none waits for a player.
    BoxAnswerer boxes;

    void SetUp() override {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    QWindow* window() { return view.windowHandle(); }
    void key(Qt::Key k) { QTest::keyClick(window(), k); }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }

    template <class W> W* widget(const char* name) {
        auto* w = qobject_cast<W*>(view.control(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* edit(const char* name) { return widget<QLineEdit>(name); }
    QPushButton* button(const char* name) { return widget<QPushButton>(name); }
    QPlainTextEdit* memo(const char* name) { return widget<QPlainTextEdit>(name); }

    bool windowHasFocus() const { return QApplication::focusWidget() == &view; }

    // The client area as painted, windowed controls included.
    QImage screen() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Every control's visibility and position, and the timers' state.
    std::string snapshot() {
        std::string out;
        for (const layout::Control& c : layout::controls) {
            const TControl& core = c.core(form);
            out += std::string(c.name) + (core.Visible ? " shown " : " hidden ") +
                   std::to_string(core.Left) + "," + std::to_string(core.Top) + "\n";
        }
        for (const ControlEntry& t : controlTable)
            if (const auto* timer = std::get_if<TTimer TForm1::*>(&t.member))
                out += std::string(t.name) + ((form.**timer).Enabled ? " on\n" : " off\n");
        return out;
    }

    // Hides every control, so that a test can show just the ones it looks at.
    void hideEverything() {
        for (const layout::Control& c : layout::controls)
            c.core(form).Visible = false;
    }
};

inline QImage solidPicture(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline bool isBlack(QRgb pixel) {
    return (pixel & 0xffffff) == 0;
}

// Whether the window's focus ring covers a pixel: inside the edge of the game's area while the
// window itself has the focus, around a control that has it. What lies beneath is not seen there.
inline bool underFocusRing(const FormView& view, int x, int y) {
    return !view.focusRing()->isHidden() &&
           view.focusRing()->mask().contains(view.focusRing()->mapFromParent(QPoint(x, y)));
}

// The colours of the focus ring: its own and black.
inline bool isFocusRing(QRgb pixel) {
    return isBlack(pixel) ||
           QColor(pixel) == QColor(layout::focusRing.r, layout::focusRing.g, layout::focusRing.b);
}

} // namespace kelvarn::test
