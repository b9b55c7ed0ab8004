#!/bin/sh
# Runs the benchmarks and prints the table of their results.
#   bench/run.sh [--smoke] <build/bench> [startup] [step] [timing] [idle] [read] [web]
# With no names it runs them all but web (the page in chromium, Firefox and WebKit, or in those
# WEB_ENGINES names: make bench BENCH=web, which builds the page into build-web/ first). Start-up runs under Xvfb (a real X server, as a player's
# window would be); the others run offscreen. The results go to <build/bench>/results.md too.
# --smoke runs each one briefly (a few seconds; the flight takes its 12), to show that every
# benchmark still runs to its end: its figures mean nothing, and only a benchmark that fails
# fails the run.
set -eu
smoke=
if [ "${1-}" = --smoke ]; then
    smoke=1
    shift
fi
dir=$1
shift
# The counts of a smoke run: start-up runs, steps, pauses and flights, seconds idle, read runs.
if [ -n "$smoke" ]; then
    startup_args=2 step_args=200 timing_args="1 1" idle_args=1 read_args=1
else
    startup_args= step_args= timing_args= idle_args= read_args=
fi
[ $# -gt 0 ] || set -- startup step timing idle read
out="$dir/results.md"
log="$dir/results.log"
: >"$out"
: >"$log"
# Qt wants a private runtime folder; without one it warns on every start.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

say() { echo "$@" | tee -a "$out"; }

say "# Kelvarn benchmarks"
say ""
say "- date: $(date)"
say "- machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(free -h | awk '/^Mem:/ {print $2}') memory"
say "- load before: $(uptime | sed 's/.*load average: //')"
say ""

run() {
    if "$@" >"$log.one"; then status=0; else status=$?; fi
    tee -a "$log" "$out" <"$log.one"
    rm -f "$log.one"
    [ "$status" -eq 0 ] || { echo "benchmark failed: $*" >&2; exit 1; }
}

for name in "$@"; do
    say "## $name"
    case $name in
    startup)
        # shellcheck disable=SC2086 # the counts are words
        run xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$dir/bench_startup" "$dir/startup_game" "$dir/startup_floor" $startup_args ;;
    # shellcheck disable=SC2086
    step) run env QT_QPA_PLATFORM=offscreen "$dir/bench_step" $step_args ;;
    # The flight in a real window, as the player watches it.
    # shellcheck disable=SC2086
    timing) run xvfb-run -a -s "-screen 0 1280x1024x24" \
            env QT_QPA_PLATFORM=xcb "$dir/bench_timing" $timing_args ;;
    # shellcheck disable=SC2086
    idle) run env QT_QPA_PLATFORM=offscreen "$dir/bench_idle" $idle_args ;;
    # shellcheck disable=SC2086
    read) run "$dir/bench_read" $read_args ;;
    web)
        # The desktop's start to its first paint, in this run, is the baseline of the page's load.
        start=$(xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$dir/bench_startup" "$dir/startup_game" "$dir/startup_floor" 5 |
            sed -n 's/^| Start-up wall time[^|]*| \([0-9.]*\) ms.*/\1/p')
        # The page in each engine, against the same baseline.
        for engine in ${WEB_ENGINES:-chromium firefox webkit}; do
            run env KELVARN_ENGINE="$engine" node bench/web.js build-web "$dir/../P_Kelvarn" "$start"
        done
        # What only chromium measures: the bytes with the service worker's, the phone-class loads
        # and the touch on an on-screen arrow.
        run node bench/web_phone.js build-web "$dir/../P_Kelvarn" "$start" ;;
    *) echo "unknown benchmark: $name" >&2; exit 2 ;;
    esac
done

say ""
say "- load after: $(uptime | sed 's/.*load average: //')"
say ""
say "## Results"
say ""
say "| What | Measured | Baseline (same run) | Ratio | Target | |"
say "|---|---|---|---|---|---|"
grep '^| ' "$log" | tee -a "$out"
missed=$(grep -c '| MISSED |$' "$log" || true)
rm -f "$log"
say ""
if [ -n "$smoke" ]; then
    say "Smoke run: every benchmark ran to its end; its figures are too short to mean anything."
else
    say "$missed target(s) missed."
fi
