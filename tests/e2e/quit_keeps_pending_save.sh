#!/usr/bin/env bash
# Quitting within the second after an edit still writes the edit: the import at
# start arms the autosave, and the window is closed before it fires.
source "$(dirname "$0")/e2e-lib.bash"

start_app
wid="$(wait_for_window)"
close_app "$wid"

[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
grep -qF "<screen " "$document" || { echo "the imported setup was not saved on quit" >&2; exit 1; }
echo "1 passed, 0 failed"
