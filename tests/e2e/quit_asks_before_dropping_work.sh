#!/usr/bin/env bash
# With the document's file replaced by a folder no save can write it: the
# close button then asks before the edit is dropped, and the editor stays
# while the question is up. Once the file can be written again, the retry
# saves the edit, the question goes and the quit goes on. A SIGTERM while
# the question is up ends the editor without waiting for an answer, and the
# edit is kept in a copy in the application data folder; where that copy
# cannot be written either, the terminal and the exit code say so.
source "$(dirname "$0")/e2e-lib.bash"

# Starts the editor, turns its document into a folder, lights "Stage 1.1"
# (id 1001) and asks the window to close; returns once the question is up.
edit_and_close_with_failing_save()
{
    rm -rf "$document"
    start_editor
    rm -f "$document"
    mkdir "$document"

    read -r cx cy <<< "$(to_screen 200 130)"
    xdotool mousemove "$cx" "$cy" click 1
    local before
    before="$(visible_windows)"
    "$xtool" close "$wid"

    for _ in $(seq 1 100); do [ "$(visible_windows)" -gt "$before" ] && break; sleep 0.1; done
    [ "$(visible_windows)" -gt "$before" ] || { echo "no question after the close request" >&2; return 1; }

    # The editor waits for the answer, saving going on meanwhile.
    sleep 1.5
    kill -0 "$pid" 2>/dev/null || { echo "the editor quit without asking" >&2; return 1; }
}

edit_and_close_with_failing_save
rmdir "$document"
wait_for_end
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
[ "$(step_slices 0 0 | xargs)" = "1001" ] || { echo "the retry did not save the edit: step 0 holds '$(step_slices 0 0 | xargs)'" >&2; exit 1; }

edit_and_close_with_failing_save
kill -s TERM "$pid"
wait_for_end
[ "$app_rc" -eq 0 ] || { echo "after SIGTERM: exit code $app_rc" >&2; exit 1; }
saved_document="$document"
document="$home/.config/Trevix/UnsavedTrevixDocument.xml"
[ "$(step_slices 0 0 | xargs)" = "1001" ] || { echo "the edit is not in the copy: step 0 holds '$(step_slices 0 0 | xargs)'" >&2; exit 1; }
document="$saved_document"

edit_and_close_with_failing_save
rm -rf "$home/.config/Trevix"
touch "$home/.config/Trevix"
kill -s TERM "$pid"
wait_for_end
[ "$app_rc" -eq 1 ] || { echo "with no copy written: exit code $app_rc, not 1" >&2; exit 1; }
grep -qF "your latest work could not be saved to $document, nor kept in $home/.config/Trevix." "$app_log" \
    || { echo "with no copy written, the terminal said: $(cat "$app_log")" >&2; exit 1; }
echo "1 passed, 0 failed"
