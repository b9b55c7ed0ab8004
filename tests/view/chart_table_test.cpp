// The chart's axes, which the desktop's chart and the page's both take from one place: the value
// axis from 0 (or the lowest value) to a whole step above the highest bar and its mark, in steps
// of 1, 2 or 5 times a power of ten; the index axis with the outer bars meeting its edges.
#include "view/chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvarn::chart {
namespace {

struct AxisCase {
    const char* name;
    std::vector<double> values;
    Axis axis;
};

const AxisCase axisCases[] = {
    // No bars yet: a unit range, its mark room, in steps of 0.2.
    {"none", {}, {0, 1.2, 0.2}},
    {"allZero", {0, 0, 0}, {0, 1.2, 0.2}},
    // The codefield's counts: 25 and its mark's room, 28.75, rounded up to the next step of 5.
    {"doorTwosCounts", {8, 25, 3, 11, 0, 7, 19, 4, 2, 9}, {0, 30, 5}},
    // A bar of exactly ten steps: the room for its mark takes the axis one step higher.
    {"tenSteps", {10}, {0, 12, 2}},
    {"hundreds", {100, 40}, {0, 120, 20}},
    // A value below zero: the axis takes it in, and the steps count from it.
    {"belowZero", {-4, 10}, {-4, 14, 2}},
    {"oneSmallValue", {0.3}, {0, 0.35, 0.05}},
};

class ValueAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ValueAxis, RisesFromZeroWithRoomForTheMarkInWholeSteps) {
    const AxisCase& c = GetParam();
    const Axis axis = valueAxis(c.values);
    EXPECT_DOUBLE_EQ(axis.low, c.axis.low);
    EXPECT_NEAR(axis.high, c.axis.high, 1e-9);
    EXPECT_DOUBLE_EQ(axis.step, c.axis.step);
    // Every bar and the room above the highest stay inside.
    for (double v : c.values) {
        EXPECT_LE(axis.low, v);
        EXPECT_LT(v, axis.high);
    }
}

INSTANTIATE_TEST_SUITE_P(Chart, ValueAxis, ::testing::ValuesIn(axisCases),
                         [](const ::testing::TestParamInfo<AxisCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(ValueStep, IsOneTwoOrFiveTimesAPowerOfTenForAtMostTenSteps) {
    const struct {
        double span, step;
    } cases[] = {{0, 1},     {-3, 1}, {1, 0.1}, {10, 1},    {11, 2},
                 {28.75, 5}, {50, 5}, {51, 10}, {1000, 100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(valueStep(c.span), c.step) << "span " << c.span;
}

TEST(IndexRange, TheOuterBarsMeetTheEdges) {
    EXPECT_DOUBLE_EQ(indexRange(10).low, -barWidth / 2);
    EXPECT_DOUBLE_EQ(indexRange(10).high, 9 + barWidth / 2);
    EXPECT_DOUBLE_EQ(indexRange(1).low, -barWidth / 2);
    EXPECT_DOUBLE_EQ(indexRange(1).high, barWidth / 2);
    // No bars: one point's room around 0.
    EXPECT_DOUBLE_EQ(indexRange(0).low, -0.5);
    EXPECT_DOUBLE_EQ(indexRange(0).high, 0.5);
}

} // namespace
} // namespace kelvarn::chart
