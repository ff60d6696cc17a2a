#!/usr/bin/env bash
# Renders every editor window in every routing with a few effect types on each engine, as a person
# would look at them: the six editor views (plain and compositing window) through qv-auhost, and
# the two VST editors through qv-vsthost, each against its simulated unit on the virtual clock.
#
#   tools/screens/sweep.sh OUT_DIR [BUILD_DIR]     (BUILD_DIR: build/default)
#
# The types: the fewest controls a routing offers (three knobs; no type has fewer), four knobs,
# twelve knobs on the whole unit, a tempo type, and the longest type names.
set -euo pipefail

out="${1:?usage: $0 OUT_DIR [BUILD_DIR]}"
build="${2:-build/default}"
auhost="$build/bin/qv-auhost"
vsthost="$build/bin/qv-vsthost"
mkdir -p "$out"

view() {  # view NAME MODEL COMPONENT WINDOW ID=VALUE...
    local name="$1" model="$2" component="$3" window="$4"
    shift 4
    local args=()
    for set in "$@"; do args+=(--set "$set"); done
    [ "$window" = compositing ] && args+=(--compositing)
    "$auhost" --simulate "$model" --open "$component" --virtual-time --wait 60 --view \
        "${args[@]}" --png "$out/$name.png" >/dev/null
}

vst() {  # vst NAME PLUGIN MODEL INDEX=VALUE...
    local name="$1" plugin="$2" model="$3"
    shift 3
    local args=()
    for set in "$@"; do args+=(--set "$set"); done
    "$vsthost" "$plugin" --simulate "$model" --virtual-time --wait 30 "${args[@]}" \
        --editor-png "$out/$name.png" >/dev/null
}

# PelkoEditor and the Dual Stereo editors: routings 0..3 run two engines (3 knobs; 4 for the
# types 16..21), routing 4 the whole unit (3 to 12 knobs).
half_pairs="0:0 17:19 0:17 17:0 14:26"
whole_types="0 13 24 15 25"
for editor in "PelkoEditor:pelko:NORVANE: Pelko" \
              "DualStereoA:vanta-dual:NORVANE: VantaDualStereoA" \
              "DualStereoB:vanta-dual:NORVANE: VantaDualStereoB"; do
    IFS=: read -r name model component <<<"$editor"
    component="${component# }"
    for window in plain compositing; do
        for routing in 0 1 2 3; do
            for pair in $half_pairs; do
                view "$name-$window-r$routing-t${pair/:/-}" "$model" "$component" "$window" \
                    65001="$routing" 65002="${pair%%:*}" 65003="${pair##*:}"
            done
        done
        for type in $whole_types; do
            view "$name-$window-r4-t$type" "$model" "$component" "$window" 65001=4 65002="$type"
        done
    done
done

# VantaStereo: both engines from the whole-unit tables; the fifth routing takes engine 2 away.
for window in plain compositing; do
    for routing in 0 1 2 3 4; do
        for pair in 13:24 24:13 0:0 25:15; do
            view "Stereo-$window-r$routing-t${pair/:/-}" vanta-stereo "NORVANE: VantaStereo" \
                "$window" 65001="$routing" 65002="${pair%%:*}" 65003="${pair##*:}"
        done
    done
    # VantaSurround: its two routings, one effect.
    for routing in 0 1; do
        view "Surround-$window-r$routing" vanta-surround "NORVANE: VantaSurround" "$window" \
            65001="$routing"
    done
    # TarnoEditor: four processor modes, three controls per type.
    for routing in 0 1 2 3; do
        for pair in 0:17 23:30 17:0 7:21; do
            view "Tarno-$window-r$routing-t${pair/:/-}" tarno "NORVANE: Tarno" "$window" \
                65015="$routing" 65001="${pair%%:*}" 65002="${pair##*:}"
        done
    done
done

# APelko: routing 0..4 (value routing / 4), types as shares of the 32 (31 steps).
for routing in 0 1 2 3 4; do
    for pair in 0:0 17:19 11:24 31:3; do
        vst "APelko-r$routing-t${pair/:/-}" APelko pelko 0="$(awk "BEGIN{print $routing/4}")" \
            1="$(awk "BEGIN{print ${pair%%:*}/31}")" 2="$(awk "BEGIN{print ${pair##*:}/31}")"
    done
done
# ATarno: routing 0..3 (value routing / 3).
for routing in 0 1 2 3; do
    for pair in 0:17 23:30; do
        vst "ATarno-r$routing-t${pair/:/-}" ATarno tarno 0="$(awk "BEGIN{print $routing/3}")" \
            3="$(awk "BEGIN{print ${pair%%:*}/31}")" 9="$(awk "BEGIN{print ${pair##*:}/31}")"
    done
done
echo "sweep: $(ls "$out" | wc -l) pictures in $out"
