#!/usr/bin/env bash
# A user session through the real menu bar, its dialogs and the keys: Save as
# in the file chooser, a lit step copied with Ctrl+C and pasted into the next
# step with Ctrl+V, a Load of a broken file that shows the load error and
# changes nothing, File > New back on the new-document file, and the banner of
# the achievement that naming a sequence "BlinkyBlink" unlocks.
source "$(dirname "$0")/e2e-lib.bash"

folder="$home/Documents/Trevix"
preferences="$folder/preferences/preferences.xml"
session="$folder/Session.xml"

start_editor

# Points in the window, in screen pixels.
at() { echo $(( X + $1 )) $(( Y + $2 )); }
click_at() { read -r px py <<< "$(at "$1" "$2")"; xdotool mousemove "$px" "$py" click 1; }

# The File menu and its items, as the menu bar lays them out.
file_menu() { click_at 24 11; sleep 0.4; click_at 40 "$1"; }
menu_new=39
menu_load=75
menu_save_as=101

# Prints the id of the visible window with this title once it is there.
wait_for_named_window()
{
    for _ in $(seq 1 100); do
        local found
        found="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)"
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "no window '$1' within 10 seconds" >&2
    return 1
}

# Types a name into the file field of JUCE's own chooser and confirms it.
choose_file()
{
    local chooser
    chooser="$(wait_for_named_window "$1")"
    eval "$(xdotool getwindowgeometry --shell "$chooser" | sed 's/^/C_/')"
    xdotool mousemove $(( C_X + C_WIDTH / 2 )) $(( C_Y + C_HEIGHT - 64 )) click 1
    sleep 0.2
    xdotool type --delay 20 "$2"
    xdotool key Return
}

# The ids lit in one step of sequence 0 of a saved document, in order.
step_of()
{
    awk -v want="$2" '
        /<sequence[ >]/   { seq = ""; if (match ($0, /index="[0-9]+"/)) seq = substr ($0, RSTART + 7, RLENGTH - 8) }
        /<step[ >]/       { step = ""; if (match ($0, /index="[0-9]+"/)) step = substr ($0, RSTART + 7, RLENGTH - 8) }
        /<\/step>/        { step = "" }
        /<slice[ >]/ && seq == "0" && step == want && match ($0, /uniqueId="[0-9]+"/) { print substr ($0, RSTART + 10, RLENGTH - 11) }
    ' "$1" | xargs
}

wait_for_step()
{
    for _ in $(seq 1 50); do
        [ "$(step_of "$1" "$2")" = "$3" ] && return 0
        sleep 0.1
    done
    echo "step $2 of $1 holds '$(step_of "$1" "$2")', not '$3'" >&2
    return 1
}

# File > Save as..., typed without extension: the document moves to Session.xml.
file_menu "$menu_save_as"
choose_file "Save file as..." "Session"
wait_for_text "$session" "<screen "
wait_for_text "$preferences" "$session"

# Light "Stage 1.1", copy its step, go right, paste.
k=$(awk -v w="$WIDTH" 'BEGIN { print w / 2120 * 0.75 }')
read -r sx sy <<< "$(awk -v k="$k" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { printf "%d %d\n", w / 2 + k * (200 - 960), h / 2 + k * (130 - 540) }')"
click_at "$sx" "$sy"
wait_for_step "$session" 0 "1001"
xdotool key ctrl+c Right ctrl+v
wait_for_step "$session" 1 "1001"
wait_for_step "$session" 0 "1001"

# File > Load of a broken file: the load error, and nothing changes.
printf 'not a document' > "$folder/broken.xml"
before="$(md5sum < "$session")"
preferences_before="$(md5sum < "$preferences")"
file_menu "$menu_load"
choose_file "Load Trevix document..." "broken.xml"

dialog=""
for _ in $(seq 1 100); do
    dialog="$(xwininfo -root -children | awk '/ 800x450\+/ { print $1; exit }')"
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || { echo "no load error dialog" >&2; exit 1; }

# The window is listed as soon as it exists: click only once it shows, at the
# same place on two polls in a row.
dialog_place() { xwininfo -id "$dialog" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Map State/ { m = $NF } END { print m, x, y }'; }
previous=""
for _ in $(seq 1 100); do
    place="$(dialog_place)"
    [ "${place%% *}" = "IsViewable" ] && [ "$place" = "$previous" ] && break
    previous="$place"
    sleep 0.1
done
read -r _ D_X D_Y <<< "$place"
dialog_open() { xwininfo -root -children | grep -q " 800x450+"; }

# Ok sits at the right end of the button bar; a click a busy machine dropped
# while the window was still settling is sent again while it stays open.
for _ in 1 2 3; do
    dialog_open || break
    xdotool mousemove $(( D_X + 735 )) $(( D_Y + 399 )) click 1
    for _ in $(seq 1 50); do
        dialog_open || break
        sleep 0.1
    done
done
! dialog_open || { echo "the load error stayed open after Ok" >&2; exit 1; }

sleep 1.5
[ "$(md5sum < "$session")" = "$before" ] || { echo "the failed Load changed the document" >&2; exit 1; }
[ "$(md5sum < "$preferences")" = "$preferences_before" ] || { echo "the failed Load changed the preferences" >&2; exit 1; }

# File > New: the new-document file is made again and receives the new document,
# the setup imported afresh and no step lit.
rm -f "$document"
file_menu "$menu_new"
wait_for_text "$preferences" "$document"
wait_for_text "$document" "<screen "
[ -z "$(step_of "$document" 0)" ] || { echo "the new document holds a lit step" >&2; exit 1; }
[ "$(step_of "$session" 1)" = "1001" ] || { echo "New changed the previous document" >&2; exit 1; }

# Naming the sequence "BlinkyBlink" in the sequencer's name field unlocks its
# achievement: the banner slides in with its trophy and the achievements file
# records the unlock.
achievements="$home/.config/Trevix/achievements.xml"
click_at 143 $(( HEIGHT - 80 ))
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 "BlinkyBlink"
xdotool key Return
wait_for_text "$document" 'name="BlinkyBlink"'
wait_for_text "$achievements" 'triggered="1" title="BlinkyBlink"'

trophy_pixels()
{
    import -window root -crop 80x50+$(( X + 15 ))+$(( Y + 435 )) -depth 8 "rgb:$home/trophy.rgb"
    od -An -tu1 -v -w3 "$home/trophy.rgb" | awk '$1 == 255 && $2 == 146 && $3 == 11' | wc -l
}
for _ in $(seq 1 30); do
    [ "$(trophy_pixels)" -gt 200 ] && break
    sleep 0.1
done
[ "$(trophy_pixels)" -gt 200 ] || { echo "no trophy on screen after the unlock" >&2; exit 1; }

close_app "$wid"
[ "$app_rc" -eq 0 ] || { echo "exit code $app_rc" >&2; exit 1; }
echo "1 passed, 0 failed"
