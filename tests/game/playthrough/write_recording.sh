#!/usr/bin/env bash
# Writes playthrough.txt from playthrough_plan.txt, restart.txt from
# restart_plan.txt, kill.txt from kill_plan.txt and travel.txt from
# travel_plan.txt, with a generated sample
# game: the plans' lines are copied, and each "open <puzzle> x y" becomes
# the click at (x, y) that opens the puzzle (after the seed its solution
# input is written for, when it has one), the wait for it, its solution
# input as the puzzle's generator wrote it, and the wait for its win;
# "play <puzzle> x y" the same for a puzzle without a win, which its input
# closes.
#   tests/game/playthrough/write_recording.sh [sample folder, default build/sample]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sample="${1:-$here/../../../build/sample}"
write() {
  local plan="$here/$1" out="$here/$2"
  {
    echo "# Written by write_recording.sh from $1 and the puzzles'"
    echo "# solution inputs; change the plan and run it again."
    while IFS= read -r line || [ -n "$line" ]; do
      read -r -a words <<<"${line%%#*}" || true
      if [ "${#words[@]}" -gt 0 ] && { [ "${words[0]}" = open ] || [ "${words[0]}" = play ]; }; then
        puzzle="${words[1]}"
        solution="$sample/data/minigames/$puzzle/${puzzle}_solution.txt"
        [ -f "$solution" ] || { echo "no solution input for $puzzle: $solution" >&2; exit 1; }
        seed="$(sed -n 's/^# seed \([0-9]*\).*/\1/p' "$solution" | head -n1)"
        [ -z "$seed" ] || echo "seed 0.4 $seed"
        echo "click 0.5 ${words[2]} ${words[3]}"
        echo "wait puzzle $puzzle"
        grep -v '^# seed ' "$solution"
        if [ "${words[0]}" = open ]; then echo "wait won $puzzle"; else echo "wait closed $puzzle"; fi
      else
        echo "$line"
      fi
    done <"$plan"
  } >"$out.tmp"
  mv "$out.tmp" "$out"
}
write playthrough_plan.txt playthrough.txt
write restart_plan.txt restart.txt
write kill_plan.txt kill.txt
write travel_plan.txt travel.txt
