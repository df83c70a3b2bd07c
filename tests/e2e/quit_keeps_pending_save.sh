#!/usr/bin/env bash
# Quitting within the second after an edit still writes the edit: a slice is
# clicked and the window closed at once, before the autosave could fire.
source "$(dirname "$0")/e2e-lib.bash"

start_app
wid="$(wait_for_window)"
wait_for_text "$document" "<screen "    # the import's own autosave is done

# "Stage 1.1" spans (60, 40) - (340, 220) of the composition.
eval "$(xdotool getwindowgeometry --shell "$wid")"
read -r cx cy <<< "$(to_screen 200 130)"
xdotool mousemove "$cx" "$cy" click 1
clicked=$(date +%s%N)

[ -z "$(step_slices 0 0 | xargs)" ] || { echo "the click was saved before the window was closed" >&2; exit 1; }
closing=$(date +%s%N)
close_app "$wid"

[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
[ "$(step_slices 0 0 | xargs)" = "1001" ] || { echo "the click was not saved on quit: step 0 holds '$(step_slices 0 0 | xargs)'" >&2; exit 1; }

# Written at the quit, not by an autosave that a slow close let fire before
# or during it: JUCE's timer may fire up to 100 ms before its second is up.
# File times come from the kernel's coarse clock, which may lag the precise
# one by a tick: allow 20 ms, far below the autosave's second.
saved=$(date -r "$document" +%s%N)
[ "$saved" -ge $(( closing - 20000000 )) ] || { echo "the document was written before the window was closed" >&2; exit 1; }
[ $(( (saved - clicked) / 1000000 )) -lt 850 ] || { echo "the document was written when the autosave was due, not at the quit" >&2; exit 1; }
echo "1 passed, 0 failed"
