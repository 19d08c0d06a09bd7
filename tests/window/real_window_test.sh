#!/usr/bin/env bash
# The program in a real window under Xvfb: the window's title and size, no OpenGL library
# loaded, a screenshot, a dialogue clicked through, a resize after which the window shows the
# scene laid out anew (nothing stale or undrawn), clicks and resizes that leave the program
# running and its memory where it was, the "Error" box over the open window, and a close through
# the window's close request that ends the process with exit code 0.
#
#   real_window_test.sh <build dir> <x_close_window>
#
# TIRNA_CLOSE_RUNS=n repeats the open-and-close case n times (1 by default), to show that the
# close is reliable.
set -euo pipefail
build=$1
close_tool=$2

work=$(mktemp -d)
broken=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work" "$broken"' EXIT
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

await_exit() {  # sets `code` to the program's exit code once it has ended (it has 5 s)
  code=0
  for _ in $(seq 1 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  wait $pid || code=$?
}

count() {  # count <fixed text>: lines of the program's log holding it
  grep -cF -- "$1" out.log || true
}

# Pixels that differ between two screenshots inside a region (WxH+X+Y), beyond small changes.
differing() {
  convert "$1" -crop "$3" +repage a.png
  convert "$2" -crop "$3" +repage b.png
  compare -metric AE -fuzz 15% a.png b.png null: 2>&1 || true
}

# At 500 x 707 the design is unscaled: the "voice" button stands at (0, 10) and the text panel
# spans the top of the window.
dialogue_and_resize() {
  local wid=$1 panel="500x140+0+0"
  import -window "$wid" before.png
  xdotool mousemove --window "$wid" 50 30 click 1
  sleep 0.5
  import -window "$wid" open.png
  local changed
  changed=$(differing before.png open.png "$panel")
  if [ "${changed%%.*}" -gt 6000 ]; then echo "ok: the panel opened ($changed pixels changed)"; else
    echo "FAILED: the panel area hardly changed ($changed pixels)"; failures=$((failures + 1)); fi
  # The click's road, in order: the button's listener, then the scene's.
  local road
  road=$(grep -oE '\|onClickButton:.*|eve:voice|\|setText : |\|onStageClick : |\|onclick:|0///\.\.\.\.' out.log |
         sed 's/^|onClickButton:.*/onClickButton/' | tr '\n' ' ')
  check "the click's road" "onClickButton eve:voice |setText :  |onStageClick :  |onclick: 0///.... " "$road"
  # Further clicks walk the lines; the click after the last one closes the dialogue.
  local closed_before
  closed_before=$(count "|clearText")
  for _ in $(seq 1 8); do
    xdotool mousemove --window "$wid" 250 400 click 1
    sleep 0.2
    [ "$(count "|clearText")" -gt "$closed_before" ] && break
  done
  check "the dialogue closed after its lines" "$((closed_before + 1))" "$(count "|clearText")"
  local shown
  shown=$(grep -oE '^Main:415: [0-9]+' out.log | awk '{print $2}' | tr '\n' ' ')
  check "one line per click, in order" "$(seq 0 $(($(echo "$shown" | wc -w) - 1)) | tr '\n' ' ')" "$shown"
  xdotool windowsize "$wid" 800 600
  sleep 0.5
  check "a resize lays the scene out for the new size" "1" "$(count "par:0.848656294200849")"
  xdotool windowsize "$wid" 500 707
  sleep 0.3
}

# Resident memory in KiB, the least of three samples half a second apart: a frame being drawn
# at a moment's large size is not what the program keeps.
rss() {
  local least="" now
  for _ in 1 2 3; do
    now=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status")
    if [ -z "$least" ] || [ "$now" -lt "$least" ]; then least=$now; fi
    sleep 0.5
  done
  echo "$least"
}

# Clicks at random places and resizes from 1 x 1 to 4000 x 3000, every fourth click.
clicks_and_resizes() {  # clicks_and_resizes <window> <clicks>; the same places and sizes each time
  local w h
  RANDOM=20261212
  for i in $(seq 1 "$2"); do
    xdotool mousemove --window "$1" $((RANDOM % 500)) $((RANDOM % 707)) click 1
    if [ $((i % 4)) = 0 ]; then
      w=$((1 + RANDOM % 4000)); h=$((1 + RANDOM % 3000))
      [ $i = 4 ] && { w=1; h=1; }
      [ $i = 8 ] && { w=4000; h=3000; }
      xdotool windowsize "$1" $w $h
    fi
  done
  xdotool windowsize "$1" 500 707
  sleep 2
}

# 200 clicks and 50 resizes; then, back at its size and settled, the program still runs and its
# resident memory is within 10% of where it was. "Where it was" is measured after a first round of
# the same clicks and sizes, which fills what the libraries keep of each size (cairo and pango
# keep the glyphs of the last few hundred font scales, and each window size draws the text at a
# scale of its own); a leak or a buffer kept from a large window shows in the second round.
hammer() {
  local wid=$1 before after
  clicks_and_resizes "$wid" 200
  before=$(rss $pid)
  clicks_and_resizes "$wid" 200
  if ! kill -0 $pid 2>/dev/null; then
    echo "FAILED: the program ended during the clicks and resizes"; failures=$((failures + 1)); return
  fi
  after=$(rss $pid)
  if [ "$after" -le $((before + before / 10)) ]; then echo "ok: memory came back ($before KiB -> $after KiB)"; else
    echo "FAILED: memory did not come back ($before KiB -> $after KiB)"; failures=$((failures + 1)); fi
}

# Starts the program and sets `pid` to it and `wid` to its window; when no window appears, counts
# the failure, ends the program and returns 1.
launch() {  # launch <label> [program arguments...]
  local label=$1
  shift
  ./Tirna "$@" > out.log 2> err.log &
  pid=$!
  wid=$(find_window)
  if [ -z "$wid" ]; then
    echo "FAILED: no window appeared ($label)"; cat err.log
    failures=$((failures + 1)); kill $pid; wait $pid || true
    return 1
  fi
}

run_case() {  # run_case <expected width> <expected height> [program arguments...]
  local width=$1 height=$2
  shift 2
  local wid
  launch "$*" "$@" || return 0
  sleep 0.5
  check "title ($*)" "Tirna-dunemoka" "$(xdotool getwindowname "$wid")"
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  check "size ($*)" "${width}x${height}" "$geometry"
  # Frames go to the window's framebuffer: a GL library loaded means a GL renderer crept back.
  check "no OpenGL library loaded ($*)" "0" "$(grep -cE 'libGL|libEGL|_dri\.so|swrast' /proc/$pid/maps || true)"
  import -window "$wid" "shot-${width}x${height}.png"
  check "screenshot size ($*)" "${width}x${height}" "$(identify -format '%wx%h' "shot-${width}x${height}.png")"
  if [ -n "${TIRNA_SHOT_DIR:-}" ]; then cp "shot-${width}x${height}.png" "$TIRNA_SHOT_DIR/"; fi
  if [ "$width" = 500 ]; then
    dialogue_and_resize "$wid"
    hammer "$wid"
  fi
  "$close_tool" "$wid"
  await_exit
  check "exit code after close ($*)" "0" "$code"
  if [ "$code" != 0 ]; then cat err.log; fi
}

# Pixels of exactly one colour inside a region (WxH+X+Y) of a screenshot.
pixels_of() {  # pixels_of <png> <region> <#RRGGBB>
  convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Grown, the window has area it never showed before: the scene must be laid out anew over it,
# with the stage's colour in the margins beside the design and nothing of the old frame left.
# At 900 x 800 the design is scaled by 800/707 and centred: it spans x 167 to 733.
resize_case() {
  local background=3368652 colour='#3366CC'
  local wid
  launch resize background=$background || return 0
  xdotool windowmove "$wid" 0 0
  xdotool windowsize "$wid" 900 800
  sleep 0.5
  import -window "$wid" shot-resized.png
  check "screenshot size after resize" "900x800" "$(identify -format '%wx%h' shot-resized.png)"
  # A firework may burst over a margin: most of each margin, not all, shows the stage's colour.
  local left right design
  left=$(pixels_of shot-resized.png 150x800+0+0 "$colour")
  right=$(pixels_of shot-resized.png 150x800+750+0 "$colour")
  design=$(pixels_of shot-resized.png 500x800+200+0 "$colour")
  if [ "$left" -gt 90000 ] && [ "$right" -gt 90000 ] && [ "$design" -lt 4000 ]; then
    echo "ok: after the resize the scene fills the design and the margins show the stage"
  else
    echo "FAILED: after the resize: stage colour in the margins $left and $right of 120000, in the design $design"
    failures=$((failures + 1))
  fi
  if [ -n "${TIRNA_SHOT_DIR:-}" ]; then cp shot-resized.png "$TIRNA_SHOT_DIR/"; fi
  "$close_tool" "$wid"
  await_exit
  check "exit code after close (resized)" "0" "$code"
}

# A failure at start-up (a broken library file): the "Error" box appears while the program's
# window is still open; closing the box ends the program with exit code 255.
error_box_case() {
  local dir="$broken"
  cp -r "$build/bin/." "$dir/"
  echo '{"version": 1, "symbols": {' > "$dir/lib/tirna.json"
  (cd "$dir" && ./Tirna > out.log 2> err.log) &
  pid=$!
  local box=""
  for _ in $(seq 1 100); do
    # SDL's box has a name but no class: xdotool's search passes it over, xwininfo lists it.
    box=$(xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Error\":" {print $1; exit}' || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    echo "FAILED: no Error box appeared"; cat "$dir/err.log"
    failures=$((failures + 1)); kill $pid; wait $pid || true
    return
  fi
  check "program window open behind the Error box" "1" \
    "$(xdotool search --onlyvisible --name '^Tirna' 2>/dev/null | wc -l | tr -d ' ')"
  "$close_tool" "$box"
  await_exit
  check "exit code after the Error box" "255" "$code"
}

for _ in $(seq 1 "${TIRNA_CLOSE_RUNS:-1}"); do
  run_case 500 707
done
run_case 800 600 width=800 height=600
resize_case
error_box_case

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all real-window checks passed"
