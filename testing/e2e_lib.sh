# Helpers for the end-to-end tests: one private tmux server, 80 x 25.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
E2E_SOCK="qev-e2e-$$"
T() { tmux -L "$E2E_SOCK" "$@"; }
trap 'T kill-server 2>/dev/null || true' EXIT

# e2e_scratch: a new folder in $out, removed with the tmux server at the end.
e2e_scratch() {
  out=$(mktemp -d)
  trap 'T kill-server 2>/dev/null || true; rm -rf "$out"' EXIT
}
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
# wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
wait_gone() {
  local text=$1 tries=$(( ${2:-10} * 20 ))
  for ((i = 0; i < tries; i++)); do
    if ! screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  echo "FAILED: the screen still shows: $text"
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
# underlined_rows SGR: the rows (1-based, blank-separated) that show an
# underlined cell in the letter colour SGR (e.g. 35, or 38;5;90), as tmux
# renders the pane with its attributes.
underlined_rows() {
  T capture-pane -p -e -t e2e | awk -v want="$1" '
    BEGIN { ul = 0; fg = "" }
    {
      line = $0; hit = 0
      while (length(line) > 0) {
        if (match(line, /^\033\[[0-9;:]*m/)) {
          n = split(substr(line, 3, RLENGTH - 3), p, ";")
          if (n == 0) { ul = 0; fg = "" }
          for (i = 1; i <= n; i++) {
            v = p[i]
            if (v == "" || v == "0") { ul = 0; fg = "" }
            else if (v == "4") ul = 1
            else if (v == "24") ul = 0
            else if (v == "39") fg = ""
            else if (v ~ /^3[0-7]$/ || v ~ /^9[0-7]$/) fg = v
            else if (v == "38" && p[i + 1] == "5") { fg = "38;5;" p[i + 2]; i += 2 }
            else if ((v == "48" || v == "58") && p[i + 1] == "5") i += 2
            else if ((v == "48" || v == "58") && p[i + 1] == "2") i += 4
          }
          line = substr(line, RLENGTH + 1)
        } else if (match(line, /^\033[^m]*m/) || match(line, /^\033./)) {
          line = substr(line, RLENGTH + 1)
        } else {
          if (ul && fg == want && substr(line, 1, 1) != "\033") hit = 1
          line = substr(line, 2)
        }
      }
      if (hit) printf "%s%d", (found++ ? " " : ""), NR
    }
    END { print "" }'
}
