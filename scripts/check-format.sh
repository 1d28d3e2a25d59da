#!/usr/bin/env bash
# Checks that every C++ source follows the committed .clang-format; with --fix, formats them.
# Debian 12's clang-format (14): another version may break lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${sources[@]}"
    exit 0
fi
drifted=()
for source in "${sources[@]}"; do
    clang-format --dry-run -Werror "$source" >/dev/null 2>&1 || drifted+=("$source")
done
if [ ${#drifted[@]} -gt 0 ]; then
    echo "These files drift from .clang-format (scripts/check-format.sh --fix formats them):"
    printf '  %s\n' "${drifted[@]}"
    exit 1
fi
echo "all ${#sources[@]} C++ sources follow .clang-format"
