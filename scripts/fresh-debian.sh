#!/usr/bin/env bash
# Runs a command in a clean clone of this repository inside a fresh Debian 12 root that holds
# only apt, git, make and ca-certificates: what a newcomer's machine has before the README's
# commands. It proves that those commands install everything they need.
#
#   scripts/fresh-debian.sh [--user] "COMMAND"
#
# --user  runs COMMAND as an ordinary user who may use sudo (sudo is installed first, as the
#         README asks of such a machine); without it COMMAND runs as root.
#
# Needs root (mmdebstrap, mount, chroot). The root is built once with mmdebstrap (installed when
# missing) and kept as a tarball, $FRESH_TAR (default /var/tmp/kelvarn-fresh-debian12.tar); each
# run unpacks a new copy and removes it afterwards. The clone is of the committed HEAD: what is
# not committed is not tried. Prints the last lines of the command's output (all of it goes to
# $FRESH_LOG, default /var/tmp/kelvarn-fresh-debian.log) and exits with the command's status.
set -uo pipefail

as_user=0
if [[ ${1:-} == --user ]]; then
  as_user=1
  shift
fi
cmd=${1:?usage: scripts/fresh-debian.sh [--user] "COMMAND"}
tarball=${FRESH_TAR:-/var/tmp/kelvarn-fresh-debian12.tar}
log=${FRESH_LOG:-/var/tmp/kelvarn-fresh-debian.log}
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || exit 2

if [[ $(id -u) != 0 ]]; then
  echo "fresh-debian.sh: needs root (mmdebstrap, mount, chroot); try: sudo $0 ..." >&2
  exit 2
fi

if [[ ! -s $tarball ]]; then
  if ! command -v mmdebstrap >/dev/null; then
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap; } \
      >/dev/null || { echo "fresh-debian.sh: cannot install mmdebstrap" >&2; exit 2; }
  fi
  # The machine's own Debian mirror where it names one in the deb822 form, else the default.
  sources=()
  [[ -f /etc/apt/sources.list.d/debian.sources ]] && sources=(/etc/apt/sources.list.d/debian.sources)
  echo "fresh-debian.sh: building a minimal Debian 12 root (once, about a minute)" >&2
  if ! mmdebstrap --format=tar --variant=apt --include=git,make,ca-certificates bookworm \
    "$tarball.part" "${sources[@]}" >/dev/null 2>&1; then
    echo "fresh-debian.sh: mmdebstrap failed" >&2
    rm -f "$tarball.part"
    exit 2
  fi
  mv "$tarball.part" "$tarball"
fi

root=$(mktemp -d /var/tmp/kelvarn-fresh.XXXXXX)
cleanup() {
  local m
  for m in dev proc sys; do umount -R -l "$root/$m" 2>/dev/null; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
tar -xf "$tarball" -C "$root" || { echo "fresh-debian.sh: cannot unpack $tarball" >&2; exit 2; }
if ! { mount -t proc proc "$root/proc" && mount --rbind /sys "$root/sys" &&
  mount --rbind /dev "$root/dev"; }; then
  echo "fresh-debian.sh: cannot mount /proc, /sys or /dev in the root" >&2
  exit 2
fi
cp /etc/resolv.conf "$root/etc/" 2>/dev/null
git clone -q "$repo" "$root/project" || exit 2

if ((as_user)); then
  # A player's account: sudo without a password, as a desktop's first user has it.
  setup='apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null &&
    useradd -m -s /bin/bash player && echo "player ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/player &&
    chown -R player: /project'
  # The command as the user; %q keeps it one argument, whatever quotes it holds.
  run="$setup && su - player -c $(printf '%q' "cd /project && $cmd")"
else
  run="cd /project && $cmd"
fi

start=$(date +%s)
chroot "$root" /bin/bash -lc "$run" >"$log" 2>&1
rc=$?
tail -n 15 "$log"
echo "fresh-debian.sh: exit $rc after $(($(date +%s) - start)) s; the whole output is in $log"
exit $rc
