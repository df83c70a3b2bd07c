#!/usr/bin/env bash
# When the X server goes away under the editor (the session ends, the server
# crashes), what was done just before is kept, as a quit keeps it: a slice
# lit and a name typed without Return, the X server ended at once. The work
# is in the document, or in the end copy when the document cannot be
# written; the terminal says the display was lost and where the work is, or
# that it could not be kept; the exit code is not 0. Each case runs on an
# X server of its own, as it ends it.
source "$(dirname "$0")/e2e-lib.bash"

copy="$home/.config/Trevix/UnsavedTrevixDocument.xml"
saved_document="$document"
own_display_pid=""
own_display=""

stop_own_display()
{
    if [ -n "$own_display_pid" ]; then
        kill -9 "$own_display_pid" 2>/dev/null || true
        rm -f "/tmp/.X${own_display#:}-lock" "/tmp/.X11-unix/X${own_display#:}"
    fi
    own_display_pid=""
}
trap 'rc=$?; stop_own_display; (exit $rc); cleanup' EXIT

# Far from :0, which programs that find no DISPLAY connect to: ending a
# server there would end them too.
start_own_display()
{
    local number="$home/display-number" n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        rm -f "$number"
        setsid Xvfb ":$n" -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3> "$number" < /dev/null > /dev/null 2>&1 &
        own_display_pid=$!
        for _ in $(seq 1 200); do
            [ -s "$number" ] && break
            kill -0 "$own_display_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [ -s "$number" ]; then
            own_display=":$n"
            export DISPLAY="$own_display"
            return 0
        fi
        # Taken meanwhile by someone else's server.
        kill -9 "$own_display_pid" 2>/dev/null || true
        own_display_pid=""
    done
    echo "no X server of our own" >&2
    return 1
}

# how saves fail | how the X server ends | where the work must be | what the terminal says
cases=(
    "none|TERM|$saved_document|the display was lost; your work is saved in $saved_document."
    "document|KILL|$copy|the display was lost; your latest work could not be saved to $saved_document and is kept in $copy."
    "both|KILL||the display was lost; your latest work could not be saved to $saved_document, nor kept in $home/.config/Trevix."
)

for row in "${cases[@]}"; do
    IFS='|' read -r failing server_end kept_in said <<< "$row"
    document="$saved_document"
    rm -rf "$home/.config/Trevix" "$document"
    start_own_display
    start_editor

    if [ "$failing" != none ]; then
        rm -f "$document"
        mkdir "$document"
    fi
    if [ "$failing" = both ]; then
        rm -rf "$home/.config/Trevix"
        touch "$home/.config/Trevix"
    fi

    # "Stage 1.1" (id 1001) lit; "Intro" typed into the name field, no Return.
    read -r cx cy <<< "$(to_screen 200 130)"
    xdotool mousemove "$cx" "$cy" click 1
    xdotool mousemove $(( X + 50 + 93 )) $(( Y + HEIGHT - 150 + 70 )) click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "Intro"
    kill -s "$server_end" "$own_display_pid"

    wait_for_end
    stop_own_display
    [ "$app_rc" -ne 0 ] || { echo "saves failing: $failing: exit code 0" >&2; exit 1; }
    grep -qxF "Trevix: $said" "$app_log" \
        || { echo "saves failing: $failing: the terminal said: $(cat "$app_log")" >&2; exit 1; }

    if [ -n "$kept_in" ]; then
        document="$kept_in"
        [ "$(step_slices 0 0 | xargs)" = "1001" ] \
            || { echo "saves failing: $failing: the lit slice is not in $kept_in: step 0 holds '$(step_slices 0 0 | xargs)'" >&2; exit 1; }
        [ "$(sequence_attr 0 name)" = "Intro" ] \
            || { echo "saves failing: $failing: the typed name is not in $kept_in: '$(sequence_attr 0 name)'" >&2; exit 1; }
    fi
    rm -rf "$saved_document"
done
echo "1 passed, 0 failed"
