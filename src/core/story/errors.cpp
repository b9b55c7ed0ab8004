/*
 * Builds the exceptions for story reading. One table pairs each named condition with its code and
 * text, and the constructors compose the what() text and the stored message from it. Operating
 * system errors bypass the table and carry their own number in both code and text.
 */
#include "core/story/errors.h"

#include <array>

namespace kelvarn {

namespace {

struct NamedCondition {
    IoCondition condition;
    int code;
    const char* message;
};

constexpr auto namedConditions = std::to_array<NamedCondition>({
    {IoCondition::FileNotFound, 2, "File not found"},
    {IoCondition::InvalidFilename, 3, "Invalid filename"},
    {IoCondition::TooManyOpenFiles, 4, "Too many open files"},
    {IoCondition::AccessDenied, 5, "File access denied"},
    {IoCondition::ReadBeyondEndOfFile, 100, "Read beyond end of file"},
    {IoCondition::DiskFull, 101, "Disk full"},
    {IoCondition::InvalidNumericInput, 106, "Invalid numeric input"},
});

// SystemError has no row in the table, so asking for it throws std::logic_error; such errors have
// to be made through systemError.
const NamedCondition& named(IoCondition condition) {
    for (const NamedCondition& c : namedConditions)
        if (c.condition == condition) return c;
    throw std::logic_error("the operating system's errors have no name of the game's");
}

// The code enters the text only for SystemError: number 28 gives "I/O error 28".
std::string messageFor(IoCondition condition, int code) {
    if (condition == IoCondition::SystemError) return "I/O error " + std::to_string(code);
    return named(condition).message;
}

} // namespace

InOutError::InOutError(IoCondition condition, int code)
    : std::runtime_error(messageFor(condition, code)), condition_(condition), code_(code),
      message_(messageFor(condition, code)) {}

InOutError::InOutError(IoCondition condition) : InOutError(condition, named(condition).code) {}

InOutError InOutError::systemError(int errnoValue) {
    return InOutError(IoCondition::SystemError, errnoValue);
}

ConvertError::ConvertError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value"),
      message_("'" + text + "' is not a valid integer value") {}

} // namespace kelvarn
