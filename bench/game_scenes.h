// The game's screens the benchmarks start from, set up on the control set the way the game's
// own handlers leave them.
#pragma once

#include "core/form/form.h"
#include "core/infiltration/places.h"
#include "view/layout.h"

namespace bench {

inline void hideEverything(kelvarn::TForm1& form) {
    for (const kelvarn::layout::Control& c : kelvarn::layout::controls)
        c.core(form).Visible = false;
}

// The outdoor map on arrival: the map, the figure on its start point and the patrol at its
// start, its timer off unless `patrol`.
inline void outdoorMap(kelvarn::TForm1& form, bool patrol) {
    hideEverything(form);
    form.Backgroundout.Visible = true;
    form.player.Left = kelvarn::startLeft;
    form.player.Top = kelvarn::startTop;
    form.player.Visible = true;
    form.MovinGuard2.Visible = true;
    form.Timer2.Enabled = patrol;
}

// "Take Assignment" just clicked: the briefing is over, the helicopter is about to fly.
inline void takeAssignment(kelvarn::TForm1& form) {
    hideEverything(form);
    form.labexpl.Visible = true;
    form.btntakeClick();
}

} // namespace bench
