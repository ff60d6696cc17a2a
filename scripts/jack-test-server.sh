#!/usr/bin/env bash
# The JACK server of a test run: started before the tests of real MIDI and stopped after them.
# It uses the dummy driver (no sound card needed), no realtime scheduling, and a private server
# name, so it never meets a server of the machine's user or of another test run. It runs its
# clients in step (--sync) and waits long for a late one (--timeout): on a busy machine without
# realtime scheduling a late client makes the cycle late instead of losing that cycle's MIDI.
#
#   scripts/jack-test-server.sh start NAME STATE_DIR
#   scripts/jack-test-server.sh stop NAME STATE_DIR
#
# The server's process id is kept in STATE_DIR/jackd.pid and its output in STATE_DIR/jackd.log;
# clients reach it with JACK_DEFAULT_SERVER=NAME.
set -euo pipefail

if [ "$#" -ne 3 ]; then
    echo "usage: $0 start|stop NAME STATE_DIR" >&2
    exit 64
fi
action=$1
name=$2
dir=$3
pidfile=$dir/jackd.pid

stop_server() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile")
    rm -f "$pidfile"
    # Only the server this script started, and only while it still is a jackd.
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = jackd ]; then
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
}

# JACK servers that start or stop at the same moment can fail (they share the registry of JACK's
# shared memory): one at a time on this machine. The server itself does not keep the lock.
exec 9> "${TMPDIR:-/tmp}/qv-jack-test-server.lock"
flock 9

case "$action" in
    start)
        if ! command -v jackd >/dev/null; then
            echo "jackd is missing (Debian package jackd2): run scripts/deps.sh" >&2
            exit 1
        fi
        mkdir -p "$dir"
        stop_server  # one left behind by an interrupted run
        # The server runs under a shell of its own that waits for it: the machine's first process
        # need not reap orphans, and JACK takes a server that ended but was never reaped for one
        # that still runs, so its entry in JACK's table of servers would never be reclaimed.
        rm -f "$pidfile.new"
        setsid bash -c 'jackd "$@" & echo $! >"$0"; wait' "$pidfile.new" \
            --no-realtime --sync --timeout 2000 --name "$name" \
            -d dummy -r 48000 -p 1024 >"$dir/jackd.log" 2>&1 </dev/null 9>&- &
        for _ in $(seq 50); do
            [ -s "$pidfile.new" ] && break
            sleep 0.1
        done
        mv "$pidfile.new" "$pidfile"
        if ! jack_wait --server "$name" --wait --timeout 20 >/dev/null 2>&1; then
            echo "the JACK server \"$name\" did not start:" >&2
            cat "$dir/jackd.log" >&2
            stop_server
            exit 1
        fi
        echo "JACK server \"$name\" running (dummy driver, pid $(cat "$pidfile"))"
        ;;
    stop)
        stop_server
        echo "JACK server \"$name\" stopped"
        ;;
    *)
        echo "usage: $0 start|stop NAME STATE_DIR" >&2
        exit 64
        ;;
esac
