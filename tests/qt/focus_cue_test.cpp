// Where the keys go is seen: the control that has the focus wears a ring at least two pixels wide
// (more at a larger zoom) whose colour stands out by at least 3:1 from what is there without the
// focus; the window itself, when it has the focus, shows a ring inside the game's area; and the
// controls without the focus keep their look. Measured in the window's pixels, with the focus
// moved by the Tab key.
#include "view_fixture.h"

#include <QAccessible>

#include <algorithm>
#include <cmath>

namespace kelvarn::test {
namespace {

// The relative luminance of a colour, and the contrast ratio of two, as WCAG defines them.
double luminance(QRgb pixel) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double enough = 3.0;

// How the window shows the game's area.
struct Shown {
    double zoom = 1;
    bool fills = false; // full screen: the area scaled to fill the window, centred
    QSize window{layout::clientWidth, layout::clientHeight};
};

// The widest unbroken band of pixels that stand out by 3:1 where the focus went, along the
// `length` pixels from `from` in steps of `step`.
int band(const QImage& focused, const QImage& unfocused, QPoint from, QPoint step, int length) {
    int widest = 0, n = 0;
    for (QPoint p = from; length-- > 0 && focused.valid(p); p += step) {
        n = contrast(focused.pixel(p), unfocused.pixel(p)) >= enough ? n + 1 : 0;
        widest = std::max(widest, n);
    }
    return widest;
}

class FocusCue : public ViewTest {
protected:
    void show(const Shown& s) {
        if (s.fills)
            view.setFillsWindow(true);
        else
            view.setZoom(s.zoom);
        view.resize(s.window);
        QApplication::processEvents();
    }
    // The width the ring must have at least: two of the game's pixels, never less than two.
    int wanted() const { return std::max(2, static_cast<int>(std::floor(2 * view.zoom()))); }
};

struct ControlCase {
    const char* control;
    Shown shown;
    const char* picture = nullptr; // shown beneath
};

class ControlCue : public FocusCue, public ::testing::WithParamInterface<ControlCase> {};

// Around each side of the focused control, from near its corners to its middle, a ring stands
// out; nothing else in the window changes but the control itself.
TEST_P(ControlCue, TheFocusedControlWearsARingThatStandsOutAllAround) {
    const ControlCase c = GetParam();
    show(c.shown);
    hideEverything();
    layout::find(c.control)->core(form).Visible = true;
    if (c.picture) layout::find(c.picture)->core(form).Visible = true;
    view.sync();
    QApplication::processEvents();
    ASSERT_TRUE(windowHasFocus());
    QWidget* widget = view.control(c.control);
    // The window's own ring is not measured here: it goes when the control takes the focus.
    const QRect area =
        view.shown(QRect(0, 0, layout::clientWidth, layout::clientHeight))
            .adjusted(2 * wanted() + 1, 2 * wanted() + 1, -2 * wanted() - 1, -2 * wanted() - 1);

    const QImage unfocused = screen();
    key(Qt::Key_Tab);
    ASSERT_TRUE(widget->hasFocus()) << c.control;
    QApplication::processEvents();
    const QImage focused = screen();

    const QRect r = widget->geometry();
    const int reach = 2 * wanted() + 2; // how far out the ring may begin, from the control's edge
    for (double at : {0.1, 0.5, 0.9}) {
        const int x = r.left() + qRound(r.width() * at);
        const int y = r.top() + qRound(r.height() * at);
        struct Side {
            const char* name;
            QPoint from, step;
        };
        for (const Side& side :
             {Side{"left", {r.left() - 1, y}, {-1, 0}}, Side{"right", {r.right() + 1, y}, {1, 0}},
              Side{"top", {x, r.top() - 1}, {0, -1}},
              Side{"bottom", {x, r.bottom() + 1}, {0, 1}}}) {
            if (!area.contains(side.from + side.step * (reach + wanted()))) continue;
            EXPECT_GE(band(focused, unfocused, side.from, side.step, reach + wanted()), wanted())
                << c.control << " " << side.name << " at " << at;
        }
    }
    // Nothing changed away from the control and its ring.
    const QRect around =
        r.adjusted(-reach - wanted(), -reach - wanted(), reach + wanted(), reach + wanted());
    int elsewhere = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (!around.contains(x, y) && area.contains(x, y) &&
                focused.pixel(x, y) != unfocused.pixel(x, y))
                ++elsewhere;
    EXPECT_EQ(elsewhere, 0) << c.control;
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlCue,
                         ::testing::Values(
                             // The white codename box, a button and a memo on the black window.
                             ControlCase{"edtentername", {}}, ControlCase{"btnshow", {}},
                             ControlCase{"MemoCoded", {}},
                             // The black password box in the black box of the terminal's picture.
                             ControlCase{"Password", {}, "Hacking"},
                             // A box over a map, as after Enter on the window there.
                             ControlCase{"edtentername", {}, "Backgroundout"},
                             // At the window's zoom, and full screen.
                             ControlCase{"edtentername", {2.0, false, {1370, 898}}},
                             ControlCase{"btnshow", {1.5, false, {1028, 674}}},
                             ControlCase{"MemoCoded", {0, true, {1280, 720}}}),
                         [](const ::testing::TestParamInfo<ControlCase>& p) {
                             return std::string(p.param.control) +
                                    (p.param.picture ? "_over_" : "") +
                                    (p.param.picture ? p.param.picture : "") + "_" +
                                    std::to_string(p.index);
                         });

struct WindowCase {
    Shown shown;
    const char* picture = nullptr; // reaching to the area's edges
};

class WindowCue : public FocusCue, public ::testing::WithParamInterface<WindowCase> {};

// With the focus on the window itself a ring lies inside each edge of the game's area; when a
// control takes the focus, it goes.
TEST_P(WindowCue, TheWindowWithTheFocusShowsARingInsideTheEdgeOfTheGamesArea) {
    const WindowCase c = GetParam();
    show(c.shown);
    hideEverything();
    if (c.picture) layout::find(c.picture)->core(form).Visible = true;
    form.edtentername.Visible = true;
    view.sync();
    QApplication::processEvents();
    ASSERT_TRUE(windowHasFocus());
    const QImage windowFocused = screen();
    key(Qt::Key_Tab);
    ASSERT_TRUE(view.control("edtentername")->hasFocus());
    QApplication::processEvents();
    const QImage controlFocused = screen();

    const QRect a = view.shown(QRect(0, 0, layout::clientWidth, layout::clientHeight));
    for (double at : {0.05, 0.5, 0.95}) {
        const int x = a.left() + qRound(a.width() * at);
        const int y = a.top() + qRound(a.height() * at);
        struct Side {
            const char* name;
            QPoint from, step;
        };
        for (const Side& side :
             {Side{"left", {a.left(), y}, {1, 0}}, Side{"right", {a.right(), y}, {-1, 0}},
              Side{"top", {x, a.top()}, {0, 1}}, Side{"bottom", {x, a.bottom()}, {0, -1}}})
            EXPECT_GE(band(windowFocused, controlFocused, side.from, side.step, 2 * wanted()),
                      wanted())
                << side.name << " at " << at;
    }
    // Outside the game's area, full screen, the window stays black.
    if (a.left() > 0) {
        EXPECT_TRUE(isBlack(windowFocused.pixel(a.left() / 2, a.center().y())));
    }
    if (a.top() > 0) {
        EXPECT_TRUE(isBlack(windowFocused.pixel(a.center().x(), a.top() / 2)));
    }
}

INSTANTIATE_TEST_SUITE_P(Window, WindowCue,
                         ::testing::Values(WindowCase{{}}, WindowCase{{}, "Backgroundout"},
                                           WindowCase{{2.0, false, {1370, 898}}, "Boston"},
                                           WindowCase{{0, true, {1280, 720}}, "Backgroundin"}));

// The controls without the focus look as they do when none has it, and so does the control that
// had it once it has given it back.
TEST_F(FocusCue, ControlsWithoutTheFocusKeepTheirLook) {
    hideEverything();
    for (const char* name : {"edtentername", "btnshow", "MemoCoded", "Password"})
        layout::find(name)->core(form).Visible = true;
    view.sync();
    QApplication::processEvents();
    const QImage none = screen();
    key(Qt::Key_Tab); // the codename box, first in tab order
    ASSERT_TRUE(view.control("edtentername")->hasFocus());
    QApplication::processEvents();
    const QImage one = screen();
    for (const char* name : {"btnshow", "MemoCoded", "Password"}) {
        const QRect r = view.control(name)->geometry();
        int differing = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (one.pixel(x, y) != none.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << name;
    }
    // Hidden by the game, the box gives the focus back to the window: its ring goes with it.
    form.edtentername.Visible = false;
    view.sync();
    QApplication::processEvents();
    ASSERT_TRUE(windowHasFocus());
    const QRect box = view.control("edtentername")->geometry().adjusted(-4, -4, 4, 4);
    const QImage after = screen();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ASSERT_TRUE(isBlack(after.pixel(x, y))) << x << "," << y;
}

// The ring is no control: a screen reader finds the same children of the window with it.
TEST_F(FocusCue, TheRingIsNoChildOfTheWindowForAScreenReader) {
    form.edtentername.Visible = true;
    view.sync();
    key(Qt::Key_Tab);
    ASSERT_TRUE(view.control("edtentername")->hasFocus());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child && child->object()) {
            EXPECT_NE(child->object()->objectName(), "focusRing");
        }
    }
}

} // namespace
} // namespace kelvarn::test
