// The two maps, seen from above: black blocks on a grey floor framed by black, the guards drawn
// where they watch, and the words that mark the entrance and the drop zone. Every block and
// guard comes from the game's own tables, in window pixels; the picture stands at window
// column 8, row 0.
#include "pictures.h"

#include "core/infiltration/map_layout.h"
#include "core/infiltration/places.h"

#include <QPen>

namespace painter {
namespace {

using kelvarn::Map;
using kelvarn::PixelRect;

// A window rectangle (inclusive bounds) in picture pixels.
QRect inPicture(const PixelRect& r) {
    return QRect(r.left - kelvarn::mapLeft, r.top - kelvarn::mapTop, r.right - r.left + 1,
                 r.bottom - r.top + 1);
}

const QColor floorGrey(150, 150, 150);
const QColor wordColour(25, 25, 25);

void drawWord(QPainter& p, const QString& text, int windowLeft, int windowTop, int pixelSize) {
    p.setFont(sansFont(pixelSize, true));
    p.setPen(wordColour);
    p.drawText(QPoint(windowLeft - kelvarn::mapLeft,
                      windowTop - kelvarn::mapTop + p.fontMetrics().ascent()),
               text);
}

} // namespace

QImage paintMap(Map map) {
    const char* control = map == Map::Outdoor ? "Backgroundout" : "Backgroundin";
    QImage image(pictureWidth(control), pictureHeight(control), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect(inPicture(kelvarn::mapFloor), floorGrey);

    // A faint tiling on the floor, indoors a little finer than the paving outdoors.
    const int tile = map == Map::Outdoor ? 32 : 24;
    const QColor seam = map == Map::Outdoor ? QColor(141, 141, 141) : QColor(143, 143, 143);
    p.setPen(seam);
    const QRect floor = inPicture(kelvarn::mapFloor);
    for (int x = floor.left() + tile; x < floor.right(); x += tile)
        p.drawLine(x, floor.top(), x, floor.bottom());
    for (int y = floor.top() + tile; y < floor.bottom(); y += tile)
        p.drawLine(floor.left(), y, floor.right(), y);

    for (const kelvarn::MapBlock& block : kelvarn::mapBlocks)
        if (kelvarn::onMap(block.maps, map)) p.fillRect(inPicture(block.rect), Qt::black);

    for (const kelvarn::GuardSquare& guard : kelvarn::drawnGuards) {
        if (guard.map != map) continue;
        const QRect square = inPicture({guard.left, guard.right, guard.top, guard.bottom});
        p.fillRect(square, Qt::white);
        p.setPen(QColor(150, 150, 150));
        p.drawRect(square.adjusted(0, 0, -1, -1));
        drawRunner(p, QRectF(square).adjusted(4, 4, -4, -4), true);
    }

    if (map == Map::Outdoor) {
        p.fillRect(inPicture(kelvarn::entranceBar), QColor(210, 20, 20));
        drawWord(p, QStringLiteral("Entrance"), kelvarn::entranceBar.right + 8, 5, 13);
        // The drop zone: a ring where the figure lands, the word beside it.
        const int ringLeft = kelvarn::startLeft - kelvarn::mapLeft;
        const int ringTop = kelvarn::startTop - kelvarn::mapTop;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(60, 60, 60), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(ringLeft - 3, ringTop - 1, 46, 36));
        p.setRenderHint(QPainter::Antialiasing, false);
        drawWord(p, QStringLiteral("Dropzone"), 330, 414, 15);
    } else {
        drawWord(p, QStringLiteral("Intelligence Room"), 432, 12, 14);
    }
    return image;
}

} // namespace painter
