// Start-up: from the start of the process to the first painted title screen, and the peak
// memory until then, of the game's start path against the floor window. The two programs run
// in turn, twenty times each after a warm-up, and the medians are compared.
//
// usage: bench_startup <startup_game> <startup_floor> [runs]
#include "bench_support.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Start {
    double ms = 0; // process start to first paint
    double kb = 0; // peak resident set at first paint
    bool ok = false;
};

Start run(const char* program) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const std::int64_t started = bench::nowNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(spawned));
        return {};
    }
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long paintNs = 0;
    long kb = 0;
    const char* line = std::strstr(text.c_str(), "first-paint-ns");
    if (!line || std::sscanf(line, "first-paint-ns %lld peak-rss-kb %ld", &paintNs, &kb) != 2 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not report its first paint\n", program);
        return {};
    }
    return {static_cast<double>(paintNs - started) / 1e6, static_cast<double>(kb), true};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <startup_game> <startup_floor> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    // Libraries and pictures into the page cache first.
    for (int i = 0; i < 2; ++i) {
        run(argv[1]);
        run(argv[2]);
    }
    std::vector<double> gameMs, floorMs, gameKb, floorKb;
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            // Alternating which goes first, so that neither always follows the other.
            const bool game = (which == 0) == (i % 2 == 0);
            const Start s = run(argv[game ? 1 : 2]);
            if (!s.ok) return 1;
            (game ? gameMs : floorMs).push_back(s.ms);
            (game ? gameKb : floorKb).push_back(s.kb);
        }
    }
    const double gm = bench::median(gameMs), fm = bench::median(floorMs);
    // The two of a turn ran one after the other, under much the same load: the ratio of each
    // pair says less about the load's swings than the medians do.
    std::vector<double> pairRatios;
    for (std::size_t i = 0; i < gameMs.size(); ++i)
        pairRatios.push_back(gameMs[i] / floorMs[i]);
    const double gk = bench::median(gameKb), fk = bench::median(floorKb);
    bench::note("start-up: " + std::to_string(runs) + " runs each; game " +
                bench::format("%.1f", bench::percentile(gameMs, 0)) + ".." +
                bench::format("%.1f ms", bench::percentile(gameMs, 100)) + ", floor " +
                bench::format("%.1f", bench::percentile(floorMs, 0)) + ".." +
                bench::format("%.1f ms", bench::percentile(floorMs, 100)) +
                "; ratio of each turn's two, median " +
                bench::format("%.2f x", bench::median(pairRatios)) + " (" +
                bench::format("%.2f", bench::percentile(pairRatios, 0)) + ".." +
                bench::format("%.2f)", bench::percentile(pairRatios, 100)));
    bench::row("Start-up wall time, process start to first paint", bench::format("%.1f ms", gm),
               bench::format("%.1f ms", fm), bench::format("%.2f x", gm / fm), "<= 1.10 x",
               gm / fm <= 1.10);
    bench::row("Start-up peak RSS at first paint", bench::format("%.1f MiB", gk / 1024),
               bench::format("%.1f MiB", fk / 1024), bench::format("%.2f x", gk / fk), "<= 1.15 x",
               gk / fk <= 1.15);
    return 0;
}
