#!/bin/sh
# Starts the game twice, headless, against its own local server in a fresh data folder, and checks the traces:
# the first start makes a guest account and reaches the game scene; the second signs the same account in
# again without making a new one.
# usage: check_start.sh TOVU FOLDER
set -u
tovu=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"

fail() {
    echo "FAIL: $1"
    for f in "$dir"/*.jsonl; do
        echo "--- $f"
        cat "$f"
    done
    exit 1
}

# The line number of the first line matching the pattern, 0 when none does.
line_of() {
    n=$(grep -n -- "$1" "$2" | head -n 1 | cut -d: -f1)
    echo "${n:-0}"
}

check_reaches_game() {
    trace=$1
    preloader=$(line_of '"event":"scene_loaded".*"scene":"Preloader"' "$trace")
    dialog=$(line_of '"event":"scene_loaded".*"scene":"DialogScene"' "$trace")
    loading=$(line_of '"event":"scene_loaded".*"scene":"LoadingScene"' "$trace")
    game=$(line_of '"event":"scene_loaded".*"scene":"GameScene"' "$trace")
    [ "$preloader" -gt 0 ] || fail "$trace: the first scene never loaded"
    [ "$dialog" -gt "$preloader" ] || fail "$trace: the dialog scene did not follow the first scene"
    [ "$loading" -gt "$dialog" ] || fail "$trace: the loading scene did not follow the dialog scene"
    [ "$game" -gt "$loading" ] || fail "$trace: the game scene did not follow the loading scene"
    grep -q '"event":"scene_unloaded".*"scene":"LoadingScene"' "$trace" || fail "$trace: the loading scene stayed"
    grep -q '"path":"/login/guest"' "$trace" || fail "$trace: no guest sign-in"
    grep -q '"event":"progress".*"value":100' "$trace" || fail "$trace: the bar never reached 100"
    if grep -q '"event":"error"' "$trace"; then
        fail "$trace: an error was handled"
    fi
}

# Nobody is signed in yet: the login view's guest button, then the are-you-sure popup's guest button.
"$tovu" --headless --exit-after 8 --data-dir "$dir/data" --trace "$dir/first.jsonl" \
    --press GuestButton,GuestButton > "$dir/first.out" 2>&1 ||
    fail "the first start exited with an error"
check_reaches_game "$dir/first.jsonl"
grep -q '"path":"/auth/signUp"' "$dir/first.jsonl" || fail "the first start made no account"

"$tovu" --headless --exit-after 8 --data-dir "$dir/data" --trace "$dir/second.jsonl" > "$dir/second.out" 2>&1 ||
    fail "the second start exited with an error"
check_reaches_game "$dir/second.jsonl"
if grep -q '"path":"/auth/signUp"' "$dir/second.jsonl"; then
    fail "the second start made a new account instead of resuming the stored one"
fi
echo "ok: a new guest reached the game scene and the second start resumed the same account"
