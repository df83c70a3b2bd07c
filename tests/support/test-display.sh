#!/usr/bin/env bash
# The tests' own X display: a 1920x1080 Xvfb that CTest starts before the
# first test needing a display and stops after the last (a test fixture), so
# no window opens on the user's desktop and no outer xvfb-run is needed.
#   test-display.sh start FILE   starts it and writes its DISPLAY value to FILE
#   test-display.sh stop FILE    stops the one FILE names
set -euo pipefail

action="$1"
file="$2"

stop()
{
    if [ -f "$file.pid" ]; then
        kill "$(cat "$file.pid")" 2>/dev/null || true
    fi
    rm -f "$file" "$file.pid" "$file.number"
}

case "$action" in
    start)
        stop    # one left over from an interrupted run
        mkdir -p "$(dirname "$file")"
        # -displayfd: Xvfb picks a free display and writes its number once it
        # accepts connections. Its output must not hold CTest's pipes open.
        setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp \
            3> "$file.number" < /dev/null > "$file.log" 2>&1 &
        echo $! > "$file.pid"
        for _ in $(seq 1 200); do
            if [ -s "$file.number" ]; then
                echo ":$(tr -d '[:space:]' < "$file.number")" > "$file"
                echo "test display $(cat "$file")"
                exit 0
            fi
            kill -0 "$(cat "$file.pid")" 2>/dev/null || break
            sleep 0.05
        done
        echo "Xvfb did not start:" >&2
        cat "$file.log" >&2
        stop
        exit 1
        ;;
    stop)
        stop
        ;;
    *)
        echo "usage: $0 start|stop FILE" >&2
        exit 2
        ;;
esac
