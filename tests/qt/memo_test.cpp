// Memos show the game's lines as they are added, an emptied memo starts afresh, and 8-bit text
// shows as UTF-8 where it is valid and as Latin-1 otherwise.
#include "view_fixture.h"

#include "qt/text.h"

#include <QScrollBar>
#include <QTextBlock>

namespace kelvarn::test {
namespace {

using Memos = ViewTest;

TEST_F(Memos, EachLineIsOnScreenBeforeThePauseAfterIt) {
    story.writeLines("coded.txt", "coded", 5);
    Bind(form.CodedFile, "coded.txt");
    form.btnshow.Visible = true;
    view.sync();
    std::vector<QString> atPauses;
    platform.onEvent = [&](const std::string& event) {
        if (event.rfind("sleep", 0) != 0) return;
        view.sync();
        atPauses.push_back(memo("MemoCoded")->toPlainText());
    };
    QTest::mouseClick(view.control("btnshow"), Qt::LeftButton);
    platform.onEvent = nullptr;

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
    for (const char* line : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        form.Memcode.Add(line);
    view.sync();
    EXPECT_EQ(memo("Memcode")->toPlainText(), "a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
}

TEST_F(Memos, EmptyLinesKeepTheirRows) {
    EXPECT_EQ(memo("Memotrans")->toPlainText(), "") << "one empty line at start";
    EXPECT_EQ(memo("Memotrans")->document()->blockCount(), 1);
    form.Memotrans.Add("");
    form.Memotrans.Add("after two empty lines");
    view.sync();
    EXPECT_EQ(memo("Memotrans")->toPlainText(), "\n\nafter two empty lines");
}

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

TEST_F(Memos, TheNewestLineStaysInView) {
    form.Memcode.Visible = true;
    view.sync();
    for (int i = 1; i <= 60; ++i) {
        form.Memcode.Add("line " + std::to_string(i));
        view.sync();
    }
    QPlainTextEdit* m = memo("Memcode");
    EXPECT_GT(m->verticalScrollBar()->value(), 0);
    const QRect caret = m->cursorRect();
    EXPECT_TRUE(m->viewport()->rect().contains(caret.center()));
    EXPECT_EQ(m->textCursor().block().text(), "line 60");
}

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

struct TextCase {
    const char* name;
    std::string bytes;
    QString shown;
};

class EightBitText : public ViewTest, public ::testing::WithParamInterface<TextCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Lines, EightBitText,
    ::testing::Values(TextCase{"ascii", "Agent 007", QStringLiteral("Agent 007")},
                      TextCase{"utf8", "caf\xc3\xa9", QStringLiteral("caf\u00e9")},
                      TextCase{"latin1", "caf\xe9", QStringLiteral("caf\u00e9")},
                      TextCase{"truncatedUtf8", "\xc3", QStringLiteral("\u00c3")},
                      TextCase{"overlong", "\xc0\xaf", QStringLiteral("\u00c0\u00af")},
                      TextCase{"mixed", "\xc3\xa9\xe9", QStringLiteral("\u00c3\u00a9\u00e9")}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

TEST(TypedText, IsKeptAsUtf8) {
    EXPECT_EQ(fromDisplay(QStringLiteral("Zo\u00eb")), "Zo\xc3\xab");
    EXPECT_EQ(keyCharacter(QStringLiteral("\u00eb")), '\xeb');
    EXPECT_EQ(keyCharacter(QStringLiteral("\u20ac")), '?');
    EXPECT_EQ(keyCharacter(QStringLiteral("\r")), '\r');
    EXPECT_EQ(keyCharacter(QString()), '\0');
}

} // namespace
} // namespace kelvarn::test
