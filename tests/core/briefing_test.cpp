// Title, codename and briefing: from Enter on the title screen to "Take Assignment", and
// "Play again".
#include "core/form/dispatch.h"
#include "core/form/form.h"
#include "fake_platform.h"
#include "form_snapshot.h"
#include "story_dir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using formstate::changed;
using formstate::names;
using formstate::snapshot;

using Lines = std::vector<std::string>;

// "<prefix> 1" .. "<prefix> n", as StoryDir::writeLines writes them.
Lines numbered(const std::string& prefix, int n) {
    Lines lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back(prefix + " " + std::to_string(i));
    return lines;
}

// The count goes through an unsigned cast, so n must not be negative: -1 would ask for a vector of
// enormous size. The callers subtract at most 2 from a reveal's line count, which is 5 or more.
Lines repeated(const std::string& line, int n) {
    return Lines(static_cast<std::size_t>(n), line);
}

// The left side is taken by value and extended, so the operands stay untouched and sums can be
// chained, as in head() + Lines{"first"} + repeated("", 3).
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The text under which the fake platform records a pause, so pauseOf(250) equals the event "sleep
// 250". Tests compare it with both the transcript and the event handed to onEvent.
std::string pauseOf(int ms) {
    return "sleep " + std::to_string(ms);
}

// The order of the members matters: form is built from fake, so fake has to be declared before it,
// and it is destroyed after it. The tests call the form's handlers directly and observe pauses
// through fake, so no real time passes.
class Briefing : public ::testing::Test {
protected:
    StoryDir dir;
    FakePlatform fake;
    TForm1 form{fake};

    // FormKeyPress needs a variable rather than a literal because tests also check what the
    // handler leaves in the key. Here the value after the call is dropped.
    void pressEnterOnWindow() {
        char key = '\r';
        form.FormKeyPress(key);
    }
    // The text is put into the box at once, without a key press per character. The carriage return
    // is what makes the handler take it over.
    void enterCodename(const std::string& codename) {
        form.edtentername.Text = codename;
        char key = '\r';
        form.edtenternameKeyPress(key);
    }
    // From the title screen to the message briefing.
    void startBriefing(const std::string& codename = "Nova") {
        // Enter on the window must come first because it shows the codename box. No story file is
        // needed yet, so a test may write its files before or after this call.
        pressEnterOnWindow();
        enterCodename(codename);
    }
    // The line counts are exactly what the three reveals read: 5, 7 and 9. With these files no
    // reveal runs into blank lines or leaves a line unread.
    void writeStory() {
        dir.writeLines("coded.txt", "coded", 5);
        dir.writeLines("translation.txt", "trans", 7);
        dir.writeLines("assignment.txt", "assign", 9);
    }
};

// --- Enter on the window -------------------------------------------------------------------

TEST_F(Briefing, EnterOnTitleShowsThePromptUnderTheTitle) {
    // The snapshot covers the form's state before the key. Comparing it with a later one catches
    // changes to controls that the test does not mention.
    const auto before = snapshot(form);
    char key = '\r';
    form.FormKeyPress(key);

    // The handler leaves the key as it was instead of setting it to zero to mark it as used.
    EXPECT_EQ(key, '\r');
    // This is the full list of differences, so a change to one more property would fail the test.
    // Label1 is absent because the title stays as it was.
    EXPECT_EQ(changed(before, snapshot(form)),
              names({"labentername.Visible", "labentername.Caption", "labBegin.Visible",
                     "edtentername.Visible"}));
    EXPECT_TRUE(form.labentername.Visible);
    EXPECT_EQ(form.labentername.Caption, "Enter Your Codename");
    EXPECT_FALSE(form.labBegin.Visible);
    EXPECT_TRUE(form.edtentername.Visible);
    EXPECT_TRUE(form.Label1.Visible);
    EXPECT_EQ(form.Label1.Caption, "Kelvarn");
    // The fixture has recorded nothing since it was made, so neither building the form nor this
    // key press causes a pause or a message.
    EXPECT_TRUE(fake.transcript().empty());
}

TEST_F(Briefing, SecondEnterOnWindowChangesNothingMore) {
    pressEnterOnWindow();
    const auto afterFirst = snapshot(form);
    pressEnterOnWindow();
    // The handler sets fixed values and does not toggle them, so a repeated Enter leaves the
    // prompt visible and the start label hidden.
    EXPECT_EQ(snapshot(form), afterFirst);
}

TEST_F(Briefing, EnterOnWindowShowsThePromptInAnyPhase) {
    // The outdoor map, with the codename of the last game still in the box.
    form.Label1.Visible = false;
    // The label is already hidden and the caption already has its final text, so the handler's
    // writes to them make no difference. That is why just the two Visible properties appear in the
    // comparison below.
    form.labBegin.Visible = false;
    form.labentername.Caption = "Enter Your Codename";
    form.edtentername.Text = "Nova";
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.Timer2.Enabled = true;
    const auto before = snapshot(form);

    pressEnterOnWindow();

    // Backgroundout, player and Timer2 are missing from the list: the prompt is laid over the
    // running scene, which goes on unchanged.
    EXPECT_EQ(changed(before, snapshot(form)),
              names({"labentername.Visible", "edtentername.Visible"}));
    EXPECT_EQ(form.edtentername.Text, "Nova");
}

// --- The codename ----------------------------------------------------------------------------

TEST_F(Briefing, CodenameStepStoresTheTextAsTypedAndOpensTheMessageBriefing) {
    // The memo is given a line before the step so that clearing it has a visible effect. The
    // blanks around the name would show up any trimming.
    pressEnterOnWindow();
    form.MemoCoded.Add("left from an earlier game");
    form.edtentername.Text = "  Agent Nova ";
    const auto before = snapshot(form);

    // No story file exists yet: the step binds the names and touches no file.
    char key = '\r';
    // runHandler gives back the error text if the handler fails and an empty optional if it does
    // not. The story directory is still empty, so an attempt to open a file here would show as an
    // error.
    const auto error = runHandler([&] { form.edtenternameKeyPress(key); });

    EXPECT_FALSE(error.has_value()) << error.value_or("");
    EXPECT_EQ(key, '\r');
    EXPECT_EQ(form.Codename, "  Agent Nova ");
    EXPECT_FALSE(form.edtentername.Visible);
    // The box keeps its text after it is hidden; the step copies the name into Codename and does
    // not empty the box.
    EXPECT_EQ(form.edtentername.Text, "  Agent Nova ");
    EXPECT_FALSE(form.labentername.Visible);
    EXPECT_FALSE(form.Label1.Visible);
    EXPECT_TRUE(form.MemoCoded.Lines.empty());
    EXPECT_TRUE(form.Memotrans.Lines.empty());
    EXPECT_TRUE(form.Label3.Visible);
    EXPECT_EQ(form.Label3.Caption, "At 7:15 this morning we have intercepted a coded message:");
    // The names are bound at this step while both files stay closed. Opening is left to the
    // clicks, which is why a missing file is reported there and not here.
    EXPECT_EQ(form.CodedFile.name(), "coded.txt");
    EXPECT_FALSE(form.CodedFile.isOpen());
    EXPECT_EQ(form.TranslationFile.name(), "translation.txt");
    EXPECT_FALSE(form.TranslationFile.isOpen());
    EXPECT_TRUE(form.btnshow.Visible);
    // Memotrans.Lines is listed although this test put nothing into that memo: it holds text from
    // the start, and the step clears it. ClearCount changes for both memos as well.
    EXPECT_EQ(changed(before, snapshot(form)),
              names({"Codename", "edtentername.Visible", "labentername.Visible", "Label1.Visible",
                     "MemoCoded.Lines", "MemoCoded.ClearCount", "Memotrans.Lines",
                     "Memotrans.ClearCount", "Label3.Visible", "Label3.Caption", "CodedFile.name",
                     "TranslationFile.name", "btnshow.Visible"}));
    EXPECT_TRUE(fake.transcript().empty());
}

TEST_F(Briefing, EmptyCodenameIsAccepted) {
    pressEnterOnWindow();
    // The old name makes the difference visible between storing an empty text and skipping the
    // assignment.
    form.Codename = "from before";
    enterCodename("");
    EXPECT_EQ(form.Codename, "");
    EXPECT_FALSE(form.edtentername.Visible);
    EXPECT_TRUE(form.btnshow.Visible);
}

// Only the carriage return completes the codename. The list includes the line feed, tab, backspace
// and escape, which could be mistaken for a finishing key, and the snapshot must be equal after
// each of them.
TEST_F(Briefing, OtherCharactersInTheCodenameBoxDoNothing) {
    pressEnterOnWindow();
    form.edtentername.Text = "Nova";
    const auto before = snapshot(form);
    for (char typed : {'a', 'Z', ' ', '\n', '\t', '\b', '\x1b', '.'}) {
        char key = typed;
        form.edtenternameKeyPress(key);
        EXPECT_EQ(key, typed);
        EXPECT_EQ(snapshot(form), before) << "character " << static_cast<int>(typed);
    }
}

// --- The three reveals -----------------------------------------------------------------------

struct Reveal {
    // One row describes a button click in full, so that a single set of tests can run over all
    // three. The name becomes the suffix of the test's name and may hold only letters, digits and
    // underscores.
    const char* name;
    const char* file;
    // The handler and the memo are pointers to members because the table is built before any form
    // exists. They are applied to the fixture's form when the test runs.
    void (TForm1::*click)();
    TMemo TForm1::*memo;
    // The number of lines a click reads and shows, whatever the length of the file. A shorter file
    // is filled up with empty lines and a longer one is cut off.
    int lines;
    // Milliseconds after each line. Five lines at 250 make a reveal of 1250 in all.
    int pause;
    bool welcomeFirst; // the memo is emptied and given the welcome line before the file's lines
};

const Reveal showMessage{"ShowMessage", "coded.txt", &TForm1::btnshowClick, &TForm1::MemoCoded, 5,
                         250,           false};
const Reveal decode{
    "Decode", "translation.txt", &TForm1::btndecodeClick, &TForm1::Memotrans, 7, 500, false};
const Reveal yourAssignment{
    "YourAssignment", "assignment.txt", &TForm1::btnAssClick, &TForm1::MemoCoded, 9, 250, true};

// Without this function the cases would be numbered. With it a failure names the reveal, such as
// ShowMessage.
std::string revealName(const ::testing::TestParamInfo<Reveal>& info) {
    return info.param.name;
}

// Runs the same checks over the three reveals. Each case starts straight after the codename step,
// with both memos cleared, so the lines found later come from the click alone. The assignment is
// thereby also clicked without the message and the translation having been shown.
class EachReveal : public Briefing, public ::testing::WithParamInterface<Reveal> {
protected:
    void SetUp() override { startBriefing("Nova"); }

    const Reveal& reveal() const { return GetParam(); }
    // The parentheses around form.* and the pointer are required, since the call would otherwise
    // bind more tightly than the member access.
    void click() { (form.*(reveal().click))(); }
    const TMemo& memo() const { return form.*(reveal().memo); }
    // The memo's lines before those of the file.
    Lines head() const { return reveal().welcomeFirst ? Lines{"Welcome Nova."} : Lines{}; }

    // Clicks and records the memo's lines at each pause.
    std::vector<Lines> clickAndWatch() {
        // Each recorded event triggers a copy of the memo's lines, so entry k holds what the
        // player would see during pause k + 1. An event other than the expected pause fails the
        // test inside the callback.
        std::vector<Lines> seen;
        fake.onEvent = [&](const std::string& event) {
            EXPECT_EQ(event, pauseOf(reveal().pause));
            seen.push_back(memo().Lines);
        };
        click();
        // The callback refers to the local vector, so it must be detached before the function
        // returns. A later click would otherwise write to a vector that is gone.
        fake.onEvent = nullptr;
        return seen;
    }
};

TEST_P(EachReveal, EachLineIsInItsMemoBeforeItsPause) {
    dir.writeLines(reveal().file, "line", reveal().lines);

    const auto seen = clickAndWatch();

    // This has to stop the test on a mismatch because the loop below indexes the vector by the
    // expected count.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(reveal().lines));
    for (int k = 1; k <= reveal().lines; ++k)
        EXPECT_EQ(seen[static_cast<std::size_t>(k - 1)], head() + numbered("line", k))
            << "pause " << k;
    // After the last pause nothing more is added, so the final memo equals the one seen at that
    // pause.
    EXPECT_EQ(memo().Lines, head() + numbered("line", reveal().lines));
    EXPECT_EQ(fake.transcript(), repeated(pauseOf(reveal().pause), reveal().lines));
}

TEST_P(EachReveal, ShortFileGivesEmptyLinesEachWithItsPause) {
    // Two lines are less than any reveal reads. For the message this leaves 5 - 2 = 3 empty lines,
    // and for the assignment 9 - 2 = 7.
    dir.write(reveal().file, "first\nsecond\n");

    const auto seen = clickAndWatch();

    const Lines expected = head() + Lines{"first", "second"} + repeated("", reveal().lines - 2);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(reveal().lines));
    // At index k the memo holds the head and k + 1 lines of the file. For the assignment at k = 0
    // that is 0 + 1 + 1 = 2 lines: the welcome and "first".
    for (std::size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k], Lines(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(
                                                                          head().size() + k + 1)))
            << "pause " << k + 1;
    EXPECT_EQ(memo().Lines, expected);
    EXPECT_EQ(fake.transcript(), repeated(pauseOf(reveal().pause), reveal().lines));
}

TEST_P(EachReveal, EmptyFileGivesOnlyEmptyLinesEachWithItsPause) {
    // The file exists but has no content. That is not an error, unlike a missing file: the click
    // goes through all its pauses and adds blank lines.
    dir.write(reveal().file, "");

    const auto seen = clickAndWatch();

    ASSERT_EQ(seen.size(), static_cast<std::size_t>(reveal().lines));
    for (std::size_t k = 0; k < seen.size(); ++k)
        EXPECT_EQ(seen[k].size(), head().size() + k + 1) << "pause " << k + 1;
    EXPECT_EQ(memo().Lines, head() + repeated("", reveal().lines));
    EXPECT_EQ(fake.transcript(), repeated(pauseOf(reveal().pause), reveal().lines));
}

TEST_P(EachReveal, LinesBeyondThoseReadAreIgnored) {
    // Four surplus lines show that the click stops at its own count and not at the end of the
    // file.
    dir.writeLines(reveal().file, "line", reveal().lines + 4);

    click();

    EXPECT_EQ(memo().Lines, head() + numbered("line", reveal().lines));
    EXPECT_EQ(fake.transcript(), repeated(pauseOf(reveal().pause), reveal().lines));
}

TEST_P(EachReveal, SecondClickReadsTheFileAgainFromItsFirstLine) {
    // The file is longer than one reveal reads. If the second click went on from where the first
    // stopped, it would show the surplus lines instead of the top.
    dir.writeLines(reveal().file, "line", reveal().lines + 3);
    click();
    const Lines first = memo().Lines;
    // Changed between the clicks: the second click must see the new file from its top.
    dir.writeLines(reveal().file, "again", reveal().lines + 3);
    click();

    // The message and the translation grow; the assignment starts over under the welcome.
    const Lines expected = reveal().welcomeFirst ? head() + numbered("again", reveal().lines)
                                                 : first + numbered("again", reveal().lines);
    EXPECT_EQ(memo().Lines, expected);
    // The transcript is not emptied between the clicks, so it holds the pauses of both.
    EXPECT_EQ(fake.transcript(), repeated(pauseOf(reveal().pause), 2 * reveal().lines));
}

INSTANTIATE_TEST_SUITE_P(Briefing, EachReveal,
                         ::testing::Values(showMessage, decode, yourAssignment), revealName);

// A missing message or translation: the click does nothing, and works once the file is there.
class MissingFileOfButton : public EachReveal {};

// YourAssignment is left out of this suite because its click rearranges the screen before it opens
// the file, so a failure there does change the form.
TEST_P(MissingFileOfButton, ClickChangesNothingAndTheNextClickWorksOnceTheFileIsThere) {
    dir.writeLines("coded.txt", "coded", 5);
    // Showing the message once first fills the memo, so a failed click has five lines that it
    // could lose. The file is then removed; translation.txt was never written, so both cases meet
    // a missing file.
    form.btnshowClick();
    dir.remove("coded.txt");
    (void)fake.takeTranscript();
    const auto before = snapshot(form);

    const auto error = runHandler([&] { click(); });

    // The test has to stop here when there is no error, since the next line reads the value.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "File not found.");
    EXPECT_EQ(snapshot(form), before);
    EXPECT_TRUE(fake.takeTranscript().empty());

    // The lines kept through the failure are the base for the retry. For the message the result is
    // "coded 1" to "coded 5" followed by "back 1" to "back 5"; the translation memo starts out
    // empty.
    const Lines shown = memo().Lines;
    dir.writeLines(reveal().file, "back", reveal().lines);
    const auto again = runHandler([&] { click(); });

    EXPECT_FALSE(again.has_value()) << again.value_or("");
    EXPECT_EQ(memo().Lines, shown + numbered("back", reveal().lines));
    EXPECT_EQ(fake.takeTranscript(), repeated(pauseOf(reveal().pause), reveal().lines));
}

INSTANTIATE_TEST_SUITE_P(Briefing, MissingFileOfButton, ::testing::Values(showMessage, decode),
                         revealName);

// --- Show Message ----------------------------------------------------------------------------

TEST_F(Briefing, ShowMessageShowsDecodeWithEachLineBeforeItsPause) {
    startBriefing();
    dir.writeLines("coded.txt", "coded", 5);
    // Entries 5 and 6 lie beyond the five lines of the message. Their marks must survive, which
    // shows that the click leaves the tail of the array alone.
    form.CodedLines[5] = "keep 6";
    form.CodedLines[6] = "keep 7";
    int pauses = 0;
    fake.onEvent = [&](const std::string& event) {
        ++pauses;
        EXPECT_EQ(event, "sleep 250");
        EXPECT_TRUE(form.MemoCoded.Visible) << "pause " << pauses;
        EXPECT_TRUE(form.btndecode.Visible) << "pause " << pauses;
        // At pause n the entry n - 1 is already filled: the line is stored before the pause and
        // not after the whole file has been read.
        EXPECT_EQ(form.CodedLines[static_cast<std::size_t>(pauses - 1)],
                  "coded " + std::to_string(pauses));
        // Hidden here, the button must come back with the next line.
        if (pauses < 5) form.btndecode.Visible = false;
    };

    form.btnshowClick();

    EXPECT_EQ(pauses, 5);
    EXPECT_TRUE(form.btndecode.Visible);
    EXPECT_EQ(Lines(form.CodedLines.begin(), form.CodedLines.begin() + 5), numbered("coded", 5));
    EXPECT_EQ(form.CodedLines[5], "keep 6");
    EXPECT_EQ(form.CodedLines[6], "keep 7");
    // Five pauses of 250 add up to 1250 on the fake clock.
    EXPECT_EQ(fake.clock(), 1250);
}

TEST_F(Briefing, ShowMessageAndDecodeStayUntilTheAssignment) {
    writeStory();
    startBriefing();
    form.btnshowClick();
    form.btndecodeClick();

    EXPECT_TRUE(form.btnshow.Visible);
    EXPECT_TRUE(form.btndecode.Visible);
    EXPECT_TRUE(form.Label3.Visible);
    // Neither button is hidden by its own click, so the message can be shown again after decoding.
    // It is added below the first copy, making ten lines, and the translation is not touched.
    form.btnshowClick();
    EXPECT_EQ(form.MemoCoded.Lines, numbered("coded", 5) + numbered("coded", 5));
    EXPECT_EQ(form.Memotrans.Lines, numbered("trans", 7));
}

// --- Decode ----------------------------------------------------------------------------------

TEST_F(Briefing, DecodeSetsItsCaptionAndButtonBeforeTheTranslation) {
    startBriefing();
    dir.writeLines("translation.txt", "trans", 7);
    form.btnshow.Visible = true;
    int pauses = 0;
    // The checks run at every pause, the first included, so the caption and the button must be in
    // place before the translation starts to appear.
    fake.onEvent = [&](const std::string& event) {
        ++pauses;
        EXPECT_EQ(event, "sleep 500");
        EXPECT_TRUE(form.Memotrans.Visible) << "pause " << pauses;
        EXPECT_EQ(form.labdecoding.Caption, "decoding complete") << "pause " << pauses;
        EXPECT_TRUE(form.btnAss.Visible) << "pause " << pauses;
        EXPECT_EQ(form.TranslationLines[static_cast<std::size_t>(pauses - 1)],
                  "trans " + std::to_string(pauses));
    };

    form.btndecodeClick();

    EXPECT_EQ(pauses, 7);
    // The whole array is compared, so it holds exactly the seven lines read.
    EXPECT_EQ(Lines(form.TranslationLines.begin(), form.TranslationLines.end()),
              numbered("trans", 7));
    // Shown since start-up: the first game sees the caption.
    EXPECT_TRUE(form.labdecoding.Visible);
    // Seven pauses of 500 make 3500.
    EXPECT_EQ(fake.clock(), 3500);
}

// --- Your Assignment -------------------------------------------------------------------------

TEST_F(Briefing, YourAssignmentClearsTheBriefingThenRevealsTheAssignmentUnderTheWelcome) {
    writeStory();
    startBriefing("Nova");
    form.btnshowClick();
    form.btndecodeClick();
    (void)fake.takeTranscript();
    // Taken after the message and the translation are on screen, so the comparison shows what this
    // one click takes away and adds.
    const auto before = snapshot(form);
    int pauses = 0;
    fake.onEvent = [&](const std::string& event) {
        ++pauses;
        EXPECT_EQ(event, "sleep 250");
        EXPECT_EQ(form.MemoCoded.Lines, Lines{"Welcome Nova."} + numbered("assign", pauses));
        EXPECT_TRUE(form.MemoCoded.Visible);
        EXPECT_EQ(form.MemoCoded.Height, 155);
        // The controls have different types, so they are gathered as pointers to their common
        // base. btntake is in the list up to the ninth pause: it appears once the whole assignment
        // has been shown and waited for.
        for (const TControl* c : std::initializer_list<const TControl*>{
                 &form.Memotrans, &form.btnshow, &form.btndecode, &form.Label3, &form.btnAss,
                 &form.labdecoding, &form.btntake})
            EXPECT_FALSE(c->Visible) << "pause " << pauses;
    };

    form.btnAssClick();

    EXPECT_EQ(pauses, 9);
    EXPECT_TRUE(form.btntake.Visible);
    EXPECT_EQ(form.MemoCoded.Lines, Lines{"Welcome Nova."} + numbered("assign", 9));
    // The memo grows in height but keeps its position, so Left and Top are absent from the list of
    // changes.
    EXPECT_EQ(form.MemoCoded.Left, 184);
    EXPECT_EQ(form.MemoCoded.Top, 56);
    // BriefingFile gets its name in this click, while the other two files were bound at the
    // codename step. MemoCoded.Visible is not listed because the message had already shown the
    // memo.
    EXPECT_EQ(
        changed(before, snapshot(form)),
        names({"MemoCoded.Lines", "MemoCoded.ClearCount", "MemoCoded.Height", "Memotrans.Visible",
               "btnshow.Visible", "btndecode.Visible", "Label3.Visible", "btnAss.Visible",
               "labdecoding.Visible", "BriefingFile.name", "btntake.Visible"}));
    EXPECT_EQ(form.BriefingFile.name(), "assignment.txt");
    EXPECT_EQ(fake.takeTranscript(), repeated("sleep 250", 9));
}

// A codename as typed and the full line it must produce, so the greeting is compared literally and
// not rebuilt by the test.
struct WelcomeCase {
    const char* codename;
    const char* line;
};

class WelcomeLine : public Briefing, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(WelcomeLine, GreetsTheCodenameExactlyAsTyped) {
    writeStory();
    startBriefing(GetParam().codename);
    form.btnshowClick();
    form.btndecodeClick();
    form.btnAssClick();
    // Reading front() of an empty vector is undefined, so the test must end here if there is no
    // line.
    ASSERT_FALSE(form.MemoCoded.Lines.empty());
    EXPECT_EQ(form.MemoCoded.Lines.front(), GetParam().line);
}

// The name is set between "Welcome " and a full stop without any trimming. Two leading blanks
// therefore give three in a row, an empty name leaves a blank before the stop, and a name ending
// in a stop gets a second one.
INSTANTIATE_TEST_SUITE_P(Briefing, WelcomeLine,
                         ::testing::Values(WelcomeCase{"Nova", "Welcome Nova."},
                                           WelcomeCase{"", "Welcome ."},
                                           WelcomeCase{"  Agent Nova ", "Welcome   Agent Nova ."},
                                           WelcomeCase{"nova.", "Welcome nova.."}));

TEST_F(Briefing, MissingAssignmentLeavesOnlyTheWelcomeLine) {
    dir.writeLines("coded.txt", "coded", 5);
    dir.writeLines("translation.txt", "trans", 7);
    startBriefing("Nova");
    form.btnshowClick();
    form.btndecodeClick();
    (void)fake.takeTranscript();
    const auto before = snapshot(form);

    // By the time the file turns out to be missing, the click has already cleared the memo, added
    // the welcome, set the height and hidden the other controls. These steps are not undone.
    const auto error = runHandler([&] { form.btnAssClick(); });

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "File not found.");
    EXPECT_EQ(form.MemoCoded.Lines, Lines{"Welcome Nova."});
    EXPECT_TRUE(form.MemoCoded.Visible);
    EXPECT_EQ(form.MemoCoded.Height, 155);
    EXPECT_FALSE(form.btntake.Visible);
    // The list equals that of a successful click except for btntake.Visible, which is set after
    // the lines have been read.
    EXPECT_EQ(changed(before, snapshot(form)),
              names({"MemoCoded.Lines", "MemoCoded.ClearCount", "MemoCoded.Height",
                     "Memotrans.Visible", "btnshow.Visible", "btndecode.Visible", "Label3.Visible",
                     "btnAss.Visible", "labdecoding.Visible", "BriefingFile.name"}));
    EXPECT_TRUE(fake.takeTranscript().empty());
}

// --- Take Assignment -------------------------------------------------------------------------

TEST_F(Briefing, TakeAssignmentStartsTheApproach) {
    writeStory();
    startBriefing();
    form.btnshowClick();
    form.btndecodeClick();
    form.btnAssClick();
    (void)fake.takeTranscript();
    const auto before = snapshot(form);

    form.btntakeClick();

    EXPECT_TRUE(form.Timer1.Enabled);
    EXPECT_TRUE(form.Heli.Visible);
    EXPECT_TRUE(form.Boston.Visible);
    EXPECT_FALSE(form.MemoCoded.Visible);
    EXPECT_FALSE(form.btntake.Visible);
    // The memo is hidden but not cleared: its lines do not appear among the changes, so the
    // assignment text stays in it.
    EXPECT_EQ(changed(before, snapshot(form)),
              names({"Timer1.Enabled", "Heli.Visible", "Boston.Visible", "MemoCoded.Visible",
                     "btntake.Visible"}));
    // The first tick comes after the click: the helicopter has not moved yet.
    EXPECT_EQ(form.Heli.Left, 0);
    EXPECT_TRUE(fake.takeTranscript().empty());
}

TEST_F(Briefing, WholeBriefingPausesInTheOrderOfItsReveals) {
    writeStory();
    startBriefing();
    form.btnshowClick();
    form.btndecodeClick();
    form.btnAssClick();
    form.btntakeClick();

    // Comparing the full sequence fixes the order as well as the number of pauses. The last click,
    // which starts the approach, adds none.
    EXPECT_EQ(fake.transcript(),
              repeated("sleep 250", 5) + repeated("sleep 500", 7) + repeated("sleep 250", 9));
    // The sum is 1250 + 3500 + 2250 = 7000.
    EXPECT_EQ(fake.clock(), 5 * 250 + 7 * 500 + 9 * 250);
}

// --- Play again ------------------------------------------------------------------------------

TEST_F(Briefing, PlayAgainReturnsToThePromptAndLeavesEverythingElseAsTheGameLeftIt) {
    // The closing screen of a finished game, with the traces of all it went through.
    form.Label1.Caption = "Thank you for saving the world";
    // The values below are chosen to differ from what a fresh form or a reset would hold. A field
    // that the click restored would then appear among the changes.
    form.Label1.FontSize = 14;
    form.Label1.Visible = true;
    form.btnagain.Visible = true;
    form.labBegin.Caption = "Press Space";
    form.labBegin.Visible = true;
    form.labentername.Visible = false;
    form.labentername.Caption = "";
    form.edtentername.Visible = false;
    form.edtentername.Text = "Nova";
    form.Codename = "Nova";
    form.CodedLines[0] = "coded 1";
    form.TranslationLines[0] = "trans 1";
    form.MemoCoded.Height = 155;
    form.MemoCoded.Add("Welcome Nova.");
    form.Memotrans.Add("trans 1");
    form.labdecoding.Visible = false;
    form.labdecoding.Caption = "decoding complete";
    form.Heli.Left = 580;
    form.labexpl.Visible = false;
    form.labexpl.Caption = "expl 6";
    form.player.Left = 400;
    form.player.Top = 5;
    form.MovinGuard1.Visible = true;
    form.MovinGuard1.Left = 300;
    form.Timer3.Enabled = true;
    form.Memcode.Add("plan 18");
    form.Memcode.Visible = true;
    form.Chart1.Title = {"Codefield analysis"};
    form.Series1.Add(3, "", clTeeColor);
    form.Password.Text = "SECRET";
    form.PWD.Text = "SECRET";
    form.Formula1.Text = "green";
    form.CubeNumbers[0][0] = 7;
    form.PlanLine = "plan 18";
    const auto before = snapshot(form);

    form.btnagainClick();

    // Codename is not in the list: the old name stays stored until the next one is entered,
    // although the box that showed it is emptied.
    EXPECT_EQ(changed(before, snapshot(form)),
              names({"labentername.Visible", "labentername.Caption", "edtentername.Visible",
                     "edtentername.Text", "Label1.Visible", "labBegin.Caption", "labBegin.Visible",
                     "btnagain.Visible"}));
    EXPECT_TRUE(form.labentername.Visible);
    EXPECT_EQ(form.labentername.Caption, "Enter Your Codename");
    EXPECT_TRUE(form.edtentername.Visible);
    EXPECT_EQ(form.edtentername.Text, "");
    EXPECT_FALSE(form.Label1.Visible);
    EXPECT_EQ(form.Label1.Caption, "Thank you for saving the world");
    EXPECT_EQ(form.Label1.FontSize, 14);
    // The caption is put back even though the label is hidden in the same click.
    EXPECT_EQ(form.labBegin.Caption, "Press Enter");
    EXPECT_FALSE(form.labBegin.Visible);
    EXPECT_FALSE(form.btnagain.Visible);
    EXPECT_TRUE(fake.transcript().empty());
}

TEST_F(Briefing, SecondGameShowsTheMessageInTheTallMemoAndDecodesWithoutItsCaption) {
    writeStory();
    startBriefing("Nova");
    form.btnshowClick();
    form.btndecodeClick();
    form.btnAssClick();
    form.btntakeClick();
    form.btnagain.Visible = true; // the closing screen

    // There is no Enter on the window in the second game, because this click itself brings up the
    // codename prompt.
    form.btnagainClick();
    EXPECT_FALSE(form.Label1.Visible);
    enterCodename("Vega");
    form.btnshowClick();

    EXPECT_EQ(form.Codename, "Vega");
    // The height was set by the assignment of the first game and is not put back by the codename
    // step, which does clear the old lines.
    EXPECT_EQ(form.MemoCoded.Height, 155);
    EXPECT_EQ(form.MemoCoded.Lines, numbered("coded", 5));

    form.btndecodeClick();
    EXPECT_EQ(form.labdecoding.Caption, "decoding complete");
    // The first assignment click hid this label. Decoding sets its caption but not its visibility,
    // so the text is there and stays out of sight.
    EXPECT_FALSE(form.labdecoding.Visible);
    EXPECT_EQ(form.Memotrans.Lines, numbered("trans", 7));

    form.btnAssClick();
    EXPECT_EQ(form.MemoCoded.Lines, Lines{"Welcome Vega."} + numbered("assign", 9));
}

} // namespace
} // namespace kelvarn
