#!/usr/bin/env bash
# The layering check on a small tree of known includes: it must fail, naming exactly the four that break the
# floors (upward, the local server from game code, across features, and the server reaching the game).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fixture="$here/testdata/layers"
out="$(python3 "$here/check-layers.py" --root "$fixture" --table "$here/layers.txt" 2>/dev/null)"
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected exit status 1, got $status"
    exit 1
fi
if ! diff -u "$fixture/expected.txt" <(printf '%s\n' "$out"); then
    echo "the check did not name the expected includes"
    exit 1
fi
echo "layering check: refuses the four broken includes and nothing else"
