#!/usr/bin/env python3
"""Ensembles through kestrane-cli: threads against one thread, every model of the NMR entries, and
a stream of 100 000 frames whose memory must not grow with the file.

Usage: bench/ensemble_bench.py [BUILD_DIR]   (default: build-rel, then build)

Each figure is the wall time of whole kestrane-cli runs (the best of --repeat runs) and the peak
resident memory that the kernel reports for the process (ru_maxrss).
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.join(ROOT, "..", "shared", "data")


def run(cli, arguments):
    """Wall time in seconds and peak memory in MiB of one run; its output is thrown away."""
    start = time.perf_counter()
    process = subprocess.Popen([cli, "sigma", *arguments], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, _, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    stderr = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode not in (None, 0) or "kestrane-cli:" in stderr:
        print(stderr, file=sys.stderr)
    return elapsed, usage.ru_maxrss / 1024.0


def best(cli, arguments, repeat):
    runs = [run(cli, arguments) for _ in range(repeat)]
    return min(t for t, _ in runs), max(m for _, m in runs)


def write_frames(path, count, energies):
    """count frames of naphthalene, each moved a little, with an energy on its comment line or a
    plain title."""
    with open(os.path.join(ROOT, "examples", "naphthalene.xyz")) as source:
        lines = source.read().splitlines()
    atoms = [line.split() for line in lines[2:2 + int(lines[0])]]
    with open(path, "w") as out:
        for frame in range(count):
            shift = (frame % 97) * 1e-4
            comment = f"Energy: {-385.0 - frame * 1e-7:.7f}" if energies else f"frame {frame + 1}"
            out.write(f"{len(atoms)}\n{comment}\n")
            for symbol, x, y, z in atoms:
                out.write(f"{symbol} {float(x) + shift:.6f} {float(y):.6f} {float(z) - shift:.6f}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--frames", type=int, default=100000)
    options = parser.parse_args()
    builds = [options.build] if options.build else ["build-rel", "build"]
    cli = next((os.path.join(ROOT, b, "kestrane-cli") for b in builds
                if os.path.exists(os.path.join(ROOT, b, "kestrane-cli"))), None)
    if not cli:
        sys.exit("no kestrane-cli in " + " or ".join(builds))

    crest = os.path.join(SHARED, "xyz", "crest_conformers.xyz")
    if os.path.exists(crest):
        sphere = ["--average", "sphere", "--precision", "0.1", crest]
        one, _ = best(cli, [*sphere, "--threads", "1"], options.repeat)
        two, _ = best(cli, [*sphere, "--threads", "2"], options.repeat)
        print(f"CREST 55 conformers, sphere 0.1 %: 1 thread {one:.2f} s, 2 threads {two:.2f} s, "
              f"ratio {one / two:.2f}x")
        for name, models in (("pdb/2hkb.pdb", 10), ("cif/1j8k.cif", None)):
            path = os.path.join(SHARED, name)
            seconds, memory = best(cli, ["--average", "sphere", "--precision", "0.1", path],
                                   options.repeat)
            print(f"{name}, every model, sphere 0.1 %, all cores: {seconds:.2f} s, "
                  f"peak {memory:.0f} MiB")
    else:
        print("skipped the shared files: " + SHARED + " is not there")

    with tempfile.TemporaryDirectory() as folder:
        # The same work per frame at two file lengths: the peak memory must stay the same. Frames
        # with energies are held until the file's end, because their rows carry Boltzmann weights.
        quick = ["--average", "sphere", "--directions", "8", "--format", "csv"]
        for count, energies in ((options.frames // 10, False), (options.frames, False),
                                (options.frames, True)):
            path = os.path.join(folder, f"frames-{count}-{energies}.xyz")
            write_frames(path, count, energies)
            size = os.path.getsize(path) / 2**20
            seconds, memory = best(cli, [*quick, path], 1)
            kind = "with energies (rows held for their weights)" if energies else "no energies"
            print(f"{count} frames, {kind} ({size:.0f} MiB file): {count / seconds:.0f} "
                  f"structures/s, peak {memory:.1f} MiB")


if __name__ == "__main__":
    main()
