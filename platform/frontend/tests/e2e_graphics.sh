#!/usr/bin/env bash
# The graphics under the text in a real terminal (tmux, eight colours): VARD2's
# heading band, its rulings and the current row's outline, which moves with
# the row. Arguments: the directory of qev, the demo data.
set -euo pipefail
bin=$1 data=$2
export LC_ALL=C.UTF-8
unset TMUX
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
# Eight colours (TERM=screen), then 256 (TERM=tmux-256color): the outline's
# magenta is SGR 35 in one and palette entry 90 in the other, the band's
# blue 44 and 48;5;21.
for run in "screen 35 44" "tmux-256color 38;5;90 48;5;21"; do
  read -r term outline band <<<"$run"
  T kill-server 2>/dev/null || true
  E2E_SOCK="qev-e2e-$$-$term"  # a server of its own: the last one may still be going
  e2e_start "env TERM=$term $bin/qev --frontend=terminal --data-copy $data"
  wait_for "償却資産台帳"
  wait_for "みかん園"
  # The outline runs along the top of the first asset's three rows (the
  # bottom of row 5) and along their bottom (row 8).
  for _ in $(seq 150); do rows=$(underlined_rows "$outline"); [ "$rows" = "5 8" ] && break; sleep 0.1; done
  [ "$rows" = "5 8" ] || { echo "FAILED ($term): the row outline is under rows '$rows', not 5 8"; exit 1; }
  T capture-pane -p -e -t e2e | sed -n 3p | grep -qF $'\e['"$band"'m' ||
    { echo "FAILED ($term): no blue band on row 3"; exit 1; }
  keys Down
  for _ in $(seq 150); do rows=$(underlined_rows "$outline"); [ "$rows" = "8 11" ] && break; sleep 0.1; done
  [ "$rows" = "8 11" ] || { echo "FAILED ($term): after Down the outline is under rows '$rows', not 8 11"; exit 1; }
  raw 1d
  wait_for "EXITED 0"
done
echo "ok"
