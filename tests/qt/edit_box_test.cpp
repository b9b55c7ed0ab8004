// Edit boxes: the box shows the game's text whenever the game sets it, also when the player
// typed something else in between, and a box takes text of any length.
#include "view_fixture.h"

#include "qt/text.h"

#include <QClipboard>

namespace kelvarn::test {
namespace {

// No timer runs in these tests: a patrol tick would sync the screen and hide a box that missed
// the game's text.
class EditBoxes : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_FALSE(form.Timer1.Enabled || form.Timer2.Enabled || form.Timer3.Enabled);
    }

    void clickInto(const char* name) { QTest::mouseClick(view.control(name), Qt::LeftButton); }
    void selectAll() { QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier); }
    // What the box shows, as the game keeps text.
    std::string shown(const char* name) { return fromDisplay(edit(name)->text()); }
};

TEST_F(EditBoxes, AccessDeniedTypedOverAndRefusedAgainShowsAccessDenied) {
    form.Hacking.Visible = true;
    form.Password.Visible = true;
    view.sync();
    clickInto("Password");
    type("magpi");
    key(Qt::Key_Return);
    ASSERT_EQ(shown("Password"), "access denied");

    selectAll();
    type("x");
    ASSERT_EQ(form.Password.Text, "x");
    key(Qt::Key_Return);
    EXPECT_EQ(form.Password.Text, "access denied");
    EXPECT_EQ(shown("Password"), "access denied");

    // The next keystroke goes on from what the box shows.
    key(Qt::Key_End);
    type("!");
    EXPECT_EQ(form.Password.Text, "access denied!");
    EXPECT_EQ(shown("Password"), "access denied!");
}

TEST_F(EditBoxes, AnEditedPasswordComputedAgainShowsTheComputedOne) {
    story.copyGameData();
    form.Hacking.Visible = true;
    form.Password.Visible = true;
    form.getpassword.Visible = true;
    form.PWD.Visible = true;
    const char* colours[] = {"green", "orange", "purple", "light_blue", "dark_orange", "black"};
    TEdit* formulas[] = {&form.Formula1, &form.Formula2, &form.Formula3,
                         &form.Formula4, &form.Formula5, &form.Formula6};
    for (int i = 0; i < 6; ++i) {
        formulas[i]->Text = colours[i];
        formulas[i]->Visible = true;
    }
    view.sync();

    QTest::mouseClick(view.control("getpassword"), Qt::LeftButton);
    ASSERT_EQ(form.PWD.Text, "MAGPIE");
    ASSERT_EQ(shown("PWD"), "MAGPIE");

    clickInto("PWD");
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    ASSERT_EQ(form.PWD.Text, "MAGPI");

    QTest::mouseClick(view.control("getpassword"), Qt::LeftButton);
    EXPECT_EQ(form.PWD.Text, "MAGPIE");
    EXPECT_EQ(shown("PWD"), "MAGPIE");
}

TEST_F(EditBoxes, TheCodenameBoxTakesAHundredThousandPastedCharacters) {
    form.edtentername.Visible = true;
    view.sync();
    clickInto("edtentername");
    const QString pasted = QString(99999, QLatin1Char('k')) + QLatin1Char('Z');
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(edit("edtentername")->text().size(), 100000);
    EXPECT_TRUE(edit("edtentername")->text() == pasted);
    EXPECT_EQ(form.edtentername.Text.size(), 100000u);
    EXPECT_TRUE(form.edtentername.Text == pasted.toStdString());
}

} // namespace
} // namespace kelvarn::test
