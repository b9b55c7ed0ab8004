#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kelvarn need.
# Does nothing when they are all present; uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libgl-dev
  libgtest-dev libgmock-dev
  fonts-liberation
  libx11-dev libxcb1-dev
  # the trace check and the end-to-end tests; without them those tests are skipped
  strace xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
