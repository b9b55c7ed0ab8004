#include "story/reader.h"

#include "app/errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvarn {

namespace {

// The fuzzing build makes the buffer a few bytes small, so that line ends and Ctrl-Z fall on
// its boundary all the time.
#ifndef KELVARN_READER_BUFFER_SIZE
#define KELVARN_READER_BUFFER_SIZE (64 * 1024)
#endif
constexpr std::size_t bufferSize = KELVARN_READER_BUFFER_SIZE;
constexpr char ctrlZ = 26;

// The first line feed, carriage return or Ctrl-Z in [p, stop), or stop. Sixteen bytes at a time
// where the processor allows: the reader spends its time here.
const char* findLineStop(const char* p, const char* stop) {
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i endOfFile = _mm_set1_epi8(ctrlZ);
    while (stop - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)),
            _mm_cmpeq_epi8(bytes, endOfFile));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    while (p != stop && *p != '\n' && *p != '\r' && *p != ctrlZ)
        ++p;
    return p;
}

// A line longer than this takes its storage once, for all of it, found by looking ahead for
// its line feed; from hugeLine on that storage is offered to the system for huge pages.
// Growing step by step would copy the line again at each step, and touching fresh memory one
// small page at a time can take far longer than reading the line.
constexpr std::size_t longLine = 64 * 1024;
constexpr std::size_t hugeLine = std::size_t{2} << 20;

void adviseHugePages([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data) / page * page;
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    // Only a hint: where the system has no huge pages it changes nothing.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A file in the working directory whose name matches regardless of letter case; the first in
// byte order when several do, so the choice does not depend on the directory's order.
std::string findIgnoringCase(const std::string& name) {
    DIR* dir = opendir(".");
    if (!dir) return {};
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir)) {
        if (equalsIgnoringCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
    }
    closedir(dir);
    if (matches.empty()) return {};
    return *std::min_element(matches.begin(), matches.end());
}

int openForReading(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -EISDIR;
    }
    return fd;
}

} // namespace

int ioErrorCode(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
        return 5;
    default:
        return errnoValue;
    }
}

TextFile::TextFile() = default;
TextFile::~TextFile() { close(); }

TextFile::TextFile(TextFile&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)), pos_(other.pos_), end_(other.end_),
      offset_(other.offset_) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        close();
        name_ = std::move(other.name_);
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        end_ = other.end_;
        offset_ = other.offset_;
    }
    return *this;
}

void TextFile::bind(std::string name) { name_ = std::move(name); }

void TextFile::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
    offset_ = 0;
}

void TextFile::open() {
    close();
    int fd = openForReading(name_);
    if (fd == -ENOENT && name_.find('/') == std::string::npos) {
        // A missing folder in the path (ENOENT on a name with a slash) stays an error; a bare
        // name may still exist with other letter case.
        if (std::string other = findIgnoringCase(name_); !other.empty()) fd = openForReading(other);
    }
    if (fd == -ENOENT && name_.find('/') != std::string::npos) {
        // The file is missing; tell a missing folder of the path apart.
        std::string folder = name_.substr(0, name_.find_last_of('/'));
        struct stat st {};
        if (!folder.empty() && ::stat(folder.c_str(), &st) != 0) fd = -ENOTDIR;
    }
    if (fd < 0) throw InOutError(ioErrorCode(-fd));
    fd_ = fd;
    offset_ = 0;
    if (!buffer_) buffer_ = std::make_unique<char[]>(bufferSize);
}

bool TextFile::fill() {
    if (fd_ < 0) return false;
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.get(), bufferSize);
        if (n > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
            offset_ += end_;
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        throw InOutError(ioErrorCode(errno));
    }
}

std::string TextFile::readLine() {
    // Most lines lie whole in the buffer and end with a line feed, or a carriage return and a
    // line feed.
    if (pos_ != end_) {
        const char* begin = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        const char* p = findLineStop(begin, stop);
        const char* next = nullptr;
        if (p != stop && *p == '\n')
            next = p + 1;
        else if (stop - p > 1 && *p == '\r' && p[1] == '\n')
            next = p + 2;
        if (next) {
            pos_ = static_cast<std::size_t>(next - buffer_.get());
            return std::string(begin, p);
        }
    }

    std::string line;
    bool skipping = false; // after a Ctrl-Z: the rest of the line is skipped
    for (;;) {
        if (pos_ == end_ && !fill()) return line;
        const char* begin = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        const char* p = findLineStop(begin, stop);
        if (!skipping) {
            const auto length = static_cast<std::size_t>(p - begin);
            if (line.size() + length > longLine && line.size() + length > line.capacity())
                reserveLongLine(line);
            line.append(begin, p);
        }
        pos_ = static_cast<std::size_t>(p - buffer_.get());
        if (p == stop) continue;
        char c = *p;
        ++pos_;
        if (c == '\n') return line;
        if (c == ctrlZ) {
            skipping = true;
            continue;
        }
        // A carriage return ends the line only when a line feed follows it; otherwise it is
        // dropped and the line goes on.
        if (pos_ == end_ && !fill()) return line;
        if (buffer_[pos_] == '\n') {
            ++pos_;
            return line;
        }
    }
}

std::size_t TextFile::bytesToLineFeed() const {
    const char* begin = buffer_.get() + pos_;
    if (const void* lineFeed = std::memchr(begin, '\n', end_ - pos_))
        return static_cast<std::size_t>(static_cast<const char*>(lineFeed) - begin) + 1;
    std::size_t bytes = end_ - pos_;
    std::vector<char> ahead(bufferSize);
    for (off_t at = static_cast<off_t>(offset_);;) {
        const ssize_t n = ::pread(fd_, ahead.data(), ahead.size(), at);
        if (n < 0 && errno == EINTR) continue;
        // A file that cannot be read ahead (a pipe) ends the look; the read proper reports
        // what fails.
        if (n <= 0) return bytes;
        const auto got = static_cast<std::size_t>(n);
        if (const void* lineFeed = std::memchr(ahead.data(), '\n', got))
            return bytes +
                   static_cast<std::size_t>(static_cast<const char*>(lineFeed) - ahead.data()) + 1;
        bytes += got;
        at += n;
    }
}

void TextFile::reserveLongLine(std::string& line) const {
    // The rest of the line is at most the bytes up to the next line feed.
    const std::size_t size = line.size() + bytesToLineFeed();
    if (size <= line.capacity()) return;
    std::string whole;
    whole.reserve(size);
    if (size >= hugeLine) adviseHugePages(whole.data(), size + 1);
    whole.append(line);
    line.swap(whole);
}

void Bind(TextFile& file, std::string name) { file.bind(std::move(name)); }
void Open(TextFile& file) { file.open(); }
std::string ReadLine(TextFile& file) { return file.readLine(); }

std::int32_t StrToInt(std::string_view text) {
    auto fail = [&]() -> std::int32_t { throw ConvertError(std::string(text)); };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    auto rest = text.substr(i);
    std::size_t prefix = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X")) prefix = 2;
    else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) prefix = 1;

    if (prefix > 0) {
        auto digits = rest.substr(prefix);
        if (digits.empty() || digits.size() > 8) return fail();
        std::uint32_t pattern = 0;
        for (char c : digits) {
            std::uint32_t d;
            if (c >= '0' && c <= '9') d = std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f') d = std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = std::uint32_t(c - 'A' + 10);
            else return fail();
            pattern = pattern << 4 | d;
        }
        // The hexadecimal digits give a 32-bit pattern; a minus sign negates it in 32 bits.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    if (rest.empty()) return fail();
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return fail();
        value = value * 10 + std::uint64_t(c - '0');
        if (value > limit) return fail();
    }
    return static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(value)
                                              : static_cast<std::uint32_t>(value));
}

} // namespace kelvarn
