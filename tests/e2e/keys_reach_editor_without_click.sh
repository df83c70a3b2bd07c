#!/usr/bin/env bash
# The editor's keys work whenever its window has the focus, without a click:
# Right pressed after start, and again after another window had the focus,
# moves to the next step, where the next click on a slice lands. A click on
# the FACTORY panel's Block "+" leaves the keys with the editor: Right then
# moves to the next step instead of raising the block again.
source "$(dirname "$0")/e2e-lib.bash"

start_editor

# "Stage 1.1" (id 1001) spans (60, 40) - (340, 220) of the composition.
read -r sx sy <<< "$(to_screen 200 130)"

wait_for_focus()
{
    for _ in $(seq 1 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "window $1 did not get the focus" >&2
    return 1
}

# After start, no click: Right, then the slice goes into step 1.
wait_for_focus "$wid"
xdotool key Right
xdotool mousemove "$sx" "$sy" click 1
wait_for_step 1 "1001"
[ -z "$(step_slices 0 0 | xargs)" ] || { echo "the slice went into step 0: Right was lost" >&2; exit 1; }

# Another window takes the focus and gives it back, without a click: Right,
# then the slice goes into step 2.
xmessage -geometry 200x60+0+0 "other" &
other_pid=$!
trap 'kill "$other_pid" 2>/dev/null || true; cleanup' EXIT
other=""
for _ in $(seq 1 100); do
    other="$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1 || true)"
    [ -n "$other" ] && break
    sleep 0.1
done
[ -n "$other" ] || { echo "no second window" >&2; exit 1; }
xdotool windowfocus "$other"
wait_for_focus "$other"
xdotool windowfocus "$wid"
wait_for_focus "$wid"
xdotool key Right
xdotool mousemove "$sx" "$sy" click 1
wait_for_step 2 "1001"

# The FACTORY panel (header at (60, 124), 130 wide, 30 high) with its Block
# row 135 px into the content; the "+" is the upper half of the slider at 100.
# Its first click applies the pattern with block 2 and regenerates the steps.
block_value() { sed -n 's/.*<Parameter id="block" type="[a-z]*" value="\([0-9]*\)".*/\1/p' "$document" | head -n 1; }
# It unfolds in up to 500 ms; "Reset Grid" at its foot shows when it is open.
reset_grid=( $(( X + 125 )) $(( Y + 521 )) )
closed="$(pixel_at "${reset_grid[@]}")"
xdotool mousemove $(( X + 125 )) $(( Y + 139 )) click 1
for _ in $(seq 1 50); do [ "$(pixel_at "${reset_grid[@]}")" != "$closed" ] && break; sleep 0.1; done
xdotool mousemove $(( X + 170 )) $(( Y + 298 )) click 1
for _ in $(seq 1 100); do [ "$(block_value)" = 2 ] && break; sleep 0.1; done
[ "$(block_value)" = 2 ] || { echo "block is $(block_value) after one click on +" >&2; exit 1; }

# The generated steps, before the keys and the click change anything.
steps_before="$(for i in $(seq 0 31); do echo "$i: $(step_slices 0 "$i" | xargs)"; done)"
xdotool key Right
xdotool mousemove "$sx" "$sy" click 1

changed=""
for _ in $(seq 1 100); do
    changed="$(diff <(echo "$steps_before") <(for i in $(seq 0 31); do echo "$i: $(step_slices 0 "$i" | xargs)"; done) | sed -n 's/^> \([0-9]*\):.*/\1/p' | xargs || true)"
    [ -n "$changed" ] && break
    sleep 0.1
done
[ "$(block_value)" = 2 ] || { echo "Right raised the block to $(block_value)" >&2; exit 1; }
[ "$changed" = 3 ] || { echo "the click changed step(s) '$changed', not step 3" >&2; exit 1; }

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
