#!/usr/bin/env bash
# Damaged books through the launcher: the ledger's handler hands over to the
# main menu, and the session still ends with status 1 and the error told on
# standard error.
set -uo pipefail
bin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/qev-damaged-XXXXXX")
trap 'rm -rf "$work"' EXIT
: > "$work/script"

check() {  # check NAME: the books in $work/$NAME
  local name=$1 status
  "$bin/qev" --frontend=headless --data "$work/$name" --print-dir "$work/print" --script "$work/script" \
    > /dev/null 2> "$work/$name.err"
  status=$?
  if [ "$status" != 1 ] || ! grep -q "VARD2.EXE ended with error" "$work/$name.err"; then
    echo "FAILED: $name: status $status"; cat "$work/$name.err"; exit 1
  fi
}

mkdir -p "$work/random"
head -c 8192 /dev/urandom > "$work/random/SUI.DAT"
cp "$work/random/SUI.DAT" "$work/random/TOU.DAT"
check random

# Whole books cut after their first page.
printf 'table SUI.DAT BUMON\nrow BUMONO=" 1" BUMONN="A" NO=" 1"\ntable SUI.DAT GENKA\nrow NO=1 MEIS="x"\n%s\n' \
  'table TOU.DAT GENKIN' > "$work/fixture"
"$bin/dbfixture" build "$work/fixture" "$work/truncated" > /dev/null || { echo "FAILED: dbfixture"; exit 1; }
truncate -s 4096 "$work/truncated/SUI.DAT"
check truncated
echo "ok"
