#!/usr/bin/env bash
# Started where no X display can be opened (DISPLAY naming no server, empty
# or unset), the editor says so on stderr, naming the display it tried, and
# exits with 1 at once, having written nothing into its home.
set -euo pipefail

app="$1"
home="$(mktemp -d)"
err="$(mktemp)"
trap 'rm -rf "$home" "$err"' EXIT

# No server listens on a display number this high.
for display in ":99999" "" unset; do
    rc=0
    if [ "$display" = unset ]; then
        env -u DISPLAY HOME="$home" timeout 20 "$app" 2> "$err" || rc=$?
        tried="DISPLAY is unset"
    else
        env DISPLAY="$display" HOME="$home" timeout 20 "$app" 2> "$err" || rc=$?
        tried="${display:+\"$display\"}"
        tried="${tried:-DISPLAY is empty}"
    fi

    [ "$rc" -eq 1 ] || { echo "DISPLAY '$display': exit code $rc, not 1" >&2; cat "$err" >&2; exit 1; }
    grep -qF -- "$tried" "$err" && grep -qF "needs an X display" "$err" \
        || { echo "DISPLAY '$display': the message does not say it:" >&2; cat "$err" >&2; exit 1; }
    [ -z "$(ls -A "$home")" ] \
        || { echo "DISPLAY '$display': the home holds:" >&2; find "$home" -mindepth 1 >&2; exit 1; }
done

echo "1 passed, 0 failed"
