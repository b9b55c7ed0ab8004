// A game text as both views show it: valid UTF-8 as it is, any other text byte for byte as
// Latin-1, never a mix of the two readings in one text.
#include "view/game_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kelvarn::text {
namespace {

struct TextCase {
    const char* name;
    std::string_view bytes;
    std::string_view shown; // UTF-8
};

const TextCase textCases[] = {
    {"ascii", "Press Enter", "Press Enter"},
    {"empty", "", ""},
    {"utf8", "caf\xc3\xa9", "caf\xc3\xa9"},
    {"fourBytes", "\xf0\x9f\x94\x91 key", "\xf0\x9f\x94\x91 key"},
    {"latin1", "caf\xe9", "caf\xc3\xa9"},
    {"truncated", "\xc3", "\xc3\x83"},
    {"overlong", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
    {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},
    {"aboveU10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},
    // One byte that is no UTF-8 makes the whole text Latin-1: the é written as UTF-8 before it
    // shows as the two characters its bytes are in Latin-1.
    {"mixed", "\xc3\xa9\xe9", "\xc3\x83\xc2\xa9\xc3\xa9"},
};

class DisplayText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayText, IsUtf8WhereTheWholeTextIsValidAndLatin1Otherwise) {
    const TextCase& c = GetParam();
    EXPECT_EQ(displayText(c.bytes), c.shown);
    EXPECT_TRUE(isUtf8(displayText(c.bytes)));
}

INSTANTIATE_TEST_SUITE_P(Text, DisplayText, ::testing::ValuesIn(textCases),
                         [](const ::testing::TestParamInfo<TextCase>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
} // namespace kelvarn::text
