#!/usr/bin/env bash
# This program's trajectory method and hard-sphere scattering beside the figures MOBCAL printed for
# the same inputs (../shared/data/mobcal/*.out), with the CPU time of each run on one thread.
#   bench/validate-mobcal.sh [KESTRANE_CLI] [PRECISION_PERCENT]
# The defaults are build/kestrane-cli and 0.3 (the tests take 0.35).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/kestrane-cli}
precision=${2:-0.3}
data=../shared/data/mobcal
if [ ! -d "$data" ]; then
    echo "no $data beside the checkout: nothing to compare" >&2
    exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The older MOBCAL names its inputs .mjf; they are the same layout as .mfj.
cp "$data/naph.mjf" "$scratch/naph.mfj"
cp "$data/n2o.mjf" "$scratch/n2o.mfj"
cp "$data/Choline.mfj" "$scratch/choline.mfj"

printf '%-10s %-4s %-5s %-11s %5s %10s %8s %9s %9s %8s\n' molecule gas meth potential T \
    kestrane SE% MOBCAL diff% CPU_s
run() {  # molecule gas method potential temperature mobcal-figure
    local args=(sigma "$scratch/$1.mfj" --method "$3" --gas "$2" --temperature "$5"
        --threads 1 --json)
    [ "$4" != - ] && args+=(--potential "$4")
    [ "$3" = tm ] && args+=(--precision "$precision") || args+=(--precision 0.1)
    local json
    json=$( { /usr/bin/time -f '%U %S' -o "$scratch/time" "$cli" "${args[@]}"; } )
    python3 - "$json" "$6" "$scratch/time" "$1" "$2" "$3" "$4" "$5" <<'PY'
import json, sys
record = json.loads(sys.argv[1])
user, system = map(float, open(sys.argv[3]).read().split()[-2:])
mobcal = float(sys.argv[2])
sigma, se = record["sigma"], record["sigma_se"]
print(f"{sys.argv[4]:<10} {sys.argv[5]:<4} {sys.argv[6]:<5} {sys.argv[7]:<11} {sys.argv[8]:>5} "
      f"{sigma:10.3f} {100 * se / sigma:8.3f} {mobcal:9.3f} {100 * (sigma - mobcal) / mobcal:+9.2f} "
      f"{user + system:8.2f}")
PY
}
run naph he tm mobcal2000 298 61.042
run naph he ehss - 298 65.724
run n2o he tm mobcal2000 298 33.073
run n2o he ehss - 298 32.672
run choline he tm mobcal2012 301 55.402
run choline he ehss - 301 63.473
run choline n2 tm kim2008 301 115.92
