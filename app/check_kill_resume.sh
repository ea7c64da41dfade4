#!/bin/sh
# Kills the game with SIGKILL at random points of its start and play, then checks that it always comes back to
# the same account. A first start signs a new guest in and reaches the game. Then RUNS starts, with no
# press, each playing spins, are killed after a random number of trace lines (read from a pipe as the game
# writes them, so the kill lands while the game starts, loads, signs in, spins or saves). Every start after a
# kill must read its stored settings and resume the account: no new account, no login press, no handled
# error; a last start, not killed, must reach the slot screen on its own. The whole series makes one
# account. The seed of the kill points is printed, and SEED=<n> repeats them.
# usage: check_kill_resume.sh TOVU FOLDER [RUNS]
set -u
tovu=$1
dir=$2
runs=${3:-20}
seed=${SEED:-$(date +%s)}
rm -rf "$dir"
mkdir -p "$dir"
data="$dir/data"

fail() {
    echo "FAIL (SEED=$seed): $1"
    [ $# -gt 1 ] && [ -f "$2" ] && cat "$2"
    exit 1
}

# Checks what a start after a kill may and may not do: no new account, no press of the login view's buttons,
# no handled error, and no stored-settings file found unreadable.
check_resumed() {
    trace=$1
    out=$2
    if grep -q '"event":"request".*"path":"/auth/signUp"' "$trace"; then
        fail "$trace: a start after a kill made a new account instead of resuming the stored one" "$trace"
    fi
    if grep -q '"event":"pressed".*"button":"GuestButton"' "$trace"; then
        fail "$trace: a start after a kill pressed the login view's guest button" "$trace"
    fi
    if grep -q '"event":"error"' "$trace"; then
        fail "$trace: an error was handled" "$trace"
    fi
    if grep -q 'Stored settings file .* \(is unreadable\|could not be opened\)' "$out"; then
        fail "$out: the stored settings did not read after a kill" "$out"
    fi
}

# A new guest: the login view's guest button, the are-you-sure popup's guest button, the welcome bonus.
"$tovu" --headless --exit-after 8 --data-dir "$data" --trace "$dir/first.jsonl" \
    --press GuestButton,GuestButton,TapToCollectButton > "$dir/first.out" 2>&1 ||
    fail "the first start exited with an error" "$dir/first.out"
grep -q '"path":"/auth/signUp"' "$dir/first.jsonl" || fail "the first start made no account" "$dir/first.jsonl"
grep -q '"event":"screen".*"to":"slot"' "$dir/first.jsonl" ||
    fail "the first start never reached the slot screen" "$dir/first.jsonl"
full=$(wc -l < "$dir/first.jsonl")

# The kill points: a line count for each run, drawn from 1 to a little past a whole start (a run that ends by
# itself first is simply a run without a kill).
points=$(awk -v seed="$seed" -v runs="$runs" -v full="$full" \
    'BEGIN { srand(seed); for (i = 0; i < runs; i++) printf "%d ", 1 + int(rand() * (full + 10)) }')
echo "SEED=$seed; a whole start writes $full trace lines; kill points: $points"

fifo="$dir/trace.fifo"
mkfifo "$fifo" || fail "cannot make a pipe in $dir"
run=0
killed=0
for point in $points; do
    run=$((run + 1))
    trace="$dir/run$run.jsonl"
    out="$dir/run$run.out"
    : > "$trace"
    "$tovu" --headless --exit-after 30 --data-dir "$data" --trace "$fifo" --autospin 3 > "$out" 2>&1 &
    pid=$!
    # Opening the pipe waits for the game to open its end; each read waits for the next line.
    exec 3< "$fifo"
    lines=0
    while [ "$lines" -lt "$point" ] && IFS= read -r line <&3; do
        printf '%s\n' "$line" >> "$trace"
        lines=$((lines + 1))
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # 128 + 9: the kill ended it, rather than the game ending by itself first.
    [ $? -eq 137 ] && killed=$((killed + 1))
    # Lines written before the kill arrived belong to the run too.
    cat <&3 >> "$trace"
    exec 3<&-
    check_resumed "$trace" "$out"
done

# The last start, not killed and with no press, resumes the account and reaches the slot screen.
"$tovu" --headless --exit-after 8 --data-dir "$data" --trace "$dir/last.jsonl" > "$dir/last.out" 2>&1 ||
    fail "the start after the kills exited with an error" "$dir/last.out"
check_resumed "$dir/last.jsonl" "$dir/last.out"
grep -q '"event":"screen".*"to":"slot"' "$dir/last.jsonl" ||
    fail "the start after the kills did not reach the slot screen" "$dir/last.jsonl"
accounts=$(cat "$dir"/*.jsonl | grep -c '"event":"request".*"path":"/auth/signUp"')
[ "$accounts" -eq 1 ] || fail "the series made $accounts accounts instead of one"
echo "ok: $killed of $run starts killed at random points; every start after a kill resumed the same account"
