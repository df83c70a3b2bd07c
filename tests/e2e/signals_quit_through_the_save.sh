#!/usr/bin/env bash
# SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) end the editor
# as a quit does: an edit made just before, well within the autosave's second,
# is in the document. With a desktop chooser program open (File > Load, which
# lists the kept ".bak" copies too), the editor still ends, and the chooser
# with it.
source "$(dirname "$0")/e2e-lib.bash"

for signal in TERM HUP; do
    rm -f "$document"
    start_editor

    read -r cx cy <<< "$(to_screen 200 130)"     # "Stage 1.1", id 1001
    xdotool mousemove "$cx" "$cy" click 1
    sleep 0.15
    [ -z "$(step_slices 0 0 | xargs)" ] || { echo "SIG$signal: the click was saved before the signal" >&2; exit 1; }
    kill -s "$signal" "$pid"

    wait_for_end
    [ "$app_rc" -eq 0 ] || { echo "SIG$signal: exit code $app_rc" >&2; exit 1; }
    [ "$(step_slices 0 0 | xargs)" = "1001" ] || { echo "SIG$signal: the click was lost: step 0 holds '$(step_slices 0 0 | xargs)'" >&2; exit 1; }
done

# A stand-in zenity that stays open until it is ended (or the test's home goes).
install_standin_chooser 'while [ -d "$HOME" ]; do sleep 0.05; done'

start_editor

# File > Load, as the File menu lays it out.
open_chooser 75
# Load offers the copies that File > New keeps, too.
grep -qF -- "--file-filter=*.xml *.bak" "$home/chooser-open" || { echo "Load's filter: $(cat "$home/chooser-open")" >&2; exit 1; }

kill -s TERM "$pid"
wait_for_end
[ "$app_rc" -eq 0 ] || { echo "with a chooser open: exit code $app_rc" >&2; exit 1; }

# A moment for the ended chooser to go.
for _ in $(seq 1 50); do
    left="$(pgrep -f "$home/bin/zenity" || true)"
    [ -z "$left" ] && break
    sleep 0.1
done
if [ -n "$left" ]; then
    kill -9 $left 2>/dev/null || true
    echo "the chooser was left running" >&2
    exit 1
fi
echo "1 passed, 0 failed"
