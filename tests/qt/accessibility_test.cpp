// What a screen reader finds in the window: every control named and described, the painted
// labels and pictures as children of the window, labels named by their captions, buttons by
// theirs, the chart by its title with its bars read out, and the topmost control at a point.
#include "view_fixture.h"

#include "core/form/control_table.h"
#include "qt/accessibility.h"

#include <QAccessible>

#include <set>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvarn::test {
namespace {

constexpr const char* chartTitle = "Analysis of codefield to get access to VIZ intelligence room";

// Controls that are seen on screen; the timers are not, and the bar series is read out through
// the chart.
bool onScreen(const ControlEntry& entry) {
    return layout::isDrawn(entry.kind());
}

bool isPainted(const ControlEntry& entry) {
    const layout::Control* row = layout::find(entry.name);
    return row && layout::isPainted(row->kind);
}

QString name(QAccessibleInterface* a) {
    return a ? a->text(QAccessible::Name) : QString();
}

class Accessibility : public ViewTest {
protected:
    // Wired as the game wires it, before the window is shown.
    void SetUp() override {
        accessibility::attach(view);
        ViewTest::SetUp();
    }

    QAccessibleInterface* windowInterface() { return QAccessible::queryAccessibleInterface(&view); }

    // A control's interface: its widget's, or for a painted one the window's child that stands
    // for it.
    QAccessibleInterface* accessible(std::string_view control) {
        if (QWidget* widget = view.control(control))
            return QAccessible::queryAccessibleInterface(widget);
        QAccessibleInterface* window = windowInterface();
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* c = window->child(i);
            if (accessibility::paintedControl(c) == control) return c;
        }
        return nullptr;
    }

    QRect onScreenRect(int left, int top, int width, int height) {
        return QRect(view.mapToGlobal(QPoint(left, top)), QSize(width, height));
    }

    void plot() {
        form.Chart1.View3D = false;
        form.Chart1.Visible = true;
        form.Chart1.Title.assign(1, chartTitle);
        form.Series1.Clear();
        for (double bar : {8, 25, 4, 15, 2, 35, 13, 28, 7, 12})
            form.Series1.Add(bar, "", clTeeColor);
        view.sync();
        QApplication::processEvents();
    }
};

// Walks every control twice: as the title screen stands, and with every label emptied and every
// control shown, so that neither an empty caption nor a state leaves a control unnamed.
TEST_F(Accessibility, EveryControlOnScreenIsNamedDescribedAndAChildOfTheWindow) {
    for (const bool emptied : {false, true}) {
        if (emptied) {
            forEachControl(form, [](const ControlEntry&, auto& control) {
                using Control = std::remove_cvref_t<decltype(control)>;
                if constexpr (std::is_same_v<Control, TLabel>) control.Caption.clear();
                if constexpr (std::is_base_of_v<TControl, Control>) control.Visible = true;
            });
            view.sync();
        }
        QAccessibleInterface* window = windowInterface();
        ASSERT_NE(window, nullptr);
        for (const ControlEntry& entry : controlTable) {
            if (!onScreen(entry)) continue;
            const std::string control(entry.name);
            QAccessibleInterface* a = accessible(entry.name);
            ASSERT_NE(a, nullptr) << control << (emptied ? " (emptied)" : "");
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << control << (emptied ? " (emptied)" : "");
            EXPECT_FALSE(a->text(QAccessible::Description).trimmed().isEmpty()) << control;
            EXPECT_EQ(a->parent(), window) << control;
            const int index = window->indexOfChild(a);
            ASSERT_GE(index, 0) << control;
            EXPECT_EQ(window->child(index), a) << control;
            if (isPainted(entry)) {
                EXPECT_EQ(a->role(), entry.kind() == ControlKind::Label ? QAccessible::StaticText
                                                                        : QAccessible::Graphic)
                    << control;
            }
        }
    }
}

TEST_F(Accessibility, TheWindowIsNamedAfterTheGameAndCountsItsPaintedChildren) {
    QAccessibleInterface* window = windowInterface();
    EXPECT_EQ(name(window), "Kelvarn");
    int painted = 0;
    for (const ControlEntry& entry : controlTable)
        painted += isPainted(entry) ? 1 : 0;
    int found = 0;
    std::set<std::string_view> seen;
    for (int i = 0; i < window->childCount(); ++i) {
        const std::string_view control = accessibility::paintedControl(window->child(i));
        if (control.empty()) continue;
        ++found;
        EXPECT_TRUE(seen.insert(control).second) << std::string(control) << " twice";
    }
    EXPECT_EQ(found, painted);
    EXPECT_EQ(window->child(window->childCount()), nullptr);
}

TEST_F(Accessibility, ButtonsAreNamedByTheirCaptions) {
    for (const ControlEntry& entry : controlTable) {
        if (entry.kind() != ControlKind::Button) continue;
        auto* button = qobject_cast<QPushButton*>(view.control(entry.name));
        ASSERT_NE(button, nullptr) << std::string(entry.name);
        EXPECT_EQ(name(accessible(entry.name)), button->text()) << std::string(entry.name);
    }
}

TEST_F(Accessibility, LabelsAreNamedByTheirCaptionAndByTheTableWhileEmpty) {
    EXPECT_EQ(name(accessible("Label1")), "Kelvarn");
    EXPECT_EQ(name(accessible("labBegin")), "Press Enter");
    EXPECT_EQ(name(accessible("Label3")), "Briefing heading");

    form.Label3.Caption = "At 7:15 this morning we have intercepted a coded message:";
    form.Label3.Visible = true;
    view.sync();
    EXPECT_EQ(name(accessible("Label3")),
              "At 7:15 this morning we have intercepted a coded message:");

    form.Label3.Caption.clear();
    view.sync();
    EXPECT_EQ(name(accessible("Label3")), "Briefing heading");
}

TEST_F(Accessibility, AControlIsInvisibleWhileHiddenAndStandsWhereItIsDrawn) {
    QAccessibleInterface* player = accessible("player");
    QAccessibleInterface* box = accessible("edtentername");
    EXPECT_TRUE(player->state().invisible);
    EXPECT_TRUE(box->state().invisible);

    form.player.Visible = true;
    form.edtentername.Visible = true;
    view.sync();
    EXPECT_FALSE(player->state().invisible);
    EXPECT_FALSE(box->state().invisible);
    EXPECT_EQ(player->rect(), onScreenRect(440, -8, 41, 41));
    EXPECT_EQ(box->rect(), onScreenRect(248, 216, 121, 21));

    form.player.Left = 100;
    form.player.Top = 120;
    view.sync();
    EXPECT_EQ(player->rect(), onScreenRect(100, 120, 41, 41));
}

// Accessibility learns of the painted controls from the window, which tells its listeners each
// time one is shown or hidden or a label gets a new caption, and only then. (Offscreen no screen
// reader listens, so Qt drops what accessibility makes of it.)
TEST_F(Accessibility, TheWindowTellsWhenAPaintedControlShowsHidesOrIsRecaptioned) {
    std::vector<std::string> heard;
    QObject::connect(&view, &FormView::paintedChanged, &view,
                     [&heard](std::string_view control, bool shownOrHidden, bool captionChanged) {
                         heard.push_back(std::string(control) +
                                         (shownOrHidden ? " shown/hidden" : "") +
                                         (captionChanged ? " recaptioned" : ""));
                     });

    form.player.Visible = true;
    form.edtentername.Visible = true; // a widget speaks for itself
    view.sync();
    form.Label3.Caption = "At 7:15 this morning we have intercepted a coded message:";
    view.sync();
    form.player.Left = 100; // moving is no news
    view.sync();
    view.sync(); // nor is a sync that changes nothing
    form.player.Visible = false;
    form.Label1.Caption = "Thank you for playing kelvarn";
    form.Label1.Visible = false;
    view.sync();

    EXPECT_EQ(heard,
              (std::vector<std::string>{"player shown/hidden", "Label3 recaptioned",
                                        "Label1 shown/hidden recaptioned", "player shown/hidden"}));
}

// Where accessibility tells assistive clients of a painted control shown, hidden or recaptioned:
// the window's child that stands for it, found among the widgets and notifications too.
TEST_F(Accessibility, EachPaintedControlIsFoundForWhatIsToldOfIt) {
    for (const layout::Control& row : layout::controls) {
        if (!layout::isPainted(row.kind)) continue;
        QAccessibleInterface* c = accessibility::paintedInterface(view, row.name);
        ASSERT_NE(c, nullptr) << row.name;
        EXPECT_EQ(accessibility::paintedControl(c), row.name);
    }
    EXPECT_EQ(accessibility::paintedInterface(view, "btnshow"), nullptr);
}

TEST_F(Accessibility, ThePointFindsTheTopmostVisibleControl) {
    hideEverything();
    form.Backgroundout.Visible = true;
    form.player.Visible = true;
    form.player.Left = 100;
    form.player.Top = 100;
    form.edtentername.Visible = true;
    view.sync();
    QAccessibleInterface* window = windowInterface();
    const auto at = [&](int x, int y) {
        const QPoint p = view.mapToGlobal(QPoint(x, y));
        return window->childAt(p.x(), p.y());
    };
    EXPECT_EQ(at(110, 110), accessible("player"));        // the player over the map
    EXPECT_EQ(at(300, 400), accessible("Backgroundout")); // the map alone
    EXPECT_EQ(at(250, 220), accessible("edtentername"));  // a box over the map
    EXPECT_EQ(at(684, 448), nullptr);                     // beyond the map, nothing
    form.player.Visible = false;
    view.sync();
    EXPECT_EQ(at(110, 110), accessible("Backgroundout")); // a hidden control is passed over
}

TEST_F(Accessibility, TheChartIsNamedByItsTitleAndReadsItsBarsOut) {
    QAccessibleInterface* chart = accessible("Chart1");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Chart);
    EXPECT_EQ(name(chart), "Analysis chart");

    plot();
    EXPECT_EQ(name(chart), chartTitle);
    const QString description = chart->text(QAccessible::Description);
    EXPECT_TRUE(description.contains("0: 8, 1: 25, 2: 4, 3: 15, 4: 2, 5: 35, 6: 13, 7: 28, 8: 7, "
                                     "9: 12"))
        << description.toStdString();
}

} // namespace
} // namespace kelvarn::test

namespace kelvarn::test {
namespace {

// Every text the game shows a player is told as it appears, in its order; moving, typing and
// what was told already are no news.
TEST_F(Accessibility, TheWindowTellsEachTextAsItAppearsInItsOrder) {
    QStringList told;
    QObject::connect(&view, &FormView::textShown, &view,
                     [&told](const QString& text) { told << text; });
    hideEverything();
    view.sync();

    form.labentername.Caption = "Enter Your Codename";
    form.labentername.Visible = true; // shown with its caption
    view.sync();
    form.labentername.Left += 5; // moved: no news
    view.sync();
    form.MemoCoded.Add("first line");
    form.MemoCoded.Visible = true; // shown: the lines it holds
    view.sync();
    form.MemoCoded.Add("second line");
    form.MemoCoded.Add(""); // a blank line is not read
    view.sync();
    form.MemoCoded.Clear();
    form.MemoCoded.Add("after the clear");
    view.sync();
    form.Password.Visible = true;
    view.sync();
    edit("Password")->setFocus();
    QTest::keyClicks(edit("Password"), "typed"); // the player's typing: no news
    form.Password.Text = "access denied";        // the game's text in the box
    view.sync();
    plot();
    view.sync(); // told once
    form.labentername.Caption = "Hidden caption";
    form.labentername.Visible = false; // a hidden label tells nothing
    view.sync();

    EXPECT_EQ(told.join(" | "),
              (QStringList{"Enter Your Codename", "first line", "second line", "after the clear",
                           "access denied",
                           QString(chartTitle) + ": 0: 8, 1: 25, 2: 4, 3: 15, 4: 2, 5: 35, "
                                                 "6: 13, 7: 28, 8: 7, 9: 12"})
                  .join(" | "));
}

// A box or button that the game shows while the window itself has the focus gets no focus; a
// player who does not see it hears that Tab goes there. Not while a control has the focus, and
// not for a memo alone, whose lines are told anyway.
TEST_F(Accessibility, ABoxOrButtonShownWhileTheWindowHasTheFocusIsToldWithTheTabKey) {
    story.writeLines("coded.txt", "coded", 5);
    story.writeLines("translation.txt", "translation", 7);
    QStringList told;
    QObject::connect(&view, &FormView::textShown, &view,
                     [&told](const QString& text) { told << text; });
    const auto heard = [&told] {
        const QString all = told.join(" | ");
        told.clear();
        return all;
    };

    key(Qt::Key_Return); // the codename prompt
    EXPECT_EQ(heard(), "Enter Your Codename | Press Tab for Codename");
    key(Qt::Key_Tab);
    type("Nightjar");
    key(Qt::Key_Return); // the box hides itself: the window has the focus again
    EXPECT_EQ(heard(), "At 7:15 this morning we have intercepted a coded message: | "
                       "Press Tab for Show Message");
    key(Qt::Key_Tab);
    key(Qt::Key_Return); // "Show Message" keeps the focus while "Decode" appears
    EXPECT_FALSE(heard().contains("Press Tab"));
    ASSERT_TRUE(form.btndecode.Visible);

    // Where Tab goes first is told, when it is among the controls shown: the cube puzzle's
    // explanation before its boxes.
    hideEverything();
    form.labBegin.Caption = "Press Space";
    view.sync();
    ASSERT_TRUE(windowHasFocus());
    heard();
    key(Qt::Key_Space);
    ASSERT_TRUE(form.Cubexpl.Visible);
    const QString puzzle = heard();
    EXPECT_EQ(puzzle.count("Press Tab for "), 1) << puzzle.toStdString();
    EXPECT_TRUE(puzzle.endsWith("Press Tab for Cube puzzle")) << puzzle.toStdString();
    // A memo shown alone, as a door's codefield: its lines, no Tab.
    hideEverything();
    view.sync();
    heard();
    form.Memcode.Visible = true;
    view.sync();
    EXPECT_FALSE(heard().contains("Press Tab"));
}

// A screen reader hears each text as a notification of the window that shows.
TEST_F(Accessibility, EachTextToldShowsANotificationOfTheWindow) {
    QAccessibleInterface* window = windowInterface();
    const auto notifications = [&] {
        QStringList out;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* c = window->child(i);
            if (c && c->role() == QAccessible::Notification && !c->state().invisible)
                out << c->text(QAccessible::Name);
        }
        return out;
    };
    EXPECT_TRUE(notifications().isEmpty());
    emit view.textShown(QStringLiteral("one"));
    emit view.textShown(QStringLiteral("two"));
    EXPECT_EQ(notifications().join(" | "), "one | two");
}

} // namespace
} // namespace kelvarn::test
