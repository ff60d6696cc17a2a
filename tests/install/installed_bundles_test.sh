#!/usr/bin/env bash
# The installed system with the build tree out of reach. Installs the build into a temporary
# prefix, copies the VST bundles into ~/.vst of a fresh HOME, and checks that
#   - every installed program and library finds its libraries relative to itself ($ORIGIN only);
#   - a VST bundle copied into ~/.vst loads in a host that has nothing of this system, with the
#     prefix gone too: it carries its platform library and its editor Audio Unit;
#   - the installed qv-vsthost drives the copied bundles against simulated units, the editor
#     Audio Unit coming from the bundle, or from the installed plug-in folder when the bundle
#     carries none;
#   - the installed QV-Edit finds its editor plug-ins in the installed plug-in folder.
# Nothing of the build tree may be loaded on the way.
#
#   installed_bundles_test.sh BUILD_DIR FOREIGN_HOST CONFIGURED_PLUGIN_DIR
# (CONFIGURED_PLUGIN_DIR: the installed plug-in folder of the prefix the build was configured for)
set -euo pipefail

build=$(cd "$1" && pwd -P)
foreign=$2
configured_plugins=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/qv-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# expect FILE TEXT...: FILE holds every TEXT (fixed strings).
expect() {
    local file=$1
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$file" || { cat "$file" >&2; fail "$file lacks \"$text\""; }
    done
}
# nothing_from_build FILE: no library listed in FILE was loaded from the build tree.
nothing_from_build() {
    if sed -n '/^libraries:/,$p' "$1" | grep -F -- "$build/"; then
        fail "$1: a library came from the build tree"
    fi
}
# A run with none of the build's search paths: no plug-in path, no library path, a fresh HOME.
clean() {
    env -u QV_PLUGIN_PATH -u QV_PLUGIN_PATH_ONLY -u LD_LIBRARY_PATH -u LD_PRELOAD HOME="$home" "$@"
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

# The layout the README describes.
for file in bin/QV-Edit bin/qv-vsthost bin/qv-auhost bin/qv-simunit \
    lib/qv-edit/libqvedit-platform.qvlib \
    lib/qv-edit/QV-Edit/QV-Edit lib/qv-edit/QV-Edit/manifest.plist \
    lib/qv-edit/plugins/PelkoEditor/PelkoEditor.qvplugin lib/qv-edit/plugins/PelkoEditor/manifest.plist \
    lib/qv-edit/plugins/TarnoEditor/TarnoEditor.qvplugin lib/qv-edit/plugins/VantaStereo/VantaStereo.qvplugin \
    lib/qv-edit/plugins/VantaDualStereoA/VantaDualStereoA.qvplugin \
    lib/qv-edit/plugins/VantaDualStereoB/VantaDualStereoB.qvplugin \
    lib/qv-edit/plugins/VantaSurround/VantaSurround.qvplugin \
    lib/vst/APelko/APelko.so lib/vst/APelko/libqvedit-platform.qvlib \
    lib/vst/APelko/plugins/PelkoEditor/PelkoEditor.qvplugin \
    lib/vst/ATarno/ATarno.so lib/vst/ATarno/libqvedit-platform.qvlib \
    lib/vst/ATarno/plugins/TarnoEditor/TarnoEditor.qvplugin; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
for folder in lib/qv-edit/QV-Edit lib/qv-edit/plugins/PelkoEditor lib/vst/APelko \
    lib/vst/APelko/plugins/PelkoEditor lib/vst/ATarno; do
    [ -n "$(ls -A "$prefix/$folder/Resources")" ] || fail "no resources in $folder"
done
[ "$(readlink "$prefix/bin/QV-Edit")" = ../lib/qv-edit/QV-Edit/QV-Edit ] ||
    fail "bin/QV-Edit does not link into its bundle"

# Hosts search their VST folders recursively for plug-ins by name ("*.so", and what is named as a
# shared library, "*.so.<number>"): in a VST bundle only the plug-in itself may be named so.
while IFS= read -r file; do
    case $file in
    "$prefix"/lib/vst/APelko/APelko.so | "$prefix"/lib/vst/ATarno/ATarno.so) ;;
    *) fail "a host would take $file for a VST plug-in" ;;
    esac
done < <(find "$prefix/lib/vst" -type f | grep -E '\.so(\.[0-9]+)*$')

# Run paths relative to the file only (the programs and libraries: installed resources are not
# executable).
elves=0
while IFS= read -r -d '' file; do
    paths=$(readelf -d "$file" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
    for path in ${paths//:/ }; do
        case $path in
        '$ORIGIN'*) ;;
        *) fail "$file searches $path" ;;
        esac
    done
    elves=$((elves + 1))
done < <(find "$prefix" -type f \( -name '*.so' -o -name '*.so.*' -o -name '*.qvlib' \
    -o -name '*.qvplugin' -o -perm -u+x \) -print0)
[ "$elves" -gt 0 ] || fail "no programs or libraries installed"

mkdir -p "$home/.vst"
cp -a "$prefix/lib/vst/APelko" "$prefix/lib/vst/ATarno" "$home/.vst/"

# A host with nothing of ours, the prefix gone: the bundle carries all it needs.
mv "$prefix" "$work/away"
clean "$foreign" "$home/.vst/APelko/APelko.so" > "$work/foreign.txt"
expect "$work/foreign.txt" "parameters: 33" "   0  Routing = Dual Mono" \
    "$home/.vst/APelko/libqvedit-platform.qvlib" \
    "$home/.vst/APelko/plugins/PelkoEditor/PelkoEditor.qvplugin"
nothing_from_build "$work/foreign.txt"
clean "$foreign" "$home/.vst/ATarno/ATarno.so" > "$work/foreign-tarno.txt"
expect "$work/foreign-tarno.txt" "parameters: 15" "   0  Routing = Mono" \
    "$home/.vst/ATarno/plugins/TarnoEditor/TarnoEditor.qvplugin"
nothing_from_build "$work/foreign-tarno.txt"
mv "$work/away" "$prefix"

# The installed probe host against simulated units: one platform library (the prefix's), the
# editor Audio Unit from the bundle in ~/.vst.
vsthost=$prefix/bin/qv-vsthost
clean "$vsthost" "$home/.vst/APelko/APelko.so" --simulate pelko --virtual-time --wait 30 --list \
    --libraries > "$work/apelko.txt"
expect "$work/apelko.txt" "ready: the unit's values arrived" "parameters: 33" \
    "$prefix/lib/qv-edit/libqvedit-platform.qvlib" \
    "$home/.vst/APelko/plugins/PelkoEditor/PelkoEditor.qvplugin"
nothing_from_build "$work/apelko.txt"
if grep -qF "$home/.vst/APelko/libqvedit-platform.qvlib" "$work/apelko.txt"; then
    fail "a second platform library was loaded"
fi

# A bundle that carries no editor Audio Unit finds the installed one.
rm -r "$home/.vst/ATarno/plugins"
clean "$vsthost" "$home/.vst/ATarno/ATarno.so" --simulate tarno --virtual-time --wait 30 --list \
    --libraries > "$work/atarno.txt"
expect "$work/atarno.txt" "ready: the unit's values arrived" "parameters: 15" \
    "$prefix/lib/qv-edit/plugins/TarnoEditor/TarnoEditor.qvplugin"
nothing_from_build "$work/atarno.txt"

# By name, the probe host takes the bundle installed beside it.
clean "$vsthost" APelko --libraries > "$work/by-name.txt"
expect "$work/by-name.txt" "$prefix/lib/vst/APelko/APelko.so"
nothing_from_build "$work/by-name.txt"

# QV-Edit, installed, opens the editor of each simulated unit from the installed plug-ins...
for model in pelko tarno; do
    clean "$prefix/bin/QV-Edit" --simulate "$model" --script "$work/shots-$model" \
        > "$work/qv-edit-$model.txt"
    expect "$work/qv-edit-$model.txt" "  ok   editor open" "done: 0 step(s) failed"
done
# ...and from nowhere else: without them it opens none (unless the configured prefix holds an
# installation of its own).
if [ ! -e "$configured_plugins" ]; then
    mv "$prefix/lib/qv-edit/plugins" "$work/plugins-away"
    clean "$prefix/bin/QV-Edit" --simulate pelko --script "$work/shots-none" \
        > "$work/qv-edit-none.txt" || true
    if grep -qF "  ok   editor open" "$work/qv-edit-none.txt"; then
        fail "QV-Edit found an editor outside the installed plug-ins"
    fi
fi
echo "installed bundles: ok"
