// The two errors the game raises, and the text and caption of the error display.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvarn {

// A story file that cannot be opened or read.
class InOutError : public std::runtime_error {
public:
    explicit InOutError(int code);
    int code() const { return code_; }
    const std::string& message() const { return message_; }

    // The message for an input/output error code.
    static std::string messageFor(int code);

private:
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

// What the error display shows: the message, with a period added unless it already ends in a
// character whose code is 46 (the period) or lower.
std::string errorDisplayText(std::string_view message);

// The application's title: the program file's name up to its first period, its first
// character unchanged and the rest in lower case ("/usr/bin/P_Kelvarn" gives "P_kelvarn").
std::string applicationTitle(std::string_view programPath);

} // namespace kelvarn
