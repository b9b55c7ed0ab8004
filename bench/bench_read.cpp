// Reading: ReadLine over a 64 MiB file of short lines and over a file of one 64 MiB line,
// against `wc -l` on the same file, as throughput, for information: the game's story files are
// under 2 KB, and the reader is a plain buffered one. The files are made in /tmp for the run and
// removed after it. ReadLine and wc take turns, five times each after a warm-up.
//
// usage: bench_read [runs]
#include "bench_support.h"
#include "core/story/reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t fileSize = 64u << 20;

struct TestFile {
    std::string path;
    std::size_t lines = 0;
    std::size_t textBytes = 0; // without the line ends
};

// Short lines of one to six words, as in a story file: about 17 bytes each.
TestFile shortLines(const std::string& dir) {
    static const char* const words[] = {"the",  "patrol", "walks", "along", "top",
                                        "row",  "and",    "turns", "at",    "door",
                                        "code", "agent",  "cube",  "seven", "message"};
    TestFile file{dir + "/short.txt"};
    std::string text;
    text.reserve(fileSize + 64);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    while (text.size() < fileSize) {
        const std::size_t start = text.size();
        const unsigned count = 1 + next() % 6;
        for (unsigned w = 0; w < count; ++w) {
            if (w) text += ' ';
            text += words[next() % (sizeof words / sizeof *words)];
        }
        file.textBytes += text.size() - start;
        text += '\n';
        ++file.lines;
    }
    FILE* out = std::fopen(file.path.c_str(), "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) std::exit(1);
    std::fclose(out);
    return file;
}

TestFile oneLine(const std::string& dir) {
    TestFile file{dir + "/long.txt", 1, fileSize - 1};
    std::string text(fileSize - 1, 'x');
    text += '\n';
    FILE* out = std::fopen(file.path.c_str(), "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) std::exit(1);
    std::fclose(out);
    return file;
}

double readLines(const TestFile& file) {
    const std::int64_t start = bench::nowNs();
    kelvarn::TextFile text;
    kelvarn::Bind(text, file.path);
    kelvarn::Open(text);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < file.lines; ++i)
        bytes += kelvarn::ReadLine(text).size();
    const double ms = bench::msSince(start);
    if (bytes != file.textBytes) {
        std::fprintf(stderr, "ReadLine gave %zu bytes, not %zu\n", bytes, file.textBytes);
        std::exit(1);
    }
    return ms;
}

// The least a line-by-line reader can take: each line feed found with memchr and, with
// `strings`, each line copied into a std::string, nothing else (no carriage returns, no Ctrl-Z).
// Not a target; it shows how much of ReadLine's time goes to finding the lines and how much to
// handing each over as a string.
double leastReader(const TestFile& file, bool strings) {
    const std::int64_t start = bench::nowNs();
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(64 * 1024);
    std::string carried; // the start of a line that goes on in the next buffer
    std::size_t bytes = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        const char* p = buffer.data();
        const char* end = p + n;
        while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            const char* lineFeed = static_cast<const char*>(found);
            if (!strings) {
                bytes += carried.size() + static_cast<std::size_t>(lineFeed - p);
            } else {
                const std::string line =
                    carried.empty() ? std::string(p, lineFeed) : carried + std::string(p, lineFeed);
                bytes += line.size();
            }
            carried.clear();
            p = lineFeed + 1;
        }
        carried.append(p, end);
    }
    ::close(fd);
    const double ms = bench::msSince(start);
    if (bytes != file.textBytes) std::exit(1);
    return ms;
}

double wc(const TestFile& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("wc"), const_cast<char*>("-l"),
                    const_cast<char*>(file.path.c_str()), nullptr};
    const std::int64_t start = bench::nowNs();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "wc -l failed\n");
        std::exit(1);
    }
    return bench::msSince(start);
}

// `least`: also the least readers, which only mean something for lines that fit in a buffer.
void compare(const char* what, const TestFile& file, int runs, bool least) {
    readLines(file);
    wc(file);
    std::vector<double> ours, theirs, lineFeeds, strings;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(readLines(file));
        theirs.push_back(wc(file));
        if (!least) continue;
        lineFeeds.push_back(leastReader(file, false));
        strings.push_back(leastReader(file, true));
    }
    const double mb = static_cast<double>(fileSize) / (1 << 20);
    const double ourRate = mb / (bench::median(ours) / 1000);
    const double theirRate = mb / (bench::median(theirs) / 1000);
    std::string note = std::string(what) + ", " + std::to_string(file.lines) +
                       (file.lines == 1 ? " line" : " lines") +
                       bench::format(": ReadLine %.1f ms", bench::median(ours)) +
                       bench::format(", wc -l %.1f ms", bench::median(theirs));
    if (least)
        note += bench::format("; memchr per line %.1f ms", bench::median(lineFeeds)) +
                bench::format(", and a string per line %.1f ms", bench::median(strings));
    bench::note(note + " (medians of " + std::to_string(runs) + ")");
    bench::infoRow(std::string("ReadLine, ") + what, bench::format("%.0f MiB/s", ourRate),
                   bench::format("wc -l %.0f MiB/s", theirRate),
                   bench::format("%.2f x", ourRate / theirRate));
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    char dir[] = "/tmp/kelvarn-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const TestFile shortFile = shortLines(dir);
    compare("64 MiB of short lines", shortFile, runs, true);
    std::remove(shortFile.path.c_str());
    const TestFile longFile = oneLine(dir);
    compare("one 64 MiB line", longFile, runs, false);
    std::remove(longFile.path.c_str());
    rmdir(dir);
    return 0;
}
