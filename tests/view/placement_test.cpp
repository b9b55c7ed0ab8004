// Where the code box opens: on the screen, clear of the chart and the codefield memo wherever the
// screen has room for that, and otherwise as near as it can to the middle of the window.
#include "view/placement.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace kelvarn::placement {
namespace {

// The chart and the codefield memo in the window's client area, and the code box with its frame.
constexpr Rect chart{8, 88, 457, 281};
constexpr Rect memo{480, 72, 185, 305};
constexpr int boxWidth = 220;
constexpr int boxHeight = 130;
// The window's frame: its outer size and where its client area begins within it.
constexpr int outerWidth = 693, outerHeight = 481;
constexpr int frameLeft = 4, frameTop = 28;

struct ScreenCase {
    const char* name;
    Rect screen;  // the available area: the screen without its panels
    Point window; // the window's outer top-left corner
};

const ScreenCase screenCases[] = {
    {"1024x768", {0, 0, 1024, 768}, {189, 105}},
    {"800x600", {0, 0, 800, 600}, {189, 105}},
    {"800x600WindowInTheCorner", {0, 0, 800, 600}, {0, 0}},
    {"1280x720", {0, 0, 1280, 720}, {189, 105}},
    {"1366x768TopPanel", {0, 27, 1366, 741}, {189, 105}},
    {"1920x1080Taskbar", {0, 0, 1920, 1040}, {189, 105}},
    {"1920x1200Centred", {0, 0, 1920, 1200}, {613, 359}},
    {"3840x2160", {0, 0, 3840, 2160}, {189, 105}},
    {"SecondScreenRightOfTheFirst", {1920, 0, 1280, 1024}, {2109, 105}},
    {"SecondScreenLeftOfTheFirst", {-1280, 0, 1280, 1024}, {-1100, 300}},
    {"WindowHalfOffTheScreen", {0, 0, 1024, 768}, {600, 400}},
    {"640x480", {0, 0, 640, 480}, {0, 0}},
    {"640x480WindowAtItsPlace", {0, 0, 640, 480}, {189, 105}},
    {"SmallerThanTheBox", {0, 0, 200, 100}, {0, 0}},
};

struct Placed {
    Rect box;
    std::int64_t covered = 0;
    std::int64_t distance = 0;
};

class CodeBoxPlace : public ::testing::TestWithParam<ScreenCase> {
protected:
    std::array<Rect, 2> clear{};
    Point preferred;

    void SetUp() override {
        const ScreenCase& c = GetParam();
        const Point client{c.window.x + frameLeft, c.window.y + frameTop};
        clear = {Rect{client.x + chart.left, client.y + chart.top, chart.width, chart.height},
                 Rect{client.x + memo.left, client.y + memo.top, memo.width, memo.height}};
        // Centred on the window, where the box opens when nothing is to be kept clear.
        preferred = {c.window.x + (outerWidth - boxWidth) / 2,
                     c.window.y + (outerHeight - boxHeight) / 2};
    }

    Placed at(Point p) const {
        Placed placed{{p.x, p.y, boxWidth, boxHeight}, 0, 0};
        for (const Rect& r : clear)
            placed.covered += overlap(placed.box, r);
        const std::int64_t dx = p.x - preferred.x, dy = p.y - preferred.y;
        placed.distance = dx * dx + dy * dy;
        return placed;
    }

    // Every place on the screen, tried one by one: the least covered, and of those the nearest.
    Placed best() const {
        const Rect& s = GetParam().screen;
        Placed found{{}, std::numeric_limits<std::int64_t>::max(), 0};
        for (int y = s.top; y + boxHeight <= s.bottom(); ++y) {
            for (int x = s.left; x + boxWidth <= s.right(); ++x) {
                const Placed p = at({x, y});
                if (p.covered < found.covered ||
                    (p.covered == found.covered && p.distance < found.distance))
                    found = p;
            }
        }
        return found;
    }
};

TEST_P(CodeBoxPlace, OnTheScreenClearOfTheChartAndTheMemoAndNearestToTheWindowsMiddle) {
    const Rect& s = GetParam().screen;
    const Placed placed = at(placeBox(s, clear, boxWidth, boxHeight, preferred));
    if (boxWidth > s.width || boxHeight > s.height) {
        EXPECT_EQ(placed.box.left, s.left);
        EXPECT_EQ(placed.box.top, s.top);
        return;
    }
    EXPECT_GE(placed.box.left, s.left);
    EXPECT_GE(placed.box.top, s.top);
    EXPECT_LE(placed.box.right(), s.right());
    EXPECT_LE(placed.box.bottom(), s.bottom());

    const Placed wanted = best();
    EXPECT_EQ(placed.covered, wanted.covered)
        << "at " << placed.box.left << "," << placed.box.top << "; clear at " << wanted.box.left
        << "," << wanted.box.top;
    EXPECT_EQ(placed.distance, wanted.distance)
        << "at " << placed.box.left << "," << placed.box.top << "; nearer at " << wanted.box.left
        << "," << wanted.box.top;
}

INSTANTIATE_TEST_SUITE_P(Screens, CodeBoxPlace, ::testing::ValuesIn(screenCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(BoxPlace, WithNothingToKeepClearTheBoxOpensWhereItWouldAnyway) {
    const Rect screen{0, 0, 1024, 768};
    EXPECT_EQ(placeBox(screen, {}, 200, 100, {300, 200}), (Point{300, 200}));
    // Kept on the screen.
    EXPECT_EQ(placeBox(screen, {}, 200, 100, {900, -20}), (Point{824, 0}));
}

} // namespace
} // namespace kelvarn::placement
