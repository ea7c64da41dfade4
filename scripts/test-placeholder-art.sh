#!/usr/bin/env bash
# The placeholder art and sounds in resources/ are exactly what scripts/make-placeholder-art.py makes: it runs the
# generator into a fresh folder and compares every file it writes with the one in resources/, so that no one
# edits a generated file by hand or changes the generator without regenerating.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
resources="$here/../resources"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if ! python3 "$here/make-placeholder-art.py" "$out"; then
    echo "the generator failed"
    exit 1
fi
made=0
stale=0
while IFS= read -r -d '' file; do
    path="${file#"$out"/}"
    made=$((made + 1))
    if ! cmp -s "$file" "$resources/$path"; then
        echo "resources/$path is not what the generator makes"
        stale=$((stale + 1))
    fi
done < <(find "$out" -type f -print0 | sort -z)
if [ "$made" -eq 0 ]; then
    echo "the generator wrote nothing"
    exit 1
fi
if [ "$stale" -ne 0 ]; then
    echo "$stale of $made files differ: run scripts/make-placeholder-art.py and keep its output"
    exit 1
fi
echo "placeholder art: all $made generated files match resources/"
