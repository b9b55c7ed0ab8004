// How the analysis chart is drawn, for every view: its colours and fonts, the bars' width, the
// marks above the bars, and the value axis that the values give (from 0, with room above the
// highest bar for its mark, in steps of 1, 2 or 5 times a power of ten).
#pragma once

#include "view/layout.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kelvarn::chart {

inline constexpr layout::Colour barColour{0, 128, 0};
inline constexpr layout::Colour connectorColour{0, 128, 64};
inline constexpr layout::Colour textColour{0, 160, 0};
inline constexpr layout::Colour markFill{255, 255, 225};
inline constexpr layout::Colour axisLineColour{128, 128, 128};
inline constexpr layout::Colour gridColour{48, 48, 48};

inline constexpr std::string_view font = layout::labelFont;
inline constexpr int titlePixels = 13;
inline constexpr int labelPixels = 11;

// Bars take half the space of one point, and the outer bars meet the plot's edges.
inline constexpr double barWidth = 0.5;
// The share of the value range left free above the highest bar, for its mark.
inline constexpr double markRoom = 0.15;
// The line from a bar's top to its mark.
inline constexpr int connectorLength = 8;

// A step for the value axis of 1, 2 or 5 times a power of ten, at most ten steps in all.
inline double valueStep(double span) {
    if (span <= 0) return 1;
    const double step = std::pow(10.0, std::floor(std::log10(span / 10)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (span / (step * factor) <= 10) return step * factor;
    }
    return step * 10;
}

struct Axis {
    double low = 0;
    double high = 1;
    double step = 1;
    bool operator==(const Axis&) const = default;
};

// The value axis of these bars: it takes in 0 and the highest (and lowest) value, with room
// above the highest bar for its mark, rounded up to a whole step.
inline Axis valueAxis(std::span<const double> values) {
    double low = 0, high = 0;
    for (double y : values) {
        low = std::min(low, y);
        high = std::max(high, y);
    }
    if (high == low) high = low + 1;
    high += (high - low) * markRoom;
    const double step = valueStep(high - low);
    return {low, std::ceil(high / step) * step, step};
}

// The index axis: the outer bars meet the plot's edges; with no bars, one point's room.
struct IndexRange {
    double low = 0;
    double high = 0;
};
inline IndexRange indexRange(std::size_t count) {
    const double margin = count > 0 ? barWidth / 2 : 0.5;
    return {-margin, std::max(0.0, static_cast<double>(count) - 1) + margin};
}

} // namespace kelvarn::chart
