# Helpers for the end-to-end tests: one private tmux server, 80 x 25.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
E2E_SOCK="qev-e2e-$$"
T() { tmux -L "$E2E_SOCK" "$@"; }
trap 'T kill-server 2>/dev/null || true' EXIT

# e2e_start COMMAND: runs it in the pane; "EXITED <status>" follows its end.
e2e_start() {
  T -f /dev/null new-session -d -x 80 -y 25 -s e2e "$1; echo EXITED \$?; sleep 600"
}
screen() { T capture-pane -p -t e2e; }
# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local text=$1 tries=$(( ${2:-10} * 20 ))
  for ((i = 0; i < tries; i++)); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  echo "FAILED: the screen never showed: $text"
  echo "----- screen -----"; screen; echo "------------------"
  exit 1
}
# absent TEXT: the pane does not show TEXT.
absent() {
  if screen | grep -qF -- "$1"; then
    echo "FAILED: the screen still shows: $1"; screen; exit 1
  fi
}
keys() { T send-keys -t e2e "$@"; }
# raw BYTES...: bytes as the terminal would send them (hex).
raw() { T send-keys -t e2e -H "$@"; }
# click ROW COL: SGR mouse press and release at a cell.
click() {
  local s
  for s in "M" "m"; do
    raw $(printf '\e[<0;%d;%d%s' "$2" "$1" "$s" | od -An -tx1)
  done
}
