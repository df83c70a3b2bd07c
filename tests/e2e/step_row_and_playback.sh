#!/usr/bin/env bash
# The step row in the running editor: a click on step 5 and then on a slice
# lights the slice in step 5 of the saved document; dragging step 5 onto
# step 10 copies it there, and a drop after a rest copies to every n-th step
# as the guide shows; play moves the current step along the row.
source "$(dirname "$0")/e2e-lib.bash"

orange="255 146 11"   # the current step without the mouse over it

start_editor

# The bar takes the bottom 100 px of the window less 50 px margins; its step
# row starts 200 px in and 10 px down, 16 steps of 70 px in 80 px.
bar_x=$(( X + 50 ))
bar_y=$(( Y + HEIGHT - 150 ))
step_x() { echo $(( bar_x + 200 + $1 * 70 + 35 )); }
step_y=$(( bar_y + 10 + 40 ))

to_canvas()
{
    awk -v px="$1" -v py="$2" -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        k = w / 2120 * 0.75
        printf "%d %d\n", x + int (w / 2) + k * (px - 960), y + int (h / 2) + k * (py - 540)
    }'
}

# "Stage 1.1" spans (60, 40) - (340, 220) of the composition.
read -r sx sy <<< "$(to_canvas 200 130)"

xdotool mousemove "$(step_x 4)" "$step_y" click 1
sleep 0.3
xdotool mousemove "$sx" "$sy" click 1
wait_for_step 4 "1001"
[ -z "$(step_slices 0 0 | xargs)" ] || { echo "step 1 was edited instead of step 5" >&2; exit 1; }

# A quick drop copies once; a slow machine may rest long enough for a repeat
# copy (steps 10 and 15), which also puts the slice into step 10.
xdotool mousemove "$(step_x 4)" "$step_y" mousedown 1 \
        mousemove "$(step_x 6)" "$step_y" mousemove "$(step_x 9)" "$step_y" mouseup 1
wait_for_step 9 "1001"

# The current step's button is orange; find which one it is.
current_step()
{
    local shot="$home/row.rgb" screen_w
    import -window root -depth 8 "rgb:$shot"
    read -r screen_w _ <<< "$(xdotool getdisplaygeometry)"
    for i in $(seq 0 15); do
        local x y
        x="$(step_x "$i")"
        y=$(( step_y - 20 ))
        if [ "$(od -An -tu1 -v -j $(( (y * screen_w + x) * 3 )) -N3 "$shot" | xargs)" = "$orange" ]; then
            echo "$i"
            return 0
        fi
    done
    echo none
}

# The drop made the target current.
xdotool mousemove "$X" "$Y"
for _ in $(seq 1 50); do [ "$(current_step)" = 9 ] && break; sleep 0.1; done
[ "$(current_step)" = 9 ] || { echo "current step after the drop: $(current_step)" >&2; exit 1; }

# Resting on step 7 shows the fan of arrows to every second step; moving up
# into the 5 px above the buttons must keep it, as the drop copies what the
# fan shows. The farthest arrow ends on step 15, 25 px down into the bar.
gap_y=$(( bar_y + 12 ))
arrow_end="$(step_x 14) $(( bar_y + 25 ))"
bare="$(pixel_at $arrow_end)"
xdotool mousemove "$(step_x 4)" "$step_y" mousedown 1 \
        mousemove "$(step_x 5)" "$step_y" mousemove "$(step_x 6)" "$step_y"
fan=""
for _ in $(seq 1 50); do
    [ "$(pixel_at $arrow_end)" != "$bare" ] && { fan=yes; break; }
    sleep 0.1
done
[ -n "$fan" ] || { xdotool mouseup 1; echo "resting on step 7 showed no arrow to step 15" >&2; exit 1; }

# Nothing shows when the editor has taken the move, so the fan is watched
# for a while after it.
xdotool mousemove "$(step_x 6)" "$gap_y"
for _ in $(seq 1 10); do
    if [ "$(pixel_at $arrow_end)" = "$bare" ]; then
        xdotool mouseup 1
        echo "over the gap the guide no longer shows the arrow to step 15" >&2
        exit 1
    fi
    sleep 0.1
done
xdotool mouseup 1
for step in 6 8 14 0 2; do
    wait_for_step "$step" "1001"
done

# Play: the play button's centre is 80 px right and 30 px down into the bar.
xdotool mousemove "$X" "$Y"
for _ in $(seq 1 50); do [ "$(current_step)" = 6 ] && break; sleep 0.1; done
xdotool mousemove $(( bar_x + 80 )) $(( bar_y + 30 )) click 1
moved=""
for _ in $(seq 1 50); do
    now="$(current_step)"
    if [ "$now" != 6 ] && [ "$now" != none ]; then moved="$now"; break; fi
    sleep 0.1
done
[ -n "$moved" ] || { echo "playback did not move the current step" >&2; exit 1; }
xdotool click 1

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
