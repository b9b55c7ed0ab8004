#!/usr/bin/env bash
# The window stays alive at any moment, and closing it at any moment ends the game at once with
# exit status 0 and nothing on standard error from a sanitizer. The real program runs on a
# virtual X server; keys and clicks come from xdotool; the ping (are you alive?) and the close
# request come from kelvarn-xprobe, as a window manager sends them when it checks the window and
# when the player closes the window through its frame. Just before the close the window is
# pinged: the answer must come within PING_LIMIT_MS (default 1000), and the game must be gone
# within EXIT_LIMIT_MS (default 3000) of the close request. Both limits are generous, for a
# loaded machine and the sanitizer build; the figures measured are printed.
#
#   close_anytime.sh GAME XPROBE STORY CASE
#
# GAME is P_Kelvarn, STORY the story folder it plays in. CASE is where the close comes:
#   start        on the title screen
#   reveal       while "Show Message" reveals its lines
#   flight       during the helicopter's flight
#   message-box  while "you have been spotted!" is open
#   door-pause   while door 1 reveals its codefield: the code box opens in the same handler
#   input-box    while the code box of door 1 is open
#   door2-pause  in door 2's five-second pause between its two screens
#   ending       in the ending's twenty-second pause
#   door2-box    while the code box of door 2 is open
#   input        after keys and clicks made in the pause of "Decode": a click on "Your
#                Assignment", Enter on the window, Tab, a codename typed and Enter in its box
#                reach the game after the pause, in their order
# Exit status 0: the game ended as it should; 1: it did not; 77: skipped (Xvfb or xdotool is
# missing).
set -uo pipefail

game=${1:?usage: close_anytime.sh GAME XPROBE STORY CASE}
probe=${2:?}
story=${3:?}
case=${4:?}
game=$(realpath "$game")
probe=$(realpath "$probe")

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (apt-get install xvfb xdotool)"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-close-XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    # The server is gone, its display number free again, before the next test starts one.
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case): $*"
    if [ -s "$work/stderr" ]; then
        echo "--- the game's standard error:"
        head -c 20000 "$work/stderr"
    fi
    if [ -s "$work/xvfb.log" ]; then
        echo "--- Xvfb's log:"
        head -c 5000 "$work/xvfb.log"
    fi
    exit 1
}

ping_limit=${PING_LIMIT_MS:-1000}
exit_limit=${EXIT_LIMIT_MS:-3000}

now() { date +%s.%N; }
# Milliseconds from $1 to now.
since_ms() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# A virtual screen of our own: Xvfb picks a free display number and tells it on a descriptor.
# Servers that start at the same moment can take each other's socket, so the tests start theirs
# one at a time, and a game that cannot reach its server starts again on a new one.
start_server() {
    exec 8>"${TMPDIR:-/tmp}/kelvarn-xvfb.lock"
    flock -w 120 8
    : >"$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 8>&- &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    for _ in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool getdisplaygeometry >/dev/null 2>&1 ||
        fail "no connection to Xvfb on $DISPLAY: $(cat "$work/xvfb.log")"
    exec 8>&-
}
stop_server() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

# The game's own runtime folder, so that the platform leaves nothing in the shared one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

window=""
for attempt in 1 2 3; do
    start_server
    (cd "$story" && exec "$game") >"$work/stdout" 2>"$work/stderr" &
    game_pid=$!
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] && break
    if kill -0 "$game_pid" 2>/dev/null || ! grep -q "could not connect to display" "$work/stderr"; then
        fail "no window \"Form1\" within 30 s"
    fi
    wait "$game_pid" 2>/dev/null
    game_pid=""
    echo "attempt $attempt: the game could not reach $DISPLAY; starting again on a new server"
    echo "--- Xvfb's log:"
    cat "$work/xvfb.log"
    stop_server
done
[ -n "$window" ] || fail "the game could not reach a virtual X server in three attempts"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# --- Looking at the screen and acting on it.

# Whether the pixel at (x, y) of the window is light (the maps, a button) rather than dark.
light() {
    local rgb
    rgb=$("$probe" pixel "$window" "$1" "$2") || return 1
    awk -v c="$rgb" 'BEGIN { split(c, v, " "); exit !((v[1] + v[2] + v[3]) / 3 > 140) }'
}
wait_light() { # x y seconds what
    local end=$((SECONDS + $3))
    until light "$1" "$2"; do
        [ $SECONDS -lt $end ] || fail "$4 did not show within $3 s"
        sleep 0.05
    done
}
# The visible window of that title, or nothing.
box() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_box() { # title seconds
    local end=$((SECONDS + $2)) id=""
    until id=$(box "$1") && [ -n "$id" ]; do
        [ $SECONDS -lt $end ] || fail "no box \"$1\" within $2 s"
        sleep 0.05
    done
    echo "$id"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
keys() { xdotool key --delay 2 "$@"; }
# Presses one arrow key N times.
walk() { # key times, key times, ...
    while [ $# -gt 0 ]; do
        xdotool key --delay 1 --repeat "$2" --repeat-delay 1 "$1"
        shift 2
    done
}
answer_box() { # title text
    local id
    id=$(wait_box "$1" 20)
    xdotool windowfocus "$id" 2>/dev/null
    xdotool type --delay 5 "$2"
    xdotool key Return
}

# --- The road of one game, as far as each case needs.

briefing() {
    keys Return Tab
    xdotool type --delay 5 Nightjar
    keys Return
    wait_light 282 42 10 "\"Show Message\""
}
reveal_all() {
    briefing
    click 290 42                                        # Show Message
    wait_light 290 194 10 "\"Decode\""
    click 300 194                                       # Decode
    wait_light 282 362 10 "\"Your Assignment\""
    click 290 362                                       # Your Assignment
    wait_light 274 242 20 "\"Take Assignment\""
    click 290 242                                       # Take Assignment
}
land() {
    reveal_all
    # The outdoor map is light where the city is dark.
    wait_light 200 150 60 "the outdoor map"
}
# The guard-free way from the start point into the door zone of the outdoor map, and of the
# indoor one (tests/support/safe_routes.txt); each reaches the zone at its last press.
safe_routes="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/safe_routes.txt"
safe_route() { # map
    awk -v map="$1" '$1 == map { $1 = ""; print }' "$safe_routes"
}
outdoor() {
    # shellcheck disable=SC2046 # the route's words are the legs
    walk $(safe_route outdoor)
}
indoor() {
    # shellcheck disable=SC2046
    walk $(safe_route indoor)
}
hacking_screen() {
    land
    outdoor
    answer_box Codefield 384
    wait_light 200 150 10 "the indoor map"
    indoor
    answer_box Codefield 571
}

# --- The close.

close_at=""
pinged=""
close_window() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the close"
    pinged=$("$probe" ping "$window" 30000) || fail "no answer to the ping within 30 s"
    close_at=$(now)
    "$probe" close "$window" || fail "the close request could not be sent"
}
case "$case" in
start)
    sleep 0.5
    close_window
    ;;
reveal)
    briefing
    click 290 42
    sleep 0.5
    close_window
    ;;
flight)
    reveal_all
    sleep 3
    close_window
    ;;
message-box)
    land
    # Left along the bottom into the column that the guard at the lower left watches.
    walk Left 240
    wait_box P_kelvarn 10 >/dev/null
    close_window
    ;;
door-pause)
    land
    outdoor
    sleep 0.3
    close_window
    ;;
input-box)
    land
    outdoor
    wait_box Codefield 20 >/dev/null
    close_window
    ;;
door2-pause)
    land
    outdoor
    answer_box Codefield 384
    wait_light 200 150 10 "the indoor map"
    indoor
    # The first screen takes 2.5 s, then the pause of 5 s.
    sleep 4
    close_window
    ;;
ending)
    hacking_screen
    click 410 322                                       # the password box
    xdotool type --delay 5 magpie
    keys Return
    # The plan takes 4.5 s, then the pause of 20 s.
    sleep 7
    close_window
    ;;
input)
    briefing
    click 290 42                                        # Show Message
    wait_light 290 194 10 "\"Decode\""
    click 300 194                                       # Decode: 3.5 s of pauses
    wait_light 282 362 10 "\"Your Assignment\""
    click 290 362                                       # Your Assignment, held
    keys Return Tab                                     # the codename prompt, its box
    xdotool type --delay 5 Kit
    keys Return                                         # the codename step again
    sleep 1
    # Nothing of it has reached the game while "Decode" pauses.
    light 282 362 || fail "\"Your Assignment\" ran inside the pause"
    # The assignment (which hid its button and gave the window the focus), then the prompt and
    # the codename step: "Take Assignment" and "Show Message" are shown, the box is hidden.
    wait_light 274 242 20 "\"Take Assignment\""
    wait_light 282 42 10 "\"Show Message\" of the codename step"
    ! light 300 222 || fail "the codename box is still shown"
    close_window
    ;;
door2-box)
    land
    outdoor
    answer_box Codefield 384
    wait_light 200 150 10 "the indoor map"
    indoor
    wait_box Codefield 30 >/dev/null
    close_window
    ;;
*)
    echo "unknown case \"$case\""
    exit 2
    ;;
esac

# The game ends by itself at once: the running handler's pauses and boxes return at once.
status=""
for _ in $(seq 1 6000); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
        took=$(since_ms "$close_at")
        wait "$game_pid"
        status=$?
        break
    fi
    sleep 0.01
done
if [ -z "$status" ]; then
    fail "still running 60 s after the close; open windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ',')"
fi
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -Eq 'Sanitizer|runtime error:|LeakSanitizer' "$work/stderr"; then
    fail "a sanitizer reported"
fi
echo "closed ($case): exit status 0; the ping answered in ${pinged} ms, the game gone ${took} ms after the close request"
awk -v p="$pinged" -v l="$ping_limit" 'BEGIN { exit !(p <= l) }' ||
    fail "the ping was answered in ${pinged} ms, more than ${ping_limit} ms"
awk -v t="$took" -v l="$exit_limit" 'BEGIN { exit !(t <= l) }' ||
    fail "the game ended ${took} ms after the close request, more than ${exit_limit} ms"
