#!/bin/bash
# End to end in a real terminal: DLGDEMO under tmux through the launcher's
# terminal front end. Types kanji into the dialog's edit field, presses the
# "登録" button with the mouse, then leaves through the "終了" box.
# Argument: the directory holding qev and DLGDEMO. Exit 77: skipped.
set -euo pipefail

bin=${1:?usage: dialog_e2e.sh BIN_DIR}
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
export LC_ALL=C.UTF-8

sock="qev-dialog-e2e-$$"
work=$(mktemp -d)
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
  "'$bin/qev' --frontend=terminal --expose DLGDEMO --run DLGDEMO.EXE; echo \$? > '$work/exit'"

screen() { tmux -L "$sock" capture-pane -p -t 0 2>/dev/null || true; }

wait_for() {
  for _ in $(seq 1 150); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1"
  screen
  exit 1
}

type_text() { tmux -L "$sock" send-keys -t 0 -l -- "$1"; }

# A left click as an xterm SGR mouse report (press, then release).
click() {
  local row=$1 col=$2
  tmux -L "$sock" send-keys -t 0 -l -- $'\e[<0;'"$col;$row"'M'
  sleep 0.1
  tmux -L "$sock" send-keys -t 0 -l -- $'\e[<0;'"$col;$row"'m'
}

wait_for "氏名： 農業"
wait_for "< 登録 >"
type_text "山田"
wait_for "氏名： 農業山田"
click 13 24            # "< 登録 >" in columns 21 to 28
wait_for "登録しました：農業山田"
click 13 52            # "< 終了 >"
wait_for "終了しますか"
tmux -L "$sock" send-keys -t 0 Enter   # "はい" has the focus

for _ in $(seq 1 100); do
  [ -s "$work/exit" ] && break
  sleep 0.1
done
[ -s "$work/exit" ] || { echo "the session did not end"; screen; exit 1; }
status=$(cat "$work/exit")
[ "$status" = 0 ] || { echo "the launcher ended with status $status"; exit 1; }
echo "dialog end-to-end run passed"
