#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each of them in turn, the given number of seconds (default 60)
# split between them:
#   records_fuzzer        every server reply record, seeded with the sample replies of
#                         server/messages/testdata, the local server's fixtures and fuzz/corpus;
#   stored_values_fuzzer  every stored type the game reads back from the device (value assets, stored
#                         arrays, the SQLite store), seeded with what the game's writers store for samples;
#   remote_config_fuzzer  the remote-configuration readers (value conversions, the fetched document, the
#                         typed settings), seeded with the documents of fuzz/corpus/remoteconfig (what the
#                         local server serves) and the built-in defaults.
# Exits non-zero when a fuzzer finds a crash, a leak, a sanitizer report, a time-out or a value that does not
# read back; every target runs either way, and the failing inputs are kept under the build directory's
# artifacts/<target>/ folder. The runs each target executed are printed at the end.
#
#     fuzz/run.sh [seconds]        (TOVU_FUZZ_BUILD_DIR overrides build/fuzz)
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "fuzz/run.sh: the run time must be a whole number of seconds, got '$seconds'" >&2
    exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOVU_FUZZ_BUILD_DIR:-$root/build/fuzz}"

for tool in clang clang++ cmake ninja; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "fuzz/run.sh: $tool is missing; run scripts/setup.sh" >&2
        exit 2
    fi
done

targets=(records stored_values remote_config)
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
programs=()
for target in "${targets[@]}"; do
    programs+=("${target}_fuzzer" "${target}_fuzz_seeds")
done
cmake --build "$build" -j "$(nproc)" --target "${programs[@]}"

# The time of each target: an equal share, the records fuzzer taking what does not divide; at least a second.
share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1
first=$((seconds - share * (${#targets[@]} - 1)))
[ "$first" -ge 1 ] || first=1

# Fresh corpora each run, outside the source tree: the fuzzers add the inputs they find interesting.
rm -rf "$build/corpus" "$build/artifacts"
samples=()
for dir in "$root/server/messages/testdata" "$root/testserver/fixtures" "$root/fuzz/corpus"; do
    if [ -d "$dir" ]; then
        while IFS= read -r -d '' f; do samples+=("$f"); done < <(find "$dir" -maxdepth 1 -type f -print0 | sort -z)
    fi
done
mkdir -p "$build/corpus/records" "$build/corpus/stored_values" "$build/corpus/remote_config"
"$build/records_fuzz_seeds" "$build/corpus/records" "${samples[@]}"
"$build/stored_values_fuzz_seeds" "$build/corpus/stored_values"
"$build/remote_config_fuzz_seeds" "$build/corpus/remote_config" "$root"/fuzz/corpus/remoteconfig/*.json

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
declare -A dictionary=([records]=records.dict [stored_values]=storedvalues.dict [remote_config]=remoteconfig.dict)
failed=0
for target in "${targets[@]}"; do
    time="$share"
    [ "$target" = records ] && time="$first"
    log="$build/$target.log"
    mkdir -p "$build/artifacts/$target"
    "$build/${target}_fuzzer" \
        -max_total_time="$time" \
        -max_len=65536 \
        -timeout=10 \
        -rss_limit_mb=2048 \
        -dict="$root/fuzz/${dictionary[$target]}" \
        -artifact_prefix="$build/artifacts/$target/" \
        -print_final_stats=1 \
        "$build/corpus/$target" >"$log" 2>&1 || {
        status=$?
        echo "fuzz/run.sh: ${target}_fuzzer failed (exit $status); the end of its log ($log):" >&2
        tail -n 120 "$log" >&2
        failed=1
    }
done
for target in "${targets[@]}"; do
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$build/$target.log" || echo 'no final count')"
done
exit "$failed"
