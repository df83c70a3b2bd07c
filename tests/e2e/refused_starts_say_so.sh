#!/usr/bin/env bash
# Starts that cannot work are refused before anything is read or written: the
# editor says on stderr what it tried and exits with 1 at once, leaving its
# home (and the folder it was started from) empty. A display where no X
# server listens, an empty or unset DISPLAY, a display without a colour visual
# the editor can draw on, and a home folder that is empty, relative or unknown;
# where the server takes the connection but never answers, it does so after a
# few seconds. A 16-bit display is one it draws on.
set -euo pipefail

app="$(realpath "$1")"
home="$(mktemp -d)"
# The folder the program is started from, writable by anyone: a relative home
# would land there.
work="$(mktemp -d)"
chmod 777 "$work"
err="$(mktemp)"
servers=()
editor=""
cleanup()
{
    [ -z "$editor" ] || kill -9 "$editor" 2>/dev/null || true
    for server in "${servers[@]}"; do
        kill -CONT "$server" 2>/dev/null || true
        kill "$server" 2>/dev/null || true
    done
    rm -rf "$home" "$work" "$err" "$err".number*
}
trap cleanup EXIT

# Starts an Xvfb of our own at this depth; sets display and server.
start_server()
{
    local number="$err.number$1"
    setsid Xvfb -displayfd 3 -screen 0 "640x480x$1" -nolisten tcp 3> "$number" < /dev/null > /dev/null 2>&1 &
    server=$!
    servers+=("$server")
    for _ in $(seq 1 200); do [ -s "$number" ] && break; sleep 0.05; done
    display=":$(tr -d '[:space:]' < "$number")"
}

# Checks the last run: exit code 1, each given text in its message, nothing
# written.
refused()
{
    local what="$1" text
    shift
    [ "$rc" -eq 1 ] || { echo "$what: exit code $rc, not 1:" >&2; cat "$err" >&2; exit 1; }
    for text in "$@"; do
        grep -qF -- "$text" "$err" || { echo "$what: the message does not say '$text':" >&2; cat "$err" >&2; exit 1; }
    done
    [ -z "$(ls -A "$home")" ] && [ -z "$(ls -A "$work")" ] \
        || { echo "$what: written:" >&2; find "$home" "$work" -mindepth 1 >&2; exit 1; }
}

start_server 24
good="$display"

# Unusable homes, with a display that works. As nobody, whom the root folder
# refuses: an empty home would put the documents there.
# Unset, for a user the user database does not know.
absent_uid=54321
while getent passwd "$absent_uid" > /dev/null; do absent_uid=$((absent_uid + 1)); done
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
rows=("empty|HOME is empty" "rel|HOME (\"rel\") is not an absolute path" "~|HOME (\"~\") is not an absolute path" "unset|HOME is unset")
# Not root: the root folder refuses us already, and no other user can be taken.
[ "$(id -u)" -eq 0 ] || { as_nobody=(); unset 'rows[3]'; }
for row in "${rows[@]}"; do
    value="${row%%|*}"
    rc=0
    if [ "$value" = unset ]; then
        (cd "$work" && env -u HOME DISPLAY="$good" timeout -k 5 20 \
            setpriv --reuid="$absent_uid" --regid="$absent_uid" --clear-groups -- "$app") 2> "$err" || rc=$?
    else
        [ "$value" = empty ] && value=""
        (cd "$work" && env HOME="$value" DISPLAY="$good" timeout -k 5 20 "${as_nobody[@]}" "$app") 2> "$err" || rc=$?
    fi
    refused "HOME ${row%%|*}" "${row#*|}" "set HOME to"
done

# Displays that cannot be used: no server listens on a display number this
# high; an 8-bit server has no visual to draw on; a stopped one never answers.
start_server 8
shallow="$display"
start_server 24
silent="$display"
kill -STOP "$server"

for row in ":99999|cannot open the X display" "|DISPLAY is empty" "unset|DISPLAY is unset" \
           "$shallow|(DISPLAY) has no 16-, 24- or 32-bit colour visual" "$silent|(DISPLAY) does not answer"; do
    display="${row%%|*}"
    rc=0
    named=""
    if [ "$display" = unset ]; then
        env -u DISPLAY HOME="$home" timeout 20 "$app" 2> "$err" || rc=$?
    else
        env DISPLAY="$display" HOME="$home" timeout 20 "$app" 2> "$err" || rc=$?
        named="${display:+\"$display\"}"
    fi
    refused "DISPLAY '$display'" "$named" "${row#*|}" "needs an X display"
done

# A 16-bit display is drawn on: the window shows.
start_server 16
HOME="$home" DISPLAY="$display" "$app" 2> "$err" &
editor=$!
shown=""
for _ in $(seq 1 200); do
    shown="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Trevix$' 2>/dev/null || true)"
    [ -n "$shown" ] || ! kill -0 "$editor" 2>/dev/null && break
    sleep 0.1
done
[ -n "$shown" ] || { echo "16-bit display: no window within 20 seconds:" >&2; cat "$err" >&2; exit 1; }
kill -9 "$editor"
wait "$editor" 2>/dev/null || true
editor=""

echo "1 passed, 0 failed"
