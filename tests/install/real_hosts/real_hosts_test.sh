#!/usr/bin/env bash
# Debian's own VST hosts against the installed bundles: the build is installed into a temporary
# prefix and APelko and ATarno copied into ~/.vst of a temporary HOME, as a person installs them.
#
#   real_hosts_test.sh SCENARIO BUILD_DIR QT_LIBRARY_NAMES
#
#   scan             which files of ~/.vst each host's scan takes (Ardour: its own discovery;
#                    Qtractor: what Qt takes for a library), and that each of them is a plug-in
#                    to the host's scanner (Ardour's ardour-vst-scanner, qtractor_plugin_scan)
#   qtractor-exit    qtractor_plugin_scan scans both plug-ins and exits, with the instance it
#                    leaves open, cleanly and without an ERROR line: on the virtual MIDI bus, and
#                    on JACK with a Pelko and a Tarno unit (qv-simunit)
#   ardour-session   ardour7-lua, two APelko instances on two Pelko units (qv-simunit) over JACK:
#                    the session is saved, the units are changed, the session is opened again and
#                    the session's values come back, in the instances and on the units
#   ardour-session-late-unit  the same session opened while the second unit is off, the unit
#                    switched on while the session opens: each instance drives a unit of its own,
#                    the second once its unit is there, and both units get the session's values
#   ardour-add-remove  one instance, then two, added and removed: nothing of ours is left in the
#                    host (threads, JACK ports and connections)
#   third-party      qv-vsthost loads the other makers' plug-ins Ardour's scanner takes
#
# The JACK scenarios start a JACK server of their own (scripts/jack-test-server.sh: dummy driver,
# a private name) and stop it at the end. Every step says
# "ok   STEP: what was seen" or "FAIL STEP: what was seen, what was expected"; the scenario fails
# when a step failed, and ends with status 77 (skipped) naming the Debian package that is missing
# when a host is not installed. Ardour's and our lines that carry ERROR fail the run they are in.
# QV_KEEP_TEST_FOLDER=1 keeps the test's folder (the hosts' output, the session) and says where.
# QV_DEBUG_TRACE=all has Ardour's runs print our whole trace into their output there.
set -uo pipefail

scenario=$1
build=$(cd "$2" && pwd -P)
qt_library_names=$3
here=$(cd "$(dirname "$0")" && pwd -P)
jack_server_script=$here/../../../scripts/jack-test-server.sh
jack_state=${QV_REAL_HOSTS_JACK_STATE:-${TMPDIR:-/tmp}/qv-real-hosts-jack-$(id -u)}
unset JACK_DEFAULT_SERVER

work=$(mktemp -d "${TMPDIR:-/tmp}/qv-real-hosts.XXXXXX")
units=()
declare -A unit_fd unit_out unit_pid
cleanup() {
    local key pid tries
    # The end of its front panel's input ends a unit; one that does not end is stopped. (A host
    # that died with JACK clients open can keep the server busy for a while.)
    for key in "${!unit_fd[@]}"; do exec {unit_fd[$key]}>&-; done
    for pid in "${units[@]}"; do
        for ((tries = 0; tries < 300; tries++)); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    [ -z "${JACK_DEFAULT_SERVER:-}" ] ||
        "$jack_server_script" stop "$JACK_DEFAULT_SERVER" "$jack_state" > /dev/null 2>&1
    if [ -n "${QV_KEEP_TEST_FOLDER:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

failures=0
ok() { echo "ok   $1: $2"; }
fail() {
    echo "FAIL $1: $2"
    failures=$((failures + 1))
}
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fatal() {
    echo "FAIL $1: $2"
    exit 1
}
# show FILE: a run's output, for the one reading the log.
show() { sed 's/^/    | /' "$1"; }
# error_lines FILE: the lines that carry ERROR, joined.
error_lines() { grep -n 'ERROR' "$1" | head -n 5 | paste -sd'|' -; }
# no_error_line STEP FILE
no_error_line() {
    if grep -q 'ERROR' "$2"; then
        fail "$1: no ERROR line" "$(error_lines "$2")"
    else
        ok "$1: no ERROR line" "none in $(wc -l < "$2") lines"
    fi
}

# --- the installed system, as a person installs it ---

prefix=$work/prefix
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    XDG_STATE_HOME=$work/home/.local/state XDG_DATA_HOME=$work/home/.local/share
unset QV_PLUGIN_PATH QV_PLUGIN_PATH_ONLY QV_TRACE QV_MIDI_BACKEND LD_LIBRARY_PATH LD_PRELOAD
vst_folder=$HOME/.vst
# Ardour reads its VST folders from LXVST_PATH (its built-in list leaves ~/.vst out), Qtractor
# from VST2_PATH.
export LXVST_PATH=$vst_folder VST2_PATH=$vst_folder
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
    { show "$work/install.log"; fatal "setup" "cmake --install failed"; }
mkdir -p "$vst_folder"
cp -a "$prefix/lib/vst/APelko" "$prefix/lib/vst/ATarno" "$vst_folder/"
plugins=("$vst_folder/APelko/APelko.so" "$vst_folder/ATarno/ATarno.so")
printf 'VST2:%s\n' "${plugins[@]}" > "$work/qtractor.in"

# A sanitizer build's plug-ins need the sanitizer runtime in a host that has none. Qtractor's
# scanner takes it preloaded (every check, the heap's too); Ardour's programs hang at their start
# or exit with it preloaded, so there it comes in with our plug-in ("late": our code's stack and
# global checks hold, the heap is the host's). Other makers' plug-ins need none. The host's own
# leaks at its exit are not ours to report.
preloaded=() late=() plain=()
runtimes=$(ldd "${plugins[0]}" | awk '/libasan/ {print $3} /libubsan/ {u = $3} END {if (u) print u}' |
    paste -sd: -)
if [ -n "$runtimes" ]; then
    preloaded=(LD_PRELOAD="$runtimes" ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
    late=(ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:verify_asan_link_order=0")
fi

# run RUNTIME LIMIT IN OUT COMMAND...: a host's COMMAND with IN as its input and its output in
# OUT, for at most LIMIT seconds; RUNTIME (preloaded, late or plain) names how a sanitizer build's
# runtime comes in. Sets `status` and `ended` (how it ended, in words).
run() {
    local -n runtime=$1
    local limit=$2 in=$3 out=$4 start=$SECONDS
    shift 4
    env "${runtime[@]}" timeout --kill-after=10 "$limit" "$@" < "$in" > "$out" 2>&1
    status=$?
    ended=$(ending "$status" $((SECONDS - start)) "$limit")
}
# ending STATUS SECONDS LIMIT: a process's end in words.
ending() {
    local how
    if [ "$1" -eq 0 ]; then
        how="exit status 0"
    elif [ "$1" -gt 128 ] && [ "$1" -ne 124 ]; then
        how="killed by signal $(($1 - 128)) ($(kill -l $(($1 - 128)) 2> /dev/null))"
    else
        how="exit status $1"
    fi
    if [ "$2" -ge "$3" ]; then
        echo "did not end within $3 s (then: $how)"
    else
        echo "$how after $2 s"
    fi
}

# --- the hosts ---

ardour_lua=$(command -v ardour7-lua || true)
ardour_scanner=/usr/lib/ardour7/ardour-vst-scanner
qtractor_scanner=$(ls /usr/lib/*/qtractor/qtractor_plugin_scan 2> /dev/null | head -n 1)
need_ardour() {
    [ -n "$ardour_lua" ] && [ -x "$ardour_scanner" ] ||
        skip "Ardour 7 is not installed (Debian package ardour: scripts/deps.sh)"
}
need_qtractor() {
    [ -n "$qtractor_scanner" ] ||
        skip "Qtractor's plug-in scanner is not installed (Debian package qtractor: scripts/deps.sh)"
}
# need_jack: a JACK server of this scenario's own, for its hosts and units (JACK_DEFAULT_SERVER).
need_jack() {
    [ -z "${JACK_DEFAULT_SERVER:-}" ] || return 0
    command -v jackd > /dev/null && command -v jack_lsp > /dev/null ||
        skip "the JACK server is not installed (Debian package jackd2: scripts/deps.sh)"
    # The build tree's name (tests/install/CMakeLists.txt): the entry a killed server leaves in
    # JACK's table of servers goes to the next server of that name, so runs never fill the table.
    local name=${QV_REAL_HOSTS_JACK_SERVER:-qv-hosts-$(id -u)}
    "$jack_server_script" start "$name" "$jack_state" > "$work/jack-start.txt" 2>&1 ||
        { show "$work/jack-start.txt"; fatal "setup" "the JACK server \"$name\" did not start"; }
    export JACK_DEFAULT_SERVER=$name
}

# --- simulated units behind JACK ports (qv-simunit), their front panels on pipes ---

# start_unit KEY MODEL NAME
start_unit() {
    local key=$1 fifo=$work/unit-$1.in
    mkfifo "$fifo"
    unit_out[$key]=$work/unit-$1.out
    "$prefix/bin/qv-simunit" --midi jack --model "$2" --name "$3" < "$fifo" > "${unit_out[$key]}" 2>&1 &
    units+=($!)
    unit_pid[$key]=$!
    exec {unit_fd[$key]}> "$fifo"
    wait_for_line "${unit_out[$key]}" 0 "^ready: " 30 > /dev/null ||
        { show "${unit_out[$key]}"; fatal "setup" "qv-simunit \"$3\" did not come up on JACK"; }
}
# stop_unit KEY: the unit switched off (the end of its front panel's input ends it).
stop_unit() {
    exec {unit_fd[$1]}>&-
    unset "unit_fd[$1]"
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        kill -0 "${unit_pid[$1]}" 2> /dev/null || return 0
        sleep 0.1
    done
    fatal "setup" "the unit $1 did not end"
}
# wait_for_line FILE AFTER REGEX SECONDS: waits until a line after the first AFTER lines of FILE
# matches REGEX, looking every 50 ms for at most SECONDS; prints it.
wait_for_line() {
    local deadline=$((SECONDS + $4)) line
    while :; do
        line=$(tail -n "+$(($2 + 1))" "$1" 2> /dev/null | grep -m 1 -E "$3") && { echo "$line"; return 0; }
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}
# unit_command KEY COMMAND: what the unit answers (its next line).
unit_command() {
    local out=${unit_out[$1]} lines
    lines=$(wc -l < "$out")
    echo "$2" >&"${unit_fd[$1]}"
    wait_for_line "$out" "$lines" '.' 10
}
# The mix of processor 1 (0xC42 at position 2), where the tests look.
set_unit_mix() { unit_command "$1" "knob 0xC42 2 $2" > /dev/null; }
unit_mix() { unit_command "$1" "get 0xC42 2" | awk '$1 == "value" {print $4}'; }

# --- Ardour ---

# ardour_run PHASE OUT: one phase of ardour_session.lua in ardour7-lua (sets `status`, `ended`).
ardour_run() {
    QV_TRACE=${QV_DEBUG_TRACE:-} QV_PHASE=$1 QV_WORK=$work QV_UNIT_MIXES="${unit_mixes:-}" QV_MIDI_BACKEND=jack \
        run late 240 /dev/null "$2" "$ardour_lua" "$here/ardour_session.lua"
}
# ardour_steps PHASE OUT: takes the steps a run printed; a run that did not end well or printed
# an ERROR line fails its phase.
ardour_steps() {
    local phase=$1 out=$2
    grep -E '^(ok   |FAIL )' "$out"
    failures=$((failures + $(grep -c '^FAIL ' "$out")))
    if [ "$status" -ne 0 ]; then
        show "$out"
        fail "ardour7-lua $phase: ends" "$ended, $(grep -q "^END $phase" "$out" && echo "after" || echo "before") the end of the script"
    fi
    no_error_line "ardour7-lua $phase" "$out"
}
# Ardour's discovery of ~/.vst: the files it found (its scan log).
ardour_found=()
ardour_discover() {
    rm -rf "$work/session"
    ardour_run discover "$work/ardour-discover.txt"
    [ "$status" -eq 0 ] || { show "$work/ardour-discover.txt"; fatal "Ardour's discovery" "ardour7-lua: $ended"; }
    rm -rf "$work/session"
    local log=$XDG_CONFIG_HOME/ardour7/plugin_metadata/scan_log
    [ -f "$log" ] || fatal "Ardour's discovery" "Ardour wrote no scan log ($log)"
    mapfile -t ardour_found < <(sed -n 's/.*type="LXVST" path="\([^"]*\)".*/\1/p' "$log" | sort)
}
# ardour_scan FILE OUT [RUNTIME]: Ardour's scanner on one file, as its "scan for new plug-ins"
# runs it (it leaves what it found in Ardour's cache, where sessions take it from); whether it
# found a plug-in.
ardour_scan() {
    LD_LIBRARY_PATH=/usr/lib/ardour7 run "${3:-late}" 60 /dev/null "$2" "$ardour_scanner" -f "$1"
    grep -q "Found Plugin" "$2"
}
ardour_prepare() {
    need_ardour
    need_jack
    ardour_discover
    ardour_scan "${plugins[0]}" "$work/ardour-scan.txt" ||
        { show "$work/ardour-scan.txt"; fatal "setup" "Ardour's scanner takes no plug-in from APelko.so"; }
}

# --- the scenarios ---

# expect_only_the_plugins HOST FILE...: the files a host's scan takes are the plug-ins.
expect_only_the_plugins() {
    local host=$1 want got
    shift
    want=$(printf '%s\n' "${plugins[@]}" | sort | paste -sd' ' -)
    got=$(printf '%s\n' "$@" | sort | paste -sd' ' -)
    if [ "$got" = "$want" ]; then
        ok "$host takes only the plug-ins" "$got"
    else
        fail "$host takes only the plug-ins" "it takes: $got; expected: $want"
    fi
}

scenario_scan() {
    need_ardour
    need_qtractor
    need_jack
    ardour_discover
    expect_only_the_plugins "Ardour's discovery" "${ardour_found[@]}"
    local file n=0
    for file in "${ardour_found[@]}"; do
        n=$((n + 1))
        if ardour_scan "$file" "$work/ardour-scan-$n.txt"; then
            ok "Ardour's scanner: $file" "$(grep -m 1 'Found Plugin' "$work/ardour-scan-$n.txt")"
        else
            fail "Ardour's scanner: $file" "no plug-in: $(grep -m 1 -E 'ERROR|WARNING' "$work/ardour-scan-$n.txt")"
        fi
    done

    local qt_found
    qt_found=$("$qt_library_names" "$vst_folder")
    status=$?
    [ "$status" -eq 77 ] && skip "Qt 6 is not installed (Debian package libqt6core6, which qtractor needs)"
    [ "$status" -eq 0 ] || fatal "Qtractor's choice of files" "qv_qt_library_names: exit status $status"
    mapfile -t qt_found <<< "$qt_found"
    expect_only_the_plugins "Qtractor (what Qt takes for a library)" "${qt_found[@]}"
    printf 'VST2:%s\n' "${qt_found[@]}" > "$work/qtractor-found.in"
    run preloaded 60 "$work/qtractor-found.in" "$work/qtractor.txt" "$qtractor_scanner"
    for file in "${qt_found[@]}"; do
        if grep -q "^VST|.*|$file|" "$work/qtractor.txt"; then
            ok "qtractor_plugin_scan: $file" "$(grep -m 1 "^VST|.*|$file|" "$work/qtractor.txt")"
        else
            fail "qtractor_plugin_scan: $file" "no plug-in: $(grep -m 1 -F "$file" "$work/qtractor.txt")"
        fi
    done
    [ "$status" -eq 0 ] || echo "note: qtractor_plugin_scan $ended (see the qtractor-exit scenario)"
}

scenario_qtractor_exit() {
    need_qtractor
    local row what out file found
    for row in virtual jack; do
        out=$work/qtractor-$row.txt
        if [ "$row" = jack ]; then
            need_jack
            start_unit pelko pelko "Norvane Pelko 1"
            start_unit tarno tarno "Norvane Tarno 1"
            what="on JACK with a Pelko and a Tarno unit"
            QV_MIDI_BACKEND=jack run preloaded 60 "$work/qtractor.in" "$out" "$qtractor_scanner"
        else
            what="on the virtual MIDI bus"
            run preloaded 60 "$work/qtractor.in" "$out" "$qtractor_scanner"
        fi
        found=0
        for file in "${plugins[@]}"; do grep -q "^VST|.*|$file|" "$out" && found=$((found + 1)); done
        if [ "$found" -eq "${#plugins[@]}" ]; then
            ok "qtractor_plugin_scan $what: both plug-ins" "$(grep -c '^VST|' "$out") VST lines"
        else
            show "$out"
            fail "qtractor_plugin_scan $what: both plug-ins" "$found of ${#plugins[@]} reported"
        fi
        if [ "$status" -eq 0 ]; then
            ok "qtractor_plugin_scan $what: exits with the instance it left open" "$ended"
        else
            show "$out"
            fail "qtractor_plugin_scan $what: exits with the instance it left open" "$ended"
        fi
        no_error_line "qtractor_plugin_scan $what" "$out"
    done
}

# Two Pelko units on JACK whose mixes tell them apart.
start_two_pelko_units() {
    start_unit 1 pelko "Norvane Pelko 1"
    start_unit 2 pelko "Norvane Pelko 2"
    set_unit_mix 1 30
    set_unit_mix 2 60
    unit_mixes="30 60"
    [ "$(unit_mix 1) $(unit_mix 2)" = "30 60" ] || fatal "setup" "the units do not hold the mixes 30 and 60"
}

scenario_ardour_session() {
    ardour_prepare
    start_two_pelko_units

    ardour_run save "$work/ardour-save.txt"
    ardour_steps save "$work/ardour-save.txt"
    [ -f "$work/saved-mixes" ] || fatal "save" "nothing was saved"

    set_unit_mix 1 11
    set_unit_mix 2 22
    unit_mixes="11 22"
    ok "the units are changed" "unit 1: $(unit_mix 1), unit 2: $(unit_mix 2) (they held 30 and 60)"

    local start=$SECONDS
    ardour_run reopen "$work/ardour-reopen.txt" &
    local ardour=$!
    if wait_for_line "$work/ardour-reopen.txt" 0 '^(REOPENED|END )' 200 > /dev/null; then
        # The instances send the session's values once they meet their units: look at the units
        # every 200 ms, for at most 30 s.
        local deadline=$((SECONDS + 30)) seen
        while :; do
            seen="$(unit_mix 1) $(unit_mix 2)"
            [ "$seen" = "30 60" ] || [ "$SECONDS" -ge "$deadline" ] && break
            sleep 0.2
        done
        if [ "$seen" = "30 60" ]; then
            ok "reopen: the units hold the session's values again" "unit 1: 30, unit 2: 60"
        else
            fail "reopen: the units hold the session's values again" "after 30 s unit 1 holds ${seen% *} and unit 2 ${seen#* }; expected 30 and 60 as when the session was saved"
        fi
    fi
    touch "$work/units-checked"
    wait "$ardour"
    status=$?
    ended=$(ending "$status" $((SECONDS - start)) 240)
    ardour_steps reopen "$work/ardour-reopen.txt"
}

# The session of ardour-session opened while its second unit is off; the unit is switched on
# once Ardour has made the instances (a musician powering it while the session opens).
scenario_ardour_session_late_unit() {
    ardour_prepare
    start_two_pelko_units

    ardour_run save "$work/ardour-save.txt"
    ardour_steps save "$work/ardour-save.txt"
    [ -f "$work/saved-mixes" ] || fatal "save" "nothing was saved"

    stop_unit 2
    set_unit_mix 1 11
    unit_mixes="11 22"
    ok "the second unit is off, the first changed" "unit 1: $(unit_mix 1) (it held 30)"

    local start=$SECONDS
    ardour_run reopen "$work/ardour-reopen.txt" &
    local ardour=$!
    if wait_for_line "$work/ardour-reopen.txt" 0 '^(REOPENED|END )' 200 > /dev/null; then
        start_unit late pelko "Norvane Pelko 2"
        set_unit_mix late 22
        ok "the second unit is switched on" "after the instances were made, $((SECONDS - start)) s after the session began to open"
        # Each unit gets the session's value of the instance that drives it: one 30, the other 60.
        local deadline=$((SECONDS + 30)) seen
        while :; do
            seen="$(unit_mix 1) $(unit_mix late)"
            [ "$seen" = "30 60" ] || [ "$seen" = "60 30" ] || [ "$SECONDS" -ge "$deadline" ] && break
            sleep 0.2
        done
        if [ "$seen" = "30 60" ] || [ "$seen" = "60 30" ]; then
            ok "reopen: each unit holds the session's value of its own instance" "unit 1: ${seen% *}, unit 2: ${seen#* }"
        else
            fail "reopen: each unit holds the session's value of its own instance" "after 30 s unit 1 holds ${seen% *} and the late unit 2 ${seen#* }; expected 30 and 60, one each"
        fi
        # And keeps it: the first unit is not driven by the second instance too.
        sleep 2
        local later="$(unit_mix 1) $(unit_mix late)"
        if [ "$later" = "$seen" ]; then
            ok "reopen: the units keep their values" "unit 1: ${later% *}, unit 2: ${later#* }"
        else
            fail "reopen: the units keep their values" "2 s later unit 1 holds ${later% *} and unit 2 ${later#* } (they held ${seen% *} and ${seen#* })"
        fi
    fi
    touch "$work/units-checked"
    wait "$ardour"
    status=$?
    ended=$(ending "$status" $((SECONDS - start)) 240)
    ardour_steps reopen "$work/ardour-reopen.txt"
}

scenario_ardour_add_remove() {
    ardour_prepare
    start_two_pelko_units
    ardour_run add-remove "$work/ardour-add-remove.txt"
    ardour_steps add-remove "$work/ardour-add-remove.txt"
}

scenario_third_party() {
    need_ardour
    # Each: the Debian package, the file, the name the plug-in gives itself.
    local rows=(
        "dpf-plugins-vst|/usr/lib/vst/MVerb-vst.so|MVerb"
        "dragonfly-reverb-vst|/usr/lib/lxvst/DragonflyHallReverb-vst.so|Dragonfly Hall Reverb"
        "lsp-plugins-vst|/usr/lib/vst/lsp-plugins/comp-delay-mono.so|Delay Compensator Mono"
    )
    local row package file name tried=0 n=0
    for row in "${rows[@]}"; do
        IFS='|' read -r package file name <<< "$row"
        n=$((n + 1))
        if [ ! -e "$file" ]; then
            echo "skipped: $file (Debian package $package is not installed)"
            continue
        fi
        if ! ardour_scan "$file" "$work/third-$n-ardour.txt" plain; then
            echo "skipped: Ardour's scanner takes no plug-in from $file either"
            continue
        fi
        tried=$((tried + 1))
        if "$prefix/bin/qv-vsthost" "$file" --list > "$work/third-$n.txt" 2>&1 &&
            grep -qF "effect name: $name" "$work/third-$n.txt"; then
            ok "qv-vsthost loads $file, as Ardour does" "$(grep -m 1 'effect name' "$work/third-$n.txt")"
        else
            fail "qv-vsthost loads $file, as Ardour does" "$(head -n 3 "$work/third-$n.txt" | paste -sd'|' -)"
        fi
    done
    [ "$tried" -gt 0 ] ||
        skip "none of the other makers' plug-ins is installed (dpf-plugins-vst, dragonfly-reverb-vst, lsp-plugins-vst)"
}

case $scenario in
scan) scenario_scan ;;
qtractor-exit) scenario_qtractor_exit ;;
ardour-session) scenario_ardour_session ;;
ardour-session-late-unit) scenario_ardour_session_late_unit ;;
ardour-add-remove) scenario_ardour_add_remove ;;
third-party) scenario_third_party ;;
*) fatal "usage" "unknown scenario $scenario" ;;
esac

if [ "$failures" -gt 0 ]; then
    # What the JACK server said of its clients (a client it dropped ends its host's run).
    if [ -s "$jack_state/jackd.log" ]; then
        echo "the JACK server's last lines:"
        tail -n 15 "$jack_state/jackd.log" | sed 's/^/    | /'
    fi
    # The server dropped Ardour's own client (it says "JACK HALTED"; seen with Ardour alone on a
    # machine of few cores): that run says nothing of ours, and the scenario runs once more, from
    # the start. A second such run fails.
    if [ -z "${QV_REAL_HOSTS_AGAIN:-}" ] && grep -qs "JACK HALTED" "$work"/ardour-*.txt; then
        echo "$scenario: the JACK server dropped Ardour's own client; once more from the start"
        trap - EXIT
        cleanup
        QV_REAL_HOSTS_AGAIN=1 exec "$0" "$scenario" "$build" "$qt_library_names"
    fi
    echo "$scenario: $failures step(s) failed"
    exit 1
fi
echo "$scenario: ok"
