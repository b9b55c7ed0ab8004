// The view's layout table and the window's control table say each fact once: a layout row names
// a control of the window, whose field and event the window's table gives, and every control
// that the view draws has one row.
#include "core/form/control_table.h"
#include "view/layout.h"

#include <gtest/gtest.h>

#include <variant>

namespace kelvarn {
namespace {

TEST(LayoutTable, EachRowNamesAControlOfItsOwnKindInTheWindowsTable) {
    for (const layout::Control& row : layout::controls) {
        const ControlEntry* entry = findControl(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(&row.entry(), entry) << row.name;
        EXPECT_EQ(kindName(entry->kind()), kindName(layout::coreKind(row.kind))) << row.name;
    }
}

TEST(LayoutTable, EveryControlThatTheViewDrawsHasExactlyOneRow) {
    for (const ControlEntry& entry : controlTable) {
        int rows = 0;
        for (const layout::Control& row : layout::controls)
            if (row.name == entry.name) ++rows;
        EXPECT_EQ(rows, layout::isDrawn(entry.kind()) ? 1 : 0) << entry.name;
    }
}

TEST(LayoutTable, EveryButtonRowHasAClickHandlerInTheWindowsTable) {
    for (const layout::Control& row : layout::controls) {
        if (row.kind == layout::Kind::Button) {
            EXPECT_TRUE(std::holds_alternative<OnClick>(row.entry().event)) << row.name;
        }
    }
}

// What a screen reader says comes with each row: a name and a description for every control
// (a label's name stands while its caption is empty), a button named by the caption it shows,
// and the window named after the game.
TEST(LayoutTable, EveryRowAndTheWindowCarryANameAndADescriptionForScreenReaders) {
    const auto blank = [](std::string_view text) {
        return text.find_first_not_of(' ') == std::string_view::npos;
    };
    for (const layout::Control& row : layout::controls) {
        EXPECT_FALSE(blank(row.accessibleName)) << row.name;
        EXPECT_FALSE(blank(row.accessibleDescription)) << row.name;
        if (row.kind == layout::Kind::Button) {
            EXPECT_EQ(row.accessibleName, row.caption) << row.name;
        }
    }
    EXPECT_EQ(layout::windowAccessibleName, "Kelvarn");
    EXPECT_FALSE(blank(layout::windowAccessibleDescription));
}

// The page stacks its elements by these levels: no two rows share one, and the boxes, memos,
// buttons and the chart lie above every label and picture (the map's pictures never cover the
// chart or a box), each group in the table's order.
TEST(LayoutTable, ControlsWithAWindowOfTheirOwnLieAboveThePaintedOnes) {
    const auto& rows = layout::controls;
    for (std::size_t a = 0; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            const bool aPainted = layout::isPainted(rows[a].kind);
            const bool bPainted = layout::isPainted(rows[b].kind);
            const bool aBelow = layout::stackingLevel(a) < layout::stackingLevel(b);
            if (aPainted == bPainted) {
                EXPECT_TRUE(aBelow) << rows[a].name << " and " << rows[b].name;
            } else {
                EXPECT_EQ(aBelow, aPainted) << rows[a].name << " and " << rows[b].name;
            }
        }
    }
}

} // namespace
} // namespace kelvarn
