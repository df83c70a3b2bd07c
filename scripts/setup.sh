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

jobs="$(nproc)"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs"

case "$mode" in
    run)
        exec "$build/Trevix_artefacts/RelWithDebInfo/Trevix"
        ;;
    test)
        # The suites run one after another: the end-to-end tests of two suites
        # must never run at once (JUCE's single-instance lock is machine-wide).
        # The GUI and end-to-end tests start an Xvfb of their own.
        ctest --test-dir "$build" --output-on-failure -j"$jobs"

        # Debug with AddressSanitizer, UndefinedBehaviorSanitizer, jasserts and
        # JUCE's leak detector: any report fails its test.
        cd "$here"
        cmake --preset asan
        cmake --build --preset asan -j"$jobs"
        ctest --preset asan -j"$jobs"

        # Release (LTO, where link-time warnings such as -Wodr show) with
        # warnings as errors: the build is the check.
        cmake --preset release
        cmake --build --preset release -j"$jobs"
        ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac
