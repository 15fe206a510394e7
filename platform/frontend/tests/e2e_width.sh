#!/usr/bin/env bash
# The layout holds whatever width the terminal gives the characters of
# ambiguous width: HOTYPE's frame of PC-9801 pieces around kanji and figures
# in tmux as it is, then in tmux made to give those characters two columns.
# Where a text stands is asked of tmux itself (copy mode's search leaves its
# cursor just after the match). Arguments: the directory of qev, the
# wide-width library.
set -euo pipefail
bin=$1 wide=$2
export LC_ALL=C.UTF-8
unset TMUX
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
# after TEXT: the column (0-based) just after the first TEXT on the screen.
after() {
  T copy-mode -t e2e
  T send -t e2e -X history-top
  T send -t e2e -X search-forward "$1"
  T display -p -t e2e '#{copy_cursor_x}'
  T send -t e2e -X cancel
}
for mode in narrow wide; do
  T kill-server 2>/dev/null || true
  E2E_SOCK="qev-e2e-$$-$mode"  # a server of its own: the last one may still be going
  if [ "$mode" = wide ]; then
    # The server takes the library; the session's programs do not.
    LD_PRELOAD=$wide T -f /dev/null new-session -d -x 80 -y 25 -s e2e \
      "env -u LD_PRELOAD $bin/qev --frontend=terminal --expose HOTYPE --run HOTYPE.EXE; echo EXITED \$?; sleep 600"
  else
    e2e_start "$bin/qev --frontend=terminal --expose HOTYPE --run HOTYPE.EXE"
  fi
  wait_for "平成 8年 農業"
  sleep 0.3
  # Row 3: "│ 建物  減価償却費  普通預金  137035 円  平成 8年 農業", columns 1-55.
  for want in "建物 6" "137035 36" "農業 54" "円 39"; do
    read -r text col <<<"$want"
    got=$(after "$text")
    [ "$got" = "$col" ] || { echo "FAILED ($mode): $text ends before column $got, not $col"; screen; exit 1; }
  done
  keys q
  wait_for "EXITED 0"
done
echo "ok"
