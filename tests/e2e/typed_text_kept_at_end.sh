#!/usr/bin/env bash
# A name or step count typed into its field and not confirmed with Return is
# kept when the editor ends at once afterwards, by the close button or by
# SIGTERM, as a click elsewhere would keep it.
source "$(dirname "$0")/e2e-lib.bash"

# how it ends | field | typed | attribute | stored value
cases=(
    "close|name|Intro|name|Intro"
    "close|count|12|last|11"
    "TERM|name|Outro|name|Outro"
    "TERM|count|24 steps|last|23"
)

for row in "${cases[@]}"; do
    IFS='|' read -r ending field typed attr expected <<< "$row"
    rm -f "$document"
    start_editor

    # The bar fills the bottom 100 px of the window less its 50 px margins.
    if [ "$field" = name ]; then
        xdotool mousemove $(( X + 50 + 93 )) $(( Y + HEIGHT - 150 + 70 )) click 1
    else
        xdotool mousemove $(( X + 50 + 175 )) $(( Y + HEIGHT - 150 + 50 )) click 1
    fi
    xdotool key ctrl+a
    xdotool type --delay 20 "$typed"

    if [ "$ending" = close ]; then
        close_app "$wid"
    else
        kill -s "$ending" "$pid"
        wait_for_end
    fi

    [ "$app_rc" -eq 0 ] || { echo "$ending after typing into the $field field: exit code $app_rc" >&2; exit 1; }
    [ "$(sequence_attr 0 "$attr")" = "$expected" ] \
        || { echo "$ending after typing '$typed' into the $field field: $attr is '$(sequence_attr 0 "$attr")'" >&2; exit 1; }
done
echo "1 passed, 0 failed"
