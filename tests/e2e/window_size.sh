#!/usr/bin/env bash
# The window at any size, on the real program under a virtual X server with a window manager
# (openbox), real keys from xdotool and pixels read by kelvarn-xprobe:
#   scale2      at QT_SCALE_FACTOR=2 on a 1280 x 800 screen the whole window, its frame included,
#               is on the screen, the game's area in it keeps its shape, and the game plays on to
#               the briefing;
#   fullscreen  on a 1920 x 1080 screen, on the outdoor map: F11 fills the screen with the map
#               scaled and centred on black (its corners' pixels where the scaled corners are),
#               F11 again restores the window at its own size, and the game plays on: the way to
#               the door, its code, the indoor map.
#
#   window_size.sh GAME XPROBE STORY CASE
#
# Exit status 0: it holds; 1: it does not; 77: skipped (Xvfb, xdotool, xprop or openbox missing).
set -uo pipefail

game=$(realpath "${1:?usage: window_size.sh GAME XPROBE STORY CASE}")
probe=$(realpath "${2:?}")
story=${3:?}
case=${4:?}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=desktop.sh
. "$here/desktop.sh"
need_tools "xvfb xdotool x11-utils openbox" Xvfb xdotool xprop openbox

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-size-XXXXXX")
game_pid=""
cleanup() {
    stop_processes "$game_pid" "$wm_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case): $*"
    for log in stderr wm.log xvfb.log; do
        [ -s "$work/$log" ] && { echo "--- $log:"; head -c 8000 "$work/$log"; }
    done
    exit 1
}

case "$case" in
scale2) screen=1280x800 ;;
fullscreen) screen=1920x1080 ;;
*) fail "no case $case" ;;
esac

own_home
open_screen "$screen"

[ "$case" = scale2 ] && export QT_SCALE_FACTOR=2
(cd "$story" && exec "$game") >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
wait_window "$game_pid"

# The client area's place and size on the screen (device pixels), and the frame's extents.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    gx=$X gy=$Y gw=$WIDTH gh=$HEIGHT
}
extents() {
    local line
    line=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r fl fr ft fb <<<"${line:-0,0,0,0}"
}
# The window's frame settles after it is mapped: wait until the geometry stops changing.
settle() {
    local last="" now
    for _ in $(seq 1 50); do
        geometry
        extents
        now="$gx $gy $gw $gh $fl $fr $ft $fb"
        [ "$now" = "$last" ] && return
        last=$now
        sleep 0.2
    done
}

rgb() { "$probe" pixel "$window" "$1" "$2"; }
brightness() { rgb "$1" "$2" | awk '{ printf "%d", ($1 + $2 + $3) / 3 }'; }
# The pixel of the game's area at client point (x, y), with the window at zoom z and the area's
# corner at (ox, oy).
at() { awk -v x="$1" -v y="$2" -v z="$zoom" -v ox="$ox" -v oy="$oy" \
    'BEGIN { printf "%d %d", ox + int(x * z + 0.5), oy + int(y * z + 0.5) }'; }
# The game's area fills the window keeping its shape, centred.
area() {
    geometry
    read -r zoom ox oy < <(awk -v w="$gw" -v h="$gh" 'BEGIN {
        z = w / 685; if (h / 449 < z) z = h / 449
        printf "%.6f %d %d", z, int((w - 685 * z) / 2 + 0.5), int((h - 449 * z) / 2 + 0.5) }')
}
light() { [ "$(brightness $(at "$1" "$2"))" -gt 140 ]; }
wait_light() { # x y seconds what
    local end=$((SECONDS + $3))
    until light "$1" "$2"; do
        [ $SECONDS -lt $end ] || fail "$4 did not show within $3 s"
        sleep 0.05
    done
}
click() { xdotool mousemove --window "$window" $(at "$1" "$2") click 1; }
keys() { xdotool key --delay 2 "$@"; }
walk() {
    while [ $# -gt 0 ]; do
        xdotool key --delay 1 --repeat "$2" --repeat-delay 1 "$1"
        shift 2
    done
}
box() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
answer_box() { # title text
    local end=$((SECONDS + 20)) id=""
    until id=$(box "$1") && [ -n "$id" ]; do
        [ $SECONDS -lt $end ] || fail "no box \"$1\" within 20 s"
        sleep 0.05
    done
    xdotool windowfocus "$id" 2>/dev/null
    xdotool type --delay 5 "$2"
    xdotool key Return
}

xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
settle
area
read -r sw sh < <(xdotool getdisplaygeometry)

briefing() {
    keys Return Tab
    xdotool type --delay 5 Nightjar
    keys Return
    wait_light 282 42 10 "\"Show Message\""
}

case "$case" in
scale2)
    echo "window $gw x $gh at $gx,$gy; frame left $fl right $fr top $ft bottom $fb; screen $sw x $sh"
    [ $((gx - fl)) -ge 0 ] && [ $((gy - ft)) -ge 0 ] &&
        [ $((gx + gw + fr)) -le "$sw" ] && [ $((gy + gh + fb)) -le "$sh" ] ||
        fail "the window (frame included) is not all on the screen"
    # At twice the size it would be 1370 x 898; it fits, keeping the area's shape.
    [ "$gw" -lt 1370 ] || fail "the window was not made to fit: $gw x $gh"
    awk -v w="$gw" -v h="$gh" 'BEGIN { exit !(w / h > 685 / 449 - 0.01 && w / h < 685 / 449 + 0.01) }' ||
        fail "the window is not of the game's shape: $gw x $gh"
    briefing
    click 290 42 # Show Message
    wait_light 290 194 10 "\"Decode\""
    ;;
fullscreen)
    briefing
    click 290 42
    wait_light 290 194 10 "\"Decode\""
    click 300 194
    wait_light 282 362 10 "\"Your Assignment\""
    click 290 362
    wait_light 274 242 20 "\"Take Assignment\""
    click 290 242
    wait_light 200 150 60 "the outdoor map"
    # The map's corners as the window shows them at its own size.
    corners="3 3 661 3 3 445 661 445 200 150"
    declare -a before=()
    set -- $corners
    while [ $# -gt 0 ]; do
        before+=("$(rgb $(at "$1" "$2"))")
        shift 2
    done
    keys F11
    for _ in $(seq 1 50); do
        geometry
        [ "$gw" = "$sw" ] && [ "$gh" = "$sh" ] && break
        sleep 0.1
    done
    [ "$gw" = "$sw" ] && [ "$gh" = "$sh" ] || fail "F11: the window is $gw x $gh, not the screen's $sw x $sh"
    sleep 0.5
    area
    echo "full screen: zoom $zoom, the area's corner at $ox,$oy"
    [ "$ox" -gt 0 ] || fail "the area is not centred: its corner at $ox,$oy"
    for y in 10 540 1070; do
        [ "$(brightness $((ox / 2)) $y)" -eq 0 ] || fail "left of the area at y $y is not black"
        [ "$(brightness $((sw - 1 - ox / 2)) $y)" -eq 0 ] || fail "right of the area at y $y is not black"
    done
    set -- $corners
    i=0
    while [ $# -gt 0 ]; do
        now=$(rgb $(at "$1" "$2"))
        awk -v a="${before[$i]}" -v b="$now" 'BEGIN { split(a, p, " "); split(b, q, " ")
            for (k = 1; k <= 3; k++) if (p[k] - q[k] > 40 || q[k] - p[k] > 40) exit 1 }' ||
            fail "the map's point $1,$2 is $now in full screen, ${before[$i]} in the window"
        i=$((i + 1))
        shift 2
    done
    # The game plays on in full screen: the first steps of the way to the door.
    walk Right 72 Up 113
    keys F11
    for _ in $(seq 1 50); do
        geometry
        [ "$gw" = 685 ] && [ "$gh" = 449 ] && break
        sleep 0.1
    done
    [ "$gw" = 685 ] && [ "$gh" = 449 ] || fail "F11 again: the window is $gw x $gh, not 685 x 449"
    area
    xdotool windowfocus --sync "$window" 2>/dev/null
    # And in the window: the rest of the way, the door's code, the indoor map.
    walk Left 129 Up 7 Left 22 Up 30 Left 26 Up 26 Right 40 Up 135 Right 50 Up 71 Right 14 Up 14
    answer_box Codefield 384
    wait_light 200 150 10 "the indoor map"
    ;;
esac
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "OK ($case)"
