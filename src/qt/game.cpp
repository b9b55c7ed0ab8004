#include "qt/game.h"

#include "core/form/errors.h"
#include "core/form/form.h"
#include "qt/accessibility.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"
#include "qt/window_size.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace kelvarn {

namespace {

// The game from its window's construction to its close: everything of it is gone on return.
int play(int& argc, char** argv, const std::function<void(FormView&)>& watch) {
    // The desktop entry and the icon that are installed with the game.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARN_APP_ID));
    FormView::substituteFonts();
    const std::string title = applicationTitle(argc > 0 ? argv[0] : "P_Kelvarn");
    QtPlatform platform(title);
    TForm1 form(platform);
    FormView view(form, title);
    accessibility::attach(view);
    // The pauses and boxes show the window's screen and end when the player closes it.
    platform.attach(&view);
    // Looking the icon up in the desktop's icon themes reads their index files: it waits until
    // the window has shown its title screen.
    QObject::connect(&view, &FormView::firstPainted, &view, [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(KELVARN_APP_ID)));
    });
    // The window fits the screen it opens on; F11 and the zoom keys are its own.
    WindowSize size(view);
    size.fit();
    if (watch) watch(view);
    view.show();
    const int status = QApplication::exec();
    platform.attach(nullptr);
    return status;
}

} // namespace

int runGame(int& argc, char** argv, const std::function<void(FormView&)>& watch) {
    QApplication app(argc, argv);
    const int status = play(argc, argv, watch);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Qt's Wayland client (6.4) can hang for good while it takes its connection down: its
        // event thread waits in wl_display_read_events for a read that never comes, and the
        // application's destructor waits for that thread. On a compositor about every other
        // close of the game left a process without a window. The game and its window are gone
        // and it writes nothing, so the process ends here; the compositor sees the connection
        // close.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace kelvarn
