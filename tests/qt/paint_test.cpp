// Labels and pictures as the window paints them: pictures unscaled and clipped to their control,
// labels opaque and sized to their caption, everything in the stacking order.
#include "view_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace kelvarn::test {
namespace {

// The tests compare screen pixels with this exact colour, so a scaled or blended edge pixel counts
// as not belonging to the picture.
const QColor pictureColour(255, 255, 255);

// `picture` is the size of the picture handed to the view, not of the control. `seen` is what
// remains after clipping by both the control and the window: a 360-row picture at Top -16 loses
// its first 16 rows and leaves 344.
struct ClipCase {
    const char* name;
    int left, top;
    QSize picture;
    QRect seen; // window pixels the picture covers
};

// ViewTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class PictureClip : public ViewTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(PictureClip, DrawnUnscaledFromTheCornerAndClippedToTheControl) {
    const ClipCase& c = GetParam();
    hideEverything();
    // Comparing through std::string compares the text rather than the pointers, and the cast gives
    // the branches the common type TControl. The last branch takes every other name, so a new case
    // needs its own branch here, or Hacking would be moved while another control gets the picture.
    TControl& core = c.name == std::string("player")        ? static_cast<TControl&>(form.player)
                     : c.name == std::string("Heli")        ? form.Heli
                     : c.name == std::string("MovinGuard1") ? form.MovinGuard1
                                                            : form.Hacking;
    core.Left = c.left;
    core.Top = c.top;
    core.Visible = true;
    view.setPicture(c.name, solidPicture(c.picture.width(), c.picture.height(), pictureColour));
    view.sync();

    const QImage image = screen();
    // The three-pixel margin checks that nothing is drawn past the clip. For the player, columns
    // 100 to 140 become 97 to 143, so 141 to 143 must be black although the 50-pixel picture would
    // reach 149. The intersection keeps pixel() within the image for controls at the window's
    // edge.
    const QRect around = c.seen.adjusted(-3, -3, 3, 3).intersected(image.rect());
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            if (underFocusRing(view, x, y)) continue;
            const bool white = image.pixel(x, y) == pictureColour.rgb();
            // This fails both for a missing picture pixel inside `seen` and for a stray one
            // outside it. Being an ASSERT, it stops at the first wrong pixel instead of reporting
            // thousands.
            ASSERT_EQ(white, c.seen.contains(x, y)) << x << "," << y;
            if (!white) {
                ASSERT_TRUE(isBlack(image.pixel(x, y))) << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureClip,
    ::testing::Values(
        // The figure shows the top-left 41 x 41 of its 50 x 50 picture.
        ClipCase{"player", 100, 100, {50, 50}, QRect(100, 100, 41, 41)},
        // The helicopter shows the left 105 of its 119 columns.
        ClipCase{"Heli", 20, 8, {119, 49}, QRect(20, 8, 105, 49)},
        ClipCase{"MovinGuard1", 300, 0, {43, 43}, QRect(300, 0, 41, 41)},
        // From its 17th row down; the control's last row and column show the window beneath.
        ClipCase{"Hacking", 0, -16, {480, 360}, QRect(0, 0, 480, 344)}),
    [](const ::testing::TestParamInfo<ClipCase>& p) { return std::string(p.param.name); });

TEST(PicturesAtStart, EveryPictureHasItsOwnSize) {
    // Until the game's pictures are there, a placeholder of the same size stands in.
    StoryDir story;
    FakePlatform platform;
    // The form is built on the platform and the view on the form, so they must be declared in this
    // order; they are then destroyed in reverse, the view first.
    TForm1 form(platform);
    FormView view(form, "P_kelvarn");
    for (const layout::Control& c : layout::controls) {
        if (c.kind != layout::Kind::Picture) continue;
        // Each picture is shown alone at the corner. It is hidden again below without a sync of
        // its own, so the next round's sync carries both the hiding and the next showing.
        c.core(form).Visible = true;
        c.core(form).Left = 0;
        c.core(form).Top = 0;
        view.sync();
        // The expected size is the control's `width` and `height`, not its `pictureWidth` and
        // `pictureHeight`, which may be larger.
        EXPECT_EQ(view.painted(c.name).rect.size(), QSize(c.width, c.height)) << c.name;
        c.core(form).Visible = false;
    }
}

// Pictures not on the first screen are decoded after the window's first paint; each shows the
// game's own picture whenever it first appears: before that paint, or after it.
struct FirstShowCase {
    // The name does three jobs: it finds the row in the layout table, forms the path of the
    // embedded picture and becomes part of the test's name.
    const char* name;
    bool afterFirstPaint;
};

// gtest finds this by argument-dependent lookup and prints it in failure messages in place of the
// struct's raw bytes.
void PrintTo(const FirstShowCase& c, std::ostream* os) {
    *os << c.name << (c.afterFirstPaint ? " after the first paint" : " before the first paint");
}

// The fixture holds no view, because whether the window has been painted before the picture is
// shown is part of each case.
class PictureFirstShown : public ::testing::TestWithParam<FirstShowCase> {};

TEST_P(PictureFirstShown, ShowsTheGamesOwnPicture) {
    const FirstShowCase& c = GetParam();
    StoryDir story;
    FakePlatform platform;
    TForm1 form(platform);
    FormView view(form, "P_kelvarn");
    // Without this branch the window is not shown and the test runs no event loop before the
    // picture is needed. With it, the twenty turns leave ample room for the game's eight pictures
    // at one a turn.
    if (c.afterFirstPaint) {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The pictures are decoded one a turn of the event loop.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    const layout::Control* row = nullptr;
    for (const layout::Control& control : layout::controls) {
        // Hiding every control while searching leaves nothing that could cover the picture when it
        // is compared.
        control.core(form).Visible = false;
        if (control.name == c.name) row = &control;
    }
    // A name that is not in the table ends the case here, before the null row is dereferenced.
    ASSERT_NE(row, nullptr);
    TControl& core = row->core(form);
    // At the window's corner, window and picture coordinates are the same, so the pixels can be
    // compared without an offset.
    core.Left = 0;
    core.Top = 0;
    core.Visible = true;
    view.sync();

    // Both images are brought to the same 32-bit format, which allows an exact comparison with no
    // tolerance for JPEG loss.
    const QImage expected =
        QImage(QStringLiteral(":/assets/%1.jpg").arg(c.name)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull());
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Only the part that both the control and the picture cover is compared; for Heli that is 105
    // of the 119 columns.
    const QRect seen = QRect(0, 0, row->width, row->height).intersected(expected.rect());
    int differing = 0;
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y) && !underFocusRing(view, x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFirstShown,
    ::testing::Values(FirstShowCase{"Boston", false}, FirstShowCase{"Heli", false},
                      FirstShowCase{"Backgroundout", false}, FirstShowCase{"player", false},
                      FirstShowCase{"Boston", true}, FirstShowCase{"Heli", true},
                      FirstShowCase{"Backgroundin", true}, FirstShowCase{"Hacking", true},
                      FirstShowCase{"MovinGuard1", true}),
    [](const ::testing::TestParamInfo<FirstShowCase>& p) {
        // The suffix keeps the names unique, as gtest requires: Boston and Heli each occur in both
        // timings.
        return std::string(p.param.name) + (p.param.afterFirstPaint ? "_After" : "_Before");
    });

TEST(LabelSize, FollowsTheCaptionFromTheCornerAndKeepsItsSmallSizeWhenEmpty) {
    StoryDir story;
    FakePlatform platform;
    TForm1 form(platform);
    FormView view(form, "P_kelvarn");
    EXPECT_EQ(view.painted("labentername").rect, QRect(224, 192, 4, 18));
    EXPECT_EQ(view.painted("labexpl").rect, QRect(40, 400, 5, 22));

    form.labentername.Caption = "Enter Your Codename";
    view.sync();
    const QRect prompt = view.painted("labentername").rect;
    EXPECT_EQ(prompt.topLeft(), QPoint(224, 192));
    // The width of the text depends on the font in use, so it is only bounded, while the corner
    // must stay exactly where it was.
    EXPECT_GT(prompt.width(), 120);
    EXPECT_LT(prompt.width(), 180);
    EXPECT_NEAR(prompt.height(), 18, 1);

    form.labentername.Caption = "";
    view.sync();
    // Emptying the caption must bring back the exact starting rectangle, not keep the width of the
    // earlier text.
    EXPECT_EQ(view.painted("labentername").rect, QRect(224, 192, 4, 18));

    // The thank-you caption in 14 points.
    form.Label1.Caption = "Thank you for playing kelvarn";
    form.Label1.FontSize = 14;
    view.sync();
    // 14 points at 96 dots per inch are 14 * 96 / 72 = 18.67 pixels, which rounds to 19.
    EXPECT_EQ(view.painted("Label1").font.pixelSize(), 19);
    EXPECT_EQ(view.painted("Label1").rect.topLeft(), QPoint(200, 16));
    EXPECT_NEAR(view.painted("Label1").rect.height(), 22, 1);
    EXPECT_EQ(view.painted("Label1").font.family(), "Arial");
}

// Every pair of painted controls where one is a picture: placed on the same spot, the later
// one in the stacking order is the one seen there.
TEST_F(ViewTest, LaterLabelsAndPicturesLieOverEarlierOnes) {
    std::vector<const layout::Control*> painted;
    for (const layout::Control& c : layout::controls)
        if (layout::isPainted(c.kind)) painted.push_back(&c);
    // The count makes a change to the layout table visible here, and it also keeps the indices
    // within the range that `colourOf` can handle.
    ASSERT_EQ(painted.size(), 14u);

    // Gives each index its own colour. Index 13 yields red 235 and blue 60; index 15 would ask for
    // red 265, past QColor's limit of 255.
    const auto colourOf = [](std::size_t i) {
        return QColor(40 + static_cast<int>(i) * 15, 200, 255 - static_cast<int>(i) * 15);
    };
    for (std::size_t i = 0; i < painted.size(); ++i)
        if (painted[i]->kind == layout::Kind::Picture)
            view.setPicture(painted[i]->name, solidPicture(painted[i]->pictureWidth,
                                                           painted[i]->pictureHeight, colourOf(i)));

    for (std::size_t lower = 0; lower < painted.size(); ++lower) {
        for (std::size_t upper = lower + 1; upper < painted.size(); ++upper) {
            const layout::Control& a = *painted[lower];
            const layout::Control& b = *painted[upper];
            // With two labels there is no picture colour to compare the sampled pixel with.
            if (a.kind == layout::Kind::Label && b.kind == layout::Kind::Label) continue;
            hideEverything();
            for (const layout::Control* c : {&a, &b}) {
                TControl& core = c->core(form);
                core.Visible = true;
                core.Left = 100;
                core.Top = 120;
                // The caption gives the label a glyph's extent, so that it covers the sampled
                // pixel.
                if (c->kind == layout::Kind::Label) static_cast<TLabel&>(core).Caption = "W";
            }
            view.sync();
            // One pixel in from the shared corner at 100, 120, where both controls lie.
            const QRgb seen = screen().pixel(101, 121);
            // A picture on top must show its exact colour. A label on top has no colour known
            // here, so it is enough that the picture below is hidden; that one is certainly a
            // picture, as label pairs were skipped.
            if (b.kind == layout::Kind::Picture)
                EXPECT_EQ(seen, colourOf(upper).rgb()) << b.name << " over " << a.name;
            else
                EXPECT_NE(seen, colourOf(lower).rgb()) << b.name << " over " << a.name;
        }
    }
}

TEST_F(ViewTest, ControlsWithAWindowLieOverThePicturesAndInTheirOwnOrder) {
    std::vector<QWidget*> order;
    for (const layout::Control& c : layout::controls)
        if (!layout::isPainted(c.kind)) order.push_back(view.control(c.name));
    ASSERT_EQ(order.size(), 26u);
    // Children later in the list lie over earlier ones.
    const QObjectList& children = view.children();
    std::vector<qsizetype> positions;
    for (QWidget* w : order)
        positions.push_back(children.indexOf(w));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(order.front()->objectName(), "edtentername");
    EXPECT_EQ(order.back()->objectName(), "Chart1");

    // The password box over the terminal picture.
    form.Hacking.Visible = true;
    form.Password.Visible = true;
    form.Password.Text = "";
    view.setPicture("Hacking", solidPicture(480, 360, pictureColour));
    view.sync();
    const QImage image = screen();
    const QRect box = view.control("Password")->geometry();
    EXPECT_NE(image.pixel(box.center()), pictureColour.rgb());
    // Two pixels left of the box the picture must still show, which proves that it was painted and
    // that the box covers no more than its own place.
    EXPECT_EQ(image.pixel(box.left() - 2, box.center().y()), pictureColour.rgb());
}

// Records what the window paints.
class RecordingView : public FormView {
public:
    using FormView::FormView;
    // Grows with each paint until a test resets it to an empty region.
    QRegion paintedRegion;

protected:
    // The event's region is just the part being repainted, so the union tells how much work a
    // change caused. The base class still does the painting.
    void paintEvent(QPaintEvent* event) override {
        paintedRegion += event->region();
        FormView::paintEvent(event);
    }
};

TEST(Repaint, AStepPaintsOnlyTheOldAndTheNewPlaceOfTheFigure) {
    StoryDir story;
    FakePlatform platform;
    TForm1 form(platform);
    RecordingView view(form, "P_kelvarn");
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 200;
    form.player.Top = 200;
    view.sync();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setPicture("player", solidPicture(50, 50, pictureColour));
    QApplication::processEvents();

    // The paints from showing the window and replacing the picture were handled by the event loop
    // above; clearing here leaves only those of the step.
    view.paintedRegion = QRegion();
    form.player.Left = 201;
    view.sync();
    view.sync(); // nothing more to do
    QApplication::processEvents();
    // The figure is 41 pixels square. Moving from 200 to 201 touches columns 200 to 241, which
    // makes 42 columns by 41 rows.
    EXPECT_EQ(view.paintedRegion, QRegion(QRect(200, 200, 42, 41)));

    // A pause paints at once, without the event loop.
    view.paintedRegion = QRegion();
    form.player.Top = 199;
    view.showNow();
    // Now the figure stands at Left 201 and moves up from 200 to 199, so rows 199 to 240 are
    // painted: 41 columns by 42 rows.
    EXPECT_EQ(view.paintedRegion, QRegion(QRect(201, 199, 41, 42)));
    // The top-right pixel of the new place, as 201 + 40 = 241.
    EXPECT_EQ(view.grab().toImage().pixel(241, 199), pictureColour.rgb());
}

} // namespace
} // namespace kelvarn::test
