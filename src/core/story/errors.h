// The errors of reading the story: a story file that cannot be opened or read, and a line that
// is no number.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvarn {

// What went wrong when a story file was opened or read: a condition that the game names, each
// with its code and message, or an error of the operating system that the game does not name.
enum class IoCondition : std::uint8_t {
    FileNotFound,        // 2
    InvalidFilename,     // 3: a folder of the path does not exist
    TooManyOpenFiles,    // 4
    AccessDenied,        // 5: no permission, or the name is a folder
    ReadBeyondEndOfFile, // 100
    DiskFull,            // 101
    InvalidNumericInput, // 106
    SystemError,         // any other: the operating system's error number
};

// A story file that cannot be opened or read.
class InOutError : public std::runtime_error {
public:
    // A condition that the game names, with its own code.
    explicit InOutError(IoCondition condition);
    // Any other failure, by the operating system's error number, which is also its code. The
    // message comes from the condition, never from the number: "I/O error 5" is no denied access.
    static InOutError systemError(int errnoValue);

    IoCondition condition() const { return condition_; }
    int code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    InOutError(IoCondition condition, int code);

    IoCondition condition_;
    int code_;
    std::string message_;
};

// A text that is no integer. The message holds the text whole, NUL bytes included, where
// what() stops at the first NUL.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& text);
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

} // namespace kelvarn
