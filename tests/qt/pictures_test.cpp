// The eight pictures as the game embeds them: their sizes, and the maps agreeing pixel for pixel
// (within JPEG tolerance) with the wall layout, the drawn guards and the entrance that the game's
// rules use.
#include "core/infiltration/map_layout.h"
#include "core/infiltration/sightlines.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

// Reads the file from the source tree, so KELVARN_SOURCE_DIR must be defined by the build. A file
// that is absent or does not decode gives a null image, which callers check before they look at
// pixels.
QImage loadPicture(const std::string& name) {
    return QImage(
        QString::fromStdString(std::string(KELVARN_SOURCE_DIR) + "/assets/" + name + ".jpg"));
}

struct SizeCase {
    const char* name;
    int width, height;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, DecodesAtItsExactSize) {
    const SizeCase& c = GetParam();
    QImage picture = loadPicture(c.name);
    // Checked first, since a null image would only report a size of 0 x 0 and hide the real cause.
    ASSERT_FALSE(picture.isNull()) << c.name << ".jpg does not decode";
    EXPECT_EQ(picture.width(), c.width) << c.name;
    EXPECT_EQ(picture.height(), c.height) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureSize,
    ::testing::Values(SizeCase{"Boston", 826, 450}, SizeCase{"Heli", 119, 49},
                      SizeCase{"Backgroundout", 826, 450}, SizeCase{"Backgroundin", 826, 450},
                      SizeCase{"player", 50, 50}, SizeCase{"Hacking", 480, 360},
                      SizeCase{"MovinGuard1", 43, 43}, SizeCase{"MovinGuard2", 43, 43}),
    [](const ::testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

// JPEG blurs a colour near a sharp edge, so regions are sampled this far inside their edges.
constexpr int inset = 3;

// Tests the strongest channel, so a deep but coloured pixel such as 60, 0, 0 is not dark. The
// limits of these four tests leave gaps between them, so no colour passes two of them, and a
// blurred pixel may pass none.
bool dark(QColor c) {
    return std::max({c.red(), c.green(), c.blue()}) <= 45;
}
// Tests the weakest channel, so a tint such as 255, 255, 200 is not white.
bool white(QColor c) {
    return std::min({c.red(), c.green(), c.blue()}) >= 215;
}
bool red(QColor c) {
    return c.red() >= 160 && c.green() <= 70 && c.blue() <= 70;
}
bool floorGrey(QColor c) {
    int lo = std::min({c.red(), c.green(), c.blue()});
    int hi = std::max({c.red(), c.green(), c.blue()});
    // The spread limit keeps out colours of the right brightness that are not grey: 130, 150, 130
    // lies in the range but its channels differ by 20.
    return lo >= 125 && hi <= 175 && hi - lo <= 15;
}

std::string describe(QColor c) {
    return "rgb(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
           std::to_string(c.blue()) + ")";
}

// The colour of a map picture at a window pixel.
QColor mapPixel(const QImage& picture, int windowX, int windowY) {
    // The game's rules use window coordinates, while the picture's first pixel lies at mapLeft,
    // mapTop. The point must fall on the picture.
    return picture.pixelColor(windowX - mapLeft, windowY - mapTop);
}

// Points a few pixels inside a rectangle: its corners, the middles of its sides and its centre.
std::vector<std::pair<int, int>> samplePoints(const PixelRect& r, int in) {
    // `right` and `bottom` belong to the rectangle, so they are moved inwards just like the other
    // two sides. With left 10, right 20 and `in` 3 the sampled columns are 13, 15 and 17.
    const int left = r.left + in, right = r.right - in, top = r.top + in, bottom = r.bottom - in;
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    return {{left, top},    {right, top}, {left, bottom}, {right, bottom}, {midX, top},
            {midX, bottom}, {left, midY}, {right, midY},  {midX, midY}};
}

// The edges count as inside. A margin of 0 tests the rectangle itself, and a larger one grows it
// on every side.
bool near(const PixelRect& r, int x, int y, int margin) {
    return x >= r.left - margin && x <= r.right + margin && y >= r.top - margin &&
           y <= r.bottom + margin;
}

// Pairs the map whose rules apply with the picture that must agree with them.
struct MapCase {
    Map map;
    const char* picture;
};

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << c.picture;
}

class MapPicture : public ::testing::TestWithParam<MapCase> {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can sample pixels
    // without checking the image again. A picture that failed to load is caught too, as its size
    // is not 826 x 450.
    void SetUp() override {
        picture = loadPicture(GetParam().picture);
        ASSERT_EQ(picture.size(), QSize(826, 450));
    }
    QImage picture;
};

TEST_P(MapPicture, EveryBlockOfTheWallLayoutIsBlack) {
    int blocks = 0;
    for (const MapBlock& block : mapBlocks) {
        // A block can belong to one map or to both, so membership is asked for rather than
        // compared.
        if (!onMap(block.maps, GetParam().map)) continue;
        ++blocks;
        for (auto [x, y] : samplePoints(block.rect, inset)) {
            QColor c = mapPixel(picture, x, y);
            EXPECT_TRUE(dark(c)) << block.name << " at " << x << "," << y << " is " << describe(c);
        }
    }
    // Without the count, a block dropped from the layout or wrongly filtered out would go
    // unnoticed, because the loop would simply check fewer of them.
    EXPECT_EQ(blocks, GetParam().map == Map::Outdoor ? 13 : 14);
}

TEST_P(MapPicture, DrawnGuardsStandOnWhiteSquaresWithTheRunningFigure) {
    int guards = 0;
    for (const GuardSquare& guard : drawnGuards) {
        if (guard.map != GetParam().map) continue;
        ++guards;
        // PixelRect takes its values as left, right, top, bottom, so both horizontal edges come
        // before the vertical ones.
        const PixelRect square{guard.left, guard.right, guard.top, guard.bottom};
        const int l = square.left + inset, r = square.right - inset;
        const int t = square.top + inset, b = square.bottom - inset;
        // Only the corners are sampled, because the figure may reach the middles of the sides and
        // the centre.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{l, t}, {r, t}, {l, b}, {r, b}}) {
            QColor c = mapPixel(picture, x, y);
            EXPECT_TRUE(white(c)) << "guard margin at " << x << "," << y << " is " << describe(c);
        }
        // Counts dark pixels inside the inset square, which leaves out a dark edge around it. This
        // shows that something is drawn there, not what shape it has.
        int figure = 0;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                figure += dark(mapPixel(picture, x, y)) ? 1 : 0;
        EXPECT_GE(figure, 80) << "no figure on the guard square at " << guard.left << ","
                              << guard.top;
    }
    EXPECT_EQ(guards, 3);
}

TEST_P(MapPicture, EntranceBarIsRedOnTheOutdoorMapOnly) {
    const PixelRect bar = entranceBar;
    // Sampled 2 pixels in, not the usual `inset`.
    for (auto [x, y] : samplePoints(bar, 2)) {
        QColor c = mapPixel(picture, x, y);
        // Indoors the same nine points may have any colour that does not pass as red.
        if (GetParam().map == Map::Outdoor)
            EXPECT_TRUE(red(c)) << "entrance bar at " << x << "," << y << " is " << describe(c);
        else
            EXPECT_FALSE(red(c)) << "indoors the entrance has no red bar";
    }
}

TEST_P(MapPicture, FloorIsGreyWhereNothingStandsAndFramedByBlack) {
    // The words and the drop-zone ring stand in the top band of the floor and at the bottom
    // centre; everywhere else the floor is plain.
    const PixelRect topBand{mapFloor.left, mapFloor.right, mapFloor.top, 30};
    // Columns 300 to 480 from row 395 down to the floor's lower edge, in window coordinates.
    const PixelRect dropZone{300, 480, 395, mapFloor.bottom};
    int points = 0;
    // A grid of points ten pixels apart stands for the whole floor; it starts and ends `inset`
    // pixels within the frame.
    for (int y = mapFloor.top + inset; y <= mapFloor.bottom - inset; y += 10) {
        for (int x = mapFloor.left + inset; x <= mapFloor.right - inset; x += 10) {
            // The two bands are left out exactly as given, while blocks and guard squares are
            // widened by `inset` below, so that their blurred edges are not taken for floor.
            bool free = !near(topBand, x, y, 0) && !near(dropZone, x, y, 0);
            for (const MapBlock& block : mapBlocks)
                if (onMap(block.maps, GetParam().map) && near(block.rect, x, y, inset))
                    free = false;
            for (const GuardSquare& guard : drawnGuards)
                if (guard.map == GetParam().map &&
                    near({guard.left, guard.right, guard.top, guard.bottom}, x, y, inset))
                    free = false;
            if (!free) continue;
            ++points;
            QColor c = mapPixel(picture, x, y);
            EXPECT_TRUE(floorGrey(c)) << "floor at " << x << "," << y << " is " << describe(c);
        }
    }
    // Makes sure that the exclusions have not swallowed the floor, in which case the loop would
    // pass with little or nothing checked.
    EXPECT_GT(points, 1500);
    // The black frame around the floor.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{mapLeft + 2, 200},
                                                        {mapFloor.left - inset, 300},
                                                        {400, mapFloor.top - 3},
                                                        {400, mapFloor.bottom + inset},
                                                        {mapFloor.right + inset, 100}}) {
        // Four of the points lie 3 pixels beyond the floor, one on each side; the fifth lies near
        // the picture's own left edge.
        QColor c = mapPixel(picture, x, y);
        EXPECT_TRUE(dark(c)) << "frame at " << x << "," << y << " is " << describe(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, MapPicture,
                         ::testing::Values(MapCase{Map::Outdoor, "Backgroundout"},
                                           MapCase{Map::Indoor, "Backgroundin"}),
                         [](const ::testing::TestParamInfo<MapCase>& param) {
                             return std::string(param.param.picture);
                         });

TEST(HackingPicture, BlackBoxHoldsThePasswordBoxBelowGreenWords) {
    const QImage picture = loadPicture("Hacking");
    ASSERT_FALSE(picture.isNull());
    // The game shows the picture from window Top -16; the password box stands at window Left
    // 368, Top 312, 89 x 21.
    const int shift = 16;
    // The far edges are inclusive, so 89 x 21 becomes + 88 and + 20. In the picture the box spans
    // columns 368 to 456 and rows 328 to 348, as window row 312 is picture row 328.
    const PixelRect box{368, 368 + 88, 312 + shift, 312 + 20 + shift};
    // Black inside the box and around it, a few pixels out on every side.
    const PixelRect around{box.left - 6, box.right + 6, box.top - 4, box.bottom + 4};
    // With an inset of 0 the edges themselves are sampled, which suits these areas because black
    // is expected on both sides of the box's edge.
    for (const PixelRect& r : {box, around})
        for (auto [x, y] : samplePoints(r, 0)) {
            QColor c = picture.pixelColor(x, y);
            EXPECT_TRUE(dark(c)) << "at " << x << "," << y << " is " << describe(c);
        }
    // The words "Enter Password:" in green, above the box.
    int green = 0;
    // Searches rows 300 to 324 and columns 358 to 466, a strip that ends just above the box.
    for (int y = box.top - 28; y < box.top - 3; ++y)
        for (int x = box.left - 10; x <= box.right + 10; ++x) {
            QColor c = picture.pixelColor(x, y);
            // The comparisons bind tighter than the conditional, so each clearly green pixel adds
            // one.
            green += c.green() >= 120 && c.red() < 90 && c.blue() < 90 ? 1 : 0;
        }
    // A minimum number of green pixels shows that there is writing; the letters are not read.
    EXPECT_GE(green, 60);
}

TEST(GuardPictures, MovinGuard2IsMovinGuard1MirroredInTheShownSquare) {
    const QImage right = loadPicture("MovinGuard1"), left = loadPicture("MovinGuard2");
    ASSERT_FALSE(right.isNull());
    ASSERT_FALSE(left.isNull());
    // The window shows the top-left 41 x 41 pixels.
    long difference = 0;
    // Column x is compared with 40 - x, so 0 meets 40 and 20 meets itself. The mirror axis is that
    // of the 41-pixel square, not of the 43-pixel picture, whose columns would pair as x and 42 -
    // x.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            difference +=
                std::abs(right.pixelColor(x, y).value() - left.pixelColor(40 - x, y).value());
    // The mean difference in brightness per pixel, on a scale of 0 to 255. The average leaves room
    // for JPEG noise; the division drops the remainder, so the sum must stay below 8 * 1681 =
    // 13448.
    EXPECT_LT(difference / (41 * 41), 8);
    // Running right: the head, the topmost dark pixel, is right of the middle; a white ground.
    for (int y = 0; y < 41; ++y) {
        // Finds the leftmost dark pixel of the row, or 41 if there is none. Rows are taken from
        // the top and the search ends at the first that has one; column 20 is the middle of the
        // square.
        int x = 0;
        while (x < 41 && !dark(right.pixelColor(x, y)))
            ++x;
        if (x < 41) {
            EXPECT_GT(x, 20) << "the figure runs to the right";
            break;
        }
    }
    EXPECT_TRUE(white(right.pixelColor(inset, inset)));
    EXPECT_TRUE(white(right.pixelColor(40 - inset, 40 - inset)));
}

// The shown square is searched in full for the glow. The strips beyond it are only sampled: i % 7
// runs from 0 to 6, so the points zigzag through columns 43 to 49 and likewise through rows 43 to
// 49.
TEST(PlayerPicture, GlowingGogglesWithinTheShownSquareOnDarkGround) {
    const QImage picture = loadPicture("player");
    ASSERT_FALSE(picture.isNull());
    int glow = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            QColor c = picture.pixelColor(x, y);
            // The comparison adds 0 or 1. Green must be strong and also lead both other channels
            // by more than 60, so 100, 200, 120 counts while white does not.
            glow += c.green() >= 180 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
        }
    EXPECT_GE(glow, 20);
    // Outside the shown square there is only the dark ground.
    for (int i = 0; i < 50; ++i)
        for (auto [x, y] : std::vector<std::pair<int, int>>{{43 + i % 7, i}, {i, 43 + i % 7}})
            EXPECT_TRUE(dark(picture.pixelColor(x, y))) << x << "," << y;
    // The ground is dark within the shown square as well, here near its top-left corner.
    EXPECT_TRUE(dark(picture.pixelColor(2, 2)));
}

} // namespace
} // namespace kelvarn
