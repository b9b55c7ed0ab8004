// Fuzzes the story-file reader: any bytes, read line by line until they are used up, give the
// lines that the line rules give. `make fuzz` builds it twice: with the reader's buffer cut to 7
// bytes, so that line ends, lone carriage returns and Ctrl-Z keep falling on its boundary, and
// with the buffer the game reads with, on inputs a few buffers long.
#include "core/form/errors.h"
#include "core/story/reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char ctrlZ = 26;

// The line rules, plainly: a line ends at LF or CR LF; a lone CR is dropped; a Ctrl-Z ends the
// text and the rest of its line is skipped; a last line without an end still counts. Gives the
// lines the data holds; every read after them gives an empty string.
std::vector<std::string> referenceLines(std::string_view data) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < data.size()) {
        std::string text;
        bool cut = false;
        for (;;) {
            if (i == data.size()) break;
            const char c = data[i];
            if (c == '\n') {
                ++i;
                break;
            }
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
                i += 2;
                break;
            }
            ++i;
            if (c == '\r') continue;
            if (c == ctrlZ) cut = true;
            if (!cut) text += c;
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

[[noreturn]] void fault(const char* what, std::size_t line) {
    std::fprintf(stderr, "reader fault: %s at line %zu\n", what, line + 1);
    std::abort();
}

int storyFile() {
    static const int fd = [] {
        const int made = memfd_create("kelvarn-fuzz", MFD_CLOEXEC);
        if (made < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        return made;
    }();
    return fd;
}

void writeAll(int fd, const std::string& content) {
    if (ftruncate(fd, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n =
            pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(bytes), size);

    const int fd = storyFile();
    writeAll(fd, content);

    // One file variable for every input, so that each open also closes the last one.
    static kelvarn::TextFile file;
    static const bool bound = [] {
        kelvarn::Bind(file, "/proc/self/fd/" + std::to_string(storyFile()));
        return true;
    }();
    (void)bound;
    kelvarn::Open(file);

    const std::vector<std::string> expected = referenceLines(content);
    std::size_t total = 0;
    for (std::size_t i = 0; i < expected.size() + 3; ++i) {
        const std::string line = kelvarn::ReadLine(file);
        if (line.find_first_of(std::string_view("\n\r\x1a", 3)) != std::string::npos)
            fault("a line holds a line feed, a carriage return or a Ctrl-Z", i);
        if (i >= expected.size()) {
            if (!line.empty()) fault("a read past the end gives text", i);
            continue;
        }
        if (line != expected[i]) fault("the line differs from the line rules", i);
        total += line.size();
    }
    // Every byte is either in a line or one of the bytes the rules take away.
    std::size_t removed = 0;
    bool cut = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\n') {
            cut = false;
            ++removed;
        } else if (c == '\r' || c == ctrlZ || cut) {
            cut = cut || c == ctrlZ;
            ++removed;
        }
    }
    if (total + removed != content.size()) fault("bytes lost or made up", expected.size());
    return 0;
}
