// The game's area shown at any size of the window: the controls at their scaled places and
// fonts, clicks landing where the player sees a control, black around the area where the window
// is not of its shape; and the window's own keys, which the game never sees.
#include "view_fixture.h"

#include "qt/chart_view.h"
#include "qt/window_size.h"

#include <QScreen>

#include <cmath>

namespace kelvarn::test {
namespace {

// One window size and what the view must show at it. For a zoomed window, zoom is handed to the
// view; for a filled one it is only the expected result, which the view has to work out from the
// window's size.
struct SizeCase {
    int width, height;
    bool fills; // full screen; otherwise the window at the zoom
    double zoom;
    int originX, originY; // where the client area's corner stands
};

class ZoomedView : public ViewTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void show(const SizeCase& c) {
        if (c.fills)
            view.setFillsWindow(true);
        else
            view.setZoom(c.zoom);
        view.resize(c.width, c.height);
        // The pending resize and layout events run here, so the checks that follow read settled
        // geometry.
        QApplication::processEvents();
    }
};

TEST_P(ZoomedView, ControlsStandAtTheirScaledPlacesWithScaledFonts) {
    const SizeCase c = GetParam();
    form.MemoCoded.Visible = true;
    form.btnshow.Visible = true;
    view.sync();
    show(c);
    ASSERT_EQ(view.size(), QSize(c.width, c.height));
    EXPECT_NEAR(view.zoom(), c.zoom, 1e-3);
    EXPECT_EQ(view.shown(QRect(0, 0, 1, 1)).topLeft(), QPoint(c.originX, c.originY));

    for (const char* name : {"btnshow", "MemoCoded"}) {
        const layout::Control& row = *layout::find(name);
        const TControl& core = row.core(form);
        QWidget* w = view.control(name);
        // A memo's height comes from the form, since the game changes it while playing; the other
        // sizes come from the layout table.
        const QRect expected(
            c.originX + qRound(core.Left * c.zoom), c.originY + qRound(core.Top * c.zoom),
            qRound(row.width * c.zoom),
            qRound((row.kind == layout::Kind::Memo ? form.MemoCoded.Height : row.height) * c.zoom));
        // One pixel of slack, because the origin in the case is already rounded: the wide screen's
        // left bar is 136.2 pixels, given as 136, so rounding the sum can land a pixel away.
        EXPECT_LE(std::abs(w->x() - expected.x()), 1) << name;
        EXPECT_LE(std::abs(w->y() - expected.y()), 1) << name;
        EXPECT_LE(std::abs(w->width() - expected.width()), 1) << name;
        EXPECT_LE(std::abs(w->height() - expected.height()), 1) << name;
        EXPECT_EQ(w->font().pixelSize(), qRound(row.fontPixels * c.zoom)) << name;
        // What the player sees at the control's middle is the control.
        QWidget* hit = view.childAt(w->geometry().center());
        // childAt gives the deepest widget at the point, which for the memo can be the viewport
        // inside it, so a descendant counts as a hit too.
        EXPECT_TRUE(hit == w || w->isAncestorOf(hit)) << name;
    }
}

TEST_P(ZoomedView, AClickWhereTheButtonIsShownPressesIt) {
    const SizeCase c = GetParam();
    // The file must be there before the button is pressed: the last check needs lines in the memo.
    story.writeLines("coded.txt", "coded", 5);
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    type("Bond");
    key(Qt::Key_Return);
    ASSERT_TRUE(form.btnshow.Visible);
    // The window takes its size only now, with the button already on screen, so the scaling has to
    // move a control that is in use.
    show(c);
    const QRect at =
        view.shown(QRect(form.btnshow.Left, form.btnshow.Top, layout::find("btnshow")->width,
                         layout::find("btnshow")->height));
    QWidget* hit = view.childAt(at.center());
    ASSERT_EQ(hit, view.control("btnshow"));
    // mouseClick wants a point in the button's own coordinates, while at is in the view's;
    // unmapped, the click would miss by the button's offset.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&view, at.center()));
    // "Show Message" has revealed the coded message.
    EXPECT_TRUE(form.MemoCoded.Visible);
    EXPECT_FALSE(form.MemoCoded.Lines.empty());
}

TEST_P(ZoomedView, OutsideTheGamesAreaIsBlackAndLabelsAreDrawnAtTheShownSize) {
    const SizeCase c = GetParam();
    show(c);
    const QImage image = screen();
    // The bars beside or below the area.
    if (c.originX > 0) {
        // The middle of each side bar: with an origin of 136 in a width of 1920, the columns 68
        // and 1851.
        EXPECT_TRUE(isBlack(image.pixel(c.originX / 2, c.height / 2)));
        EXPECT_TRUE(isBlack(image.pixel(c.width - 1 - c.originX / 2, c.height / 2)));
    }
    if (c.originY > 0) {
        EXPECT_TRUE(isBlack(image.pixel(c.width / 2, c.originY / 2)));
    }
    // The title's caption fills its scaled place: its lit pixels reach from near its left to
    // near its right edge.
    const QRect label = view.shown(view.painted("Label1").rect);
    // The starting values mean that no lit pixel was found: any hit lowers left and raises right,
    // and right stays -1 when the label's place is all black.
    int left = image.width(), right = -1;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (!isBlack(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "nothing drawn where the title is shown";
    // An eighth allows for the margin of the glyphs, yet catches a caption drawn unscaled: at zoom
    // 2 it would fill only about half of the width.
    EXPECT_LT(left - label.left(), label.width() / 8);
    EXPECT_LT(label.right() - right, label.width() / 8);
}

// The filled cases take the smaller of the two ratios and centre the area. At 1920 by 1080 the
// height decides: 685 * 1080 / 449 is about 1648, which leaves 272 and so 136 on each side. At 400
// by 600 the width decides: 449 * 400 / 685 is about 262, which leaves 338 and so 169 above and
// below.
INSTANTIATE_TEST_SUITE_P(Sizes, ZoomedView,
                         ::testing::Values(SizeCase{685, 449, false, 1.0, 0, 0},  // its own size
                                           SizeCase{1370, 898, false, 2.0, 0, 0}, // twice
                                           SizeCase{1920, 1080, true, 1080.0 / 449, 136,
                                                    0}, // a wide screen, full
                                           SizeCase{400, 600, true, 400.0 / 685, 0,
                                                    169})); // narrow: bars above and below

// Unlike a filled window, a zoomed one keeps its zoom and its top left origin when its size
// changes, even at 700 pixels high, where the area at zoom 2 needs 898.
TEST_F(ViewTest, AZoomedWindowThatThePlayerResizesMovesAndScalesNothing) {
    form.edtentername.Visible = true;
    view.sync();
    view.setZoom(2);
    view.resize(1370, 898);
    QApplication::processEvents();
    const QRect box = view.control("edtentername")->geometry();
    EXPECT_EQ(box.topLeft(), QPoint(2 * form.edtentername.Left, 2 * form.edtentername.Top));
    view.resize(1500, 700);
    QApplication::processEvents();
    EXPECT_EQ(view.zoom(), 2.0);
    EXPECT_EQ(view.control("edtentername")->geometry(), box);
}

// Records the keys that reach the window or its controls.
class KeySpy : public QObject {
public:
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // The modifier keys themselves reach the game as they always have.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift) keys.push_back(key);
        // False lets the event go on to its receiver, so the spy only listens and typing still
        // reaches the box.
        return false;
    }
};

class WindowKeys : public ViewTest {
protected:
    WindowSize size{view};
    KeySpy spy;

    void SetUp() override {
        ViewTest::SetUp();
        size.fit();
        QApplication::processEvents();
        // Qt runs the filter installed last first, so the spy sees a key press before the other
        // filters on the same object. The children are listed once, here; a widget created later
        // would not be watched.
        view.installEventFilter(&spy);
        for (QWidget* w : view.findChildren<QWidget*>())
            w->installEventFilter(&spy);
    }
    // QTest also sends a press of the Ctrl key itself, which the spy leaves out of its list.
    void ctrl(Qt::Key k) { QTest::keyClick(window(), k, Qt::ControlModifier); }
};

TEST_F(WindowKeys, ZoomKeysStepTheWindowUpToWhatTheScreenHolds) {
    ASSERT_DOUBLE_EQ(size.zoom(), std::min(1.0, size.largest()));
    const double most = size.largest();
    // Without room above 1.0 the steps up, and the return to exactly 1.0, could not be told from
    // the limit.
    ASSERT_GT(most, 1.0) << "the test screen holds the window at its own size";
    ctrl(Qt::Key_Plus);
    EXPECT_DOUBLE_EQ(size.zoom(), std::min(1.1, most));
    // The window follows the zoom: at 1.1 a width of 685 becomes 753.5, rounded to 754.
    EXPECT_EQ(view.width(), qRound(layout::clientWidth * size.zoom()));
    for (int i = 0; i < 20; ++i)
        ctrl(Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(size.zoom(), most) << "no larger than the screen holds";
    ctrl(Qt::Key_0);
    EXPECT_DOUBLE_EQ(size.zoom(), 1.0);
    ctrl(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(size.zoom(), 0.9);
    for (int i = 0; i < 20; ++i)
        ctrl(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(size.zoom(), WindowSize::steps[0]);
    EXPECT_EQ(view.size(), QSize(qRound(layout::clientWidth * WindowSize::steps[0]),
                                 qRound(layout::clientHeight * WindowSize::steps[0])));
}

TEST_F(WindowKeys, F11FillsTheScreenAndRestoresTheWindow) {
    const QSize before = view.size();
    QTest::keyClick(window(), Qt::Key_F11);
    // The window system changes the state and the size in its own time, so both are waited for.
    QTRY_VERIFY(view.isFullScreen());
    QTRY_COMPARE(view.size(), view.screen()->geometry().size());
    const QSize screen = view.screen()->geometry().size();
    EXPECT_NEAR(view.zoom(),
                std::min(screen.width() / double(layout::clientWidth),
                         screen.height() / double(layout::clientHeight)),
                1e-9);
    QTest::keyClick(window(), Qt::Key_F11);
    QTRY_VERIFY(!view.isFullScreen());
    QTRY_COMPARE(view.size(), before);
    // The stepped zoom outlives full screen: the view returns to it, not to the ratio that filled
    // the screen.
    EXPECT_EQ(view.zoom(), size.zoom());
}

TEST_F(WindowKeys, TheWindowsKeysNeverReachTheGameOthersDo) {
    // On the window itself and in a control that has the focus.
    form.edtentername.Visible = true;
    view.sync();
    for (bool inBox : {false, true}) {
        if (inBox) {
            edit("edtentername")->setFocus();
            QTRY_VERIFY(edit("edtentername")->hasFocus());
        }
        // The first round leaves its A in the list, which would fail the second round's check for
        // an empty one.
        spy.keys.clear();
        ctrl(Qt::Key_Plus);
        ctrl(Qt::Key_Equal);
        ctrl(Qt::Key_Minus);
        ctrl(Qt::Key_0);
        QTest::keyClick(window(), Qt::Key_F11);
        // The second press leaves full screen again, so each round starts from the same window.
        QTest::keyClick(window(), Qt::Key_F11);
        // The message is built only when the check fails, so keys[0] is read only from a list that
        // has an entry.
        EXPECT_TRUE(spy.keys.empty()) << "in the box: " << inBox << ", first key " << spy.keys[0];
        QTest::keyClick(window(), Qt::Key_A);
        EXPECT_EQ(spy.keys, std::vector<int>{Qt::Key_A}) << "in the box: " << inBox;
    }
    // Only the second round types into the box, so a single letter also shows that no plus,
    // equals, minus or zero got in.
    EXPECT_EQ(edit("edtentername")->text(), QStringLiteral("a"));
}

} // namespace
} // namespace kelvarn::test
