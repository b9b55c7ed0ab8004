// P_Kelvarn: the platform, the window and its control set; then the event loop until the
// window is closed. No game code runs before the first key or click.
#include "app/errors.h"
#include "app/form.h"
#include "platform/form_view.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The desktop entry and the icon that are installed with the game.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVARN_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(KELVARN_APP_ID)));
    kelvarn::FormView::substituteFonts();
    const std::string title = kelvarn::applicationTitle(argc > 0 ? argv[0] : "P_Kelvarn");
    kelvarn::QtPlatform platform(title);
    kelvarn::TForm1 form(platform);
    kelvarn::FormView view(form, platform, title);
    view.show();
    return app.exec();
}
