#!/usr/bin/env bash
# The program in a real window under Xvfb: the window's title and size, no OpenGL library
# loaded, a screenshot, a resize after which the whole window shows its background (nothing
# stale or undrawn), and a close through the window's close request that ends the process with
# exit code 0.
#
#   real_window_test.sh <build dir> <x_close_window>
#
# TIRNA_CLOSE_RUNS=n repeats the open-and-close case n times (1 by default), to show that the
# close is reliable.
set -euo pipefail
build=$1
close_tool=$2

work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$build/bin/." "$work/"
cd "$work"

failures=0
check() {  # check <what> <expected> <actual>
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

find_window() {  # the program's visible window, waiting up to 10 s for it
  local wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name '^Tirna' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  echo "$wid"
}

close_and_check() {  # close_and_check <window> <what>
  "$close_tool" "$1"
  local code=0
  for _ in $(seq 1 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  wait $pid || code=$?
  check "exit code after close ($2)" "0" "$code"
  if [ "$code" != 0 ]; then cat err.log; fi
}

run_case() {  # run_case <expected width> <expected height> [program arguments...]
  local width=$1 height=$2
  shift 2
  ./Tirna "$@" > out.log 2> err.log &
  pid=$!
  local wid
  wid=$(find_window)
  if [ -z "$wid" ]; then
    echo "FAILED: no window appeared ($*)"; cat err.log
    failures=$((failures + 1)); kill $pid; wait $pid || true
    return
  fi
  sleep 0.5
  check "title ($*)" "Tirna" "$(xdotool getwindowname "$wid")"
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  check "size ($*)" "${width}x${height}" "$geometry"
  # Frames go to the window's framebuffer: a GL library loaded means a GL renderer crept back.
  check "no OpenGL library loaded ($*)" "0" "$(grep -cE 'libGL|libEGL|_dri\.so|swrast' /proc/$pid/maps || true)"
  import -window "$wid" "shot-${width}x${height}.png"
  check "screenshot size ($*)" "${width}x${height}" "$(identify -format '%wx%h' "shot-${width}x${height}.png")"
  if [ -n "${TIRNA_SHOT_DIR:-}" ]; then cp "shot-${width}x${height}.png" "$TIRNA_SHOT_DIR/"; fi
  close_and_check "$wid" "$*"
}

# Grown, the window has area it never showed before: all of it must show the background colour,
# with nothing of the root window or the old frame left.
resize_case() {
  local background=3368652 colour='#3366CC'
  ./Tirna background=$background > out.log 2> err.log &
  pid=$!
  local wid
  wid=$(find_window)
  if [ -z "$wid" ]; then
    echo "FAILED: no window appeared (resize)"; cat err.log
    failures=$((failures + 1)); kill $pid; wait $pid || true
    return
  fi
  xdotool windowmove "$wid" 0 0
  xdotool windowsize "$wid" 900 800
  sleep 0.5
  import -window "$wid" shot-resized.png
  check "screenshot size after resize" "900x800" "$(identify -format '%wx%h' shot-resized.png)"
  check "colours after resize" "1 $colour" "$(convert shot-resized.png -format '%k #%[hex:u.p{0,0}]' info:- | cut -c1-9)"
  if [ -n "${TIRNA_SHOT_DIR:-}" ]; then cp shot-resized.png "$TIRNA_SHOT_DIR/"; fi
  close_and_check "$wid" "resized"
}

for _ in $(seq 1 "${TIRNA_CLOSE_RUNS:-1}"); do
  run_case 500 707
done
run_case 800 600 width=800 height=600
resize_case

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all real-window checks passed"
