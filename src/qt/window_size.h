// The window's size on the screen. It fits the screen it opens on: where the game's area at its
// own size (times the screen's scale) does not fit the available area, the window opens at the
// largest size that does. F11 shows the game full screen, scaled to fill the screen keeping its
// shape, centred on black; F11 again restores the window. Ctrl+Plus, Ctrl+Minus and Ctrl+0 zoom
// the window in steps, up to what the screen holds. These keys are the window's own and never
// reach the game. Nothing of it is remembered from one game to the next.
#pragma once

#include <QObject>
#include <QSize>

namespace kelvarn {

class FormView;

class WindowSize : public QObject {
public:
    // The zooms that Ctrl+Plus and Ctrl+Minus step through.
    static constexpr qreal steps[] = {0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                      1.25, 1.5,  1.75, 2.0, 2.5, 3.0, 4.0};

    explicit WindowSize(FormView& view);
    ~WindowSize() override;

    // Sizes and places the window on its screen, before it is shown.
    void fit();
    // The zoom of the window when it is not full screen.
    qreal zoom() const { return zoom_; }
    // The largest zoom at which the whole window, its frame included, fits the available area
    // of its screen.
    qreal largest() const;

    void toggleFullScreen();
    void zoomIn();
    void zoomOut();
    void zoomReset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(qreal zoom);
    // Keeps the whole window on the available area, its frame included.
    void keepOnScreen();
    // Width and height that the window frame adds to the client area.
    QSize frameExtra() const;

    FormView& view_;
    qreal zoom_ = 1;
    bool frameSeen_ = false; // the window manager has put its frame around the window
};

} // namespace kelvarn
