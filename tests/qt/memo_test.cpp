// Memos show the game's lines as they are added, an emptied memo starts afresh, and 8-bit text
// shows as UTF-8 where it is valid and as Latin-1 otherwise.
#include "view_fixture.h"

#include "core/form/dispatch.h"
#include "qt/text.h"

#include <QScrollBar>
#include <QTextBlock>

#include <set>
#include <string>
#include <vector>

namespace kelvarn::test {
namespace {

using Memos = ViewTest;

// Looks at the memo from inside the click: the platform calls the hook at each pause, and the hook
// syncs and keeps the text as it stands at that moment.
TEST_F(Memos, EachLineIsOnScreenBeforeThePauseAfterIt) {
    story.writeLines("coded.txt", "coded", 5);
    Bind(form.CodedFile, "coded.txt");
    form.btnshow.Visible = true;
    view.sync();
    std::vector<QString> atPauses;
    platform.onEvent = [&](const std::string& event) {
        // Finding the word at position 0 means that the event begins with it; other events are
        // passed over.
        if (event.rfind("sleep", 0) != 0) return;
        view.sync();
        atPauses.push_back(memo("MemoCoded")->toPlainText());
    };
    QTest::mouseClick(view.control("btnshow"), Qt::LeftButton);
    // The hook refers to this test's local vector, so it is taken off as soon as the click is
    // done.
    platform.onEvent = nullptr;

    // ASSERT, because the lines below index into the vector.
    ASSERT_EQ(atPauses.size(), 5u);
    EXPECT_EQ(atPauses[0], "coded 1");
    EXPECT_EQ(atPauses[2], "coded 1\ncoded 2\ncoded 3");
    EXPECT_EQ(atPauses[4], "coded 1\ncoded 2\ncoded 3\ncoded 4\ncoded 5");
    EXPECT_TRUE(memo("MemoCoded")->isVisible());
}

TEST_F(Memos, AnEmptiedAndRefilledMemoShowsOnlyTheNewLines) {
    form.Memcode.Visible = true;
    view.sync();
    form.Memcode.Add("first");
    view.sync();
    form.Memcode.Clear();
    form.Memcode.Add("second");
    view.sync();
    EXPECT_EQ(memo("Memcode")->toPlainText(), "second");

    // Emptied and refilled to more lines than before, between two syncs.
    form.Memcode.Clear();
    // Going by the number of lines alone, 1 before and 10 now, would keep "second" and append just
    // b to j. The emptying has to be noticed although no sync came between it and the new lines.
    for (const char* line : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        form.Memcode.Add(line);
    view.sync();
    EXPECT_EQ(memo("Memcode")->toPlainText(), "a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
}

// The starting empty line counts: with the two added lines it makes three rows, hence two line
// breaks before the text. If it were dropped, there would be one.
TEST_F(Memos, EmptyLinesKeepTheirRows) {
    EXPECT_EQ(memo("Memotrans")->toPlainText(), "") << "one empty line at start";
    EXPECT_EQ(memo("Memotrans")->document()->blockCount(), 1);
    form.Memotrans.Add("");
    form.Memotrans.Add("after two empty lines");
    view.sync();
    EXPECT_EQ(memo("Memotrans")->toPlainText(), "\n\nafter two empty lines");
}

// Blocks are numbered from 0, so number 6 is the seventh line. The height follows the form, from
// 129 to 155, while the memo's corner and width stay.
TEST_F(Memos, StartWithTheirLinesAndTheGamesHeight) {
    EXPECT_EQ(memo("Cubexpl")->document()->blockCount(), 36);
    // Shown from their first line, not scrolled to the last.
    form.Cubexpl.Visible = true;
    view.sync();
    EXPECT_EQ(memo("Cubexpl")->verticalScrollBar()->value(), 0);
    EXPECT_EQ(memo("Cubexpl")->textCursor().position(), 0);
    EXPECT_EQ(memo("Memcode")->document()->findBlockByNumber(6).text(), QString(59, '-'));
    EXPECT_EQ(view.control("MemoCoded")->height(), 129);
    form.MemoCoded.Height = 155;
    view.sync();
    EXPECT_EQ(view.control("MemoCoded")->geometry(), QRect(184, 56, 273, 155));
}

// Syncs after each line, as the game does when lines come one by one. The scroll bar's value above
// 0 shows that the text had outgrown the memo, without which the caret would be in view anyway.
TEST_F(Memos, TheNewestLineStaysInView) {
    form.Memcode.Visible = true;
    view.sync();
    for (int i = 1; i <= 60; ++i) {
        form.Memcode.Add("line " + std::to_string(i));
        view.sync();
    }
    QPlainTextEdit* m = memo("Memcode");
    EXPECT_GT(m->verticalScrollBar()->value(), 0);
    // cursorRect is in the viewport's coordinates, so it can be compared with the viewport's own
    // rectangle.
    const QRect caret = m->cursorRect();
    EXPECT_TRUE(m->viewport()->rect().contains(caret.center()));
    EXPECT_EQ(m->textCursor().block().text(), "line 60");
}

// The first sync fills the memo while it is hidden; the second shows it and adds a line at once,
// so the scrolling has to come right for a widget that has just appeared.
TEST_F(Memos, LinesAddedWhileHiddenShowTheNewestWhenShown) {
    for (int i = 1; i <= 60; ++i)
        form.Memcode.Add("line " + std::to_string(i));
    view.sync();
    form.Memcode.Visible = true;
    form.Memcode.Add("line 61");
    view.sync();
    QPlainTextEdit* m = memo("Memcode");
    EXPECT_TRUE(m->viewport()->rect().contains(m->cursorRect().center()));
    EXPECT_EQ(m->textCursor().block().text(), "line 61");
}

// The lines of a memo that hold text and that the player cannot bring wholly into view: with no
// scroll bar shown, those not in view now; with one, those in view at none of its positions.
std::vector<std::string> unreachableLines(QPlainTextEdit* m) {
    QScrollBar* bar = m->verticalScrollBar();
    // Kept and put back at the end, so that asking does not change what the memo shows.
    const int start = bar->value();
    std::set<int> seen;
    const auto look = [&] {
        const QRect shown = m->viewport()->rect();
        for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
            QTextCursor first(b);
            QTextCursor last(b);
            last.movePosition(QTextCursor::EndOfBlock);
            // A line that wraps over several rows counts when both its first and its last caret
            // position are in view at the same scroll position. One taller than the memo would
            // therefore be reported, though each of its rows could be reached.
            if (shown.contains(m->cursorRect(first)) && shown.contains(m->cursorRect(last)))
                seen.insert(b.blockNumber());
        }
    };
    look();
    if (bar->isVisible()) {
        // The bar of a QPlainTextEdit counts rows of text, so steps of one miss no position.
        for (int v = bar->minimum(); v <= bar->maximum(); ++v) {
            bar->setValue(v);
            look();
        }
    }
    bar->setValue(start);
    std::vector<std::string> unseen;
    // Blank lines are left out, as nothing in them can be missed.
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty() && seen.count(b.blockNumber()) == 0)
            unseen.push_back(b.text().toStdString());
    return unseen;
}

TEST_F(Memos, TheLastLinesOfTheExplanationCanBeBroughtIntoView) {
    form.Cubexpl.Visible = true;
    view.sync();
    QPlainTextEdit* m = memo("Cubexpl");
    EXPECT_EQ(unreachableLines(m), std::vector<std::string>());

    // The player sees that there is more, and scrolls down to the formula colours with the
    // scroll bar's lower end.
    QScrollBar* bar = m->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    // Stops when the bar reaches its end; the limit of 20 clicks ends the loop even if a click
    // moves nothing.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    QTextCursor last(m->document()->findBlockByNumber(31));
    ASSERT_EQ(last.block().text(), "light_blue, and black.");
    last.movePosition(QTextCursor::EndOfBlock);
    EXPECT_TRUE(m->viewport()->rect().contains(m->cursorRect(last)));
}

// Each memo on each screen it shows on, with the game's story files: every line of text in it
// is in view or can be scrolled into view.
class EveryMemo : public ViewTest {
protected:
    std::set<std::string> checked; // "memo on screen"

    void SetUp() override {
        ViewTest::SetUp();
        story.copyGameData();
    }

    // Runs one handler to its end and brings the view up to date. An unexpected result is
    // reported, and the walk goes on.
    template <class Handler> void act(Handler&& handler) {
        EXPECT_EQ(runHandler(std::forward<Handler>(handler)), std::nullopt);
        view.sync();
    }

    // Syncs for itself, because the hooks call it in the middle of a handler, before act has done
    // so.
    void expectEveryLineReachable(const std::string& screen) {
        view.sync();
        for (const layout::Control& c : layout::controls) {
            if (c.kind != layout::Kind::Memo || !c.core(form).Visible) continue;
            const std::string name(c.name);
            checked.insert(name + " on " + screen);
            EXPECT_EQ(unreachableLines(memo(name.c_str())), std::vector<std::string>())
                << name << " on " << screen;
        }
    }
};

// Plays through the screens by calling the handlers directly, in the order of the game, since each
// one builds on what the form holds from the one before.
TEST_F(EveryMemo, ShowsOrScrollsToEveryLineOnEveryScreen) {
    act([&] {
        form.edtentername.Text = "Nightjar";
        char enter = '\r';
        form.edtenternameKeyPress(enter);
    });
    act([&] { form.btnshowClick(); });
    expectEveryLineReachable("the message");
    act([&] { form.btndecodeClick(); });
    expectEveryLineReachable("the translation");
    act([&] { form.btnAssClick(); });
    expectEveryLineReachable("the assignment");

    // The flight hides the briefing.
    hideEverything();
    std::string screen;
    // The check is made at the waits inside the handler, when the player has the screen to read.
    // The hook sees later changes to screen, so one hook serves all three visits.
    platform.onEvent = [&](const std::string& event) {
        if (event.rfind("input", 0) == 0 || event == "sleep 5000" || event == "sleep 20000")
            expectEveryLineReachable(screen + (event == "sleep 5000" ? ", first screen" : ""));
    };
    // Door 1 twice: the second visit adds its lines below the first visit's.
    for (const char* visit : {"door 1", "door 1 again"}) {
        screen = visit;
        // Given beforehand, since the handler asks for it while it runs.
        platform.answer("384");
        act([&] { form.code1(); });
    }
    screen = "door 2";
    platform.answer("571");
    act([&] { form.code2(); });

    platform.onEvent = nullptr;
    // The open door shows the hacking screen in place of the codefield.
    form.Memcode.Visible = false;
    form.labBegin.Caption = "Press Space";
    form.Hacking.Visible = true;
    act([&] {
        char space = ' ';
        form.FormKeyPress(space);
    });
    expectEveryLineReachable("the puzzle");

    screen = "the plan";
    // Looks at the long pause alone, when the plan is complete, and not at the short ones between
    // its lines.
    platform.onEvent = [&](const std::string& event) {
        if (event == "sleep 20000") expectEveryLineReachable(screen);
    };
    form.Password.Text = "magpie";
    act([&] {
        char enter = '\r';
        form.PasswordKeyPress(enter);
    });
    platform.onEvent = nullptr;

    // Compares the whole set, so a screen that was skipped fails as surely as one that appears
    // unexpectedly; a loop that found no visible memo would otherwise pass unnoticed.
    EXPECT_EQ(checked,
              (std::set<std::string>{"MemoCoded on the message", "MemoCoded on the translation",
                                     "Memotrans on the translation", "MemoCoded on the assignment",
                                     "Memcode on door 1", "Memcode on door 1 again",
                                     "Memcode on door 2, first screen", "Memcode on door 2",
                                     "Cubexpl on the puzzle", "Memcode on the plan"}));
}

// The name becomes part of the test's name, so it keeps to letters, digits and underscores, as
// GoogleTest asks.
struct TextCase {
    const char* name;
    std::string bytes;
    QString shown;
};

class EightBitText : public ViewTest, public ::testing::WithParamInterface<TextCase> {};

// Sends the same bytes through the conversion itself and then through a memo, a label and an edit
// box, so that a control converting in its own way is found.
TEST_P(EightBitText, ShowsAsUtf8WhereValidElseLatin1) {
    const TextCase& c = GetParam();
    EXPECT_EQ(toDisplay(c.bytes), c.shown);

    form.Memcode.Visible = true;
    form.Memcode.Clear();
    form.Memcode.Add(c.bytes);
    form.labexpl.Caption = c.bytes;
    form.PWD.Text = c.bytes;
    view.sync();
    EXPECT_EQ(memo("Memcode")->toPlainText(), c.shown);
    EXPECT_EQ(view.painted("labexpl").caption, c.shown);
    EXPECT_EQ(edit("PWD")->text(), c.shown);
}

// The choice is made for the whole text: in "mixed" the first two bytes are valid UTF-8, but the
// stray E9 after them turns all three into Latin-1 characters. "overlong" spells a slash in two
// bytes, which UTF-8 forbids, so it falls back as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, EightBitText,
    ::testing::Values(TextCase{"ascii", "Agent 007", QStringLiteral("Agent 007")},
                      TextCase{"utf8", "caf\xc3\xa9", QStringLiteral("caf\u00e9")},
                      TextCase{"latin1", "caf\xe9", QStringLiteral("caf\u00e9")},
                      TextCase{"truncatedUtf8", "\xc3", QStringLiteral("\u00c3")},
                      TextCase{"overlong", "\xc0\xaf", QStringLiteral("\u00c0\u00af")},
                      TextCase{"mixed", "\xc3\xa9\xe9", QStringLiteral("\u00c3\u00a9\u00e9")}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

// Stored text can take two bytes for a character, but a handler gets a single char: the Latin-1
// byte where there is one, '?' for a character beyond Latin-1 such as the euro sign, and 0 for a
// key without text.
TEST(TypedText, IsKeptAsUtf8) {
    EXPECT_EQ(fromDisplay(QStringLiteral("Zo\u00eb")), "Zo\xc3\xab");
    EXPECT_EQ(keyCharacter(QStringLiteral("\u00eb")), '\xeb');
    EXPECT_EQ(keyCharacter(QStringLiteral("\u20ac")), '?');
    EXPECT_EQ(keyCharacter(QStringLiteral("\r")), '\r');
    EXPECT_EQ(keyCharacter(QString()), '\0');
}

} // namespace
} // namespace kelvarn::test
