#!/usr/bin/env bash
# Started where no X display can be opened (DISPLAY naming no server, empty
# or unset), the editor says so on stderr, naming the display it tried, and
# exits with 1 at once, having written nothing into its home; where the server
# takes the connection but never answers, it does so after a few seconds.
set -euo pipefail

app="$1"
home="$(mktemp -d)"
err="$(mktemp)"
silent_pid=""
cleanup()
{
    if [ -n "$silent_pid" ]; then
        kill -CONT "$silent_pid" 2>/dev/null || true
        kill "$silent_pid" 2>/dev/null || true
    fi
    rm -rf "$home" "$err" "$err.number"
}
trap cleanup EXIT

# A server that takes the connection and never answers: an Xvfb of our own,
# stopped once it listens.
setsid Xvfb -displayfd 3 -screen 0 64x64x24 -nolisten tcp 3> "$err.number" < /dev/null > /dev/null 2>&1 &
silent_pid=$!
for _ in $(seq 1 200); do [ -s "$err.number" ] && break; sleep 0.05; done
silent=":$(tr -d '[:space:]' < "$err.number")"
kill -STOP "$silent_pid"

# No server listens on a display number this high.
for display in ":99999" "" unset "$silent"; do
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
