#!/usr/bin/python3
"""Compares the sphere's point sets (fibonacci, gauss, random) by the error they actually make.

For each molecule it runs `kestrane-cli sigma --average sphere` with every point set, over a range
of fixed direction counts and several seeds, and compares each result with a reference: the mean
of a very large Gauss run and a very large Fibonacci run (their difference and their own standard
errors are reported, so that one can see they are far below the errors studied). It then:

  * writes every run to a CSV (docs/point-sets.csv by default),
  * plots the relative RMS error over seeds against the total directions, one panel per molecule,
    with the mean reported standard error beside it and the 0.1 % line (docs/point-sets.png),
  * prints, per set and molecule, the directions needed for a 0.1 % and a 0.01 % RMS error, the
    slope of the error against the directions, and the honesty ratio: the RMS error over seeds
    divided by the mean reported standard error (near 1 when the standard error tells the truth),
  * runs the --coverage-sets with --precision 0.1 over many seeds and counts how often the result
    falls within two reported standard errors of the reference (the coverage).

A whole run takes about an hour on two cores; --update keeps the runs already in the CSV and makes
only the missing ones, so an interrupted or extended study need not start again.

Standard library and matplotlib only (Debian: apt-get install -y python3-matplotlib).

    /usr/bin/python3 scripts/compare-point-sets.py [--cli build/kestrane-cli] [--jobs 2]

Re-analyse and re-plot an existing CSV without running anything:

    /usr/bin/python3 scripts/compare-point-sets.py --from-csv [--csv docs/point-sets.csv]
"""

import argparse
import concurrent.futures
import csv
import json
import math
import os
import subprocess
import sys
import time

SETS = ("fibonacci", "gauss", "random")
DATA = os.environ.get("KESTRANE_DATA", "/work/shared/data")  # where the molecules live

# name, file, extra options, seeds, largest fixed count, reference count
MOLECULES = [
    ("melittin", f"{DATA}/bench/melittin.xyz", [], 10, 8192, 65536),
    ("naphthalene", f"{DATA}/mobcal/naph.mjf", [], 10, 32768, 262144),
    ("n2o", f"{DATA}/mobcal/n2o.mjf", [], 10, 32768, 262144),
    ("choline", f"{DATA}/mobcal/Choline.mfj", [], 10, 32768, 262144),
    ("fluoxetine", f"{DATA}/xyz/Fluoxetine-CREST_Inputs.xyz", ["--xyz-format", "abalone"], 10,
     32768, 262144),
    # 1231 atoms: each direction costs about 30 ms, so fewer seeds, a shorter range and a smaller
    # reference.
    ("ubiquitin", f"{DATA}/xyz/ubiquitin.xyz", [], 3, 2048, 16384),
]

FIELDS = ["kind", "molecule", "set", "requested", "directions", "seed", "sigma", "sigma_se",
          "precision_reached", "seconds"]

TARGET = 0.1  # percent


def run_cli(cli, path, extra, options):
    command = [cli, "sigma", path, "--average", "sphere", "--area", "exact", "--radii", "mobcal-he",
               "--json", "--threads", "1"] + extra + options
    start = time.monotonic()
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    seconds = time.monotonic() - start
    return json.loads(out.strip().splitlines()[-1]), seconds


def counts_up_to(largest):
    counts, n = [], 64
    while n <= largest:
        counts.append(n)
        n *= 2
    return counts


def plan(args):
    """Every run as (kind, molecule, set, requested, seed, options)."""
    wanted = set(args.molecules.split(",")) if args.molecules else None
    runs = []
    for name, path, extra, seeds, largest, reference in MOLECULES:
        if wanted and name not in wanted:
            continue
        seeds = min(seeds, args.seeds) if args.seeds else seeds
        largest = min(largest, args.largest) if args.largest else largest
        for pset in ("gauss", "fibonacci"):
            runs.append(("reference", name, pset, reference, 1,
                         ["--point-set", pset, "--directions", str(reference), "--seed", "1"]))
        for pset in SETS:
            for n in counts_up_to(largest):
                for seed in range(1, seeds + 1):
                    runs.append(("fixed", name, pset, n, seed,
                                 ["--point-set", pset, "--directions", str(n),
                                  "--seed", str(seed)]))
        if name in args.coverage_molecules.split(","):
            for pset in args.coverage_sets.split(","):
                for seed in range(1, args.coverage_seeds + 1):
                    runs.append(("precision", name, pset, TARGET, seed,
                                 ["--point-set", pset, "--precision", str(TARGET),
                                  "--seed", str(seed)]))
    return runs


def execute(args, runs):
    files = {name: (path, extra) for name, path, extra, *_ in MOLECULES}
    rows = []

    def one(run):
        kind, name, pset, requested, seed, options = run
        path, extra = files[name]
        result, seconds = run_cli(args.cli, path, extra, options)
        return {"kind": kind, "molecule": name, "set": pset, "requested": requested,
                "directions": result["directions"], "seed": seed, "sigma": repr(result["sigma"]),
                "sigma_se": repr(result["sigma_se"]),
                "precision_reached": int(bool(result["precision_reached"])),
                "seconds": f"{seconds:.3f}"}

    # The costliest runs first, so that the workers finish together.
    cost = {name: atoms for name, atoms in (("ubiquitin", 1231 ** 2), ("melittin", 201 ** 2))}
    order = sorted(runs, key=lambda r: -(r[3] if r[0] != "precision" else 4096) *
                   cost.get(r[1], 41 ** 2))
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for done, row in enumerate(pool.map(one, order), 1):
            rows.append(row)
            if done % 50 == 0 or done == len(order):
                print(f"  {done}/{len(order)} runs, {time.monotonic() - start:.0f} s",
                      file=sys.stderr, flush=True)
    return rows


def read_csv(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def write_csv(path, rows):
    with open(path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=FIELDS, lineterminator="\n")
        writer.writeheader()
        key = lambda r: (r["molecule"], r["kind"], r["set"], float(r["requested"]), int(r["seed"]))
        for row in sorted(rows, key=key):
            writer.writerow({k: row[k] for k in FIELDS})


def references(rows):
    """Per molecule: the reference value, its uncertainty and a description of how it was made."""
    refs = {}
    for name in sorted({r["molecule"] for r in rows}):
        runs = {r["set"]: r for r in rows if r["kind"] == "reference" and r["molecule"] == name}
        values = [float(r["sigma"]) for r in runs.values()]
        ses = [float(r["sigma_se"]) for r in runs.values()]
        value = sum(values) / len(values)
        spread = abs(values[0] - values[-1])
        refs[name] = {"value": value, "uncertainty": max([spread / 2] + ses),
                      "spread": spread, "runs": runs}
    return refs


def series(rows, refs):
    """Per (molecule, set), per requested count: mean directions, RMS relative error (%), mean
    reported relative standard error (%), and the number of seeds."""
    groups = {}
    for r in rows:
        if r["kind"] != "fixed":
            continue
        groups.setdefault((r["molecule"], r["set"]), {}).setdefault(int(r["requested"]), []).append(r)
    out = {}
    for (name, pset), by_count in groups.items():
        ref = refs[name]["value"]
        points = []
        for n in sorted(by_count):
            runs = by_count[n]
            errors = [float(r["sigma"]) - ref for r in runs]
            rms = math.sqrt(sum(e * e for e in errors) / len(errors))
            se = sum(float(r["sigma_se"]) for r in runs) / len(runs)
            points.append({"requested": n,
                           "directions": sum(int(r["directions"]) for r in runs) / len(runs),
                           "rms": 100 * rms / ref, "se": 100 * se / ref, "seeds": len(runs),
                           "floor": 100 * refs[name]["uncertainty"] / ref})
        out[(name, pset)] = points
    return out


def directions_needed(points, target=TARGET):
    """Directions at which the RMS error first falls to the target, by log-log interpolation
    between the measured counts; beyond the last count, extrapolated along the fitted slope
    (flagged "~")."""
    for a, b in zip(points, points[1:]):
        if a["rms"] > target >= b["rms"]:
            t = math.log(a["rms"] / target) / math.log(a["rms"] / b["rms"])
            return math.exp(math.log(a["directions"]) +
                            t * math.log(b["directions"] / a["directions"])), ""
    if points and points[0]["rms"] <= target:
        return points[0]["directions"], "<="
    slope = slope_of(points)
    if not slope < 0:
        return float("inf"), ">"
    last = points[-1]
    return last["directions"] * (target / last["rms"]) ** (1 / slope), "~"


def slope_of(points, floor_factor=3):
    """The log-log slope of RMS error against directions, over the points well above the
    reference's own uncertainty."""
    usable = [p for p in points if p["rms"] > floor_factor * p["floor"]]
    if len(usable) < 2:
        return float("nan")
    xs = [math.log(p["directions"]) for p in usable]
    ys = [math.log(p["rms"]) for p in usable]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return (sum((x - mx) * (y - my) for x, y in zip(xs, ys)) /
            sum((x - mx) ** 2 for x in xs))


def honesty(points, floor_factor=3):
    """RMS error over mean reported standard error, at each count where the error stands well
    above the reference's own uncertainty."""
    return [p["rms"] / p["se"] for p in points if p["rms"] > floor_factor * p["floor"]]


def pooled(ratios):
    """The ratio of the pooled RMS error to the standard error: the root mean square of the
    per-count ratios (a geometric mean of few-seed RMS values would lean low)."""
    return math.sqrt(sum(r * r for r in ratios) / len(ratios)) if ratios else float("nan")


def report(rows, refs, data):
    molecules = [m[0] for m in MOLECULES if m[0] in refs]
    print("## References (mean of the two large runs)\n")
    print("| molecule | gauss | fibonacci | difference | reference | uncertainty (%) |")
    print("|---|---|---|---|---|---|")
    for name in molecules:
        ref = refs[name]
        cells = []
        for pset in ("gauss", "fibonacci"):
            r = ref["runs"][pset]
            cells.append(f"{float(r['sigma']):.5f} ± {float(r['sigma_se']):.5f} "
                         f"({r['directions']})")
        print(f"| {name} | {cells[0]} | {cells[1]} | {ref['spread']:.5f} | {ref['value']:.5f} | "
              f"{100 * ref['uncertainty'] / ref['value']:.5f} |")

    for target in (TARGET, TARGET / 10):
        print(f"\n## Total directions for a {target:g} % RMS error\n")
        print("(log-log interpolation between measured counts; ~ extrapolated along the fitted "
              "slope)\n")
        print("| molecule | " + " | ".join(SETS) + " | fibonacci / gauss |")
        print("|---" * (len(SETS) + 2) + "|")
        for name in molecules:
            cells, needed = [], {}
            for pset in SETS:
                n, flag = directions_needed(data[(name, pset)], target)
                needed[pset] = n
                cells.append(f"{flag}{n:.0f}" if math.isfinite(n) else "-")
            ratio = needed["fibonacci"] / needed["gauss"]
            print(f"| {name} | " + " | ".join(cells) + f" | {ratio:.1f} |")

    print("\n## Slope of log(RMS error) against log(directions)\n")
    print("| molecule | " + " | ".join(SETS) + " |")
    print("|---" * (len(SETS) + 1) + "|")
    for name in molecules:
        print(f"| {name} | " + " | ".join(f"{slope_of(data[(name, s)]):.2f}" for s in SETS) + " |")

    print("\n## Honesty: RMS error over seeds / mean reported standard error\n")
    print("Root mean square of the ratio over the counts whose error is at least 3x the reference's uncertainty "
          "(range in brackets).\n")
    print("| molecule | " + " | ".join(SETS) + " |")
    print("|---" * (len(SETS) + 1) + "|")
    everything = {s: [] for s in SETS}
    for name in molecules:
        cells = []
        for pset in SETS:
            ratios = honesty(data[(name, pset)])
            everything[pset] += ratios
            cells.append(f"{pooled(ratios):.2f} [{min(ratios):.2f}-{max(ratios):.2f}]"
                         if ratios else "-")
        print(f"| {name} | " + " | ".join(cells) + " |")
    print("| all | " + " | ".join(
        f"{pooled(everything[s]):.2f} [{min(everything[s]):.2f}-{max(everything[s]):.2f}] "
        f"(n={len(everything[s])})" if everything[s] else "-" for s in SETS) + " |")

    precision = [r for r in rows if r["kind"] == "precision"]
    if precision:
        print(f"\n## Coverage with --precision {TARGET}\n")
        print("| molecule | set | seeds | within 2 SE | within 1 SE | directions (min-max) | "
              "mean directions | RMS error (%) | mean SE (%) |")
        print("|---|---|---|---|---|---|---|---|---|")
        for name in molecules:
            for pset in SETS:
                runs = [r for r in precision if r["molecule"] == name and r["set"] == pset]
                if not runs:
                    continue
                ref = refs[name]["value"]
                z = [abs(float(r["sigma"]) - ref) / float(r["sigma_se"]) for r in runs]
                dirs = [int(r["directions"]) for r in runs]
                rms = math.sqrt(sum((float(r["sigma"]) - ref) ** 2 for r in runs) / len(runs))
                se = sum(float(r["sigma_se"]) for r in runs) / len(runs)
                print(f"| {name} | {pset} | {len(runs)} | {sum(v <= 2 for v in z)}/{len(runs)} | "
                      f"{sum(v <= 1 for v in z)}/{len(runs)} | {min(dirs)}-{max(dirs)} | "
                      f"{sum(dirs) / len(dirs):.0f} | "
                      f"{100 * rms / ref:.4f} | {100 * se / ref:.4f} |")


def plot(data, refs, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    molecules = [m[0] for m in MOLECULES if m[0] in refs]
    columns = 3
    rows = (len(molecules) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(4.2 * columns, 3.6 * rows), squeeze=False,
                             sharey=True)
    colours = {"fibonacci": "tab:blue", "gauss": "tab:orange", "random": "tab:green"}
    for ax, name in zip(axes.flat, molecules):
        for pset in SETS:
            points = data[(name, pset)]
            x = [p["directions"] for p in points]
            ax.loglog(x, [p["rms"] for p in points], "o-", color=colours[pset], ms=3,
                      label=f"{pset}: RMS error")
            ax.loglog(x, [p["se"] for p in points], ":", color=colours[pset],
                      label=f"{pset}: mean reported SE")
        ax.axhline(TARGET, color="black", lw=0.8, ls="--", label=f"{TARGET} %")
        floor = 100 * refs[name]["uncertainty"] / refs[name]["value"]
        ax.axhline(floor, color="grey", lw=0.8, ls="-.", label="reference uncertainty")
        seeds = data[(name, SETS[0])][0]["seeds"]
        ax.set_title(f"{name} ({seeds} seeds)")
        ax.set_xlabel("total directions")
        ax.grid(True, which="major", alpha=0.3)
    for ax in axes[:, 0]:
        ax.set_ylabel("relative error (%)")
    for ax in list(axes.flat)[len(molecules):]:
        ax.axis("off")
    handles, labels = axes.flat[0].get_legend_handles_labels()
    fig.legend(handles, labels, loc="lower center", ncol=4, fontsize=8, frameon=False)
    fig.suptitle("Sphere averaging: error of the mean against a reference (exact area, mobcal-he "
                 "radii)", fontsize=10)
    fig.tight_layout(rect=(0, 0.07, 1, 0.97))
    fig.savefig(path, dpi=110)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=os.path.join(root, "build", "kestrane-cli"),
                        help="the built kestrane-cli (default: build/kestrane-cli)")
    parser.add_argument("--csv", default=os.path.join(root, "docs", "point-sets.csv"))
    parser.add_argument("--png", default=os.path.join(root, "docs", "point-sets.png"))
    parser.add_argument("--from-csv", action="store_true",
                        help="analyse and plot the existing CSV; run nothing")
    parser.add_argument("--update", action="store_true",
                        help="keep the runs already in the CSV and make only the missing ones")
    parser.add_argument("--jobs", type=int, default=2, help="runs at once, one thread each")
    parser.add_argument("--molecules", help="comma-separated subset of the molecules")
    parser.add_argument("--seeds", type=int, help="at most this many seeds per count")
    parser.add_argument("--largest", type=int, help="at most this many directions per run")
    parser.add_argument("--coverage-sets", default="fibonacci,gauss",
                        help="the sets run with --precision 0.1 for the coverage")
    parser.add_argument("--coverage-molecules", default="melittin,naphthalene")
    parser.add_argument("--coverage-seeds", type=int, default=100)
    args = parser.parse_args()

    if args.from_csv:
        rows = read_csv(args.csv)
    else:
        if not os.access(args.cli, os.X_OK):
            parser.error(f"{args.cli} is not an executable; build kestrane-cli first")
        runs = plan(args)
        kept = []
        if args.update and os.path.exists(args.csv):
            kept = read_csv(args.csv)
            have = {(r["kind"], r["molecule"], r["set"], float(r["requested"]), int(r["seed"]))
                    for r in kept}
            runs = [r for r in runs if (r[0], r[1], r[2], float(r[3]), r[4]) not in have]
        print(f"{len(runs)} runs with {args.cli}", file=sys.stderr)
        rows = kept + execute(args, runs)
        write_csv(args.csv, rows)
    refs = references(rows)
    data = series(rows, refs)
    report(rows, refs, data)
    plot(data, refs, args.png)


if __name__ == "__main__":
    main()
