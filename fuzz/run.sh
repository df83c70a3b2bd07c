#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them all in
# parallel for the given number of seconds each, or only the targets named.
# Not part of CI.
#   fuzz/run.sh 300
#   fuzz/run.sh 60 ImageDecodingFuzzer
set -euo pipefail

seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TREVIX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
fuzzers=(SafeXmlFuzzer HostSetupFuzzer HostFoldersFuzzer ShowFileFuzzer DocumentFuzzer ImageDecodingFuzzer)
[ $# -gt 0 ] && fuzzers=("$@")
# Large enough for the nesting, attribute and entity counts that once crashed or hung a reader.
max_len=1258291

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTREVIX_BUILD_FUZZERS=ON -DTREVIX_BUILD_TESTS=OFF -DTREVIX_BUILD_BENCHMARKS=OFF > "$build/configure.log"
cmake --build "$build" --target TrevixFuzzers -j"${TREVIX_FUZZ_JOBS:-4}"

bin="$build/fuzz"

# Every folder of XML fixtures seeds every target (names may hold blanks), and
# so do the large inputs generated here, which are too big for git.
python3 "$here/fuzz/make-seeds.py" "$build/seeds"
mapfile -t seeds < <(find "$here/tests/fixtures" -name '*.xml' -printf '%h\n' | sort -u)
seeds+=("$build/seeds")
# The image decoder gets images instead: the program's own and small ones made here.
python3 "$here/fuzz/make-image-seeds.py" "$build/image-seeds"
image_seeds=("$build/image-seeds" "$here/resources/images")
mkdir -p "$build/logs"

# Every input goes through a file: keep those in memory when the machine allows.
tmp="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm

pids=()
for f in "${fuzzers[@]}"; do
    mkdir -p "$build/corpus/$f" "$build/artifacts/$f"
    if [ "$f" = ImageDecodingFuzzer ]; then
        dict="$here/fuzz/image.dict"; inputs=("${image_seeds[@]}")
    else
        dict="$here/fuzz/xml.dict"; inputs=("${seeds[@]}")
    fi
    # Each target moves HOME into a temporary folder under TMPDIR before touching a
    # file; a crashed run cannot clean up, so the whole TMPDIR goes afterwards.
    ( scratch="$(mktemp -d "$tmp/trevix-fuzz.XXXXXX")"
      trap 'rm -rf "$scratch"' EXIT
      cd "$build/artifacts/$f" && TMPDIR="$scratch" "$bin/$f" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$dict" -artifact_prefix="$build/artifacts/$f/" -print_final_stats=1 \
        "$build/corpus/$f" "${inputs[@]}" \
        > "$build/logs/$f.log" 2>&1 ) &
    pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
    f="${fuzzers[$i]}"

    if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi

    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$f.log" | grep -o '[0-9]*$' | tail -1 || echo '?')"
    cov="$(grep -o 'cov: [0-9]* ft: [0-9]*' "$build/logs/$f.log" | tail -1 || echo '?')"
    echo "$f: $status, $runs runs, $cov (log: $build/logs/$f.log)"
done

exit "$failed"
