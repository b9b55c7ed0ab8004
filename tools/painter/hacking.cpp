// The hacking screen: a photograph of a computer screen on which a figure in a dark suit sits at
// a terminal in a grey room; in its lower right corner a black box asks for the password. The
// game's password box (window Left 368, Top 312, 89 x 21; the picture stands at Top -16) lies
// inside that box, below the words.
#include "pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace painter {
namespace {

constexpr int width = pictureWidth("Hacking");
constexpr int height = pictureHeight("Hacking");

// The black box and its words, in picture pixels; the password box covers x 368..456,
// y 328..348.
const QRect passwordPanel(354, 296, 120, 60);

void drawRoom(QPainter& p) {
    // Back wall, a darker side wall at the left, the floor.
    QLinearGradient wall(QPointF(0, 0), QPointF(0, 262));
    wall.setColorAt(0, QColor(118, 121, 126));
    wall.setColorAt(1, QColor(140, 143, 147));
    p.fillRect(QRectF(0, 0, width, 262), wall);
    p.fillRect(QRectF(70, 255, width - 70, 7), QColor(84, 86, 90)); // skirting board
    QPainterPath side;
    side.moveTo(0, 0);
    side.lineTo(70, 30);
    side.lineTo(70, 262);
    side.lineTo(0, 300);
    side.closeSubpath();
    p.fillPath(side, QColor(98, 101, 106));
    QLinearGradient floor(QPointF(0, 250), QPointF(0, height));
    floor.setColorAt(0, QColor(92, 94, 98));
    floor.setColorAt(1, QColor(62, 64, 68));
    QPainterPath ground;
    ground.moveTo(70, 262);
    ground.lineTo(width, 262);
    ground.lineTo(width, height);
    ground.lineTo(0, height);
    ground.lineTo(0, 300);
    ground.closeSubpath();
    p.fillPath(ground, floor);
    p.setPen(QPen(QColor(80, 82, 86), 1.5));
    p.drawLine(QPointF(70, 30), QPointF(70, 262));
    p.drawLine(QPointF(70, 262), QPointF(width, 262));
    // Wall panels and a ceiling light's glow.
    p.setPen(QPen(QColor(128, 131, 136), 1));
    for (int x = 130; x < width; x += 70)
        p.drawLine(x, 40, x, 258);
    QRadialGradient light(QPointF(300, 0), 180);
    light.setColorAt(0, QColor(255, 255, 255, 50));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, width, 250), light);
    // A server cabinet against the wall at the right, its lamps blinking.
    p.fillRect(QRectF(410, 70, 58, 192), QColor(48, 50, 55));
    p.fillRect(QRectF(414, 74, 50, 184), QColor(36, 38, 42));
    for (int row = 0; row < 11; ++row) {
        const double y = 80 + row * 16;
        p.fillRect(QRectF(418, y, 42, 11), QColor(56, 58, 64));
        p.fillRect(QRectF(452, y + 4, 3, 3),
                   row % 3 == 0 ? QColor(255, 160, 40) : QColor(60, 230, 90));
    }
}

void drawDesk(QPainter& p) {
    // The desk, seen from the side, its top at y 212.
    p.fillRect(QRectF(200, 206, 190, 9), QColor(52, 46, 42));
    p.fillRect(QRectF(204, 215, 7, 75), QColor(40, 36, 33));
    p.fillRect(QRectF(378, 215, 7, 75), QColor(40, 36, 33));
    p.fillRect(QRectF(300, 215, 82, 40), QColor(46, 41, 38)); // drawers
    p.setPen(QPen(QColor(70, 63, 58), 1));
    p.drawLine(QPointF(304, 235), QPointF(378, 235));

    // The terminal, turned towards the figure and the viewer: a monitor glowing green.
    QPainterPath monitor;
    monitor.moveTo(276, 118);
    monitor.lineTo(362, 108);
    monitor.lineTo(366, 196);
    monitor.lineTo(280, 200);
    monitor.closeSubpath();
    p.fillPath(monitor, QColor(30, 31, 34));
    QPainterPath screen;
    screen.moveTo(283, 124);
    screen.lineTo(356, 115);
    screen.lineTo(359, 189);
    screen.lineTo(287, 193);
    screen.closeSubpath();
    p.fillPath(screen, QColor(4, 24, 8));
    p.save();
    p.setClipPath(screen);
    for (int line = 0; line < 11; ++line) {
        const double y = 128 + line * 6;
        const double length = 20 + ((line * 37) % 45);
        p.setPen(QPen(QColor(60, 230, 80), 2));
        p.drawLine(QPointF(289, y + 1.5), QPointF(289 + length, y - length * 0.12 + 1.5));
    }
    QRadialGradient glow(QPointF(320, 155), 60);
    glow.setColorAt(0, QColor(80, 255, 100, 70));
    glow.setColorAt(1, QColor(80, 255, 100, 0));
    p.fillRect(QRectF(280, 105, 90, 95), glow);
    p.restore();
    p.fillRect(QRectF(314, 198, 18, 8), QColor(30, 31, 34)); // stand
    // The keyboard and the green light that the screen throws on the desk.
    p.fillRect(QRectF(244, 202, 46, 4), QColor(28, 29, 32));
    QRadialGradient spill(QPointF(300, 206), 70);
    spill.setColorAt(0, QColor(80, 255, 100, 45));
    spill.setColorAt(1, QColor(80, 255, 100, 0));
    p.fillRect(QRectF(200, 150, 200, 70), spill);
}

void drawAgent(QPainter& p) {
    const QColor suit(24, 25, 30), suitLight(44, 46, 54);
    // The chair.
    p.fillRect(QRectF(118, 150, 10, 78), QColor(30, 30, 32));
    p.fillRect(QRectF(120, 222, 70, 8), QColor(34, 34, 36));
    p.fillRect(QRectF(150, 230, 5, 38), QColor(30, 30, 32));
    p.fillRect(QRectF(128, 266, 50, 4), QColor(30, 30, 32));

    // Legs: thighs on the seat, shins down under the desk.
    QPainterPath legs;
    legs.moveTo(132, 210);
    legs.lineTo(228, 206);
    legs.lineTo(234, 220);
    legs.lineTo(226, 284);
    legs.lineTo(212, 284);
    legs.lineTo(214, 226);
    legs.lineTo(134, 228);
    legs.closeSubpath();
    p.fillPath(legs, suit);
    p.fillRect(QRectF(206, 282, 30, 7), QColor(12, 12, 12)); // shoe

    // The torso, leaning towards the terminal, in a dark jacket.
    QPainterPath torso;
    torso.moveTo(130, 214);
    torso.cubicTo(126, 180, 134, 146, 160, 128);
    torso.cubicTo(172, 122, 188, 126, 192, 138);
    torso.cubicTo(196, 160, 190, 196, 180, 214);
    torso.closeSubpath();
    QLinearGradient cloth(QPointF(130, 130), QPointF(195, 200));
    cloth.setColorAt(0, suitLight);
    cloth.setColorAt(1, suit);
    p.fillPath(torso, cloth);
    // White collar and the head with short dark hair.
    QPainterPath collar;
    collar.moveTo(172, 124);
    collar.lineTo(186, 128);
    collar.lineTo(182, 136);
    collar.closeSubpath();
    p.fillPath(collar, QColor(235, 235, 232));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 156, 124));
    p.drawEllipse(QPointF(180, 110), 14.0, 16.0);
    p.drawRect(QRectF(174, 118, 10, 10)); // neck
    QPainterPath hair;
    hair.moveTo(165, 110);
    hair.cubicTo(163, 94, 176, 90, 186, 93);
    hair.cubicTo(193, 95, 195, 100, 194, 104);
    hair.cubicTo(184, 100, 176, 102, 172, 112);
    hair.closeSubpath();
    p.fillPath(hair, QColor(30, 24, 20));
    p.setBrush(QColor(180, 140, 110));
    p.drawEllipse(QPointF(170, 111), 3.0, 4.0); // ear
    // The arm reaching to the keyboard.
    QPainterPath arm;
    arm.moveTo(166, 140);
    arm.cubicTo(176, 168, 200, 190, 244, 198);
    arm.lineTo(244, 208);
    arm.cubicTo(196, 204, 166, 184, 154, 150);
    arm.closeSubpath();
    p.fillPath(arm, suitLight);
    p.setBrush(QColor(196, 156, 124));
    p.drawEllipse(QPointF(250, 202), 6.0, 4.0); // hand on the keys
}

void drawPasswordPanel(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(passwordPanel, Qt::black);
    p.setPen(QColor(0, 110, 0));
    p.drawRect(passwordPanel.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(sansFont(13, true));
    p.setPen(QColor(0, 200, 0));
    p.drawText(QRect(passwordPanel.left() + 8, passwordPanel.top() + 6, 110, 20),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Enter Password:"));
}

} // namespace

QImage paintHacking() {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawRoom(p);
    drawDesk(p);
    drawAgent(p);
    p.end();

    // The photograph of a screen: scan lines, a darker rim and a faint reflection.
    Dice dice(480);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width / 2.0);
            const double dy = (y - height / 2.0) / (height / 2.0);
            double shade = 1.0 - 0.28 * (dx * dx + dy * dy);
            if (y % 3 == 2) shade *= 0.86;
            shade += dice.real(-0.03, 0.03);
            const QRgb c = image.pixel(x, y);
            auto scale = [&](int v) { return std::clamp(static_cast<int>(v * shade), 0, 255); };
            image.setPixel(x, y, qRgb(scale(qRed(c)), scale(qGreen(c)), scale(qBlue(c))));
        }
    }
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient glare(QPointF(0, 0), QPointF(width, height));
    glare.setColorAt(0.0, QColor(255, 255, 255, 0));
    glare.setColorAt(0.3, QColor(255, 255, 255, 22));
    glare.setColorAt(0.45, QColor(255, 255, 255, 0));
    q.fillRect(QRectF(0, 0, width, height), glare);
    drawPasswordPanel(q);
    return image;
}

} // namespace painter
