// The player's steps, the wall pass, the door zone, the guards and the patrol.
#include "core/form/form.h"
#include "core/infiltration/places.h"
#include "core/infiltration/sightlines.h"
#include "core/infiltration/walls.h"

namespace kelvarn {

void TForm1::FormKeyDown(std::uint16_t key) {
    if (!player.Visible) return;
    bool moved = false;
    if (key == VK_RIGHT) {
        player.Left = player.Left + 1;
        moved = true;
    }
    if (key == VK_LEFT) {
        player.Left = player.Left - 1;
        moved = true;
    }
    if (key == VK_UP) {
        player.Top = player.Top - 1;
        moved = true;
    }
    if (key == VK_DOWN) {
        player.Top = player.Top + 1;
        moved = true;
    }
    if (!moved) return;
    CollisionRisk();
    Guarded();
}

void TForm1::toStartPoint() {
    player.Left = startLeft;
    player.Top = startTop;
}

void TForm1::CollisionRisk() {
    wallPass();
    doorZoneTest();
}

void TForm1::wallPass() {
    applyWallRules(player.Left, player.Top);
}

void TForm1::doorZoneTest() {
    // Door 1: the zone holds the patrol on either map, but opens door 1 only outdoors.
    if (doorZone.contains(player.Left, player.Top)) {
        Timer2.Enabled = false;
        MovinGuard1.Visible = false;
        MovinGuard2.Visible = false;
        if (Backgroundout.Visible) {
            Backgroundout.Visible = false;
            player.Visible = false;
            if (code1()) {
                Backgroundin.Visible = true;
                toStartPoint();
                player.Visible = true;
                Timer2.Enabled = true;
                Timer3.Enabled = true;
            }
        }
    }
    // Door 2, tested again on the position door 1 left: after door 1 the figure stands on the
    // start point, so this does nothing in the same step.
    if (doorZone.contains(player.Left, player.Top)) {
        Timer2.Enabled = false;
        if (Backgroundin.Visible) {
            Backgroundin.Visible = false;
            player.Visible = false;
            if (code2()) {
                Hacking.Visible = true;
                Password.Visible = true;
                Memcode.Visible = false;
                labBegin.Caption = pressSpace;
                labBegin.Visible = true;
            }
        }
    }
}

void TForm1::Guarded() {
    bool groupApplies = true;
    Applies group = Applies::Always;
    bool first = true;
    for (const SightLine& line : sightLines) {
        // Each map is tested once, before its group of lines.
        if (first || line.applies != group) {
            group = line.applies;
            groupApplies = group == Applies::Always    ? true
                           : group == Applies::Outdoor ? Backgroundout.Visible
                                                       : Backgroundin.Visible;
            first = false;
        }
        if (!groupApplies) continue;

        bool spotted = false;
        bool inPatrolRow = player.Top >= line.from && player.Top <= line.to;
        switch (line.watch) {
        case Watch::PatrolRight:
            spotted = MovinGuard1.Visible && player.Left >= MovinGuard1.Left && inPatrolRow;
            break;
        case Watch::PatrolLeft:
            spotted = MovinGuard2.Visible && player.Left <= MovinGuard2.Left && inPatrolRow;
            break;
        case Watch::Line:
            spotted = onLine(line, player.Left, player.Top);
            break;
        }
        if (spotted) {
            platform_.ShowMessage("you have been spotted!");
            toStartPoint();
        }
    }
}

void TForm1::Timer2Timer() {
    if (MovinGuard2.Visible && MovinGuard2.Left > patrolLeftTurn)
        MovinGuard2.Left = MovinGuard2.Left - patrolStride;
    // The turn happens in the tick that reaches it, whether the picture is shown or not.
    if (MovinGuard2.Left <= patrolLeftTurn) {
        MovinGuard2.Visible = false;
        MovinGuard1.Left = MovinGuard2.Left;
        MovinGuard1.Visible = true;
        Timer2.Enabled = false;
        Timer3.Enabled = true;
    }
}

void TForm1::Timer3Timer() {
    if (MovinGuard1.Visible && MovinGuard1.Left < patrolRightTurn)
        MovinGuard1.Left = MovinGuard1.Left + patrolStride;
    if (MovinGuard1.Left >= patrolRightTurn) {
        MovinGuard1.Visible = false;
        MovinGuard2.Left = MovinGuard1.Left;
        MovinGuard2.Visible = true;
        Timer2.Enabled = true;
        Timer3.Enabled = false;
    }
}

} // namespace kelvarn
