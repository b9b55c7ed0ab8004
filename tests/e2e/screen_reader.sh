#!/usr/bin/env bash
# A whole game by keyboard alone, as a player who relies on a screen reader plays it: the real
# program under a virtual X server and a window manager (openbox), with Orca, Debian's screen
# reader, on an accessibility bus of its own. Orca needs no synthesizer here: its debug log names
# each utterance. The player moves the focus with Tab until Orca names the button or box wanted,
# presses it with Space or types into it, walks the maps with the arrow keys and answers the code
# boxes (three wrong codes at door 1, one at door 2). What Orca spoke must hold, in order, every
# text of tests/support/heard.txt, the boxes' texts and "wrong code" after each wrong code that
# only opens the box again.
#
#   screen_reader.sh GAME XPROBE STORY
#
# Exit status 0: it holds; 1: it does not; 77: skipped (Xvfb, xdotool, openbox, orca or
# dbus-run-session missing).
set -uo pipefail

game=$(realpath "${1:?usage: screen_reader.sh GAME XPROBE STORY}")
probe=$(realpath "${2:?}")
story=$(realpath "${3:?}")
here=$(cd "$(dirname "$0")" && pwd)
heard_table="$here/../support/heard.txt"

# shellcheck source=desktop.sh
. "$here/desktop.sh"
need_tools "xvfb xdotool x11-utils openbox orca" Xvfb xdotool xprop openbox orca
# Inside a D-Bus session of its own, where the accessibility bus and Orca live.
in_own_dbus_session reader "$0" "$@"

orca_pid="" game_pid=""
cleanup() {
    # Orca may take its time to end: it is not waited for long.
    stop_processes "$game_pid" "$orca_pid" "$bus_pid" "$wm_pid" "$xvfb_pid"
}
trap cleanup EXIT

log="$work/orca.log"
said() { grep -a "SPEECH OUTPUT: '" "$log" 2>/dev/null | sed "s/.*SPEECH OUTPUT: '//; s/'[ ]*{.*//"; }
fail() {
    echo "FAIL: $*"
    echo "--- Orca said (last 40):"
    said | tail -n 40
    # KELVARN_KEEP_LOG=FILE keeps Orca's whole log for a look at what it did.
    [ -n "${KELVARN_KEEP_LOG:-}" ] && cp "$log" "$KELVARN_KEEP_LOG"
    for f in game.err orca.out; do
        [ -s "$work/$f" ] && { echo "--- $f:"; tail -c 4000 "$work/$f"; }
    done
    exit 1
}

own_home
open_screen 1024x768
start_accessibility_bus

# Orca's preferences of its own; each line of its log is written at once, so that the test reads
# what was said so far.
prefs="$work/orca"
mkdir -p "$prefs"
cat >"$prefs/orca-customizations.py" <<'PY'
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
PY
orca --replace -u "$prefs" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!

# Waits until Orca has said something that starts with TEXT, after the MARK'th utterance.
mark=0
# Every wait is three times what a quiet machine needs: with Orca busy, each key waits for its
# answer to the accessibility bus (half a second at most) before the game gets it.
wait_said() { # text seconds
    local end=$((SECONDS + 3 * $2))
    until said | tail -n +$((mark + 1)) | grep -qF -- "$1"; do
        [ $SECONDS -lt $end ] || fail "Orca did not say \"$1\" within $2 s"
        kill -0 "$game_pid" 2>/dev/null || [ -z "$game_pid" ] || fail "the game ended"
        sleep 0.1
    done
}
remember() { mark=$(said | wc -l); }
wait_said "Screen reader on" 30

(cd "$story" && exec "$game") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
wait_window "$game_pid"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
wait_said "Press Enter" 20

key() { xdotool key --delay 30 "$@"; }
# Tab until Orca names WHAT (a button or box as it reads it), at most 30 times. After each Tab
# the player waits until Orca has named the control that took the focus.
focus_on() { # what
    local i end
    for i in $(seq 1 30); do
        remember
        key Tab
        end=$((SECONDS + 30))
        until said | tail -n +$((mark + 1)) | grep -qE -- ' (push button|text)\.$'; do
            [ $SECONDS -lt $end ] || break
            sleep 0.05
        done
        said | tail -n +$((mark + 1)) | grep -qF -- "$1" && return
    done
    fail "Tab never reached \"$1\""
}
press() { # button
    focus_on "$1 push button"
    remember
    key space
}
fill() { # box text
    focus_on "$1 text"
    xdotool type --delay 20 "$2"
}
light() {
    "$probe" pixel "$window" "$1" "$2" | awk '{ exit !(($1 + $2 + $3) / 3 > 140) }'
}
wait_light() { # x y seconds what
    local end=$((SECONDS + $3))
    until light "$1" "$2"; do
        [ $SECONDS -lt $end ] || fail "$4 did not show within $3 s"
        sleep 0.1
    done
}
box() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_box() { # title seconds
    local end=$((SECONDS + $2)) id=""
    until id=$(box "$1") && [ -n "$id" ]; do
        [ $SECONDS -lt $end ] || fail "no box \"$1\" within $2 s"
        sleep 0.05
    done
    echo "$id"
}
# Opens of a code box so far, and those that came again after a wrong code.
asked=0
again=0
answer() { # code [again]: into the code box open now, then Enter
    local id end
    id=$(wait_box Codefield 20)
    asked=$((asked + 1))
    # The player types once Orca has read the box's field, which then has the focus; a box that
    # opens again after a wrong code is told as "Wrong code".
    end=$((SECONDS + 60))
    if [ "${2:-}" = again ]; then
        again=$((again + 1))
        until [ "$(said | grep -c "Wrong code")" -ge $again ]; do
            [ $SECONDS -lt $end ] || fail "Orca did not say \"Wrong code\" when code box $asked opened again"
            sleep 0.1
        done
    else
        # Orca reads the field when it presents the box; at times it does not present a box
        # that opens as another window closes, and the player, whose focus is in the field
        # anyway, types after a while.
        end=$((SECONDS + 15))
        until said | tail -n +$((mark + 1)) | grep -qF "Enter the right code text"; do
            [ $SECONDS -lt $end ] || { echo "note: Orca did not read code box $asked's field"; break; }
            sleep 0.1
        done
    fi
    remember
    xdotool type --delay 20 "$1"
    key Return
    # The box closes, or opens again after a wrong code.
    for _ in $(seq 1 50); do
        [ "$(box Codefield)" != "$id" ] && break
        sleep 0.05
    done
}
walk() {
    while [ $# -gt 0 ]; do
        xdotool key --delay 1 --repeat "$2" --repeat-delay 1 "$1"
        shift 2
    done
}
# The guard-free ways into the door zones; spotted anyway (the patrol's timing), the player
# closes the box and walks again from the drop zone.
route() { # outdoor|indoor
    local try
    for try in 1 2 3; do
        if [ "$1" = outdoor ]; then
            walk Right 72 Up 113 Left 129 Up 7 Left 22 Up 30 Left 26 Up 26 Right 40 Up 135 \
                Right 50 Up 71 Right 14 Up 14
        else
            walk Left 192 Up 113 Right 16 Up 56 Right 71 Up 8 Right 40 Up 135 Right 50 Up 71 \
                Right 14 Up 14
        fi
        sleep 1
        [ -n "$(box P_kelvarn)" ] || return
        echo "spotted on try $try; walking again"
        xdotool windowfocus "$(box P_kelvarn)" 2>/dev/null
        key Return
        sleep 0.5
        xdotool windowfocus --sync "$window" 2>/dev/null
    done
    fail "spotted three times"
}

remember
key Return
wait_said "Enter Your Codename" 10
fill Codename Nightjar
key Return
wait_said "At 7:15 this morning" 10
press "Show Message"

press Decode
wait_said "decoding complete" 30
press "Your Assignment"
wait_said "VIZ is planning" 30
press "Take Assignment"
wait_said "Use the arrow keys to move" 30
wait_light 200 150 60 "the outdoor map"
xdotool windowfocus --sync "$window" 2>/dev/null

remember
route outdoor
answer 111
answer 222 again
answer 333 again
wait_said " times the wrong code! Try again!" 10
xdotool windowfocus "$(wait_box P_kelvarn 5)" 2>/dev/null
key Return
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
remember
route outdoor
answer 384
wait_light 200 150 10 "the indoor map"
xdotool windowfocus --sync "$window" 2>/dev/null
remember
route indoor
answer 222
answer 571 again
wait_said "Press Space" 20
xdotool windowfocus --sync "$window" 2>/dev/null
remember
key space
wait_said "formula" 10
fill "Formula colour for red" green
fill "Formula colour for blue" orange
fill "Formula colour for yellow" purple
fill "Formula colour for pink" light_blue
fill "Formula colour for brown" dark_orange
fill "Formula colour for white" black
press "Compute Password"
wait_said "MAGPIE" 10
fill Password MAGPIE
key Return
wait_said "Thank you for playing kelvarn" 40
press "Play again"
wait_said "Enter Your Codename" 10

# Everything of the table, in its order, among all that was said.
said >"$work/said.txt"
at=0
while IFS= read -r text; do
    case "$text" in '' | '#'*) continue ;; esac
    next=$(tail -n +$((at + 1)) "$work/said.txt" | grep -nF -m 1 -- "$text" | cut -d: -f1)
    [ -n "$next" ] || fail "Orca did not say \"$text\" after utterance $at: $(sed -n "${at}p" "$work/said.txt")"
    at=$((at + next))
done <"$heard_table"
# "Wrong code" after each wrong code that opened the box again, and only then.
wrong=$(grep -c "Wrong code" "$work/said.txt")
[ "$wrong" -eq 3 ] || fail "Orca said \"Wrong code\" $wrong times, not 3"
echo "OK: Orca said every text of the table in order ($(wc -l <"$work/said.txt") utterances)"
