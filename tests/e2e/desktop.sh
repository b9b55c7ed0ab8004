# The desktop that the end-to-end tests play the real program on, sourced by them: a virtual X
# server of the test's own with a window manager (openbox) on it, and for the tests beside an
# assistive client, a D-Bus session of the test's own with an accessibility bus.
#
# A test sets `work` (a folder of its own) and defines `fail MESSAGE` before it calls these. The
# processes started here are in xvfb_pid, wm_pid and bus_pid, for stop_processes.

xvfb_pid="" wm_pid="" bus_pid=""

# Skips the test (exit status 77) unless every tool is installed; PACKAGES say where they come
# from.
#   need_tools PACKAGES TOOL...
need_tools() {
    local packages=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (apt-get install $packages)"
            exit 77
        fi
    done
}

# Runs the test again inside a D-Bus session of its own, where its accessibility bus lives, and
# exits with its status; returns at once inside that session, with `work` and `launcher` set.
#   in_own_dbus_session NAME "$0" "$@"
in_own_dbus_session() {
    local name=$1
    shift
    if [ -n "${KELVARN_IN_DBUS:-}" ]; then
        work=$KELVARN_WORK launcher=$KELVARN_LAUNCHER
        return 0
    fi
    need_tools dbus-daemon dbus-run-session
    local candidate found="" status
    for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
        [ -x "$candidate" ] && found=$candidate
    done
    [ -n "$found" ] || { echo "SKIP: no at-spi-bus-launcher (apt-get install at-spi2-core)"; exit 77; }
    work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-$name-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    KELVARN_IN_DBUS=1 KELVARN_WORK="$work" KELVARN_LAUNCHER="$found" \
        dbus-run-session -- bash "$@" 2>"$work/dbus.log"
    status=$?
    [ $status -eq 0 ] || { echo "--- D-Bus session's log:"; tail -n 20 "$work/dbus.log"; }
    exit $status
}

# A home of the test's own, so that nothing of the machine's user is read or written.
own_home() {
    export HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
        XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# One try at a virtual screen of SIZE (1024x768) with the window manager on it; one server
# starts at a time, as in the other end-to-end tests. A server that starts as another program's
# does can lose its display to it, and then the window manager cannot open it: false then.
start_screen() {
    exec 8>"${TMPDIR:-/tmp}/kelvarn-xvfb.lock"
    flock -w 120 8
    : >"$work/display"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 8>&- &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    for _ in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    exec 8>&-
    openbox >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$wm_pid" "$xvfb_pid" 2>/dev/null
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null
    wm_pid="" xvfb_pid=""
    return 1
}

# A virtual screen of SIZE with the window manager on it, in up to three tries.
#   open_screen 1024x768
open_screen() {
    local attempt
    for attempt in 1 2 3; do
        start_screen "$1" && return 0
        echo "attempt $attempt: no window manager on a new screen: $(head -c 300 "$work/wm.log")"
    done
    fail "no window manager on a screen in three attempts"
}

# The accessibility bus of the D-Bus session (in_own_dbus_session), and the desktop's switch that
# tells applications an assistive client runs (where gsettings has a place to keep it).
start_accessibility_bus() {
    export NO_AT_BRIDGE=0
    "$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
    bus_pid=$!
    gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null
}

# The game's window "Form1" once it shows, in `window`; fails after 30 s or when the process
# GAME_PID has ended.
#   wait_window GAME_PID
wait_window() {
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$1" 2>/dev/null || fail "the game ended"
        sleep 0.1
    done
    fail "no window \"Form1\" within 30 s"
}

# Ends the processes, each given three seconds before it is killed.
#   stop_processes PID...
stop_processes() {
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null
        for _ in $(seq 1 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}
