#!/usr/bin/env bash
# The main job: builds everything and opens the PelkoEditor plug-in in the command-line Audio Unit
# host, driving a simulated Pelko unit (no hardware is reachable here). Extra arguments go to
# qv-auhost (see qv-auhost --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default
if [ "$#" -eq 0 ]; then
    set -- --simulate pelko --wait 10 --show
fi
exec build/default/bin/qv-auhost "$@"
