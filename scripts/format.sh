#!/usr/bin/env bash
# Formats every C++ file of the tree with the repository's .clang-format, or, with --check, fails
# naming each file that differs from it (CI runs the check).
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    report="$(mktemp)"
    trap 'rm -f "$report"' EXIT
    if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
        grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$report" | cut -d: -f1 | sort -u |
            sed 's/^/not formatted: /'
        echo "Run scripts/format.sh to format them."
        exit 1
    fi
    echo "format: every file matches .clang-format"
else
    clang-format -i "${files[@]}"
fi
