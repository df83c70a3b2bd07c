#!/usr/bin/env bash
# A percentage typed into the zoom box of the running editor zooms the canvas;
# the fit button brings back the picture of the start.
source "$(dirname "$0")/e2e-lib.bash"

start_editor

# The toolbar sits 50 px in from the left and 50 px under the menu bar (24 px):
# the box's text at (10 .. 50, 12 .. 38) in it, the fit button at (105, 12, 10, 26).
toolbar_x=$(( X + 50 )); toolbar_y=$(( Y + 24 + 50 ))
box_x=$(( toolbar_x + 30 )); box_y=$(( toolbar_y + 25 ))
fit_x=$(( toolbar_x + 110 )); fit_y=$(( toolbar_y + 25 ))

# The canvas below the toolbar, across the whole window, into a file.
canvas_shot()
{
    xdotool mousemove 0 0
    import -window root -crop "${WIDTH}x$(( HEIGHT - 200 ))+${X}+$(( Y + 200 ))" -depth 8 "png:$1"
}

# How many pixels of two shots differ by more than a level or two: JUCE's
# antialiasing of an edge at a fractional place varies by one level with the
# area a repaint covers, and that is not a change of the picture.
pixels_apart() { compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 || true; }

# Takes shots into the file until two in a row are the same.
settled_shot()
{
    local previous="$home/previous.png"
    canvas_shot "$previous"
    for _ in $(seq 1 50); do
        sleep 0.2
        canvas_shot "$1"
        [ "$(compare -metric AE "$1" "$previous" null: 2>&1 || true)" = 0 ] && return 0
        cp "$1" "$previous"
    done
    echo "the canvas did not settle" >&2
    return 1
}

# Waits until the canvas differs from (or, with "same", equals) the given shot.
wait_for_canvas()
{
    local reference="$1" want="$2" now="$home/now.png" apart=""
    for _ in $(seq 1 50); do
        settled_shot "$now"
        apart="$(pixels_apart "$reference" "$now")"
        if { [ "$want" = same ] && [ "$apart" = 0 ]; } || { [ "$want" = changed ] && awk -v n="$apart" 'BEGIN { exit !(n > 1000) }'; }; then
            return 0
        fi
        sleep 0.2
    done
    echo "the canvas is not $want ($apart pixels apart)" >&2
    return 1
}

start_picture="$home/start.png"
settled_shot "$start_picture"

xdotool mousemove "$box_x" "$box_y" click 1
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "300"
xdotool key Return
wait_for_canvas "$start_picture" changed

xdotool mousemove "$fit_x" "$fit_y" click 1
wait_for_canvas "$start_picture" same

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
