#!/usr/bin/env bash
# Builds the record fuzzer with clang and runs it for a number of seconds (default 60), seeded with the
# sample replies of server/messages/testdata, the local server's fixtures and fuzz/corpus. Exits non-zero
# when the fuzzer finds a crash, a leak, a sanitizer report, a time-out or a record that does not read back;
# the failing input is kept under the build directory's artifacts/ folder.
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

CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target records_fuzzer records_fuzz_seeds

# A fresh corpus each run, outside the source tree: the fuzzer adds the inputs it finds interesting.
corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts"
samples=()
for dir in "$root/server/messages/testdata" "$root/testserver/fixtures" "$root/fuzz/corpus"; do
    if [ -d "$dir" ]; then
        while IFS= read -r -d '' f; do samples+=("$f"); done < <(find "$dir" -maxdepth 1 -type f -print0 | sort -z)
    fi
done
"$build/records_fuzz_seeds" "$corpus" "${samples[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/records_fuzzer" \
    -max_total_time="$seconds" \
    -max_len=65536 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -dict="$root/fuzz/records.dict" \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 \
    "$corpus" >"$build/fuzz.log" 2>&1 || {
    status=$?
    echo "fuzz/run.sh: the fuzzer failed (exit $status); the end of its log ($build/fuzz.log):" >&2
    tail -n 120 "$build/fuzz.log" >&2
    exit "$status"
}
grep -E '^Done [0-9]+ runs' "$build/fuzz.log" || true
