#!/bin/sh
# A snapshot that cannot be written fails the run with a line that says why.
# Usage: check_snapshot_unwritable.sh TOVU DATA_DIR
set -u
tovu="$1"
data="$2"
out="$("$tovu" --headless --exit-after 0.1 --snapshot "$data/no-such-folder/shot.png" --data-dir "$data" 2>&1)"
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected exit status 1, got $status"
    exit 1
fi
case "$out" in
*"no snapshot: cannot write $data/no-such-folder/shot.png (no folder $data/no-such-folder)"*) ;;
*)
    echo "the run did not say why:"
    echo "$out"
    exit 1
    ;;
esac
