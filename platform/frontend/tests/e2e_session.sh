#!/usr/bin/env bash
# VARD2 in a real terminal run from an interactive shell: Alt+1 and Alt+2
# open the menu titles "1" and "2"; Ctrl+Z suspends the session as a job and
# `fg` brings it back whole; a terminal made smaller than 80 x 25 shows a
# notice while the machine goes on, and the whole screen once it is large
# enough again. Arguments: the directory of qev, the demo data.
set -euo pipefail
bin=$1 data=$2
export LC_ALL=C.UTF-8
unset TMUX
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
T -f /dev/null new-session -d -x 80 -y 25 -s e2e "env PS1='$ ' bash --norc --noprofile -i"
wait_for '$'
T send-keys -t e2e "$bin/qev --data-copy $data" Enter
wait_for "償却資産台帳"
wait_for "みかん園"

for title in "1 K 検索" "2 Z 償却基礎の計算"; do
  read -r digit item <<<"$title"
  keys "M-$digit"
  wait_for "$item"
  for _ in 1 2; do keys Escape; sleep 0.2; done  # the pull-down, then the bar
  absent "$item"
done

keys C-z
wait_for "Stopped"
absent "償却資産台帳"   # the shell's own screen is back
T send-keys -t e2e "fg" Enter
wait_for "償却資産台帳"
wait_for "みかん園"

T resize-window -t e2e -x 60 -y 20
wait_for "The terminal is 60 x 20; the screen needs 80 x 25."
keys Down              # taken by the machine meanwhile
sleep 0.3
T resize-window -t e2e -x 80 -y 25
wait_for "償却資産台帳"
for _ in $(seq 150); do rows=$(underlined_rows '38;5;90'); [ "$rows" = "8 11" ] && break; sleep 0.1; done
[ "$rows" = "8 11" ] || { echo "FAILED: the row outline is under rows '$rows', not 8 11"; screen; exit 1; }

raw 1d
wait_for '$'
T send-keys -t e2e 'echo EXITED $?' Enter
wait_for "EXITED 0"
echo "ok"
