#!/usr/bin/env bash
# QSHELL's menu bar in a real terminal: Alt+letter, the GRPH key, arrows,
# Enter, shortcuts, the mouse, a hand-over and the way back to the main menu.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --run QSHELL.EXE"
wait_for "メニューバー見本"
wait_for "選択    : なし"

keys M-v                       # Alt+V opens 表示
wait_for "│ 一覧表(L)"
keys Down Enter
wait_for "選択    : 1-2 表示(V) 集計表(T)"
absent "│ 一覧表(L)"

keys F12                       # GRPH tap: the bar, title 1
keys Right Down                # title 2, its pull-down
wait_for "ＢＯＬＤＥ(B)   │"
keys Down Enter                # a program that is not there
wait_for "ファイルがありません"
wait_for "BOLDE.EXE"
keys Escape                    # give up waiting for it
wait_for "選択    : 2-2 移動(M) ＢＯＬＤＥ(B)"

keys F1                        # shortcut of 一覧表
wait_for "選択    : 1-1 表示(V) 一覧表(L)"

click 1 4                      # the mouse on title 1 ...
wait_for "│ 一覧表(L)"
click 4 4                      # ... and on its second item
wait_for "選択    : 1-2 表示(V) 集計表(T)"

keys M-m Enter                 # hand over to QSHELL itself
wait_for "選択    : なし"
wait_for "データ  : C:\\QEV\\DATA\\"

keys M-q Enter                 # back to the main menu: the session ends
wait_for "EXITED 0"
absent "メニューバー見本"
echo "ok"
