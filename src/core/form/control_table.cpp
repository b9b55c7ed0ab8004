/*
 * Finds table entries by name and gives control kinds their names. Both lookups go through one
 * template, so they match names alike.
 */
#include "core/form/control_table.h"

#include <algorithm>

namespace kelvarn {

namespace {

// Searches in table order and returns the first match. The pointer leads into the table itself,
// which is static, so it stays valid.
template <class Table>
const typename Table::value_type* findByName(const Table& table, std::string_view name) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [name](const auto& entry) { return entry.name == name; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

const ControlEntry* findControl(std::string_view name) {
    return findByName(controlTable, name);
}

const GlobalEntry* findGlobal(std::string_view name) {
    return findByName(globalTable, name);
}

std::string_view kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return "Label";
    case ControlKind::Edit:
        return "Edit";
    case ControlKind::Button:
        return "Button";
    case ControlKind::Image:
        return "Image";
    case ControlKind::Memo:
        return "Memo";
    case ControlKind::Chart:
        return "Chart";
    case ControlKind::BarSeries:
        return "BarSeries";
    case ControlKind::Timer:
        return "Timer";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

} // namespace kelvarn
