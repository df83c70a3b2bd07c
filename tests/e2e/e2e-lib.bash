# Shared by the end-to-end scripts: a temporary home holding the demo setup,
# the program started in it, and window-manager requests sent to it.
set -euo pipefail

app="$1"
xtool="$2"
fixtures="${TREVIX_FIXTURES_DIR:?}"

# CTest starts the tests' own Xvfb and names it in this file.
if [ -n "${TREVIX_TEST_DISPLAY_FILE:-}" ] && [ -f "$TREVIX_TEST_DISPLAY_FILE" ]; then
    DISPLAY="$(cat "$TREVIX_TEST_DISPLAY_FILE")"
    export DISPLAY
fi

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run the tests through CTest or under xvfb-run" >&2
    exit 1
fi

home="$(mktemp -d)"
cp -r "$fixtures/demo-home/." "$home/"
pid=""
# What the program writes to stderr, its sanitizers' and JUCE's reports included.
app_log="$(mktemp)"

cleanup()
{
    local rc=$?
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$home"

    # A sanitizer report, a leak or a failed jassert (Debug builds) fails the test.
    if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|Leaked objects detected|JUCE Assertion failure" "$app_log"; then
        echo "the program reported:" >&2
        cat "$app_log" >&2
        rc=1
    fi
    rm -f "$app_log"
    exit "$rc"
}
trap cleanup EXIT

document="$home/Documents/Trevix/NewTrevixDocument.xml"

# Without a window manager the close protocol's atoms do not exist until
# someone creates them; JUCE only registers the protocol when they do.
"$xtool" atoms

start_app()
{
    # JUCE's single-instance lock is machine-wide: a Trevix started by anything
    # else would make ours hand over and quit at once.
    for _ in $(seq 1 600); do
        pgrep -x Trevix > /dev/null || break
        sleep 0.1
    done

    # As in the GUI tests: LeakSanitizer cannot tell the X11 libraries' own
    # allocations (loaded and unloaded by JUCE) from a leak; JUCE's leak
    # detector still checks our classes in a Debug build.
    HOME="$home" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$app" 2>> "$app_log" &
    pid=$!
}

# Starts the program and waits until its window is up, the setup imported
# into the document and that save done; sets wid and the window's geometry
# (X, Y, WIDTH, HEIGHT). The editor takes the keys one second after it starts,
# as that save lands: a field clicked before then would lose them at once.
start_editor()
{
    start_app
    wid="$(wait_for_window)"
    wait_for_text "$document" "<screen "
    wait_until_quiet "$document"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# Puts a stand-in zenity first on PATH: it writes its arguments to
# $home/chooser-open, then runs the given shell lines (its wait and its end).
install_standin_chooser()
{
    mkdir -p "$home/bin"
    printf '#!/bin/sh\necho "$@" > "$HOME/chooser-open"\n%s\n' "$1" > "$home/bin/zenity"
    chmod +x "$home/bin/zenity"
    export PATH="$home/bin:$PATH"
}

# Prints the id of the program's main window once it is mapped. JUCE replaces
# the first window it makes while it sets the window up, and that one can
# show for an instant: only a window found on two polls in a row counts.
wait_for_window()
{
    local previous=""
    for _ in $(seq 1 200); do
        local wid
        wid="$(xdotool search --onlyvisible --name '^Trevix$' 2>/dev/null | head -n 1 || true)"
        if [ -n "$wid" ] && [ "$wid" = "$previous" ]; then
            echo "$wid"
            return 0
        fi
        previous="$wid"
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window appeared" >&2; return 1; }
        sleep 0.1
    done
    echo "no window within 20 seconds" >&2
    return 1
}

# Waits until the file exists and holds the text.
wait_for_text()
{
    local file="$1" text="$2"
    # Generous: a sanitizer build of the program is several times slower.
    for _ in $(seq 1 200); do
        if [ -f "$file" ] && grep -qF -- "$text" "$file"; then
            return 0
        fi
        sleep 0.1
    done
    echo "'$text' not in $file within 20 seconds" >&2
    return 1
}

# Waits until no save has touched the file for a second and a half: an
# autosave armed before then (the import's own, say) is done.
wait_until_quiet()
{
    local file="$1"
    for _ in $(seq 1 200); do
        [ $(( $(date +%s%N) - $(date -r "$file" +%s%N) )) -gt 1500000000 ] && return 0
        sleep 0.1
    done
    echo "$file was still being written after 20 seconds" >&2
    return 1
}

# Waits for the program to end; its exit code goes to app_rc (not a
# subshell: only this shell can wait for the program).
app_rc=""
wait_for_end()
{
    for _ in $(seq 1 300); do
        if ! kill -0 "$pid" 2>/dev/null; then
            app_rc=0
            wait "$pid" || app_rc=$?
            pid=""
            return 0
        fi
        sleep 0.1
    done
    echo "the program did not quit within 30 seconds" >&2
    return 1
}

# Asks the window to close and waits for the program to end.
close_app()
{
    "$xtool" close "$1"
    wait_for_end
}

# Runs the command while the program is stopped, so that all it sends reaches
# the program at once, as a busy editor gets input that came meanwhile.
while_stalled()
{
    kill -STOP "$pid"
    local rc=0
    "$@" || rc=$?
    kill -CONT "$pid"
    return "$rc"
}

count() { grep -o -- "$1" "$2" | wc -l; }

visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

# Clicks File until its menu, a window of its own, shows: clicks that the
# editor ignores change nothing. The window's geometry must be in X and Y.
open_file_menu()
{
    local before
    before="$(visible_windows)"
    for _ in $(seq 1 10); do
        xdotool mousemove $(( X + 24 )) $(( Y + 11 )) click 1
        for _ in $(seq 1 20); do [ "$(visible_windows)" -gt "$before" ] && return 0; sleep 0.1; done
    done
    echo "the File menu did not open" >&2
    return 1
}

# Picks the File menu item at this height and waits until the stand-in
# chooser says it is open ("$home/chooser-open"). A menu takes a release only
# once the mouse has rested on the item a moment, which a busy machine can
# stretch: a click it dropped leaves the menu open, and Escape closes it
# before the next try.
open_chooser()
{
    local item="$1" base i
    base="$(visible_windows)"
    for _ in 1 2 3; do
        open_file_menu
        xdotool mousemove $(( X + 40 )) $(( Y + item ))
        sleep 0.3
        xdotool click 1
        # A menu still up after three seconds dropped the click: close it and
        # try again. Once it is gone the click went through, and a slow build
        # may take a while to start the chooser.
        for i in $(seq 1 200); do
            [ -e "$home/chooser-open" ] && return 0
            [ "$i" -ge 30 ] && [ "$(visible_windows)" -gt "$base" ] && break
            sleep 0.1
        done
        [ "$(visible_windows)" -gt "$base" ] || break
        xdotool key Escape
        for _ in $(seq 1 50); do [ "$(visible_windows)" -le "$base" ] && break; sleep 0.1; done
    done
    echo "no chooser for the menu item at $item" >&2
    return 1
}

# Where a point of the 1920x1080 demo composition is on the screen, once the
# window's geometry is in X, Y, WIDTH and HEIGHT (xdotool getwindowgeometry
# --shell): the canvas is the composition plus a 100-pixel margin, centred in
# the window and scaled to three quarters of the window's width.
to_screen()
{
    awk -v px="$1" -v py="$2" -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        k = w / 2120 * 0.75
        printf "%d %d\n", x + int (w / 2) + k * (px - 960), y + int (h / 2) + k * (py - 540)
    }'
}

# The slice ids of one step of one sequence in the saved document, in order.
# Outside a step nothing matches: awk would take an unset index for 0.
# The colour of one screen pixel.
pixel_at()
{
    import -window root -crop 1x1+"$1"+"$2" -depth 8 "rgb:$home/pixel.rgb"
    od -An -tu1 -v "$home/pixel.rgb" | xargs
}

step_slices()
{
    [ -f "$document" ] || return 0
    awk -v want_seq="$1" -v want_step="$2" '
        /<sequence[ >]/   { seq = ""; if (match ($0, /index="[0-9]+"/)) seq = substr ($0, RSTART + 7, RLENGTH - 8) }
        /<step[ >]/       { step = ""; if (match ($0, /index="[0-9]+"/)) step = substr ($0, RSTART + 7, RLENGTH - 8) }
        /<\/step>/        { step = "" }
        /<slice[ >]/ && seq != "" && step != "" && seq == want_seq && step == want_step && match ($0, /uniqueId="[0-9]+"/) { print substr ($0, RSTART + 10, RLENGTH - 11) }
    ' "$document"
}

# Waits up to ten seconds for a step of a sequence (the third argument, 0
# when not given) of the document to hold exactly these ids.
wait_for_step()
{
    local step="$1" expected="$2" sequence="${3:-0}"
    for _ in $(seq 1 100); do
        [ "$(step_slices "$sequence" "$step" | xargs)" = "$expected" ] && return 0
        sleep 0.1
    done
    echo "step $step of sequence $sequence holds '$(step_slices "$sequence" "$step" | xargs)', not '$expected'" >&2
    return 1
}

# A sequence's name (on its own tag) or last step index (on its steps tag) in
# the saved document; a tag's attributes may be wrapped over several lines.
sequence_attr()
{
    [ -f "$document" ] || return 0
    awk -v want="$1" -v attr="$2" '
        /<sequence[ >]/      { seq = ""; if (match ($0, /index="[0-9]+"/)) seq = substr ($0, RSTART + 7, RLENGTH - 8) }
        /<\/sequences>/      { seq = "" }
        /<(sequence|steps)[ >]/ { tag = 1 }
        tag && seq == want && match ($0, " " attr "=\"[^\"]*\"") { print substr ($0, RSTART + length (attr) + 3, RLENGTH - length (attr) - 4); exit }
        />/                  { tag = 0 }
    ' "$document"
}

wait_for_attr()
{
    for _ in $(seq 1 100); do
        [ "$(sequence_attr "$1" "$2")" = "$3" ] && return 0
        sleep 0.1
    done
    echo "sequence $1 has $2 '$(sequence_attr "$1" "$2")', not '$3'" >&2
    return 1
}
