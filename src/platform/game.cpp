/*
 * Sets up the Qt application, the platform, the form and its view, then returns the event loop's
 * exit code.
 */
#include "platform/game.h"

#include "app/errors.h"
#include "app/form.h"
#include "platform/form_view.h"
#include "platform/qt_platform.h"

#include <QApplication>

namespace kelvarn {

int runGame(int& argc, char** argv, const std::function<void(FormView&)>& watch) {
    QApplication app(argc, argv);
    FormView::substituteFonts();
    const std::string title = applicationTitle(argc > 0 ? argv[0] : "P_Kelvarn");
    QtPlatform platform(title);
    TForm1 form(platform);
    FormView view(form, platform, title);
    // Runs before the view is shown; an empty function is skipped.
    if (watch) watch(view);
    view.show();
    return app.exec();
}

} // namespace kelvarn
