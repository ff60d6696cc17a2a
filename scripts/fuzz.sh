#!/usr/bin/env bash
# Fuzzes every reader of outside input: builds the libFuzzer targets (the "fuzz" preset: clang with
# address and undefined-behaviour sanitizers) and runs each on its seed corpus for a bounded time.
# Any crash, sanitizer report, leak or time-out fails the run. New inputs and findings go to a
# scratch folder, never into the repository; it is kept (and named) when something was found.
#
#   QV_FUZZ_SECONDS  time per target (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh  # clang and libclang-rt-14-dev among them, installed only when missing
cmake --preset fuzz
cmake --build --preset fuzz

seconds="${QV_FUZZ_SECONDS:-30}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz.XXXXXX")"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for corpus in tests/fuzz/corpus/*/; do
    target="$(basename "$corpus")"
    program="build/fuzz/bin/$target"
    mkdir -p "$scratch/$target/new" "$scratch/$target/findings"
    echo "== $target: ${seconds} s"
    # The first folder receives what the run discovers; the seeds are only read.
    if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$scratch/$target/findings/" \
            "$scratch/$target/new" "$corpus"; then
        failed+=("$target")
    fi
done

if ((${#failed[@]})); then
    echo "FUZZING FAILED: ${failed[*]} (findings in $scratch)"
    exit 1
fi
rm -rf "$scratch"
echo "fuzzing: no findings"
