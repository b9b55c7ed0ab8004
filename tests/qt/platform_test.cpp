// QtPlatform: pauses that show the screen first, the message box, the input box and the random
// source.
#include "view_fixture.h"

#include "qt/qt_platform.h"

#include <set>

namespace kelvarn::test {
namespace {

// Runs the real QtPlatform against a live form and window, where other fixtures use a fake
// platform. A test changes the form's fields, then makes a platform call, and looks at the widgets
// or the returned value. Calls that open a modal box block until it closes, so those tests first
// create a BoxAnswerer, whose timer fires inside the box's own event loop, records what was shown
// and answers it.
class QtPlatformTest : public ::testing::Test {
protected:
    StoryDir story;
    // Declaration order matters: the form takes the platform and the view takes both, so the
    // platform is built first and destroyed after them.
    QtPlatform platform{applicationTitle("./P_Kelvarn")};
    TForm1 form{platform};
    FormView view{form, platform, applicationTitle("./P_Kelvarn")};
};

TEST_F(QtPlatformTest, TheViewAttachesItself) {
    EXPECT_EQ(platform.view(), &view);
}

TEST_F(QtPlatformTest, APauseShowsEveryChangeBeforeItBlocks) {
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    form.MemoCoded.Visible = true;
    form.MemoCoded.Add("first line");
    form.labexpl.Caption = "over the city";
    // No view.sync() comes before this, so the pause itself has to bring the widgets up to date
    // and paint.
    platform.Sleep(1);
    auto* memo = qobject_cast<QPlainTextEdit*>(view.control("MemoCoded"));
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(memo->toPlainText(), "first line");
    EXPECT_EQ(view.painted("labexpl").caption, "over the city");
}

TEST_F(QtPlatformTest, APauseRunsNoTimer) {
    form.Timer2.Enabled = true;
    form.MovinGuard2.Visible = true;
    view.sync();
    // Read after the sync, so that only movement during the pause can make a difference.
    const int left = form.MovinGuard2.Left;
    platform.Sleep(250);
    EXPECT_EQ(form.MovinGuard2.Left, left);
    form.Timer2.Enabled = false;
}

TEST_F(QtPlatformTest, MessageBoxHasTheTitleTheTextNoIconAndOneOk) {
    BoxAnswerer answerer;
    platform.ShowMessage("you have been spotted!");
    ASSERT_EQ(answerer.seen.size(), 1u);
    const SeenBox& box = answerer.seen.front();
    EXPECT_EQ(box.title, "P_kelvarn");
    EXPECT_EQ(box.text, "you have been spotted!");
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, 1);
}

struct InputCase {
    const char* name;
    // An engaged but empty QString means OK on an empty field, which is not the same as nullopt.
    std::optional<QString> answer; // nullopt: Cancel
    std::string deflt;
    std::string expected;
};

class InputBox : public QtPlatformTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputBox, OkGivesTheTextAndCancelTheDefault) {
    const InputCase& c = GetParam();
    BoxAnswerer answerer;
    answerer.inputs.push_back(c.answer);
    const std::string reply = platform.InputBox("Codefield", "Enter the right code", c.deflt);
    EXPECT_EQ(reply, c.expected);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen.front().kind, "input");
    EXPECT_EQ(answerer.seen.front().title, "Codefield");
    EXPECT_EQ(answerer.seen.front().text, "Enter the right code");
}

// With an empty default, okEmpty and cancel both return ""; cancelGivesDefault tells them apart,
// since only the default can supply "007". okUtf8 checks the encoding: the single character U+00E9
// comes back as the two bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Answers, InputBox,
    ::testing::Values(InputCase{"ok", QStringLiteral("123"), "", "123"},
                      InputCase{"okEmpty", QString(), "", ""},
                      InputCase{"okUtf8", QStringLiteral("\u00e9"), "", "\xc3\xa9"},
                      InputCase{"cancel", std::nullopt, "", ""},
                      InputCase{"cancelGivesDefault", std::nullopt, "007", "007"}),
    [](const ::testing::TestParamInfo<InputCase>& p) { return std::string(p.param.name); });

TEST_F(QtPlatformTest, InputBoxShowsTheDefaultAndEscapeGivesIt) {
    BoxAnswerer answerer;
    QString shown;
    // Runs before the answerer touches the dialog, so textValue() is still the default that
    // InputBox put there.
    answerer.onBox = [&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        shown = dialog->textValue();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    };
    EXPECT_EQ(platform.InputBox("Codefield", "Enter the right code", "42"), "42");
    EXPECT_EQ(shown, "42");
}

// The code boxes open over neither the codefield memo nor the chart, and on the screen.
TEST_F(QtPlatformTest, TheCodeBoxLeavesTheCodefieldAndTheChartInView) {
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const bool door2 : {false, true}) {
        // Door 1 shows its codefield in the memo; door 2 the memo and the chart beside it.
        form.Memcode.Visible = true;
        form.Chart1.Visible = door2;
        view.sync();
        BoxAnswerer answerer;
        QRect box, memo, chart, screen;
        // The rectangles are taken while the dialog is open, all in global coordinates so that
        // they can be compared.
        answerer.onBox = [&](QWidget* w) {
            box = w->frameGeometry();
            screen = w->screen()->availableGeometry();
            const auto global = [&](const char* name) {
                const QWidget* c = view.control(name);
                return QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
            };
            memo = global("Memcode");
            chart = global("Chart1");
        };
        answerer.inputs.push_back(QStringLiteral("571"));
        EXPECT_EQ(platform.InputBox("Codefield", "Enter the right code", ""), "571");
        // An empty rectangle intersects nothing, so the checks below would pass without a box ever
        // having been measured.
        ASSERT_FALSE(box.isEmpty());
        EXPECT_FALSE(box.intersects(memo)) << (door2 ? "door 2" : "door 1");
        if (door2) {
            EXPECT_FALSE(box.intersects(chart));
        }
        EXPECT_TRUE(screen.contains(box)) << (door2 ? "door 2" : "door 1");
    }
}

TEST_F(QtPlatformTest, RandomStaysInRangeAndReachesEveryValue) {
    platform.Randomize();
    std::set<int> seen;
    // With six equally likely values, the chance that 2000 draws miss one is below 1 in 10^150.
    for (int i = 0; i < 2000; ++i) {
        const int v = platform.Random(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(platform.Random(1), 0);
    EXPECT_EQ(platform.Random(0), 0);
}

TEST_F(QtPlatformTest, TwoReseedsInOneClickDiffer) {
    platform.Randomize();
    const std::uint32_t first = platform.seed();
    // Follows at once, so a seed taken only from a coarse clock would repeat here.
    platform.Randomize();
    EXPECT_NE(platform.seed(), first);
}

} // namespace
} // namespace kelvarn::test
