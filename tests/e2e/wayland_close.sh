#!/usr/bin/env bash
# Closing the window on Wayland ends the game at once with exit status 0: on the title screen, in
# a pause (while "Show Message" reveals its lines) and with a box open (the error box of a missing
# story file). The real program runs on Qt's Wayland platform in a headless sway, which sends
# the close (xdg_toplevel.close) as it does when the player closes a window; keys come from a
# virtual keyboard (wtype). Each case runs several times: Qt's Wayland client could hang at the
# end of the process, leaving it without a window, in about every other close.
#
#   wayland_close.sh GAME STORY
#
# sway does not run as root: as root, the compositor and the game run as the user nobody, from
# copies of GAME and STORY in a folder of their own. Exit status 0: every close ended the game;
# 1: one did not; 77: skipped (sway, wtype or Qt's Wayland platform is missing).
set -uo pipefail

game=${1:?usage: wayland_close.sh GAME STORY}
story=${2:?}

for tool in sway wtype swaymsg; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (apt-get install sway wtype)"
        exit 77
    fi
done
if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null; then
    echo "SKIP: Qt's Wayland platform is not installed (apt-get install qt6-wayland)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-wayland-XXXXXX")
chmod 755 "$work"
mkdir "$work/story" "$work/runtime"
cp "$game" "$work/P_Kelvarn"
cp "$story"/*.txt "$work/story/"
chmod 700 "$work/runtime"

# The compositor, the game and the tools that talk to the compositor run as one user.
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$work"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work")
fi

export XDG_RUNTIME_DIR="$work/runtime"
sway_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in sway.log game.err; do
        if [ -s "$work/$log" ]; then
            echo "--- $log:"
            tail -c 5000 "$work/$log"
        fi
    done
    exit 1
}

echo "output HEADLESS-1 resolution 1024x768" >"$work/sway.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_player[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 1 100); do
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null && [ -e "$XDG_RUNTIME_DIR/wayland-1" ] &&
        break
    kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start"
    sleep 0.1
done
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1)
[ -n "$SWAYSOCK" ] || fail "sway did not open its socket within 10 s"
export SWAYSOCK WAYLAND_DISPLAY=wayland-1

# Whether the compositor shows a window of that title.
shown() { "${as_player[@]}" swaymsg -t get_tree 2>/dev/null | grep -q "\"name\": \"$1\""; }
wait_window() { # title seconds
    local end=$((SECONDS + $2))
    until shown "$1"; do
        [ $SECONDS -lt $end ] || fail "no window \"$1\" within $2 s"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window \"$1\" showed"
        sleep 0.05
    done
}
# The keyboard exists only while wtype runs: the first keys wait a moment for the window to have
# the keyboard's focus.
keys() { "${as_player[@]}" wtype -s 500 "$@"; }

now() { date +%s.%N; }

# One game: CASE says where the close comes.
close_once() {
    local case=$1 start took status
    (cd "$work/story" && exec "${as_player[@]}" env QT_QPA_PLATFORM=wayland "$work/P_Kelvarn") \
        >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    wait_window Form1 30
    case "$case" in
    title)
        sleep 0.3
        ;;
    pause)
        # Enter, the codename, then Tab to "Show Message" and Enter: its lines come a pause apart.
        keys -k Return -k Tab -d 5 Kit -k Return -s 200 -k Tab -k Return -s 300
        ;;
    box)
        # The same with the message's story file missing: its error box opens.
        keys -k Return -k Tab -d 5 Kit -k Return -s 200 -k Tab -k Return
        wait_window P_kelvarn 10
        ;;
    esac
    start=$(now)
    "${as_player[@]}" swaymsg '[app_id="io.github.kelvarn.Kelvarn" title="^Form1$"] kill' >/dev/null ||
        fail "($case) sway could not close the window"
    status=""
    for _ in $(seq 1 1000); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            break
        fi
        sleep 0.01
    done
    took=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    if [ -z "$status" ]; then
        fail "($case) the game is still running 10 s after the close"
    fi
    game_pid=""
    [ "$status" -eq 0 ] || fail "($case) exit status $status"
    echo "closed ($case): exit status 0, the game gone ${took} ms after the close"
}

for _ in 1 2 3 4; do close_once title; done
for _ in 1 2; do close_once pause; done
mv "$work/story/coded.txt" "$work/coded.txt"
for _ in 1 2; do close_once box; done
