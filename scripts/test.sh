#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
scripts/check-layers.py
cmake --preset test
cmake --build --preset test -j "$(nproc)"
# Arbitrary bytes through the parse of every server reply, under the address and leak sanitizers.
fuzz/run.sh 60
ctest --preset test -j "$(nproc)"
