// Where a modal box opens: on the screen, clear of what the player needs to read while it is
// open (the codefield memo and the chart, for the code boxes), and otherwise as near as it can
// be to where it would open anyway.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvarn::placement {

struct Point {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }  // one past the last column
    constexpr int bottom() const { return top + height; } // one past the last row
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const Rect&) const = default;
};

// The area that two rectangles share, in pixels.
constexpr std::int64_t overlap(const Rect& a, const Rect& b) {
    const int width = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const int height = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    if (width <= 0 || height <= 0) return 0;
    return std::int64_t{width} * height;
}

// The top-left corner of a box of `width` × `height` on `screen` (the screen's available area):
// where it covers none of `keepClear` and lies nearest to `preferred`. Where every place on the
// screen covers some of them, the place that covers the least. A box larger than the screen keeps
// its top-left corner on it.
inline Point placeBox(const Rect& screen, std::span<const Rect> keepClear, int width, int height,
                      Point preferred) {
    const auto onScreen = [&](int at, int from, int room, int size) {
        return size >= room ? from : std::clamp(at, from, from + room - size);
    };
    // The nearest place clear of every rectangle lies against an edge of the screen or of a
    // rectangle, or straight across from the preferred place: those are all the places tried.
    const auto candidates = [&](int at, int from, int room, int size, auto start, auto end) {
        std::vector<int> all{at, from, from + room - size};
        for (const Rect& r : keepClear) {
            all.push_back(start(r) - size);
            all.push_back(end(r));
        }
        for (int& c : all)
            c = onScreen(c, from, room, size);
        return all;
    };
    const std::vector<int> xs = candidates(
        preferred.x, screen.left, screen.width, width, [](const Rect& r) { return r.left; },
        [](const Rect& r) { return r.right(); });
    const std::vector<int> ys = candidates(
        preferred.y, screen.top, screen.height, height, [](const Rect& r) { return r.top; },
        [](const Rect& r) { return r.bottom(); });

    Point best{xs.front(), ys.front()};
    std::int64_t bestCovered = -1;
    std::int64_t bestDistance = 0;
    for (const int y : ys) {
        for (const int x : xs) {
            const Rect box{x, y, width, height};
            std::int64_t covered = 0;
            for (const Rect& r : keepClear)
                covered += overlap(box, r);
            const std::int64_t dx = std::int64_t{x} - preferred.x;
            const std::int64_t dy = std::int64_t{y} - preferred.y;
            const std::int64_t distance = dx * dx + dy * dy;
            if (bestCovered < 0 || covered < bestCovered ||
                (covered == bestCovered && distance < bestDistance)) {
                best = {x, y};
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace kelvarn::placement
