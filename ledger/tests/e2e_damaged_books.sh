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

mkdir -p "$work/directory/SUI.DAT" "$work/directory/TOU.DAT"
check directory
echo "ok"
