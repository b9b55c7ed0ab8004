// The game's own timing. The pause: Sleep(20) and Sleep(250) of the Qt platform against the time
// asked for: never shorter, and at most a millisecond longer. The flight: the real Timer1 (1 ms,
// precise) with its 20 ms pause per pixel, 580 pixels, against 11.6 s, the least it can take.
//
// usage: bench_timing [pauses] [flights]
#include "bench_support.h"
#include "game_scenes.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int flightPixels = 580;
constexpr double flightFloorMs = flightPixels * 20.0;

void pause(int pauseMs, int count) {
    kelvarn::QtPlatform platform("P_kelvarn");
    kelvarn::TForm1 form(platform);
    kelvarn::FormView view(form, "P_kelvarn");
    platform.attach(&view);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> overshoot;
    for (int i = 0; i < count; ++i) {
        const std::int64_t start = bench::nowNs();
        platform.Sleep(pauseMs);
        overshoot.push_back(bench::msSince(start) - pauseMs);
    }
    const double m = bench::median(overshoot);
    const double least = bench::percentile(overshoot, 0);
    bench::note("pause " + std::to_string(pauseMs) + " ms: " + std::to_string(count) +
                " pauses, overshoot " + bench::format("%.3f", least) + ".." +
                bench::format("%.3f ms", bench::percentile(overshoot, 100)) + ", 90th percentile " +
                bench::format("%.3f ms", bench::percentile(overshoot, 90)));
    platform.attach(nullptr);
    bench::row("Pause Sleep(" + std::to_string(pauseMs) + "), median",
               bench::format("%.3f ms", pauseMs + m), bench::format("%.0f ms", pauseMs),
               bench::format("%.4f x", (pauseMs + m) / pauseMs), "never short, overshoot <= 1 ms",
               least >= 0 && m <= 1.0);
}

// One flight from "Take Assignment" to the arrival on the outdoor map; its time in ms.
double flight() {
    kelvarn::QtPlatform platform("P_kelvarn");
    kelvarn::TForm1 form(platform);
    kelvarn::FormView view(form, "P_kelvarn");
    platform.attach(&view);
    view.show();
    QCoreApplication::processEvents();

    QEventLoop loop;
    std::int64_t end = 0;
    int ticks = 0;
    // Connected after the view's own tick, so it runs when the tick's handler is done.
    QObject::connect(view.timer("Timer1"), &QTimer::timeout, &loop, [&] {
        ++ticks;
        if (!form.Timer1.Enabled && end == 0) {
            end = bench::nowNs();
            loop.quit();
        }
    });
    const std::int64_t start = bench::nowNs();
    bench::takeAssignment(form);
    view.sync();
    loop.exec();
    if (form.Heli.Left != flightPixels || !form.Backgroundout.Visible) {
        std::fprintf(stderr, "the flight did not arrive (%d ticks, at %d)\n", ticks,
                     form.Heli.Left);
        std::exit(1);
    }
    return static_cast<double>(end - start) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int pauses = argc > 1 ? std::atoi(argv[1]) : 20;
    const int flights = argc > 2 ? std::atoi(argv[2]) : 3;
    QApplication app(argc, argv);
    // The flight reads its captions from the story folder.
    if (!QDir::setCurrent(QStringLiteral(KELVARN_DATA_DIR))) {
        std::fprintf(stderr, "no story folder at %s\n", KELVARN_DATA_DIR);
        return 1;
    }

    pause(20, pauses * 10);
    pause(250, pauses);

    std::vector<double> times;
    for (int i = 0; i < flights; ++i)
        times.push_back(flight());
    const double m = bench::median(times);
    bench::note("flight: " + std::to_string(flights) + " flights, " +
                bench::format("%.0f", bench::percentile(times, 0)) + ".." +
                bench::format("%.0f ms", bench::percentile(times, 100)));
    bench::row("Flight, 580 ticks of Timer1 with their pauses, median", bench::format("%.0f ms", m),
               bench::format("%.0f ms", flightFloorMs), bench::format("%.3f x", m / flightFloorMs),
               "<= 1.05 x", m / flightFloorMs <= 1.05);
    return 0;
}
