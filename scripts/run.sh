#!/usr/bin/env bash
# Builds the game and runs it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tovu
exec build/default/app/tovu "$@"
