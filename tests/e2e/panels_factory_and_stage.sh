#!/usr/bin/env bash
# The FACTORY panel opens grid mode: "Flip X" stores the pattern and
# regenerates the steps of the sequence in the saved document. Folding a
# screen row in the STAGE panel switches the screen off in the document and
# takes its slices off the canvas.
source "$(dirname "$0")/e2e-lib.bash"

start_editor

# The panels' places in the window (24-pixel menu bar, 50-pixel margins): the
# FACTORY panel at (60, 124), 130 wide with a 30-pixel header; the STAGE panel
# at (width - 220, 84) with a 30-pixel header, then 25-pixel screen rows.
click() { xdotool mousemove "$1" "$2" click 1; }
factory_header=( $(( X + 125 )) $(( Y + 139 )) )
flip_x=( $(( X + 125 )) $(( Y + 226 )) )
first_screen_row=( $(( X + WIDTH - 140 )) $(( Y + 126 )) )

# Opening the panel turns grid mode on, which stores the detected grid and the
# default pattern with the sequence's generated steps.
click "${factory_header[@]}"
wait_for_text "$document" '<Parameter id="flipX" type="b" value="0"/>'
wait_for_text "$document" '<Border axis="x"'
before="$(step_slices 0 0 | xargs)"
[ -n "$before" ] || { echo "no generated step 0 after opening the FACTORY panel" >&2; exit 1; }

click "${flip_x[@]}"
wait_for_text "$document" '<Parameter id="flipX" type="b" value="1"/>'
after="$(step_slices 0 0 | xargs)"
[ -n "$after" ] && [ "$after" != "$before" ] || { echo "step 0 holds '$after' after Flip X, '$before' before" >&2; exit 1; }

# Grid mode off again, so nothing of the overlay is drawn over the canvas.
click "${factory_header[@]}"

# "Stage 1.1" of the first screen spans (60, 40) - (340, 220) of the composition;
# (20, 20) is empty canvas.
read -r sx sy <<< "$(to_screen 200 130)"
read -r ex ey <<< "$(to_screen 20 20)"
shot="$home/screen.rgb"
read -r screen_w _ <<< "$(xdotool getdisplaygeometry)"
pixel() { od -An -tu1 -v -j $(( ($2 * screen_w + $1) * 3 )) -N3 "$shot" | xargs; }

import -window root -depth 8 "rgb:$shot"
background="$(pixel "$ex" "$ey")"
[ "$(pixel "$sx" "$sy")" != "$background" ] || { echo "the slice is not on the canvas before the fold" >&2; exit 1; }

grep -q '<screen uniqueId="9000" name="Stage" enabled="1"' "$document" || { echo "the first screen is not on at start" >&2; exit 1; }
click "${first_screen_row[@]}"
wait_for_text "$document" '<screen uniqueId="9000" name="Stage" enabled="0"'

# Until the window has repainted, for two seconds at most.
gone=""
for _ in $(seq 1 20); do
    import -window root -depth 8 "rgb:$shot"
    [ "$(pixel "$sx" "$sy")" = "$background" ] && { gone=1; break; }
    sleep 0.1
done
[ -n "$gone" ] || { echo "the switched-off screen's slice still shows $(pixel "$sx" "$sy"), background is $background" >&2; exit 1; }

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
