#!/usr/bin/env bash
# Builds the game and runs it. Arguments go to the game; relative paths in them (--data-dir, --trace,
# --snapshot) mean the caller's folder: the build runs in the repository, the game from where this was called.
set -euo pipefail
caller="$(pwd)"
cd "$(dirname "$0")/.."
repo="$(pwd)"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tovu
cd "$caller"
exec "$repo/build/default/app/tovu" "$@"
