/*
 * Reads text files line by line through a buffer and turns text into 32-bit integers. A file is
 * bound to a name, then opened, then read; readLine takes bytes from the buffer and calls fill
 * when it runs out. Failed system calls travel as errno values to ioError, which turns them into
 * InOutError, while StrToInt reports bad text with ConvertError.
 */
#include "core/story/reader.h"

#include "core/story/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kelvarn {

namespace {

constexpr char ctrlZ = 26;

// Folds only the letters A to Z, whatever the locale; all other bytes must match exactly.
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

// Gives the descriptor, or the negated errno on failure, so open() can try other names before
// anything is thrown.
int openForReading(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    struct stat st {};
    // Opening a folder read-only succeeds, so it is turned away here rather than at the first
    // read.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -EISDIR;
    }
    return fd;
}

} // namespace

InOutError ioError(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return InOutError(IoCondition::FileNotFound);
    case ENOTDIR:
        return InOutError(IoCondition::InvalidFilename);
    case EMFILE:
    case ENFILE:
        return InOutError(IoCondition::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
        return InOutError(IoCondition::AccessDenied);
    default:
        return InOutError::systemError(errnoValue);
    }
}

TextFile::TextFile() = default;
TextFile::~TextFile() {
    close();
}

// The source is left with descriptor -1, so its destructor does not close the file that now
// belongs here.
TextFile::TextFile(TextFile&& other) noexcept
    : name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)), pos_(other.pos_), end_(other.end_) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        close();
        name_ = std::move(other.name_);
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        end_ = other.end_;
    }
    return *this;
}

// Changes the name alone; a file already open goes on being read until the next open().
void TextFile::bind(std::string name) {
    name_ = std::move(name);
}

void TextFile::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
}

// fd_ is set only after every attempt, so a failed open leaves the file closed.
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
        // For "a/b.txt", a missing "a" gives InvalidFilename, and an existing "a" without the file
        // gives FileNotFound.
        if (!folder.empty() && ::stat(folder.c_str(), &st) != 0) fd = -ENOTDIR;
    }
    if (fd < 0) throw ioError(-fd);
    fd_ = fd;
    if (!buffer_) buffer_ = std::make_unique<char[]>(bufferSize);
}

// Overwrites the buffer, so it may be called only when pos_ has reached end_. False means end of
// file or no open file.
bool TextFile::fill() {
    if (fd_ < 0) return false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.get(), bufferSize);
        if (n > 0) {
            pos_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        throw ioError(errno);
    }
}

// At the end of the file this returns what it has gathered, possibly nothing, so a caller cannot
// tell the end from an empty line.
std::string TextFile::readLine() {
    std::string line;
    bool cut = false; // after a Ctrl-Z the rest of the line is skipped
    for (;;) {
        if (pos_ == end_ && !fill()) return line;
        const char c = buffer_[pos_++];
        if (c == '\n') return line;
        if (c == '\r') {
            // A carriage return ends the line only when a line feed follows it; otherwise it is
            // dropped and the line goes on.
            if (pos_ == end_ && !fill()) return line;
            // The byte is only looked at, so one that is no line feed is read in the next round:
            // "a\rb\n" gives "ab".
            if (buffer_[pos_] == '\n') {
                ++pos_;
                return line;
            }
            continue;
        }
        // The cut lasts for one call; the line after it is read normally.
        if (c == ctrlZ) cut = true;
        if (!cut) line += c;
    }
}

void Bind(TextFile& file, std::string name) {
    file.bind(std::move(name));
}
void Open(TextFile& file) {
    file.open();
}
std::string ReadLine(TextFile& file) {
    return file.readLine();
}

// Leading blanks and one sign are accepted, but trailing blanks are not: " 12" gives 12 and "12 "
// throws.
std::int32_t StrToInt(std::string_view text) {
    auto fail = [&]() -> std::int32_t { throw ConvertError(std::string(text)); };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    auto rest = text.substr(i);
    std::size_t prefix = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        prefix = 2;
    else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X"))
        prefix = 1;

    if (prefix > 0) {
        auto digits = rest.substr(prefix);
        // Leading zeros count towards the eight digits, which keeps the pattern within 32 bits.
        // "$FFFFFFFF" gives -1.
        if (digits.empty() || digits.size() > 8) return fail();
        std::uint32_t pattern = 0;
        for (char c : digits) {
            std::uint32_t d;
            if (c >= '0' && c <= '9')
                d = std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = std::uint32_t(c - 'A' + 10);
            else
                return fail();
            pattern = pattern << 4 | d;
        }
        // The hexadecimal digits give a 32-bit pattern; a minus sign negates it in 32 bits.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    if (rest.empty()) return fail();
    // The negative range reaches one further, so "-2147483648" is valid and "2147483648" throws.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return fail();
        value = value * 10 + std::uint64_t(c - '0');
        // Testing after each digit stops long input before the 64-bit value can wrap.
        if (value > limit) return fail();
    }
    // Negation is done unsigned because 2147483648 has no positive 32-bit signed form.
    return static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(value)
                                              : static_cast<std::uint32_t>(value));
}

} // namespace kelvarn
