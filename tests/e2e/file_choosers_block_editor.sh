#!/usr/bin/env bash
# Where the desktop's file chooser is a program of its own (zenity here, a
# stand-in on PATH), the editor takes no input while it is open: a click on a
# slice and the Right key sent meanwhile change nothing, for Load, Save as and
# both exports. After the chooser is cancelled the editor works again.
source "$(dirname "$0")/e2e-lib.bash"

# The stand-in says it is open, then waits for the test to let it cancel.
install_standin_chooser 'while [ ! -e "$HOME/chooser-cancel" ]; do sleep 0.05; done
rm -f "$HOME/chooser-cancel" "$HOME/chooser-open"
exit 1'

start_editor

read -r sx sy <<< "$(to_screen 200 130)"     # "Stage 1.1", id 1001

# Load, Save as..., Export Inputmap, Export Outputmap, as the File menu lays them out.
lit=""
for item in 75 101 137 163; do
    open_chooser "$item"

    # Ignored while the chooser is open.
    xdotool mousemove "$sx" "$sy" click 1
    xdotool key Right

    touch "$home/chooser-cancel"
    for _ in $(seq 1 100); do [ -e "$home/chooser-open" ] || break; sleep 0.1; done

    # The editor takes clicks again once its menu opens; Escape closes it.
    windows="$(visible_windows)"
    open_file_menu
    xdotool key Escape
    for _ in $(seq 1 50); do [ "$(visible_windows)" -le "$windows" ] && break; sleep 0.1; done

    # Once it is gone the click works again, in step 0: it switches the slice
    # each time, so the step holds it after every other chooser.
    xdotool mousemove "$sx" "$sy" click 1
    if [ -z "$lit" ]; then lit="1001"; else lit=""; fi
    wait_for_step 0 "$lit" || { echo "after the chooser at $item" >&2; exit 1; }
    for step in 1 2 3 4; do
        [ -z "$(step_slices 0 "$step" | xargs)" ] || { echo "step $step was edited: a key reached the editor under the chooser" >&2; exit 1; }
    done
done

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
