// The start-up floor: a bare widgets window of the game's widget count, quitting at its first
// paint.
#include "first_paint.h"
#include "floor_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    floor_window::FloorWindow window(floor_window::FloorWindow::Pictures::None);
    new bench::FirstPaintExit(&window);
    window.show();
    return app.exec();
}
