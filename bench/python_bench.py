#!/usr/bin/env python3
"""The Python module's cost per structure against kestrane-cli's, as a ratio of wall times.

N small molecules (3 to 12 atoms) are written as N XYZ files. kestrane-cli measures them all in
one call (one process, no start-up per structure) on one thread; Python reads each file with
kestrane.read and measures it with kestrane.cross_section on one thread. Both read the same
files, check the same options through the same request layer and compute the same figures
(checked), so the ratio is the module's overhead per structure: the keywords turned into options,
the copies into Python objects, the looks at signals that keep Ctrl+C alive. Small molecules and few orientations make that overhead as visible as it can
be.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build/kestrane-cli [N] [ANGLES]
"""

import json
import pathlib
import random
import subprocess
import sys
import tempfile
import time

import kestrane

SYMBOLS = ["H", "C", "N", "O", "S", "Cl"]


def write_molecules(folder, count):
    rng = random.Random(7)
    paths = []
    for index in range(count):
        atoms = rng.randint(3, 12)
        lines = [str(atoms), f"molecule {index}"]
        for _ in range(atoms):
            x, y, z = (rng.uniform(-3, 3) for _ in range(3))
            lines.append(f"{rng.choice(SYMBOLS)} {x:.6f} {y:.6f} {z:.6f}")
        path = folder / f"m{index:05d}.xyz"
        path.write_text("\n".join(lines) + "\n")
        paths.append(path)
    return paths


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/kestrane-cli"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    angles = int(sys.argv[3]) if len(sys.argv) > 3 else 16
    with tempfile.TemporaryDirectory() as scratch:
        paths = write_molecules(pathlib.Path(scratch), count)

        started = time.perf_counter()
        run = subprocess.run([cli, "sigma", "--json", "--threads=1", "--average=grid", f"--angles={angles}"]
                             + [str(p) for p in paths], capture_output=True, text=True, check=True)
        cli_seconds = time.perf_counter() - started
        cli_means = [json.loads(line)["sigma"] for line in run.stdout.splitlines()]

        started = time.perf_counter()
        python_means = [kestrane.cross_section(kestrane.read(p)[0], average="grid", angles=angles,
                                               threads=1).mean
                        for p in paths]
        python_seconds = time.perf_counter() - started

    assert python_means == cli_means, "the figures differ"
    print(f"{count} structures, grid averaging of {angles} orientations, one thread")
    print(f"kestrane-cli (one call):  {cli_seconds:8.3f} s  {1e6 * cli_seconds / count:8.1f} us each")
    print(f"Python module:            {python_seconds:8.3f} s  {1e6 * python_seconds / count:8.1f} us each")
    print(f"ratio Python / kestrane-cli: {python_seconds / cli_seconds:.3f}")


if __name__ == "__main__":
    main()
