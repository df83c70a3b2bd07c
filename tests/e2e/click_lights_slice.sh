#!/usr/bin/env bash
# Clicking a slice on the canvas lights it: its id is in step 0 of the saved
# document within two seconds, and the screen shows it in the lit colour. A
# rectangle dragged over the next two slices lights them too.
source "$(dirname "$0")/e2e-lib.bash"

lit="255 146 11"      # a lit slice without the mouse over it
unlit="3 81 128"      # a slice that is not lit

start_editor

# "Stage 1.1" spans (60, 40) - (340, 220) of the composition, "Stage 1.2" lies right of it.
read -r cx cy <<< "$(to_screen 200 130)"
read -r nx ny <<< "$(to_screen 500 130)"

xdotool mousemove "$cx" "$cy" click 1
clicked=$(date +%s%N)

step0_slices() { step_slices 0 0; }

# Waits up to two seconds from the given time for step 0 to hold exactly these ids.
wait_for_step0()
{
    local since="$1" expected="$2"
    while [ $(( ($(date +%s%N) - since) / 1000000 )) -lt 2000 ]; do
        [ "$(step0_slices | xargs)" = "$expected" ] && return 0
        sleep 0.05
    done
    echo "step 0 of the saved document holds '$(step0_slices | xargs)', not '$expected', two seconds on" >&2
    return 1
}

wait_for_step0 "$clicked" "1001"

# Away from the slice, so it is drawn lit rather than hovered.
xdotool mousemove 0 0
sleep 0.5

shot="$home/screen.rgb"
import -window root -depth 8 "rgb:$shot"
read -r screen_w _ <<< "$(xdotool getdisplaygeometry)"
pixel() { od -An -tu1 -v -j $(( ($2 * screen_w + $1) * 3 )) -N3 "$shot" | xargs; }

[ "$(pixel "$cx" "$cy")" = "$lit" ] || { echo "clicked slice shows $(pixel "$cx" "$cy"), expected $lit" >&2; exit 1; }
[ "$(pixel "$nx" "$ny")" = "$unlit" ] || { echo "neighbour shows $(pixel "$nx" "$ny"), expected $unlit" >&2; exit 1; }

# From empty canvas above the first row, between "Stage 1.1" and "Stage 1.2",
# down to the gap before the second row and past "Stage 1.3".
read -r ax ay <<< "$(to_screen 350 10)"
read -r bx by <<< "$(to_screen 950 230)"
xdotool mousemove "$ax" "$ay" mousedown 1 mousemove $(( (ax + bx) / 2 )) $(( (ay + by) / 2 )) mousemove "$bx" "$by" mouseup 1
dragged=$(date +%s%N)

# A rectangle appends in the preview's order: a screen's slices are imported last first.
wait_for_step0 "$dragged" "1001 1003 1002"

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
