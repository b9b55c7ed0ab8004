// One arrow-key step: the key sent to the window handle, the step handler, the sync and the
// repaint, timed one by one over 2,000 steps on the outdoor map, against the floor window moving
// a 41 x 41 picture over a 665 x 449 one. The two take turns in batches of 100 steps, each after
// one step that is not timed. Beside the wall time, each step's CPU time of the thread.
//
// usage: bench_step [steps]
#include "bench_support.h"
#include "floor_window.h"
#include "game_scenes.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cstdlib>

namespace {

// Counts the paints of a window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The CPU time of this thread, in nanoseconds: a step's own work, without the time the system
// gave to other processes meanwhile.
std::int64_t threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

struct Step {
    double us = 0;    // wall time
    double cpuUs = 0; // of which this thread ran
};

// The key goes in at the window handle; the step is over when the window has painted.
Step step(QWidget& window, PaintCounter& counter, Qt::Key key) {
    const int before = counter.paints;
    const std::int64_t cpu = threadCpuNs();
    const std::int64_t start = bench::nowNs();
    QTest::keyClick(window.windowHandle(), key);
    while (counter.paints == before)
        QCoreApplication::processEvents();
    return {bench::msSince(start) * 1000, static_cast<double>(threadCpuNs() - cpu) / 1000};
}

// Back and forth along the row of the start point, 40 pixels either way: no wall, guard or door
// lies on it.
Qt::Key keyAt(int i) {
    const int phase = (i + 40) % 160;
    return phase < 80 ? Qt::Key_Right : Qt::Key_Left;
}

void activate(QWidget& window) {
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int steps = argc > 1 ? std::atoi(argv[1]) : 2000;
    QApplication app(argc, argv);

    kelvarn::QtPlatform platform("P_kelvarn");
    kelvarn::TForm1 form(platform);
    bench::outdoorMap(form, false);
    kelvarn::FormView game(form, "P_kelvarn");
    platform.attach(&game);
    PaintCounter gamePaints(&game);
    game.show();
    (void)QTest::qWaitForWindowExposed(&game);

    floor_window::FloorWindow floor(floor_window::FloorWindow::Pictures::Moving);
    PaintCounter floorPaints(&floor);
    floor.show();
    (void)QTest::qWaitForWindowExposed(&floor);

    std::vector<double> gameUs, floorUs, gameCpuUs, floorCpuUs;
    int gameStep = 0, floorStep = 0;
    constexpr int batch = 100;
    // The first step after the other window had the keyboard is left out of each batch: the
    // switch is not a step, and with 20 batches in 2,000 steps these first steps alone, slower
    // for both windows, would make the 99th percentile.
    auto runGame = [&](int n, bool keep) {
        activate(game);
        for (int i = -1; i < n; ++i) {
            const int expected = form.player.Left + (keyAt(gameStep) == Qt::Key_Right ? 1 : -1);
            const Step s = step(game, gamePaints, keyAt(gameStep++));
            if (form.player.Left != expected || form.player.Top != kelvarn::startTop) {
                std::fprintf(stderr, "the figure left its row at %d,%d\n", form.player.Left,
                             form.player.Top);
                std::exit(1);
            }
            if (keep && i >= 0) {
                gameUs.push_back(s.us);
                gameCpuUs.push_back(s.cpuUs);
            }
        }
    };
    auto runFloor = [&](int n, bool keep) {
        activate(floor);
        for (int i = -1; i < n; ++i) {
            const Step s = step(floor, floorPaints, keyAt(floorStep++));
            if (keep && i >= 0) {
                floorUs.push_back(s.us);
                floorCpuUs.push_back(s.cpuUs);
            }
        }
    };
    runGame(batch, false);
    runFloor(batch, false);
    for (int done = 0; done < steps; done += batch) {
        const int n = std::min(batch, steps - done);
        if ((done / batch) % 2 == 0) {
            runGame(n, true);
            runFloor(n, true);
        } else {
            runFloor(n, true);
            runGame(n, true);
        }
    }

    const double gm = bench::percentile(gameUs, 50), fm = bench::percentile(floorUs, 50);
    const double g99 = bench::percentile(gameUs, 99), f99 = bench::percentile(floorUs, 99);
    bench::note("step: " + std::to_string(gameUs.size()) + " steps each, offscreen");
    // Where the tail comes from: the steps' own CPU time, and how many steps took more than
    // twice their CPU time (the system ran something else meanwhile).
    const auto interrupted = [](const std::vector<double>& wall, const std::vector<double>& cpu) {
        int n = 0;
        for (std::size_t i = 0; i < wall.size(); ++i)
            if (wall[i] > 2 * cpu[i] + 10) ++n;
        return n;
    };
    bench::note("step CPU time: median " +
                bench::format("%.0f us", bench::percentile(gameCpuUs, 50)) + " against " +
                bench::format("%.0f us", bench::percentile(floorCpuUs, 50)) + ", p99 " +
                bench::format("%.0f us", bench::percentile(gameCpuUs, 99)) + " against " +
                bench::format("%.0f us", bench::percentile(floorCpuUs, 99)) + "; steps waiting " +
                bench::format("%.0f", interrupted(gameUs, gameCpuUs)) + " against " +
                bench::format("%.0f", interrupted(floorUs, floorCpuUs)));
    bench::row("Arrow-key step, median", bench::format("%.0f us", gm), bench::format("%.0f us", fm),
               bench::format("%.2f x", gm / fm), "<= 1.5 x", gm / fm <= 1.5);
    bench::row("Arrow-key step, p99", bench::format("%.0f us", g99), bench::format("%.0f us", f99),
               bench::format("%.2f x", g99 / f99), "<= 1.5 x", g99 / f99 <= 1.5);
    return 0;
}
