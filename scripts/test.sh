#!/usr/bin/env bash
# The whole test suite: sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer), every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan "$@"
