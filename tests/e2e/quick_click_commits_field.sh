#!/usr/bin/env bash
# What is typed into a sequencer field reaches the sequence it was typed for
# before a click elsewhere acts, even when the click's press and release come
# together: a name, then next sequence; a step count, then next sequence; a
# step count, then add step.
source "$(dirname "$0")/e2e-lib.bash"

start_editor

# The bar fills the bottom 100 px of the window less its 50 px margins.
bar_x=$(( X + 50 ))
bar_y=$(( Y + HEIGHT - 150 ))
name_field=( $(( bar_x + 93 )) $(( bar_y + 70 )) )
count_field=( $(( bar_x + 175 )) $(( bar_y + 50 )) )
next_sequence=( $(( bar_x + 135 )) $(( bar_y + 30 )) )
add_step=( $(( bar_x + 175 )) $(( bar_y + 25 )) )

# Types into a field, then clicks at once, press and release together.
type_then_click()
{
    xdotool mousemove "$1" "$2" click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$3"
    xdotool mousemove "$4" "$5" click 1
}

# "Intro" typed for sequence 1 (index 0), then next sequence.
type_then_click "${name_field[@]}" "Intro" "${next_sequence[@]}"
wait_for_attr 0 name "Intro"
[ "$(sequence_attr 1 name)" != "Intro" ] || { echo "the name went to the next sequence" >&2; exit 1; }

# Now on sequence 2 (index 1): 32 steps typed, then next sequence.
type_then_click "${count_field[@]}" "32" "${next_sequence[@]}"
wait_for_attr 1 last 31
[ "$(sequence_attr 2 last)" != 31 ] || { echo "the step count went to the next sequence" >&2; exit 1; }

# On sequence 3 (index 2): 32 steps typed, then add step: 33.
type_then_click "${count_field[@]}" "32" "${add_step[@]}"
wait_for_attr 2 last 32

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
