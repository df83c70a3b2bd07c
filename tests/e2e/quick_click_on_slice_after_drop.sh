#!/usr/bin/env bash
# A slice clicked right after a step was dragged onto another lights in the
# step dropped on, which the drop made current, even when the release and the
# click arrive together, as a busy editor gets them.
source "$(dirname "$0")/e2e-lib.bash"

start_editor

# The bar takes the bottom 100 px of the window less 50 px margins; its step
# row starts 200 px in and 10 px down, 16 steps of 70 px in 80 px.
bar_x=$(( X + 50 ))
bar_y=$(( Y + HEIGHT - 150 ))
step_x() { echo $(( bar_x + 200 + $1 * 70 + 35 )); }
step_y=$(( bar_y + 10 + 40 ))

# "Stage 1.1" (slice 1001) spans (60, 40) - (340, 220) of the composition,
# "Stage 1.2" (slice 1002) lies right of it.
read -r first_x first_y <<< "$(to_screen 200 130)"
read -r second_x second_y <<< "$(to_screen 500 130)"

# Slice 1001 lit in step 4.
xdotool mousemove "$(step_x 3)" "$step_y" click 1
xdotool mousemove "$first_x" "$first_y" click 1
wait_for_step 3 "1001"

# Step 4 dropped on step 6, and slice 1002 clicked with the release.
while_stalled xdotool mousemove "$(step_x 3)" "$step_y" mousedown 1 \
    mousemove "$(step_x 4)" "$step_y" mousemove "$(step_x 5)" "$step_y" mouseup 1 \
    mousemove "$second_x" "$second_y" click 1
wait_for_step 5 "1002 1001"
wait_for_step 3 "1001"

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
