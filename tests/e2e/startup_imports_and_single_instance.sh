#!/usr/bin/env bash
# Starts the editor on a home holding a host setup: the setup is imported and
# saved, a second start exits at once, and closing the window quits.
source "$(dirname "$0")/e2e-lib.bash"

start_app
wid="$(wait_for_window)"

wait_for_text "$document" "<screen "
[ "$(count '<screen ' "$document")" -eq 2 ] || { echo "expected 2 screens" >&2; exit 1; }
grep -qF 'Vellura Studio/Preferences/AdvancedOutput.xml' "$document" || { echo "assFile missing" >&2; exit 1; }
[ "$(count '<slice ' "$document")" -eq 34 ] || { echo "expected 34 slices" >&2; exit 1; }

# A second start hands over to the running one and ends by itself.
started=$(date +%s)
second_rc=0
HOME="$home" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 20 "$app" 2>> "$app_log" || second_rc=$?
[ "$second_rc" -eq 0 ] || { echo "second start ended with $second_rc" >&2; exit 1; }
[ $(( $(date +%s) - started )) -lt 10 ] || { echo "second start took too long" >&2; exit 1; }
[ "$(xdotool search --onlyvisible --name '^Trevix$' | wc -l)" -eq 1 ] || { echo "a second window appeared" >&2; exit 1; }
kill -0 "$pid" || { echo "the first instance ended" >&2; exit 1; }

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
