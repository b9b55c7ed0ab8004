// The story-file reader: text files opened by name in the working directory, read line by line.
#pragma once

#include "core/story/errors.h"

#include <cstddef>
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

    // A story file is read a buffer at a time; one buffer holds a whole story file of the game.
    // The fuzzing build makes it a few bytes small, so that line ends and Ctrl-Z keep falling on
    // its boundary.
#ifdef KELVARN_READER_BUFFER_SIZE
    static constexpr std::size_t bufferSize = KELVARN_READER_BUFFER_SIZE;
#else
    static constexpr std::size_t bufferSize = 4096;
#endif

private:
    // The next bufferful; false at the end of the file. Raises InOutError when the read fails.
    bool fill();

    std::string name_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// Sets the name; touches no file.
void Bind(TextFile& file, std::string name);
// Opens the named file at its first line, closing it first if it is still open.
// Raises InOutError when it cannot be opened.
void Open(TextFile& file);
// The next line; an empty string past the end. Raises InOutError when a read fails.
std::string ReadLine(TextFile& file);

// The input/output error for an operating-system error number.
InOutError ioError(int errnoValue);

// Converts a text to a signed 32-bit integer; raises ConvertError when it is no integer.
std::int32_t StrToInt(std::string_view text);

} // namespace kelvarn
