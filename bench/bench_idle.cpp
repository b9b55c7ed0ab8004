// Idle: the process's CPU time (all threads, user and system) while the window waits on the
// title screen, while the game pauses (as in the ending's long pause, with the patrol's timer
// still on), and while the patrol walks on the outdoor map (Timer2/Timer3 at 100 ms), against
// the wall time.
//
// usage: bench_idle [seconds]
#include "bench_support.h"
#include "game_scenes.h"
#include "qt/form_view.h"
#include "qt/qt_platform.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace {

// Runs the event loop for `ms` milliseconds. (Not QCoreApplication::quit, which closes the
// windows, and a closed window's pauses no longer wait.)
void run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

enum class Scene { Title, Pause, Patrol };

// The share of one core used over `seconds` of the event loop, in percent.
double idle(Scene scene, double seconds) {
    kelvarn::QtPlatform platform("P_kelvarn");
    kelvarn::TForm1 form(platform);
    if (scene == Scene::Patrol) bench::outdoorMap(form, true);
    // A timer the game leaves on during the pause holds its tick for the pause's end.
    if (scene == Scene::Pause) form.Timer3.Enabled = true;
    kelvarn::FormView view(form, "P_kelvarn");
    platform.attach(&view);
    view.show();
    // The first paints are start-up, not idling.
    run(500);

    const int patrolBefore = form.MovinGuard2.Left + form.MovinGuard1.Left;
    const double cpu = bench::cpuSeconds();
    const std::int64_t start = bench::nowNs();
    const int ms = static_cast<int>(seconds * 1000);
    if (scene == Scene::Pause)
        platform.Sleep(ms);
    else
        run(ms);
    const double wall = bench::msSince(start) / 1000;
    const double used = bench::cpuSeconds() - cpu;
    if (scene == Scene::Patrol && form.MovinGuard2.Left + form.MovinGuard1.Left == patrolBefore) {
        std::fprintf(stderr, "the patrol did not walk\n");
        std::exit(1);
    }
    const char* names[] = {"idle, title screen: ", "idle, in a pause: ", "idle, patrol walking: "};
    bench::note(std::string(names[static_cast<int>(scene)]) +
                bench::format("%.1f ms CPU", used * 1000) + bench::format(" in %.2f s", wall));
    platform.attach(nullptr);
    return 100 * used / wall;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    QApplication app(argc, argv);
    const double title = idle(Scene::Title, seconds);
    bench::row("Idle CPU, title screen", bench::format("%.3f %% of a core", title),
               bench::format("%.0f s wall", seconds), bench::format("%.5f x", title / 100),
               "<= 0.1 %", title <= 0.1);
    const double pause = idle(Scene::Pause, seconds);
    bench::row("Idle CPU, in a pause", bench::format("%.3f %% of a core", pause),
               bench::format("%.0f s wall", seconds), bench::format("%.5f x", pause / 100),
               "<= 0.1 %", pause <= 0.1);
    const double patrol = idle(Scene::Patrol, seconds);
    bench::row("Idle CPU, patrol walking", bench::format("%.3f %% of a core", patrol),
               bench::format("%.0f s wall", seconds), bench::format("%.5f x", patrol / 100),
               "<= 1 %", patrol <= 1.0);
    return 0;
}
