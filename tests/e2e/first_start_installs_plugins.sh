#!/usr/bin/env bash
# A first start on a home with a version 7 host folder leaves the six effect
# plug-ins of the version 7 archive in its "Extra Effects" folder, and creates
# nothing for the absent version 6 host.
source "$(dirname "$0")/e2e-lib.bash"

effects="$home/Documents/Vellura Studio/Extra Effects"
[ ! -e "$effects" ] || { echo "the fixture already holds plug-ins" >&2; exit 1; }

start_app
wid="$(wait_for_window)"

expected="FFGLEdger.dll FFGLMosaic.dll FFGLPicker.dll FFGLPulse.dll FFGLScatter.dll FFGLTrevix.dll"
found="$(cd "$effects" && ls -A | sort | tr '\n' ' ' | sed 's/ $//')"
[ "$found" = "$expected" ] || { echo "plug-ins found: '$found'" >&2; exit 1; }
grep -q "Placeholder for the effect plug-in FFGLTrevix.dll of host version 7" "$effects/FFGLTrevix.dll" \
    || { echo "FFGLTrevix.dll is not from the version 7 archive" >&2; exit 1; }
[ ! -e "$home/Documents/Vellura Studio 6" ] || { echo "a version 6 folder appeared" >&2; exit 1; }

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
