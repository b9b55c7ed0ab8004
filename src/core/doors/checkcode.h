// Judging the entries at a door.
#pragma once

#include "core/form/platform.h"

#include <string>

namespace kelvarn {

// The code input box, the same for the first entry and the further ones.
inline constexpr const char* codefieldCaption = "Codefield";
inline constexpr const char* codefieldPrompt = "Enter the right code";

// The door codes: three decimal digits each, worked out from the codefields.
inline constexpr const char* door1Code = "384";
inline constexpr const char* door2Code = "571";

// Compares the first entry with the door code, then asks again through the code input box while
// the entry is wrong, three entries in all. True when one of them equals the code exactly.
bool CheckCode(std::string entry, std::string code, Platform& platform);

// Opens the code input box once.
std::string askCode(Platform& platform);

} // namespace kelvarn
