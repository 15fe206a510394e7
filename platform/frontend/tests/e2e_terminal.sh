#!/usr/bin/env bash
# The terminal front end in a real terminal: keys, GRPH, Alt+digit, mouse,
# kanji with the input front end on and off, characters with no Shift-JIS
# form, the end key and the terminal given back.
set -euo pipefail
bin=$1
export LC_ALL=C.UTF-8
unset TMUX
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --expose HOECHO --run HOECHO.EXE"
wait_for "ECHO READY"
wait_for "FEP=1"
keys M-f            # Alt+F: the F key with GRPH held
wait_for "2046G"
wait_for "GRPH UPS=1"
keys F12            # GRPH alone
wait_for "GRPH UPS=2"
keys M-1            # Alt+1: the numeric pad's 1 with GRPH held
wait_for "4A31G"
keys Up Down Home F1 Enter C-c BSpace
wait_for "N=9"
for word in 3A00 3D00 3E00 6200 1C0D 2B03 0E08; do wait_for "$word"; done
keys -l "漢"        # Shift-JIS 8ABFh, one byte per key word
wait_for "00BF"
wait_for "008A"
wait_for "N=11"
keys -l "é😀"       # no Shift-JIS form: a beep each, nothing taken
wait_for "BEEPS=2"
keys k              # the input front end off: kanji are not taken, ASCII is
wait_for "FEP=0"
keys -l "漢x"
wait_for "2A78"
wait_for "N=13"
absent "N=14"
click 5 10
wait_for "MOUSE=76,72 0"
raw 1b 5b 3c 30 3b 31 30 3b 35 4d   # press and hold
wait_for "MOUSE=76,72 1"
raw 1d              # Ctrl+]: the end key
wait_for "EXITED 0"
absent "ECHO READY" # the alternate screen is gone
echo "ok"
