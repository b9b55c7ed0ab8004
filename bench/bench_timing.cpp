// The game's own timing. The pause: Sleep(20) and Sleep(250) of the Qt platform against the time
// asked for: never shorter, and at most a millisecond longer. The flight: the real Timer1 (1 ms,
// precise) with its 20 ms pause per pixel, 580 pixels, against 11.6 s, the least it can take;
// with where each tick's time beyond its pause went: the repaint before the pause, the pause's
// overshoot, and the rest of the tick with the turn of the event loop to the next one (opening
// and reading the captions' story file included). Make bench runs it on an X server.
//
// usage: bench_timing [pauses] [flights]
#include "bench_support.h"
#include "game_scenes.h"
#include "qt/form_view.h"
#include "qt/game_screen.h"
#include "qt/qt_platform.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTest>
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

// The window as the pauses see it, timing the repaint before each pause.
class TimedScreen : public kelvarn::GameScreen {
public:
    explicit TimedScreen(kelvarn::FormView& view) : view_(view) {}
    std::vector<double> showMs;

    void sync() override { view_.sync(); }
    void showNow() override {
        const std::int64_t start = bench::nowNs();
        view_.showNow();
        showMs.push_back(bench::msSince(start));
    }
    QWidget* boxParent() override { return view_.boxParent(); }
    std::vector<QRect> readingOnScreen() const override { return view_.readingOnScreen(); }
    bool closeRequested() const override { return view_.closeRequested(); }
    bool pauseBegins() override { return view_.pauseBegins(); }
    bool pauseEnds() override { return view_.pauseEnds(); }
    void boxClosed() override { view_.boxClosed(); }
    void tell(const std::string& text) override { view_.tell(text); }

private:
    kelvarn::FormView& view_;
};

// The platform, recording when each pause begins and ends.
class TimedPlatform : public kelvarn::QtPlatform {
public:
    using QtPlatform::QtPlatform;
    std::vector<std::int64_t> begins, ends;

    void Sleep(int ms) override {
        begins.push_back(bench::nowNs());
        QtPlatform::Sleep(ms);
        ends.push_back(bench::nowNs());
    }
};

// Where the time of one flight went, per tick, in milliseconds.
struct Flight {
    double ms = 0;               // "Take Assignment" to the arrival
    std::vector<double> repaint; // the repaint before each pause
    std::vector<double> over;    // each pause beyond its 20 ms, the repaint left out
    std::vector<double> between; // from the end of one pause to the start of the next
};

// One flight from "Take Assignment" to the arrival on the outdoor map.
Flight flight() {
    TimedPlatform platform("P_kelvarn");
    kelvarn::TForm1 form(platform);
    kelvarn::FormView view(form, "P_kelvarn");
    TimedScreen screen(view);
    platform.attach(&screen);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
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
    platform.attach(nullptr);
    if (form.Heli.Left != flightPixels || !form.Backgroundout.Visible ||
        platform.begins.size() != static_cast<std::size_t>(flightPixels)) {
        std::fprintf(stderr, "the flight did not arrive (%d ticks, at %d, %zu pauses)\n", ticks,
                     form.Heli.Left, platform.begins.size());
        std::exit(1);
    }
    Flight f;
    f.ms = static_cast<double>(end - start) / 1e6;
    f.repaint = screen.showMs;
    for (std::size_t i = 0; i < platform.begins.size(); ++i) {
        const double pause = static_cast<double>(platform.ends[i] - platform.begins[i]) / 1e6;
        f.over.push_back(pause - f.repaint[i] - 20);
        if (i + 1 < platform.begins.size())
            f.between.push_back(static_cast<double>(platform.begins[i + 1] - platform.ends[i]) /
                                1e6);
    }
    return f;
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

void describe(const char* what, const std::vector<double>& ms) {
    bench::note(std::string("  ") + what + ": median " +
                bench::format("%.3f ms", bench::median(ms)) + ", 90th percentile " +
                bench::format("%.3f ms", bench::percentile(ms, 90)) + ", worst " +
                bench::format("%.3f ms", bench::percentile(ms, 100)) + ", in all " +
                bench::format("%.0f ms", sum(ms)));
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
    for (int i = 0; i < flights; ++i) {
        const Flight f = flight();
        times.push_back(f.ms);
        bench::note("flight " + std::to_string(i + 1) + ": " + bench::format("%.0f ms", f.ms) +
                    "; per tick:");
        describe("repaint before the pause", f.repaint);
        describe("pause beyond its 20 ms", f.over);
        describe("from a pause's end to the next one's start", f.between);
    }
    const double m = bench::median(times);
    bench::note("flight: " + std::to_string(flights) + " flights, " +
                bench::format("%.0f", bench::percentile(times, 0)) + ".." +
                bench::format("%.0f ms", bench::percentile(times, 100)) + " (" +
                QGuiApplication::platformName().toStdString() + ")");
    bench::row("Flight, 580 ticks of Timer1 with their pauses, median", bench::format("%.0f ms", m),
               bench::format("%.0f ms", flightFloorMs), bench::format("%.3f x", m / flightFloorMs),
               "<= 1.03 x", m / flightFloorMs <= 1.03);
    return 0;
}
