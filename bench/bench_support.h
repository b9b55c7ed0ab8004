// What every benchmark shares: the clock, the process's own CPU time and peak memory, medians and
// percentiles, and the result rows that `make bench` gathers into its table.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

// Nanoseconds on the system-wide monotonic clock, comparable between processes.
inline std::int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

inline double msSince(std::int64_t startNs) {
    return static_cast<double>(nowNs() - startNs) / 1e6;
}

// User and system CPU time of this process, all its threads, in seconds.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The peak resident set size of this process so far, in KiB (VmHWM).
inline long peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// The p-th percentile (0..100) by the nearest-rank rule; the median is the 50th.
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const auto index =
        static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size())));
    return values[index - 1];
}

inline double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string format(const char* fmt, double value) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// One row of the results table: what was measured, the figure, its baseline from the same run,
// the ratio, the target and whether it is met. `make bench` collects the lines that start
// with "| ".
inline void row(const std::string& what, const std::string& measured, const std::string& baseline,
                const std::string& ratio, const std::string& target, bool met) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", what.c_str(), measured.c_str(),
                baseline.c_str(), ratio.c_str(), target.c_str(), met ? "met" : "MISSED");
    std::fflush(stdout);
}

// A row with no target, for information.
inline void infoRow(const std::string& what, const std::string& measured,
                    const std::string& baseline, const std::string& ratio) {
    std::printf("| %s | %s | %s | %s | none | information |\n", what.c_str(), measured.c_str(),
                baseline.c_str(), ratio.c_str());
    std::fflush(stdout);
}

inline void note(const std::string& text) {
    std::printf("  %s (load %s)\n", text.c_str(), loadAverage().c_str());
    std::fflush(stdout);
}

} // namespace bench
