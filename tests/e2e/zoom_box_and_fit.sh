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

# A digest of the canvas below the toolbar, across the whole window.
canvas_digest()
{
    xdotool mousemove 0 0
    import -window root -crop "${WIDTH}x$(( HEIGHT - 200 ))+${X}+$(( Y + 200 ))" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# Waits until two digests in a row agree and prints that one.
settled_digest()
{
    local last="" now
    for _ in $(seq 1 50); do
        now="$(canvas_digest)"
        [ "$now" = "$last" ] && { echo "$now"; return 0; }
        last="$now"
        sleep 0.2
    done
    echo "the canvas did not settle" >&2
    return 1
}

# Waits until the canvas digest differs from (or, with "same", equals) the given one.
wait_for_canvas()
{
    local reference="$1" want="$2" now=""
    for _ in $(seq 1 50); do
        now="$(settled_digest)"
        if { [ "$want" = same ] && [ "$now" = "$reference" ]; } || { [ "$want" = changed ] && [ "$now" != "$reference" ]; }; then
            return 0
        fi
        sleep 0.2
    done
    echo "the canvas is not $want" >&2
    return 1
}

start_picture="$(settled_digest)"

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
