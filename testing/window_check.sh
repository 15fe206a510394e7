# window_like_headless BIN SECONDS LAUNCHER-ARGS...: a session in the window
# (SDL's dummy driver) keeps the program's last screen after it ends, until
# SECONDS pass; the picture it shows is the one a headless run of the same
# arguments leaves (the program ended, or still waiting for a key: status 2).
window_like_headless() {
  local bin=$1 seconds=$2 out status=0 headless=0
  shift 2
  out=$(mktemp -d)
  timeout -s TERM "$seconds" "$bin/qev" --frontend=window --scale=1 --dump-png "$out/window.png" "$@" || status=$?
  if [ "$status" != 124 ]; then
    echo "FAILED: the session ended with the program (status $status)"
    rm -rf "$out"
    return 1
  fi
  "$bin/qev" --frontend=headless --dump-png "$out/headless.png" "$@" || headless=$?
  if [ "$headless" != 0 ] && [ "$headless" != 2 ]; then
    echo "FAILED: the headless session ended with status $headless"
    rm -rf "$out"
    return 1
  fi
  if ! cmp "$out/window.png" "$out/headless.png"; then
    echo "FAILED: the window showed another picture"
    rm -rf "$out"
    return 1
  fi
  rm -rf "$out"
}
