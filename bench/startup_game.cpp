// The game's own start path (the one P_Kelvarn runs), quitting at the first paint of the title
// screen.
#include "first_paint.h"
#include "floor_window.h"
#include "qt/form_view.h"
#include "qt/game.h"
#include "view/layout.h"

#include <algorithm>

namespace {

using kelvarn::layout::Kind;

constexpr auto count(Kind kind) {
    return std::count_if(kelvarn::layout::controls.begin(), kelvarn::layout::controls.end(),
                         [kind](const kelvarn::layout::Control& c) { return c.kind == kind; });
}

// The floor holds as many widgets of each kind as the game's window.
static_assert(count(Kind::Edit) == floor_window::edits);
static_assert(count(Kind::Button) == floor_window::buttons);
static_assert(count(Kind::Memo) == floor_window::memos);
static_assert(count(Kind::Chart) == floor_window::charts);

} // namespace

int main(int argc, char** argv) {
    return kelvarn::runGame(argc, argv,
                            [](kelvarn::FormView& view) { new bench::FirstPaintExit(&view); });
}
