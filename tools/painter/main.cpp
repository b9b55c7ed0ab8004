// Paints the eight pictures of the game and writes them as JPEG into the given folder:
//   QT_QPA_PLATFORM=offscreen kelvarn-painter assets
// or paints the game's icon, the player's head, as PNG at the usual sizes into an icon theme's
// folders (SIZExSIZE/apps/NAME.png):
//   QT_QPA_PLATFORM=offscreen kelvarn-painter --icons FOLDER NAME
// or the same icon at one size into one PNG file (the web page's icons):
//   QT_QPA_PLATFORM=offscreen kelvarn-painter --icon SIZE FILE
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool write(const QDir& folder, const QString& name, const QImage& picture, int width, int height) {
    if (picture.width() != width || picture.height() != height) {
        std::fprintf(stderr, "%s: painted %dx%d, wanted %dx%d\n", qPrintable(name), picture.width(),
                     picture.height(), width, height);
        return false;
    }
    QImageWriter writer(folder.filePath(name + ".jpg"), "jpeg");
    writer.setQuality(92);
    writer.setOptimizedWrite(true);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%s.jpg %dx%d\n", qPrintable(name), width, height);
    return true;
}

bool writeIcon(const QString& file, int size) {
    QImageWriter writer(file, "png");
    writer.setQuality(0); // the smallest file: the page's icons are part of its first visit
    if (!writer.write(painter::paintPlayerIcon(size).convertToFormat(QImage::Format_RGB32))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

int writeIcons(const QString& folder, const QString& name) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QDir apps(QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size));
        if (!QDir().mkpath(apps.path())) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(apps.path()));
            return 1;
        }
        if (!writeIcon(apps.filePath(name + QStringLiteral(".png")), size)) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::string_view(argv[1]) == "--icons")
        return writeIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::string_view(argv[1]) == "--icon") {
        const int size = std::atoi(argv[2]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "an icon is 16 to 1024 pixels, not %s\n", argv[2]);
            return 2;
        }
        return writeIcon(QString::fromLocal8Bit(argv[3]), size) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarn-painter <output folder>\n"
                             "       kelvarn-painter --icons <icon folder> <name>\n"
                             "       kelvarn-painter --icon <size> <file.png>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    struct Picture {
        const char* name;
        std::function<QImage()> paint;
    };
    const std::vector<Picture> pictures{
        {"Boston", painter::paintBoston},
        {"Heli", painter::paintHeli},
        {"Backgroundout", [] { return painter::paintMap(kelvarn::Map::Outdoor); }},
        {"Backgroundin", [] { return painter::paintMap(kelvarn::Map::Indoor); }},
        {"player", painter::paintPlayer},
        {"Hacking", painter::paintHacking},
        {"MovinGuard1", [] { return painter::paintGuard(true); }},
        {"MovinGuard2", [] { return painter::paintGuard(false); }},
    };
    bool ok = true;
    for (const Picture& picture : pictures)
        ok = write(folder, QString::fromLatin1(picture.name), picture.paint(),
                   painter::pictureWidth(picture.name), painter::pictureHeight(picture.name)) &&
             ok;
    return ok ? 0 : 1;
}
