#!/usr/bin/env bash
# A step clicked at once after a step count was typed (the press and release
# together, no Return) is the step under the pointer once the count is in,
# as after Return: with the steps as wide as before, with wider steps, and
# with the row scrolled further. A slice clicked next lights in that step.
# A Return that comes with a click away and a click back into the field
# leaves the keys there.
source "$(dirname "$0")/e2e-lib.bash"

start_editor

# The bar fills the bottom 100 px of the window less its 50 px margins; its
# step row starts 200 px in and 10 px down, 1120 px wide, and its steps are
# 1120 px / count wide, at least 40 px. A new sequence has 16 steps.
bar_x=$(( X + 50 ))
bar_y=$(( Y + HEIGHT - 150 ))
row_x=$(( bar_x + 200 ))
row_y=$(( bar_y + 45 ))
count_field=( $(( bar_x + 175 )) $(( bar_y + 50 )) )
next_sequence=( $(( bar_x + 135 )) $(( bar_y + 30 )) )
# "Stage 1.1" (slice 1001) spans (60, 40) - (340, 220) of the composition.
read -r slice_x slice_y <<< "$(to_screen 200 130)"

type_count()
{
    xdotool mousemove "${count_field[@]}" click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}

# Types a count, then clicks the row at once, press and release together, at
# this many pixels from the row's visible left edge; then clicks the slice.
count_then_click_step()
{
    type_count "$1"
    xdotool mousemove $(( row_x + $2 )) "$row_y" click 1
    xdotool mousemove "$slice_x" "$slice_y" click 1
}

empty_steps()
{
    local sequence="$1"; shift
    for step in "$@"; do
        [ -z "$(step_slices "$sequence" "$step" | xargs)" ] \
            || { echo "step $step of sequence $sequence was edited" >&2; return 1; }
    done
}

# Sequence 1: 30 steps of 40 px, then 31 typed and step 5 clicked.
type_count 30
xdotool key Return
count_then_click_step 31 180
wait_for_step 4 "1001" 0
empty_steps 0 0

# Sequence 2: 16 steps of 70 px; 20 typed makes them 56 px, and 315 px in,
# step 5's centre before, is step 6 after.
xdotool mousemove "${next_sequence[@]}" click 1
count_then_click_step 20 315
wait_for_step 5 "1001" 1
empty_steps 1 0 4

# Sequence 3: 40 steps, step 21 clicked, which scrolls the row to show it
# 20/39 of its way (246 px); with 80 steps it is 20/79 of a longer way
# (527 px), and 600 px in, step 22 before, is step 29 after. The Return, the
# click on step 21 and the click back into the count field arrive together:
# the Return, acted on last, must leave the keys with the field.
xdotool mousemove "${next_sequence[@]}" click 1
type_count 40
while_stalled xdotool key Return \
    mousemove $(( row_x + 20 * 40 + 20 )) "$row_y" click 1 \
    mousemove "${count_field[@]}" click 1
xdotool key ctrl+a
xdotool type --delay 20 80
xdotool mousemove $(( row_x + 600 )) "$row_y" click 1
xdotool mousemove "$slice_x" "$slice_y" click 1
wait_for_step 28 "1001" 2
empty_steps 2 20 21

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
