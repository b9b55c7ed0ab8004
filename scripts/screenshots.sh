#!/usr/bin/env bash
# Plays one whole game under a virtual X server with real key events and mouse clicks, checks by
# its pixels that each screen appeared, and saves a screenshot of each screen (cropped to the
# window) into docs/screenshots/. It is the end-to-end smoke test of the built or the installed
# game: it exits non-zero, naming the screen, when one did not appear in time.
#
#   scripts/screenshots.sh [build/P_Kelvarn]      the built game, run in data/ (or in $STORY)
#   scripts/screenshots.sh --desktop [FILE]       the installed game, started as its desktop entry
#                                                 starts it (its Exec line in its Path folder);
#                                                 FILE defaults to the system's entry
#
# Environment: OUT, the folder of the screenshots (default docs/screenshots); SCALE, the
# QT_SCALE_FACTOR to run the game at (default 1; 2 or 1.5 for a look at a high-density screen).
# Needs xvfb-run, xdotool, xwininfo and ImageMagick (`scripts/install-deps.sh screenshots`).
# A whole game takes about two minutes: the game's own pauses are real.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
app_id="io.github.kelvarn.Kelvarn"

# Under a virtual X server of its own, unless already in one.
if [ -z "${KELVARN_IN_XVFB:-}" ]; then
  for tool in xvfb-run xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || {
      echo "screenshots.sh: $tool is missing (scripts/install-deps.sh screenshots)" >&2
      exit 2
    }
  done
  size="$(awk -v s="${SCALE:-1}" 'BEGIN { printf "%dx%d", 1024 * s, 768 * s }')"
  exec xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" \
    env KELVARN_IN_XVFB=1 bash "$0" "$@"
fi

S="${SCALE:-1}"
out="${OUT:-$here/docs/screenshots}"
mkdir -p "$out"
work="$(mktemp -d)"
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- Start the game ----------------------------------------------------------------------------

if [ "${1:-}" = "--desktop" ]; then
  entry="${2:-}"
  if [ -z "$entry" ]; then
    for dir in /usr/local/share /usr/share; do
      [ -f "$dir/applications/$app_id.desktop" ] && entry="$dir/applications/$app_id.desktop"
    done
  fi
  [ -f "$entry" ] || { echo "screenshots.sh: no desktop entry $app_id.desktop" >&2; exit 2; }
  exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -n1)"
  story="$(sed -n 's/^Path=//p' "$entry" | head -n1)"
  echo "Starting the desktop entry $entry: $exec_line in $story"
  read -r -a command <<<"$exec_line"
else
  game="${1:-$here/build/P_Kelvarn}"
  [ -x "$game" ] || { echo "screenshots.sh: no game at $game (make build)" >&2; exit 2; }
  story="${STORY:-$here/data}"
  command=("$(cd "$(dirname "$game")" && pwd)/$(basename "$game")")
  echo "Starting ${command[0]} in $story"
fi

export QT_SCALE_FACTOR="$S"
(cd "$story" && exec "${command[@]}") >"$work/game.log" 2>&1 &
game_pid=$!

window="$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n1)"
sleep 1
geometry="$(xwininfo -id "$window")"
WX="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")"
WY="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")"
WW="$(sed -n 's/.*Width: *//p' <<<"$geometry")"
WH="$(sed -n 's/.*Height: *//p' <<<"$geometry")"
echo "The window: ${WW}x${WH} at $WX,$WY"
xdotool mousemove --sync $((WX + WW / 2)) $((WY + WH - 5))
xdotool windowfocus --sync "$window" 2>/dev/null || true

# --- Screens and their checks ------------------------------------------------------------------
# Positions and sizes below are the window's own pixels (its client area, 685 x 449); at SCALE
# they are multiplied.

# scaled N...: each N times the scale, rounded.
scaled() { awk -v s="$S" 'BEGIN { for (i = 1; i < ARGC; ++i) printf "%d ", ARGV[i] * s + 0.5 }' "$@"; }

grab() { import -silent -window root -crop "${WW}x${WH}+${WX}+${WY}" +repage "$1"; }

# count FILE X Y W H COLOUR FUZZ: how many pixels of the rectangle are near the colour.
count() {
  local x y w h
  read -r x y w h <<<"$(scaled "$2" "$3" "$4" "$5")"
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -alpha off \
    -fuzz "$7" -fill '#ff00ff' -opaque "$6" -fill black +opaque '#ff00ff' \
    -fill white -opaque '#ff00ff' -format '%[fx:round(mean*w*h)]' info:
}

# screen NAME SECONDS CHECK...: waits until every check holds on the window, then saves it as
# NAME.png (nothing is saved for the name -). A check is "what|X|Y|W|H|COLOUR|FUZZ|MIN": at least MIN pixels (at scale 1) of the
# rectangle near the colour.
screen() {
  local name="$1" seconds="$2"
  shift 2
  local deadline=$((SECONDS + seconds)) failed=""
  while :; do
    grab "$work/now.png"
    failed=""
    local check
    for check in "$@"; do
      IFS='|' read -r what x y w h colour fuzz min <<<"$check"
      local n least
      n="$(count "$work/now.png" "$x" "$y" "$w" "$h" "$colour" "$fuzz")"
      least="$(awk -v m="$min" -v s="$S" 'BEGIN { printf "%d", m * s * s }')"
      [ -n "${VERBOSE:-}" ] && echo "     $what: $n pixels (at least $least)"
      if [ "$n" -lt "$least" ]; then
        failed="$what: $n pixels of $colour, wanted $least"
        break
      fi
    done
    if [ -z "$failed" ]; then
      [ "$name" = - ] && return 0
      # 256 colours, dithered: a third of the size, and the same to the eye.
      convert "$work/now.png" -strip -dither FloydSteinberg -colors 256 "PNG8:$out/$name.png"
      echo "ok   $name"
      return 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      local shown="$out/${name/#-/screen}-FAILED.png"
      convert "$work/now.png" "$shown"
      echo "FAIL ${name/#-/a screen}: $failed (the screen is in $shown)" >&2
      exit 1
    fi
    sleep 0.3
  done
}

click() {
  local x y
  read -r x y <<<"$(scaled "$1" "$2")"
  xdotool mousemove --sync $((WX + x)) $((WY + y)) click 1
}
key() { xdotool key --delay 20 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# The id of a visible window with this title, or nothing.
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }

# wait_window TITLE SECONDS: the id of the window, once it shows.
wait_window() {
  local deadline=$((SECONDS + $2)) id
  while :; do
    id="$(find_window "$1")"
    [ -n "$id" ] && { echo "$id"; return 0; }
    if [ "$SECONDS" -ge "$deadline" ]; then
      grab "$work/now.png"
      convert "$work/now.png" "$out/no-$1-FAILED.png"
      echo "FAIL no window \"$1\" within $2 s (the screen is in $out/no-$1-FAILED.png)" >&2
      exit 1
    fi
    sleep 0.2
  done
}

# answer TITLE TEXT: types the text into the box of that title and presses Enter.
answer() {
  local id
  id="$(wait_window "$1" 5)"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  type_text "$2"
  key Return
  sleep 0.5
}

# walk "Key N, Key N, ...": the figure's steps, one arrow key press a pixel. A guard who sees
# the figure shows a message box (titled after the program) and sends it back to the drop zone;
# then the box is closed and the whole route walked again.
spotted_title="$(basename "${command[0]}")"
spotted_title="${spotted_title%%.*}"
spotted_title="${spotted_title:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${spotted_title:1}")"
# The guard-free way into the door zone of a map, "Key N, Key N, ...", from the routes that the
# tests walk too.
safe_route() { # map
  awk -v map="$1" '$1 == map { for (i = 2; i < NF; i += 2) printf "%s%s %s", (i > 2 ? ", " : ""), $i, $(i + 1); print "" }' \
    "$here/tests/support/safe_routes.txt"
}
walk() {
  local route="$1" try leg dir n box
  for try in 1 2 3; do
    box=""
    IFS=',' read -r -a legs <<<"$route"
    for leg in "${legs[@]}"; do
      read -r dir n <<<"$leg"
      xdotool key --delay 1 --repeat "$n" "$dir"
      box="$(find_window "$spotted_title")"
      [ -n "$box" ] && break
    done
    [ -z "$box" ] && return 0
    echo "     spotted on try $try; walking again"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    key Return
    sleep 0.5
  done
  echo "FAIL spotted three times on the route $route" >&2
  exit 1
}

green="rgb(0,128,0)"
white="rgb(255,255,255)"
black="rgb(0,0,0)"
floor="rgb(150,150,150)"
red="rgb(200,30,30)"
sky="rgb(20,30,70)"

# --- One game ----------------------------------------------------------------------------------

screen 01-title 10 "the title Kelvarn|200|16|298|107|$green|20%|1500" \
  "Press Enter|288|424|69|16|$green|20%|60"

key Return
screen 02-codename 5 "the codename prompt|224|192|160|18|$green|20%|150" \
  "the white codename box|250|218|117|17|$white|5%|1500"

click 300 226
type_text "Nightjar"
key Return
screen - 5 "the message heading|164|8|430|18|$green|20%|300"
click 316 44 # Show Message
screen - 5 "the coded message|184|56|273|129|$green|20%|400"
click 317 196 # Decode
sleep 4
screen 03-message-translation 5 "the coded message|184|56|273|129|$green|20%|400" \
  "the translation|176|208|281|137|$green|20%|600"

click 316 364 # Your Assignment
sleep 3
screen 04-assignment 5 "the assignment|184|56|273|155|$green|20%|1200"

click 316 244 # Take Assignment
sleep 5
screen 05-flight 5 "the night sky|0|0|681|150|$sky|12%|20000" \
  "a caption|40|400|600|22|$green|20%|60"

screen 06-outdoor-map 20 "the grey floor|8|0|665|449|$floor|6%|60000" \
  "the red entrance bar|400|0|60|20|$red|20%|150" \
  "the patrolling guard on the top row|120|0|560|41|$white|10%|500" \
  "the agent's green goggles|408|408|41|41|rgb(90,255,90)|30%|10"

walk "$(safe_route outdoor)"
wait_window Codefield 15 >/dev/null
screen 07-door1-codefield 5 "the codefield numbers|480|72|185|305|$green|20%|1500"
answer Codefield 384

screen 08-indoor-map 10 "the grey floor|8|0|673|449|$floor|6%|60000"
walk "$(safe_route indoor)"
wait_window Codefield 20 >/dev/null
screen 09-door2-chart 5 "the chart's green bars|8|88|457|281|$green|8%|3000"
answer Codefield 571

screen 10-hacking 10 "the black password box|360|290|100|40|$black|8%|2500" \
  "Enter Password:|354|280|120|20|rgb(60,220,60)|35%|30" \
  "Press Space|288|424|80|16|$green|20%|60"

key space
screen - 5 "the cube puzzle's text|480|8|201|441|$green|20%|1500"
row=0
for colour in green orange purple light_blue dark_orange black; do
  x=$((136 + (row / 3) * 200 + 30))
  y=$((352 + (row % 3) * 24 + 10))
  click "$x" "$y"
  type_text "$colour"
  row=$((row + 1))
done
click 204 436 # Compute Password
sleep 1
screen 11-hacking-puzzle 5 "the computed password|288|424|121|21|$green|20%|60" \
  "the cube puzzle's text|480|8|201|441|$green|20%|1500"

click 412 322 # the password box
type_text "MAGPIE"
key Return
sleep 5
screen 12-plan 5 "the enemy's plan|480|72|185|305|$green|20%|2500"

screen 13-thank-you 40 "Thank you for playing kelvarn|200|16|300|30|$green|20%|250" \
  "no hacking screen|100|100|300|200|$black|2%|55000"

echo "Every screen appeared; the screenshots are in $out"
