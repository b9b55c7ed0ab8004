// The small pictures: the running guard, the player's head and the helicopter.
#include "pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <array>

namespace painter {

QFont sansFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void drawRunner(QPainter& p, const QRectF& box, bool runsRight) {
    // The pictogram in unit coordinates, running right: head, torso leaning into the run, arms
    // swinging, the front knee lifted and the back leg pushing off.
    auto at = [&](double x, double y) {
        double ux = runsRight ? x : 1.0 - x;
        return QPointF(box.left() + ux * box.width(), box.top() + y * box.height());
    };
    double unit = std::min(box.width(), box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(at(0.63, 0.15), 0.095 * unit, 0.095 * unit);

    auto limb = [&](std::initializer_list<QPointF> points, double width) {
        QPainterPath path;
        bool first = true;
        for (const QPointF& point : points) {
            if (first)
                path.moveTo(point);
            else
                path.lineTo(point);
            first = false;
        }
        p.strokePath(path,
                     QPen(Qt::black, width * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    limb({at(0.56, 0.31), at(0.45, 0.56)}, 0.15);                                  // torso
    limb({at(0.56, 0.33), at(0.72, 0.44), at(0.84, 0.34)}, 0.085);                 // front arm
    limb({at(0.54, 0.33), at(0.38, 0.41), at(0.26, 0.33)}, 0.085);                 // back arm
    limb({at(0.45, 0.57), at(0.64, 0.66), at(0.62, 0.86), at(0.72, 0.87)}, 0.095); // front leg
    limb({at(0.44, 0.58), at(0.36, 0.75), at(0.17, 0.82)}, 0.095);                 // back leg
    p.restore();
}

QImage paintGuard(bool runsRight) {
    QImage image(pictureWidth("MovinGuard1"), pictureHeight("MovinGuard1"), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The window shows the top-left 41 x 41 pixels: the frame lies within them.
    p.setPen(QColor(150, 150, 150));
    p.drawRect(0, 0, 40, 40);
    drawRunner(p, QRectF(4, 4, 33, 33), runsRight);
    return image;
}

namespace {

const QColor playerGround(14, 18, 22);

// The player's head on its 50 x 50 ground, on a painter filled with that ground.
void drawPlayer(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The window shows the top-left 41 x 41 pixels: the head stays within them.
    const QPointF centre(20.5, 21.0);

    // Shoulders and a dark hood.
    QPainterPath shoulders;
    shoulders.moveTo(2, 41);
    shoulders.cubicTo(4, 33, 12, 31, 20.5, 31);
    shoulders.cubicTo(29, 31, 37, 33, 39, 41);
    shoulders.closeSubpath();
    p.fillPath(shoulders, QColor(34, 38, 44));

    QRadialGradient skin(QPointF(17, 15), 18);
    skin.setColorAt(0, QColor(86, 92, 100));
    skin.setColorAt(1, QColor(30, 33, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(centre, 13.0, 15.0);

    // The goggles' strap and housing.
    p.setBrush(QColor(12, 12, 12));
    p.drawRoundedRect(QRectF(6.5, 14.5, 28, 6), 2, 2);
    p.setBrush(QColor(22, 24, 26));
    p.drawRoundedRect(QRectF(9.5, 13, 22, 10), 3, 3);

    // Two lenses that glow green, with a halo around them.
    for (double x : {14.5, 26.5}) {
        QRadialGradient halo(QPointF(x, 18), 9);
        halo.setColorAt(0, QColor(120, 255, 120, 150));
        halo.setColorAt(1, QColor(40, 255, 60, 0));
        p.setBrush(halo);
        p.drawEllipse(QPointF(x, 18), 9.0, 9.0);
        p.setBrush(QColor(10, 10, 10));
        p.drawEllipse(QPointF(x, 18), 5.0, 5.0);
        QRadialGradient lens(QPointF(x - 1, 17), 4.2);
        lens.setColorAt(0, QColor(225, 255, 215));
        lens.setColorAt(0.35, QColor(90, 255, 90));
        lens.setColorAt(1, QColor(20, 150, 30));
        p.setBrush(lens);
        p.drawEllipse(QPointF(x, 18), 3.8, 3.8);
    }
    // The mouth of the balaclava.
    p.setBrush(QColor(18, 18, 20));
    p.drawRoundedRect(QRectF(16, 28, 9, 3), 1.5, 1.5);
}

} // namespace

QImage paintPlayer() {
    QImage image(pictureWidth("player"), pictureHeight("player"), QImage::Format_RGB32);
    image.fill(playerGround);
    QPainter p(&image);
    drawPlayer(p);
    return image;
}

QImage paintPlayerIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(playerGround);
    QPainter p(&image);
    // The part the window shows, 41 x 41, drawn anew at the icon's size rather than scaled up.
    p.scale(size / 41.0, size / 41.0);
    drawPlayer(p);
    return image;
}

QImage paintHeli() {
    QImage image(pictureWidth("Heli"), pictureHeight("Heli"), QImage::Format_RGB32);
    // The ground is the sky where the helicopter flies (window rows 8 to 56).
    for (int y = 0; y < image.height(); ++y) {
        QRgb colour = skyAt(y + 8).rgb();
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour);
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor body(5, 5, 7);
    const QColor rim(92, 106, 140); // moonlight on the edges

    // The silhouette, nose to the right: cabin, tail boom, fin, rotor mast and blade, skids.
    QPainterPath cabin;
    cabin.moveTo(44, 18);
    cabin.cubicTo(52, 14, 66, 13.5, 78, 14);
    cabin.cubicTo(90, 15, 101, 22, 103, 30);
    cabin.cubicTo(104, 35, 100, 38, 92, 38.5);
    cabin.lineTo(56, 38.5);
    cabin.cubicTo(48, 38, 44, 33, 44, 28);
    cabin.closeSubpath();

    QPainterPath silhouette = cabin;
    QPainterPath boom;
    boom.moveTo(48, 19);
    boom.lineTo(12, 20.5);
    boom.lineTo(11, 25.5);
    boom.lineTo(50, 30);
    boom.closeSubpath();
    silhouette = silhouette.united(boom);
    QPainterPath fin;
    fin.moveTo(8, 26);
    fin.lineTo(4, 10);
    fin.lineTo(10, 10);
    fin.lineTo(18, 22);
    fin.closeSubpath();
    silhouette = silhouette.united(fin);
    QPainterPath mast;
    mast.addRect(QRectF(62, 8, 4, 7));
    mast.addRoundedRect(QRectF(57, 5, 14, 5), 2, 2);
    mast.addRoundedRect(QRectF(14, 5.8, 100, 2.8), 1.4, 1.4);
    silhouette = silhouette.united(mast);
    QPainterPath skids;
    skids.addRect(QRectF(58, 37, 2.2, 7));
    skids.addRect(QRectF(88, 37, 2.2, 7));
    skids.addRoundedRect(QRectF(49, 43.5, 52, 2.6), 1.3, 1.3);
    silhouette = silhouette.united(skids);

    p.strokePath(silhouette, QPen(rim, 1.6));
    p.fillPath(silhouette, body);

    // The tail rotor: a blurred disc with two blades.
    p.setPen(QPen(rim, 0.8));
    p.setBrush(QColor(30, 36, 60, 200));
    p.drawEllipse(QPointF(8, 17), 7.0, 7.0);
    p.setPen(QPen(body, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 12), QPointF(13, 22));
    p.drawLine(QPointF(3, 22), QPointF(13, 12));

    // The cockpit window at the front, faintly lit from inside, and a side window.
    QPainterPath window;
    window.moveTo(80, 17);
    window.cubicTo(89, 18, 97, 23, 99.5, 29);
    window.lineTo(84, 29);
    window.cubicTo(81, 25, 79.5, 21, 80, 17);
    window.closeSubpath();
    QLinearGradient glass(QPointF(80, 17), QPointF(98, 30));
    glass.setColorAt(0, QColor(90, 125, 170));
    glass.setColorAt(1, QColor(30, 55, 90));
    p.fillPath(window, glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 58, 86));
    p.drawRoundedRect(QRectF(64, 19, 11, 8), 2, 2);
    p.setPen(QPen(QColor(45, 52, 68), 0.8));
    p.drawLine(QPointF(61, 18), QPointF(61, 37));
    p.drawLine(QPointF(50, 32), QPointF(98, 32));

    // A red anti-collision light under the belly.
    p.setPen(Qt::NoPen);
    QRadialGradient beacon(QPointF(72, 39.5), 3);
    beacon.setColorAt(0, QColor(255, 70, 60));
    beacon.setColorAt(1, QColor(255, 0, 0, 0));
    p.setBrush(beacon);
    p.drawEllipse(QPointF(72, 39.5), 3.0, 3.0);
    return image;
}

} // namespace painter
