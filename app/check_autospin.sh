#!/bin/sh
# Signs a new guest in headless, collects the welcome bonus and presses spin three times with --autospin, then
# checks the trace: the screen state moving to "slot", the welcome bonus claimed, three "/spin" requests, each
# answered 200 and followed by the result the slot played, in that order, and the run ending by itself once
# the last spin has settled, long before its time limit. Two more runs, whose local server draws only attacks
# and only loots, play each of them through its screen and back to the slot.
# usage: check_autospin.sh TOVU FOLDER
set -u
tovu=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
trace="$dir/autospin.jsonl"

fail() {
    echo "FAIL: $1"
    cat "$trace"
    exit 1
}

"$tovu" --headless --exit-after 120 --data-dir "$dir/data" --trace "$trace" \
    --press GuestButton,GuestButton,TapToCollectButton --autospin 3 > "$dir/autospin.out" 2>&1 ||
    fail "the run exited with an error"

requests=$(grep -c '"event":"request".*"path":"/spin"' "$trace")
answers=$(grep -c '"event":"response".*"path":"/spin".*"status":200' "$trace")
results=$(grep -c '"event":"spin".*"result":"[a-z_]*"' "$trace")
[ "$requests" -eq 3 ] || fail "expected 3 spin requests, saw $requests"
[ "$answers" -eq 3 ] || fail "expected 3 answered spins, saw $answers"
[ "$results" -eq 3 ] || fail "expected 3 spin results, saw $results"
grep -q '"result":"error"' "$trace" && fail "a spin failed"
grep -q '"event":"error"' "$trace" && fail "an error was handled"
grep -q '"event":"autospin_stopped".*"reason":"done".*"spins":3' "$trace" || fail "the run did not end by itself"
# The game scene opens on the slot screen, and the trace names the screen change.
grep -q '"event":"screen".*"to":"slot"' "$trace" || fail "the slot screen was never entered"
grep -q '"event":"response".*"path":"/rewards/claim".*"status":200' "$trace" || fail "the welcome bonus was not claimed"

# Request, answer and result take turns: every spin is settled before the next is pressed.
order=$(grep -o '"event":"request","frame":[0-9]*,"method":"POST","path":"/spin"\|"event":"response","frame":[0-9]*,"path":"/spin"\|"event":"spin"' "$trace" |
    sed 's/"event":"\([a-z]*\)".*/\1/' | tr '\n' ' ')
[ "$order" = "request response spin request response spin request response spin " ] ||
    fail "spins overlapped: $order"

# The game quit on its own, well before the time limit.
last=$(tail -n 1 "$trace" | sed 's/.*"t":\([0-9.]*\).*/\1/')
awk -v t="$last" 'BEGIN { exit !(t < 100) }' || fail "the run ran to its time limit ($last s)"

# Only attacks, then only loots: each spin goes to its screen, is played there and comes back to the slot.
for screen in attack loot; do
    trace="$dir/$screen.jsonl"
    printf '{"spin": {"weights": {"none": 0, "gold": 0, "big_gold": 0, "spins": 0, "defense": 0, "challenge": 0,
        "attack": 0, "loot": 0, "%s": 1}}}' "$screen" > "$dir/$screen.json"
    "$tovu" --headless --unpaced --exit-after 200 --data-dir "$dir/$screen" --trace "$trace" \
        --server-config "$dir/$screen.json" --press GuestButton,GuestButton,TapToCollectButton --autospin 2 \
        > "$dir/$screen.out" 2>&1 || fail "the run of ${screen}s exited with an error"
    grep -q '"event":"error"' "$trace" && fail "an error was handled during the ${screen}s"
    grep -q '"event":"autospin_stopped".*"reason":"done".*"spins":2' "$trace" || fail "the ${screen}s did not settle"
    [ "$(grep -c '"event":"screen".*"from":"slot".*"to":"'$screen'"' "$trace")" -eq 2 ] || fail "not two $screen screens"
    [ "$(grep -c '"event":"screen".*"from":"'$screen'".*"to":"slot"' "$trace")" -eq 2 ] || fail "not back from $screen twice"
    grep -q '"event":"response".*"path":"/'$screen'".*"status":200' "$trace" || fail "no answered /$screen"
done
echo "ok: three spins played and settled; two attacks and two loots played through their screens"
