#!/usr/bin/env bash
# A soak of the game against its local server: a new guest signs in, collects the welcome bonus and plays N
# auto-spins headless and unpaced (the server's player starts with enough spins for all of them), under
# /usr/bin/time -v. Then scripts/soak-check.py compares the trace with the server's world: every spin settled,
# no error the server did not cause, the client's gold, spins and shields equal to the server's, and no
# growth of the resident size between spin 100 and spin 1,000.
#
#     scripts/soak.sh TOVU_BINARY SPINS [DATA_DIR]
#
# The figures of docs/reliability.md come from the optimised build (cmake --preset bench).
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: scripts/soak.sh TOVU_BINARY SPINS [DATA_DIR]" >&2
    exit 2
fi
tovu="$1"
spins="$2"
dir="${3:-$(mktemp -d)}"
root="$(cd "$(dirname "$0")/.." && pwd)"

rm -rf "$dir"
mkdir -p "$dir"
echo "{\"player\": {\"spins\": $((spins * 2 + 100)), \"maxSpins\": $((spins * 2 + 100))}}" > "$dir/world.json"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -v -o "$dir/time.txt" \
    "$tovu" --headless --unpaced --data-dir "$dir/data" --trace "$dir/trace.jsonl" \
    --server-config "$dir/world.json" \
    --press GuestButton,GuestButton,TapToCollectButton --autospin "$spins" >"$dir/out.txt" 2>&1
grep -E "Maximum resident|User time|System time|Elapsed" "$dir/time.txt"
growth=()
if [ "$spins" -ge 1000 ]; then
    growth=(--growth-from 100 --growth-to 1000)
fi
python3 "$root/scripts/soak-check.py" "$dir/trace.jsonl" "$dir/data/server/world.db" "$spins" "${growth[@]}"
