#!/usr/bin/env bash
# The README's command in a real terminal, on a root with the demo farm and
# the empty data set: department 1 copied, the closing line kept in view
# after the program has ended, until a key ends the session.
set -euo pipefail
bin=$1
demo=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
root=$(mktemp -d)
trap 'T kill-server 2>/dev/null || true; rm -rf "$root"' EXIT
mkdir -p "$root/QEV"
cp -r "$demo/data" "$root/QEV/DATA"
cp -r "$demo/empty" "$root/QEV/NEW"

e2e_start "$bin/qev --frontend=terminal --root $root --run SORVIN.EXE"
wait_for 'データファイルの検索パス？'
keys 'C:\QEV\DATA\' Enter
wait_for '新規データファイルの検索パス？'
keys 'C:\QEV\NEW\' Enter
wait_for '引出す部門の番号？'
keys 1 Enter
wait_for '部門番号は 1'
keys Enter
wait_for '終了しました。御苦労様でした'
sleep 0.5
absent 'EXITED'
keys Enter
wait_for "EXITED 0"
rows=$("$bin/dbfixture" dump "$root/QEV/NEW" TOU.DAT GENKIN | grep -c '^row ')
source_rows=$("$bin/dbfixture" dump "$root/QEV/DATA" TOU.DAT GENKIN | grep -c ' BUM=1 ')
[ "$rows" -gt 0 ] && [ "$rows" = "$source_rows" ] || { echo "FAILED: $rows lines copied, $source_rows in department 1"; exit 1; }
echo "ok"
