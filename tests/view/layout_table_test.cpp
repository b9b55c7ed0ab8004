// The view's layout table and the window's control table say each fact once: a layout row names
// a control of the window, whose field and event the window's table gives, and every control
// that the view draws has one row.
#include "app/control_table.h"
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
        const bool drawn =
            entry.kind() != ControlKind::BarSeries && entry.kind() != ControlKind::Timer;
        EXPECT_EQ(rows, drawn ? 1 : 0) << entry.name;
    }
}

TEST(LayoutTable, EveryButtonRowHasAClickHandlerInTheWindowsTable) {
    for (const layout::Control& row : layout::controls) {
        if (row.kind == layout::Kind::Button) {
            EXPECT_TRUE(std::holds_alternative<OnClick>(row.entry().event)) << row.name;
        }
    }
}

} // namespace
} // namespace kelvarn
