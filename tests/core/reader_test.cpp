// The story-file reader: line rules, number rules and the error codes of failed opens.
#include "core/form/dispatch.h"
#include "core/form/errors.h"
#include "core/form/form.h"
#include "core/story/reader.h"
#include "fake_platform.h"
#include "story_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelvarn {
namespace {

std::vector<std::string> readLines(const std::string& content, int n) {
    StoryDir dir;
    dir.write("f.txt", content);
    TextFile f;
    Bind(f, "f.txt");
    Open(f);
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(ReadLine(f));
    return lines;
}

struct LineCase {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, ReadAsTheRulesSay) {
    const LineCase& c = GetParam();
    EXPECT_EQ(readLines(c.content, static_cast<int>(c.lines.size())), c.lines) << c.what;
}

const std::string z(1, '\x1a');

INSTANTIATE_TEST_SUITE_P(
    Reader, LineRules,
    ::testing::Values(
        LineCase{"LF ends", "one\ntwo\n", {"one", "two", ""}},
        LineCase{"CR LF ends", "one\r\ntwo\r\n", {"one", "two", ""}},
        LineCase{"mixed ends", "a\r\nb\nc\r\nd", {"a", "b", "c", "d", ""}},
        LineCase{"lone CR dropped", "ab\rcd\nnext\n", {"abcd", "next"}},
        LineCase{"CR at end of file dropped", "ab\r", {"ab", ""}},
        LineCase{"CR CR LF", "ab\r\r\ncd\n", {"ab", "cd"}},
        LineCase{"Ctrl-Z ends the text", "ab" + z + "cd\nnext\n", {"ab", "next", ""}},
        LineCase{"Ctrl-Z skips to CR LF", "ab" + z + "c\rd\r\nnext", {"ab", "next"}},
        LineCase{"Ctrl-Z does not end the file", z + "\n" + z + "\nlast", {"", "", "last", ""}},
        LineCase{"last line without end", "only", {"only", "", ""}},
        LineCase{"empty file", "", {"", "", ""}},
        LineCase{"empty lines", "\n\n\nx", {"", "", "", "x"}},
        LineCase{"bytes kept as they are", "caf\xe9 \x01\x7f\n", {"caf\xe9 \x01\x7f"}},
        LineCase{"NUL is a character", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        LineCase{
            "300 characters", std::string(300, 'x') + "\nnext", {std::string(300, 'x'), "next"}}));

TEST(Reader, LineLongerThanTheBufferIsReadWhole) {
    std::string longLine(200000, 'q');
    longLine[TextFile::bufferSize - 1] = '\r'; // a lone CR as the last byte of a buffer
    std::string expected = longLine;
    expected.erase(TextFile::bufferSize - 1, 1);
    EXPECT_EQ(readLines(longLine + "\r\nafter\n", 2),
              (std::vector<std::string>{expected, "after"}));
}

TEST(Reader, CarriageReturnAndLineFeedSplitAcrossBuffers) {
    // Letters, then CR as the last byte of the first buffer and LF as the first of the next.
    std::string first(TextFile::bufferSize - 1, 'a');
    EXPECT_EQ(readLines(first + "\r\nb\n", 2), (std::vector<std::string>{first, "b"}));
}

// Each kind of stop, and a control character that is none, is found wherever it falls in a run
// of letters.
TEST(Reader, LineEndsFoundAtEveryPlaceInALongRun) {
    struct Stop {
        const char* what;
        std::string bytes; // placed after the letters, before "tail\nnext\n"
        std::string kept;  // what the first line keeps after its letters
        bool endsLine;     // "tail" is a line of its own
    };
    const Stop stops[] = {
        {"LF", "\n", "", true},
        {"CR LF", "\r\n", "", true},
        {"lone CR", "\r", "tail", false},
        {"Ctrl-Z", z, "", false},
        {"tab, no stop", "\t", "\ttail", false},
    };
    for (const Stop& stop : stops) {
        for (std::size_t at = 0; at < 40; ++at) {
            const std::string letters(at, 'k');
            std::vector<std::string> expected{letters + stop.kept};
            if (stop.endsLine) expected.push_back("tail");
            expected.push_back("next");
            EXPECT_EQ(
                readLines(letters + stop.bytes + "tail\nnext\n", static_cast<int>(expected.size())),
                expected)
                << stop.what << " after " << at << " letters";
        }
    }
}

// A line of megabytes is read whole by the line rules, and reading goes on after it.
TEST(Reader, LineOfMegabytesIsReadWholeWithTheLineRules) {
    std::string line(3 << 20, 'm');
    line[100] = '\r';          // dropped
    line[(2 << 20) + 7] = 'M'; // kept
    std::string expected = line;
    expected.erase(100, 1);
    EXPECT_EQ(readLines(line + "\r\nafter\n", 2), (std::vector<std::string>{expected, "after"}));

    // A Ctrl-Z far into the line: the rest of it is skipped, up to its line feed.
    std::string skipped(1 << 20, 's');
    skipped[70000] = z[0];
    EXPECT_EQ(readLines(skipped + "\nafter\n", 2),
              (std::vector<std::string>{skipped.substr(0, 70000), "after"}));

    // The last line of the file, without a line end.
    const std::string last(300000, 'l');
    EXPECT_EQ(readLines("first\n" + last, 3), (std::vector<std::string>{"first", last, ""}));
}

// A pipe gives its bytes as they come: a long line from it is still read whole.
TEST(Reader, LongLineFromAPipeIsReadWhole) {
    StoryDir dir;
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    const std::string line(300000, 'p');
    std::thread writer([&] {
        const int fd = ::open("pipe.txt", O_WRONLY);
        if (fd < 0) return;
        const std::string content = line + "\nafter\n";
        for (std::size_t done = 0; done < content.size();) {
            const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    TextFile f;
    Bind(f, "pipe.txt");
    Open(f);
    EXPECT_EQ(ReadLine(f), line);
    EXPECT_EQ(ReadLine(f), "after");
    writer.join();
}

TEST(Reader, EveryOpenStartsAtTheFirstLine) {
    StoryDir dir;
    dir.write("f.txt", "1\n2\n3\n");
    TextFile f;
    Bind(f, "f.txt");
    Open(f);
    EXPECT_EQ(ReadLine(f), "1");
    EXPECT_EQ(ReadLine(f), "2");
    Open(f);
    EXPECT_EQ(ReadLine(f), "1");
}

TEST(Reader, BindingTouchesNoFile) {
    StoryDir dir;
    TextFile f;
    EXPECT_NO_THROW(Bind(f, "missing.txt"));
    EXPECT_FALSE(f.isOpen());
}

TEST(Reader, NameMatchedRegardlessOfCaseWhenExactNameIsMissing) {
    StoryDir dir;
    dir.write("CUBENUMBERS.TXT", "upper\n");
    TextFile f;
    Bind(f, "Cubenumbers.txt");
    Open(f);
    EXPECT_EQ(ReadLine(f), "upper");
}

TEST(Reader, ExactNameWinsOverOtherCase) {
    StoryDir dir;
    dir.write("coded.txt", "exact\n");
    dir.write("CODED.TXT", "other\n");
    TextFile f;
    Bind(f, "coded.txt");
    Open(f);
    EXPECT_EQ(ReadLine(f), "exact");
}

int openErrorCode(const std::string& name) {
    TextFile f;
    Bind(f, name);
    try {
        Open(f);
    } catch (const InOutError& e) {
        return e.code();
    }
    return 0;
}

TEST(Reader, FailedOpensGiveTheGameErrorCodes) {
    StoryDir dir;
    std::filesystem::create_directory(dir.path() / "folder.txt");
    dir.write("plain.txt", "x\n");
    EXPECT_EQ(openErrorCode("missing.txt"), 2);
    EXPECT_EQ(openErrorCode("folder.txt"), 5);
    EXPECT_EQ(openErrorCode("nofolder/file.txt"), 3);
    EXPECT_EQ(openErrorCode("plain.txt/file.txt"), 3);
}

TEST(Reader, UnreadableFileIsAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    StoryDir dir;
    dir.write("locked.txt", "x\n");
    std::filesystem::permissions(dir.path() / "locked.txt", std::filesystem::perms::none);
    EXPECT_EQ(openErrorCode("locked.txt"), 5);
}

TEST(Reader, TooManyOpenFiles) {
    StoryDir dir;
    dir.write("f.txt", "x\n");
    // The undefined-behaviour sanitizer checks an object's dynamic type through a pipe the first
    // time it meets the type; with no descriptor left that check would fail, so the error is met
    // once while descriptors are still free.
    EXPECT_EQ(InOutError(IoCondition::TooManyOpenFiles).code(), 4);
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    std::vector<int> held;
    rlimit tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (;;) {
        int fd = dup(0);
        if (fd < 0) break;
        held.push_back(fd);
    }
    int code = openErrorCode("f.txt");
    for (int fd : held)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(code, 4);
}

TEST(Reader, ErrorMessages) {
    struct Case {
        IoCondition condition;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {IoCondition::FileNotFound, 2, "File not found"},
        {IoCondition::InvalidFilename, 3, "Invalid filename"},
        {IoCondition::TooManyOpenFiles, 4, "Too many open files"},
        {IoCondition::AccessDenied, 5, "File access denied"},
        {IoCondition::ReadBeyondEndOfFile, 100, "Read beyond end of file"},
        {IoCondition::DiskFull, 101, "Disk full"},
        {IoCondition::InvalidNumericInput, 106, "Invalid numeric input"},
    };
    for (const Case& c : cases) {
        const InOutError e(c.condition);
        EXPECT_STREQ(e.what(), c.message);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.code(), c.code) << c.message;
    }
    EXPECT_STREQ(InOutError::systemError(21).what(), "I/O error 21");
    EXPECT_EQ(InOutError::systemError(21).code(), 21);
    EXPECT_STREQ(ConvertError("1.5").what(), "'1.5' is not a valid integer value");
    EXPECT_STREQ(ConvertError("").what(), "'' is not a valid integer value");
}

// The message follows what went wrong; the operating system's number is only ever shown inside
// "I/O error N", also where it is the code of one of the game's own conditions.
TEST(Reader, EachSystemErrorGivesTheMessageOfItsCondition) {
    struct Case {
        int errnoValue;
        const char* message;
    };
    const Case cases[] = {
        {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},  {EPERM, "File access denied"},
        {EISDIR, "File access denied"},  {EIO, "I/O error 5"}, // a bad disk, not a denied access
        {ESRCH, "I/O error 3"}, // the numbers of the game's own codes
        {EINTR, "I/O error 4"},          {ENETDOWN, "I/O error 100"},
        {ENETUNREACH, "I/O error 101"},  {EISCONN, "I/O error 106"},
        {ENOSPC, "I/O error 28"},        {ENOMEM, "I/O error 12"},
    };
    for (const Case& c : cases) {
        const InOutError e = ioError(c.errnoValue);
        EXPECT_EQ(e.message(), c.message) << "errno " << c.errnoValue;
        EXPECT_STREQ(e.what(), c.message) << "errno " << c.errnoValue;
    }
    EXPECT_EQ(ioError(EIO).code(), 5);
    EXPECT_EQ(ioError(EIO).condition(), IoCondition::SystemError);
    EXPECT_EQ(ioError(EACCES).code(), 5);
    EXPECT_EQ(ioError(EACCES).condition(), IoCondition::AccessDenied);
}

// A read that fails on the device: the process's own memory, read from address 0 through
// /proc/self/mem, fails with EIO as a bad disk does, behind a story file's name.
TEST(Reader, AReadThatFailsIsAnInputOutputErrorByItsNumber) {
    StoryDir dir;
    std::filesystem::create_symlink("/proc/self/mem", dir.path() / "coded.txt");
    TextFile f;
    Bind(f, "coded.txt");
    ASSERT_NO_THROW(Open(f)) << "opening it works; reading it fails";
    try {
        (void)ReadLine(f);
        ADD_FAILURE() << "the read did not fail";
    } catch (const InOutError& e) {
        EXPECT_EQ(e.message(), "I/O error 5");
        EXPECT_EQ(e.condition(), IoCondition::SystemError);
    }
}

// The same failure in the game: "Show Message" stops at its first read and the error display
// names the number; the memo shows, with no line in it, and once the file is right the next
// click reads it.
TEST(Reader, AFailedReadStopsTheHandlerWithItsNumberAndTheGameGoesOn) {
    StoryDir dir;
    std::filesystem::create_symlink("/proc/self/mem", dir.path() / "coded.txt");
    FakePlatform platform;
    TForm1 form(platform);
    Bind(form.CodedFile, "coded.txt");
    form.btnshow.Visible = true;

    EXPECT_EQ(runHandler([&] { form.btnshowClick(); }), "I/O error 5.");
    EXPECT_TRUE(form.MemoCoded.Visible);
    EXPECT_TRUE(form.MemoCoded.Lines.empty());
    EXPECT_FALSE(form.btndecode.Visible);
    EXPECT_TRUE(platform.transcript().empty()) << "no pause before the first line";

    dir.remove("coded.txt");
    dir.writeLines("coded.txt", "coded", 5);
    EXPECT_EQ(runHandler([&] { form.btnshowClick(); }), std::nullopt);
    EXPECT_EQ(form.MemoCoded.Lines.size(), 5u);
}

struct NumberCase {
    std::string text;
    bool ok;
    std::int32_t value;
};

class NumberRules : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRules, ConvertAsTheRulesSay) {
    const NumberCase& c = GetParam();
    if (c.ok) {
        EXPECT_EQ(StrToInt(c.text), c.value) << "'" << c.text << "'";
    } else {
        EXPECT_THROW(StrToInt(c.text), ConvertError) << "'" << c.text << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, NumberRules,
    ::testing::Values(
        NumberCase{" 12", true, 12}, NumberCase{"-7", true, -7}, NumberCase{"+3", true, 3},
        NumberCase{"$1A", true, 26}, NumberCase{"0x1a", true, 26}, NumberCase{"0X1A", true, 26},
        NumberCase{"x1a", true, 26}, NumberCase{"X1a", true, 26}, NumberCase{"   -$10", true, -16},
        NumberCase{"007", true, 7}, NumberCase{"0", true, 0}, NumberCase{"-0", true, 0},
        NumberCase{"2147483647", true, 2147483647}, NumberCase{"-2147483648", true, INT32_MIN},
        NumberCase{"00000000002147483647", true, 2147483647}, NumberCase{"$FFFFFFFF", true, -1},
        NumberCase{"$80000000", true, INT32_MIN}, NumberCase{"-$80000000", true, INT32_MIN},
        NumberCase{"-$FFFFFFFF", true, 1}, NumberCase{"$0000000F", true, 15},
        NumberCase{"12 ", false, 0}, NumberCase{"1.5", false, 0}, NumberCase{"word", false, 0},
        NumberCase{"", false, 0}, NumberCase{"   ", false, 0}, NumberCase{"2147483648", false, 0},
        NumberCase{"-2147483649", false, 0}, NumberCase{"+", false, 0}, NumberCase{"-", false, 0},
        NumberCase{"$", false, 0}, NumberCase{"0x", false, 0}, NumberCase{"$100000000", false, 0},
        NumberCase{"$1G", false, 0}, NumberCase{"\t12", false, 0}, NumberCase{"+-1", false, 0},
        NumberCase{"- 1", false, 0}, NumberCase{"1e3", false, 0},
        NumberCase{"99999999999999999999", false, 0}));

TEST(ErrorDisplay, AddsAPeriodUnlessTheMessageEndsAtOrBelowCode46) {
    EXPECT_EQ(errorDisplayText("File not found"), "File not found.");
    EXPECT_EQ(errorDisplayText("'' is not a valid integer value"),
              "'' is not a valid integer value.");
    EXPECT_EQ(errorDisplayText("Ends."), "Ends.");
    EXPECT_EQ(errorDisplayText("Ends-"), "Ends-");
    EXPECT_EQ(errorDisplayText("Ends "), "Ends ");
    EXPECT_EQ(errorDisplayText("Ends/"), "Ends/.");
    EXPECT_EQ(errorDisplayText("Ends\xe9"), "Ends\xe9.");
}

TEST(ErrorDisplay, TitleIsTheProgramNameUpToItsFirstPeriod) {
    EXPECT_EQ(applicationTitle("/usr/games/P_Kelvarn"), "P_kelvarn");
    EXPECT_EQ(applicationTitle("P_Kelvarn.exe"), "P_kelvarn");
    EXPECT_EQ(applicationTitle("./build/my.Game.bin"), "my");
    EXPECT_EQ(applicationTitle("ABC"), "Abc");
}

} // namespace
} // namespace kelvarn
