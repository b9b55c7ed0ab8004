// Paints the eight pictures of the game and writes them as JPEG into the given folder:
//   QT_QPA_PLATFORM=offscreen kelvarn-painter assets
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QString>

#include <cstdio>
#include <functional>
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

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvarn-painter <output folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    struct Picture {
        const char* name;
        int width, height;
        std::function<QImage()> paint;
    };
    const std::vector<Picture> pictures{
        {"Boston", 826, 450, painter::paintBoston},
        {"Heli", 119, 49, painter::paintHeli},
        {"Backgroundout", 826, 450, [] { return painter::paintMap(kelvarn::Map::Outdoor); }},
        {"Backgroundin", 826, 450, [] { return painter::paintMap(kelvarn::Map::Indoor); }},
        {"player", 50, 50, painter::paintPlayer},
        {"Hacking", 480, 360, painter::paintHacking},
        {"MovinGuard1", 43, 43, [] { return painter::paintGuard(true); }},
        {"MovinGuard2", 43, 43, [] { return painter::paintGuard(false); }},
    };
    bool ok = true;
    for (const Picture& picture : pictures)
        ok = write(folder, QString::fromLatin1(picture.name), picture.paint(), picture.width,
                   picture.height) &&
             ok;
    return ok ? 0 : 1;
}
