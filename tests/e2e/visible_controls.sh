#!/usr/bin/env bash
# Controls that the game shows after start are visible to an assistive client that keeps what it
# is told, as Orca does: the real program under a virtual X server and a window manager, on an
# accessibility bus of its own, beside cached_client.py, which starts before the title screen and
# reads every control once while it is hidden. Real keys (xdotool) then play on to the outdoor
# map, and each control that appears on the way (the codename box, the briefing's buttons and
# memos, a label, the map and the player's figure) must be VISIBLE and SHOWING in the client's
# cache.
#
#   visible_controls.sh GAME STORY
#
# Exit status 0: it holds; 1: it does not; 77: skipped (Xvfb, xdotool, openbox, the accessibility
# bus or Debian's python3 with its Atspi bindings missing).
set -uo pipefail

game=$(realpath "${1:?usage: visible_controls.sh GAME STORY}")
story=$(realpath "${2:?}")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

# shellcheck source=desktop.sh
. "$here/desktop.sh"
need_tools "xvfb xdotool x11-utils openbox" Xvfb xdotool xprop openbox
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    echo "SKIP: no Atspi for $python (apt-get install python3-gi gir1.2-atspi-2.0)"
    exit 77
fi
in_own_dbus_session visible "$0" "$@"

client_pid="" game_pid=""
cleanup() {
    stop_processes "$game_pid" "$client_pid" "$bus_pid" "$wm_pid" "$xvfb_pid"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for f in client.err game.err; do
        [ -s "$work/$f" ] && { echo "--- $f:"; tail -c 4000 "$work/$f"; }
    done
    exit 1
}

own_home
open_screen 1024x768
start_accessibility_bus

coproc client { exec "$python" "$here/cached_client.py" 2>"$work/client.err"; }
client_pid=$client_PID
# The client's answer to one command, within SECONDS.
ask() { # seconds command
    local answer
    echo "$2" >&"${client[1]}" || fail "the client ended"
    read -r -t "$1" answer <&"${client[0]}" || fail "no answer from the client to \"$2\""
    echo "$answer"
}
expect() { # name: visible and showing in the cache
    local answer
    answer=$(ask 90 "expect $1")
    [ "$answer" = "ok $1" ] || fail "$answer"
    echo "visible and showing: $1"
}

# The game, told that an assistive client is there, as a desktop with a screen reader tells it.
(cd "$story" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$game") >"$work/game.out" \
    2>"$work/game.err" &
game_pid=$!
wait_window "$game_pid"
read -r -t 60 ready <&"${client[0]}" || fail "the client did not find the window within 60 s"
[ "$ready" = ready ] || fail "the client said \"$ready\""

# Hidden on the title screen, as the client has read them.
for name in Codename "Show Message" "Outdoor map"; do
    answer=$(ask 10 "hidden $name")
    [ "$answer" = "ok $name" ] || fail "on the title screen: $answer"
done

key() { xdotool key --delay 30 "$@"; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
key Return
expect Codename
key Tab
xdotool type --delay 20 Nightjar
key Return
expect "Show Message"
key Tab space
expect Message
expect Decode
# From "Show Message" back to "Decode", the first in tab order.
key shift+Tab space
expect Translation
expect "Your Assignment"
expect "decoding complete"
key Tab Tab space
expect "Take Assignment"
# "Your Assignment" hid itself: the window has the focus, and Tab goes to "Take Assignment".
key Tab space
expect "Outdoor map"
expect "Your agent"
echo "OK: every control shown on the way is visible and showing to a caching client"
