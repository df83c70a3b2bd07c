#!/usr/bin/env bash
# Installs what is missing, builds, then starts the editor ("run") or runs every
# test ("test"). Meant for a fresh Debian 12 machine, as root.
set -euo pipefail

mode="${1:-run}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TREVIX_BUILD_DIR:-$here/build}"

packages=(cmake ninja-build g++ pkg-config
          juce-modules-source juce-tools
          zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libx11-dev libxext-dev
          libxinerama-dev libxrandr-dev libxcursor-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdotool x11-utils imagemagick procps)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)"

case "$mode" in
    run)
        exec "$build/Trevix_artefacts/RelWithDebInfo/Trevix"
        ;;
    test)
        # One 1920x1080 Xvfb of our own for every test, also when a display is
        # set: the component and end-to-end tests assume that screen, and their
        # windows must not open on the user's desktop.
        exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
            ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
        ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac
