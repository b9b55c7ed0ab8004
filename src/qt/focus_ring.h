// The cue of where the keys go: a band of the focus colour with a black band beside it, drawn
// over everything in the window. On the black window the black band is not seen and the ring is
// the page's; over a light picture it keeps the ring apart from what lies beneath. It is a focus
// frame, so that a screen reader, which Qt does not show focus frames, finds only the game's
// controls in the window.
#pragma once

#include <QFocusFrame>
#include <QRect>

namespace kelvarn {

class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* parent);

    // Shows the band of the focus colour `width` pixels wide inside the edge of `band` (in the
    // parent), and a black band as wide beside it: outside it, or inside it; over every other
    // child. An empty rectangle hides the ring.
    enum class Dark { Outside, Inside };
    void ring(const QRect& band, int width, Dark dark);
    // Where the band of the focus colour lies now (empty while hidden), and its width.
    QRect band() const { return isVisible() ? band_ : QRect(); }
    int width() const { return width_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect band_; // in the parent
    int width_ = 0;
};

} // namespace kelvarn
