// The floor the game is measured against: a bare Qt Widgets + Charts window, 685 x 449 and black,
// holding as many widgets of each kind as the game's window (edit boxes, buttons, memos and a
// chart view), all hidden as on the title screen, and nothing of the game.
//
// With pictures it also draws a 665 x 449 picture and a 41 x 41 one above it, which an arrow
// key moves by one pixel, repainting the old and the new place of the small picture only.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace floor_window {

inline constexpr int edits = 15;
inline constexpr int buttons = 6;
inline constexpr int memos = 4;
inline constexpr int charts = 1;

class FloorWindow : public QWidget {
public:
    enum class Pictures { None, Moving };
    explicit FloorWindow(Pictures pictures);

    QRect sprite() const { return sprite_; }
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap background_;
    QPixmap figure_;
    QRect sprite_;
    int paints_ = 0;
};

} // namespace floor_window
