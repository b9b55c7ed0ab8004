// The painter's pictures: each function paints one picture of the game at its own pixel size.
#pragma once

#include "core/infiltration/sightlines.h"
#include "view/layout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cstdint>
#include <random>
#include <string_view>

namespace painter {

// The size of a picture of the game, as the window's layout gives it.
constexpr int pictureWidth(std::string_view control) {
    return kelvarn::layout::find(control)->pictureWidth;
}
constexpr int pictureHeight(std::string_view control) {
    return kelvarn::layout::find(control)->pictureHeight;
}

QImage paintBoston();
QImage paintHeli();
QImage paintMap(kelvarn::Map map);
QImage paintPlayer();
// The player's head as the window shows it (its top-left 41 x 41 pixels), painted at size x size
// for the game's icon.
QImage paintPlayerIcon(int size);
QImage paintGuard(bool runsRight);
QImage paintHacking();

// The black running-figure pictogram inside a box, running right or left.
void drawRunner(QPainter& p, const QRectF& box, bool runsRight);

// The night sky over the city at a picture row; the helicopter's ground uses it too, so that
// it disappears into the sky it flies across.
QColor skyAt(double y);

QFont sansFont(int pixelSize, bool bold = false);

// A small random source with a fixed seed, so that every run paints the same pictures. Only the
// generator's raw output is used: the standard distributions differ between libraries.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : generator_(seed) {}
    // Uniform on [0, 1).
    double real() { return static_cast<double>(generator_()) / 4294967296.0; }
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }
    // Uniform on lo .. hi, both inclusive.
    int range(int lo, int hi) {
        return lo + static_cast<int>(static_cast<std::uint32_t>(generator_()) %
                                     static_cast<std::uint32_t>(hi - lo + 1));
    }
    bool chance(double p) { return real() < p; }

private:
    std::mt19937 generator_;
};

} // namespace painter
