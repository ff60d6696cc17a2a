#!/usr/bin/env bash
# The main job: builds everything and runs the furthest end-to-end program there is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/bin/qv-busdemo "$@"
