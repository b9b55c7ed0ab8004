#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kelvarn need; with the
# argument `package`, also those that `make package` needs, with `screenshots`, those of
# `make screenshots`, and with `format`, the clang-format of `make format` and `make format-check`.
# Does nothing when they are all present; uses sudo when not run as root.
#   scripts/install-deps.sh [package] [screenshots] [format]
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libgtest-dev libgmock-dev
  fonts-liberation
  libx11-dev libxcb1-dev
  # the trace check and the end-to-end tests; without them those tests are skipped (the window's
  # size on a screen is tested under a window manager, openbox, which frames it and takes it full
  # screen; xprop reads the frame)
  strace xvfb xdotool openbox x11-utils
  # the end-to-end test of a whole game with a screen reader: Orca (no synthesizer: its log names
  # what it says), the accessibility bus, a D-Bus session of the test's own and gsettings; and
  # the assistive client of the visibility test, in Debian's python3 with libatspi's bindings
  orca at-spi2-core dbus-daemon libglib2.0-bin python3-gi gir1.2-atspi-2.0
  # the end-to-end test of the close on Wayland: a headless compositor, a virtual keyboard and
  # Qt's Wayland platform
  sway wtype qt6-wayland
  # the web page (make web) and its browser tests: the compiler, the page's font and fontTools,
  # which cuts it to the game's characters, node with npm for playwright-core (tests/web/vendor/,
  # tests/web/package-lock.json) and the three engines the tests play it in: chromium, Firefox ESR
  # (driven over WebDriver BiDi, which it speaks itself) and WebKitGTK's MiniBrowser with its
  # WebDriver (under Xvfb, above; xdotool too)
  emscripten fonts-liberation2 python3-fonttools nodejs chromium firefox-esr webkit2gtk-driver
)
# Debian's npm, unless an npm came with another node (NodeSource's has its own, and Debian's
# would not install beside it).
command -v npm >/dev/null || packages+=(npm)
for group in "$@"; do
  case "$group" in
    # dpkg-shlibdeps and file find the package's dependencies; the validators check the
    # desktop entry and the metainfo.
    package) packages+=(dpkg-dev file desktop-file-utils appstream) ;;
    # A virtual X server, real key events and clicks, and the screenshots' crops and checks.
    screenshots) packages+=(xvfb xauth xdotool x11-utils imagemagick) ;;
    # Debian 12's clang-format is version 14, the one the sources are formatted with.
    format) packages+=(clang-format) ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# playwright-core and axe-core for the browser tests: the packages as npm's registry publishes
# them, kept in tests/web/vendor/ and pinned by their hashes in the committed lockfile, so npm
# installs them without a network; they download no browser (playwright-core drives Debian's
# chromium; axe-core is the accessibility rules, run inside the page).
web_test_modules() {
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ -f "$dir/package-lock.json" ] && command -v npm >/dev/null &&
    { [ ! -d "$dir/node_modules/playwright-core" ] || [ ! -d "$dir/node_modules/axe-core" ]; }; then
    echo "Installing playwright-core and axe-core into tests/web/node_modules (npm ci)"
    (cd "$dir" &&
      PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --offline --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  web_test_modules
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: these packages are missing and only root can install them; run" >&2
    echo "  apt-get install ${missing[*]}" >&2
    echo "as root, or install sudo (apt-get install sudo) and give this user the right to use it." >&2
    exit 1
  fi
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_test_modules
