// The city at night: a skyline over dark water under a dark blue sky, lit windows, a few towers
// with antennas, stars and a moon, and the whole city shimmering in the water.
#include "pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace painter {
namespace {

constexpr int width = pictureWidth("Boston");
constexpr int height = pictureHeight("Boston");
constexpr int horizon = 336; // the first row of water

QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

struct Building {
    double left, width, top;
    bool tower;   // a landmark with an antenna
    bool spire;   // a pointed crown
    bool stepped; // a setback crown
    QColor colour;
};

void drawWindows(QPainter& p, Dice& dice, const QRectF& facade, double litShare, double dim) {
    const double cellW = 4.0 + dice.range(0, 2), cellH = 5.0 + dice.range(0, 2);
    const double winW = cellW - 2.0, winH = cellH - 2.5;
    for (double y = facade.top() + 4; y + winH < facade.bottom() - 2; y += cellH) {
        // Whole floors are sometimes dark or all lit, as in offices at night.
        double floorShare = dice.chance(0.15) ? 0.0 : dice.chance(0.1) ? 0.9 : litShare;
        for (double x = facade.left() + 2; x + winW < facade.right() - 1; x += cellW) {
            if (dice.chance(floorShare)) {
                QColor light = dice.chance(0.7) ? QColor(255, 214, 130) : QColor(205, 225, 255);
                light.setAlphaF(static_cast<float>(dim * dice.real(0.55, 1.0)));
                p.fillRect(QRectF(x, y, winW, winH), light);
            } else {
                p.fillRect(QRectF(x, y, winW, winH), QColor(28, 34, 54, 160));
            }
        }
    }
}

void drawBuilding(QPainter& p, Dice& dice, const Building& b, double bottom, double litShare,
                  double dim) {
    QLinearGradient shade(QPointF(b.left, 0), QPointF(b.left + b.width, 0));
    shade.setColorAt(0, b.colour.lighter(125));
    shade.setColorAt(1, b.colour);
    const QRectF facade(b.left, b.top, b.width, bottom - b.top);
    p.fillRect(facade, shade);
    if (b.stepped) {
        p.fillRect(QRectF(b.left + b.width * 0.2, b.top - 14, b.width * 0.6, 14), b.colour);
        p.fillRect(QRectF(b.left + b.width * 0.35, b.top - 24, b.width * 0.3, 10), b.colour);
    }
    if (b.spire) {
        QPainterPath crown;
        crown.moveTo(b.left, b.top);
        crown.lineTo(b.left + b.width / 2, b.top - b.width * 0.9);
        crown.lineTo(b.left + b.width, b.top);
        crown.closeSubpath();
        p.fillPath(crown, b.colour);
    }
    drawWindows(p, dice, facade, litShare, dim);
    if (b.tower) {
        double x = b.left + b.width / 2;
        double top = b.top - (b.stepped ? 24 : 0) - (b.spire ? b.width * 0.9 : 0);
        double mast = 18 + dice.range(0, 16);
        p.setPen(QPen(QColor(30, 34, 46), 1.6));
        p.drawLine(QPointF(x, top), QPointF(x, top - mast));
        p.setPen(Qt::NoPen);
        QRadialGradient red(QPointF(x, top - mast), 3.5);
        red.setColorAt(0, QColor(255, 80, 60));
        red.setColorAt(1, QColor(255, 0, 0, 0));
        p.setBrush(red);
        p.drawEllipse(QPointF(x, top - mast), 3.5, 3.5);
    } else if (dice.chance(0.25)) {
        // A water tank or machine room on the roof.
        p.fillRect(QRectF(b.left + b.width * 0.25, b.top - 5, b.width * 0.3, 5), b.colour);
    }
}

} // namespace

QColor skyAt(double y) {
    // Deep blue overhead, a lighter haze above the city lights.
    const QColor top(9, 18, 54), middle(16, 33, 86), low(38, 52, 106);
    if (y < 200) return mix(top, middle, y / 200.0);
    return mix(middle, low, (y - 200) / (horizon - 200.0));
}

QImage paintBoston() {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < horizon; ++y) {
        QRgb colour = skyAt(y).rgb();
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour);
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    Dice dice(1630);

    // Stars, kept out of the band where the helicopter flies.
    for (int i = 0; i < 170; ++i) {
        double x = dice.real(0, width), y = dice.real(62, 250);
        double bright = dice.real(0.25, 1.0) * (1.0 - (y - 62) / 260.0);
        QColor star(235, 240, 255);
        star.setAlphaF(static_cast<float>(bright));
        double r = dice.chance(0.08) ? 1.2 : 0.6;
        p.setPen(Qt::NoPen);
        p.setBrush(star);
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // The moon with its halo.
    const QPointF moon(612, 104);
    QRadialGradient halo(moon, 60);
    halo.setColorAt(0, QColor(200, 210, 255, 90));
    halo.setColorAt(1, QColor(200, 210, 255, 0));
    p.setBrush(halo);
    p.drawEllipse(moon, 60.0, 60.0);
    QRadialGradient disc(QPointF(moon.x() - 4, moon.y() - 4), 20);
    disc.setColorAt(0, QColor(255, 252, 232));
    disc.setColorAt(1, QColor(220, 222, 200));
    p.setBrush(disc);
    p.drawEllipse(moon, 15.0, 15.0);
    p.setBrush(QColor(200, 200, 185, 110));
    p.drawEllipse(QPointF(moon.x() + 4, moon.y() - 3), 3.5, 3.0);
    p.drawEllipse(QPointF(moon.x() - 5, moon.y() + 5), 2.5, 2.2);

    // A glow of city light along the horizon.
    QLinearGradient glow(QPointF(0, horizon - 120), QPointF(0, horizon));
    glow.setColorAt(0, QColor(90, 70, 110, 0));
    glow.setColorAt(1, QColor(120, 90, 110, 70));
    p.fillRect(QRectF(0, horizon - 120, width, 120), glow);

    // The far skyline, faint behind the city.
    for (double x = -10; x < width;) {
        Building b{x,     dice.real(14, 40), horizon - dice.real(25, 95), false, false,
                   false, QColor(22, 30, 58)};
        drawBuilding(p, dice, b, horizon, 0.12, 0.45);
        x += b.width - dice.real(0, 6);
    }

    // The city: varied heights and widths, a few landmark towers.
    std::vector<Building> city;
    for (double x = -6; x < width;) {
        double w = dice.real(16, 52);
        double h = dice.real(45, 150);
        Building b{x, w, horizon - h, false, false, dice.chance(0.12), QColor(10, 13, 24)};
        city.push_back(b);
        x += w + dice.real(-4, 3);
    }
    // Landmarks: a glass tower, a tower with a spire, a broad tower with a tall antenna.
    const Building landmarks[] = {
        {150, 34, 120, true, false, true, QColor(12, 15, 28)},
        {338, 30, 96, false, false, false, QColor(14, 22, 40)},
        {372, 26, 132, true, true, false, QColor(11, 14, 26)},
        {520, 44, 110, true, false, false, QColor(10, 12, 22)},
        {700, 30, 150, false, true, false, QColor(12, 15, 27)},
    };
    for (const Building& b : city)
        drawBuilding(p, dice, b, horizon, 0.33, 1.0);
    for (const Building& b : landmarks)
        drawBuilding(p, dice, b, horizon, 0.4, 1.0);
    // A few low buildings in front.
    for (double x = -4; x < width;) {
        Building b{x,     dice.real(22, 60), horizon - dice.real(12, 36), false, false,
                   false, QColor(7, 9, 16)};
        drawBuilding(p, dice, b, horizon, 0.45, 1.0);
        x += b.width + dice.real(10, 70);
    }
    // The embankment with its street lights.
    p.fillRect(QRectF(0, horizon - 3, width, 3), QColor(8, 10, 16));
    for (double x = 3; x < width; x += dice.real(9, 16)) {
        QRadialGradient lamp(QPointF(x, horizon - 3), 3);
        lamp.setColorAt(0, QColor(255, 190, 110, 230));
        lamp.setColorAt(1, QColor(255, 160, 60, 0));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(x, horizon - 3), 3.0, 3.0);
    }
    p.end();

    // The water mirrors the city, darker, rippled and stretched downwards. Each row of water is
    // shifted by its own wave, so lights break into horizontal streaks.
    const QImage above = image.copy();
    const QColor water(6, 14, 36);
    std::vector<double> shift(height, 0.0), swell(height, 1.0);
    double drift = 0, level = 1;
    for (int y = horizon; y < height; ++y) {
        drift = drift * 0.6 + dice.real(-2.5, 2.5);
        level = level * 0.5 + dice.real(0.45, 1.05) * 0.5;
        shift[static_cast<std::size_t>(y)] = drift * (1.0 + (y - horizon) * 0.03);
        swell[static_cast<std::size_t>(y)] = level;
    }
    for (int y = horizon; y < height; ++y) {
        const double depth = y - horizon;
        const double keep = (0.7 - depth * 0.0032) * swell[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const double wave =
                shift[static_cast<std::size_t>(y)] + 1.2 * std::sin(x * 0.06 + depth * 0.5);
            const int sx = std::clamp(static_cast<int>(std::lround(x + wave)), 0, width - 2);
            const int sy = std::clamp(static_cast<int>(horizon - 1 - depth * 0.8), 1, horizon - 2);
            // A little blur: the surface is never a perfect mirror.
            double r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = 0; dx <= 1; ++dx) {
                    const QRgb c = above.pixel(sx + dx, sy + dy);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            const QColor mirrored(static_cast<int>(r / 6), static_cast<int>(g / 6),
                                  static_cast<int>(b / 6));
            image.setPixel(x, y, mix(water, mirrored, keep).rgb());
        }
    }
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing, true);
    q.setPen(Qt::NoPen);
    // The moon's path of light on the water.
    for (int i = 0; i < 70; ++i) {
        double y = dice.real(horizon + 2, height);
        double spread = 6 + (y - horizon) * 0.35;
        double x = moon.x() + dice.real(-spread, spread);
        QColor glint(230, 235, 255);
        glint.setAlphaF(static_cast<float>(dice.real(0.15, 0.55)));
        q.setBrush(glint);
        q.drawRect(QRectF(x, y, dice.real(2, 9), 1));
    }
    return image;
}

} // namespace painter
