#!/usr/bin/env bash
# The game writes nothing to disk: the whole-game tests run under strace, and every system call
# that the game makes between the fixture's marks (see GamePart in whole_game_test.cpp) must
# leave the disk as it was. What the fixture writes before and removes after lies outside them.
#
#   nothing_written.sh CORE_TESTS [WORK_DIR]
#
# Exit status 0: nothing written; 1: a write, or the trace did not see the game; 77: skipped
# (strace missing or not allowed to trace here).
set -uo pipefail
tests=${1:?usage: nothing_written.sh CORE_TESTS [WORK_DIR]}
work=${2:-.}
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v strace >/dev/null; then
    echo "SKIP: strace is not installed (apt-get install strace)"
    exit 77
fi
if ! strace -qq -o /dev/null true 2>/dev/null; then
    echo "SKIP: strace cannot trace here (ptrace not permitted)"
    exit 77
fi

mkdir -p "$work"
log="$work/nothing_written.strace"
# Every call that names a file, and the truncations and changes made through a descriptor.
if ! strace -f -qq -s 4096 -o "$log" \
    -e trace=%file,ftruncate,fchmod,fchown,fsetxattr,fremovexattr \
    "$tests" --gtest_filter='WholeGame*' --gtest_brief=1; then
    echo "FAIL: the whole-game tests failed under strace"
    exit 1
fi

report=$(awk -f "$here/writes.awk" "$log")
echo "$report"
summary=$(tail -n 1 <<<"$report")
read -r _ begins ends _ <<<"$summary"
expected="reads coded.txt translation.txt assignment.txt explanation.txt codedoor1.txt codedoor2.txt Cubenumbers.txt theirplan.txt writes 0"

if [ "$begins" -lt 1 ] || [ "$begins" != "$ends" ]; then
    echo "FAIL: the trace holds $begins beginnings and $ends ends of the game's part"
    exit 1
fi
if [ "${summary#marks $begins $ends }" != "$expected" ]; then
    echo "FAIL: expected \"$expected\" between the marks; the trace is in $log"
    exit 1
fi
echo "nothing written in $begins whole games"
