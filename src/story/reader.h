// The story-file reader: text files opened by name in the working directory, read line by line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelvarn {

// A text-file variable: the name it is bound to and, while the file is open, the position of
// the next line.
class TextFile {
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    TextFile(TextFile&&) noexcept;
    TextFile& operator=(TextFile&&) noexcept;

    const std::string& name() const { return name_; }
    bool isOpen() const { return fd_ >= 0; }

    void bind(std::string name);
    void open();
    std::string readLine();
    void close() noexcept;

private:
    bool fill();
    // The bytes from the read position up to and including the next line feed, or to the end
    // of the file; the read position stays.
    std::size_t bytesToLineFeed() const;
    // Storage for the whole of a long line being read, at once.
    void reserveLongLine(std::string& line) const;

    std::string name_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t offset_ = 0; // bytes read from the file so far: its read position
};

// Sets the name; touches no file.
void Bind(TextFile& file, std::string name);
// Opens the named file at its first line, closing it first if it is still open.
// Raises InOutError when it cannot be opened.
void Open(TextFile& file);
// The next line; an empty string past the end. Raises InOutError when a read fails.
std::string ReadLine(TextFile& file);

// The input/output error code for an operating-system error number.
int ioErrorCode(int errnoValue);

// Converts a text to a signed 32-bit integer; raises ConvertError when it is no integer.
std::int32_t StrToInt(std::string_view text);

} // namespace kelvarn
