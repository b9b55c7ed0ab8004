// The hacking screen: a photograph of a computer screen on which a figure in a dark suit sits at
// a terminal in a grey room; in its lower right corner a black box asks for the password. The
// game's password box lies inside that box, below the words.
#include "pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace painter {

QImage paintHacking() {
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(QColor(120, 122, 126));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    return image;
}

} // namespace painter
