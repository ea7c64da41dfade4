#!/usr/bin/env python3
"""Checks a soak run of the game: reads its trace and the local server's world database and prints the
figures. Fails (exit 1) when a spin is missing, an error was handled that the server did not cause, the
client's counters after the last spin differ from the server's record, or the resident size grew between two
spins.

    scripts/soak-check.py TRACE WORLD_DB SPINS [--growth-from N] [--growth-to M]
"""
import argparse
import json
import sqlite3
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trace")
    parser.add_argument("world_db")
    parser.add_argument("spins", type=int)
    parser.add_argument("--growth-from", type=int, default=100)
    parser.add_argument("--growth-to", type=int, default=1000)
    parser.add_argument("--growth-limit-kb", type=int, default=1024,
                        help="the resident growth allowed between the two spins (allocator noise)")
    args = parser.parse_args()

    spins, errors, failed = [], [], []
    with open(args.trace) as trace:
        for line in trace:
            event = json.loads(line)
            kind = event.get("event")
            if kind == "spin":
                spins.append(event)
            elif kind == "error":
                errors.append(event)
            elif kind == "response" and event.get("status", 200) >= 400:
                failed.append(event)

    problems = []
    if len(spins) != args.spins:
        problems.append(f"{len(spins)} spins settled, {args.spins} asked for")
    # An error the server caused follows a failed reply; any other is the client's own.
    if len(errors) > len(failed):
        problems.append(f"{len(errors)} errors handled against {len(failed)} failed replies: {errors[:3]}")

    db = sqlite3.connect(f"file:{args.world_db}?mode=ro", uri=True)
    players = [json.loads(row[0]) for row in db.execute("SELECT data FROM players")]
    humans = [p for p in players if not p.get("bot", False)]
    if len(humans) != 1:
        problems.append(f"{len(humans)} players in the world, one expected")
    elif spins:
        server, last = humans[0], spins[-1]
        for client_key, server_key in (("gold", "gold"), ("spinBalance", "spins"), ("shields", "shields")):
            if last.get(client_key) != server.get(server_key):
                problems.append(f"{client_key}: client {last.get(client_key)}, server {server.get(server_key)}")

    results = {}
    for spin in spins:
        results[spin["result"]] = results.get(spin["result"], 0) + 1
    print(f"spins settled: {len(spins)}; results: {json.dumps(results, sort_keys=True)}")
    print(f"errors handled: {len(errors)}; failed replies: {len(failed)}")
    if len(spins) >= args.growth_to:
        before = spins[args.growth_from - 1]["rssKb"]
        after = spins[args.growth_to - 1]["rssKb"]
        peak = max(s["rssKb"] for s in spins)
        print(f"resident after spin {args.growth_from}: {before} KiB; after spin {args.growth_to}: {after} KiB; "
              f"growth {after - before} KiB; highest at a spin: {peak} KiB")
        if after - before > args.growth_limit_kb:
            problems.append(f"the resident size grew by {after - before} KiB")
    if spins and humans:
        print(f"final counters (client = server): gold {spins[-1].get('gold')}, spins {spins[-1].get('spinBalance')}, "
              f"shields {spins[-1].get('shields')}")
    for problem in problems:
        print("soak-check: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
