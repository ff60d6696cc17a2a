#!/usr/bin/env bash
# The main job: builds everything and starts QV-Edit with one simulated Pelko unit on the virtual
# MIDI bus (no hardware is reachable here). With a display (DISPLAY set) QV-Edit opens its windows
# there and runs until you quit; without one it runs a scripted session (pick a preset in the
# browser, load one on the unit's panel, quit)
# and writes screenshots, printing where they are. Extra arguments go to QV-Edit (see
# QV-Edit --help); --simulate vanta-stereo (or vanta-dual, vanta-surround) adds a Vanta unit,
# --simulate tarno a Tarno unit.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/apps/QV-Edit/QV-Edit --simulate pelko \
    --screenshots "$PWD/build/default/screenshots" "$@"
