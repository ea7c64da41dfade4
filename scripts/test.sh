#!/usr/bin/env bash
# Builds everything with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
scripts/check-layers.py
# The link graph goes beside the build: no two of our libraries may need each other.
cmake --preset test --graphviz=build/test/graph/libs.dot
scripts/check-lib-cycles.py build/test/graph/libs.dot
cmake --build --preset test -j "$(nproc)"
# Arbitrary bytes through the parse of every server reply, under the address and leak sanitizers.
fuzz/run.sh 60
ctest --preset test -j "$(nproc)"
