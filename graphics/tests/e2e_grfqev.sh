#!/usr/bin/env bash
# The graphics launcher in a real terminal on a picture floppy: drive A:
# listed, a JPEG shown by the real KIVELO (a child program) and the list back
# after it, the missing picture loader's box, then the return to DOS.
set -euo pipefail
bin=$1
pictures=$2
source "$(dirname "$0")/../../testing/e2e_lib.sh"
work=$(mktemp -d)
trap 'T kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/floppy"
cp "$pictures"/* "$work/floppy/"  # KIVELO's -f1 writes its palette file beside the picture
e2e_start "$bin/qev --frontend=terminal --root $work/root --drive A=$work/floppy --run GRFQEV.EXE"
wait_for 'グラフィック管理システム'
wait_for 'ｴﾝﾄﾞ'
keys F1
wait_for 'ドライブの入力'
keys a Enter
wait_for 'FARM.JPG'
wait_for 'A:'
wait_for 'TALL.JPG'
absent '<DIR>'
keys Enter                        # KIVELO FARM.JPG -m0 -o0 -s0 -e800 -f1
sleep 2
absent 'グラフィック管理システム'
keys Space
wait_for 'グラフィック管理システム'
wait_for 'FARM.JPG'
ls "$work/floppy" | grep -qi '^FARM.RGB$' || { echo "FAILED: KIVELO wrote no palette file"; ls "$work/floppy"; exit 1; }
keys Down Enter                   # FARM16.BMP through GLOAD.COM, which the package does not hold
wait_for 'GLOAD.COM'
keys Escape
wait_for 'グラフィック管理システム'
keys Escape
sleep 0.5                         # back in DOS: the cleared screen stays until a key
absent 'グラフィック管理システム'
absent "EXITED"
keys Space
wait_for "EXITED 0"
echo "ok"
