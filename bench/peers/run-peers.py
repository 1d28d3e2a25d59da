#!/usr/bin/env python3
"""Trajectory-method cross-sections: kestrane-cli side by side with other programs.

Usage:
  MOBCAL_HE=... HPCCS=... MASSCCS=... MOBCALMPI=... bench/peers/run-peers.py [options]

Each program runs on one core (kestrane-cli --threads 1, OMP_NUM_THREADS=1 and nthreads 1 for the
OpenMP programs, one MPI rank) on each case (molecule x gas), and the table gives its cross-section,
its standard error, its number of trajectories, its processor time (user + system of the program
and the children it waited for, from wait4) and that time scaled to a standard error of 1 %:
CPU x (SE% / 1)^2, since the error of a Monte Carlo mean falls as one over the square root of the
work. The last column is a program's scaled time over kestrane-cli's on the same case and with the
same pair potential (kestrane's mobcal2012 row for MOBCAL-2012 in helium, its mobcal2000 row for
the others; in nitrogen its default row).

Nothing is built here. A program is run when the environment names its binary, and skipped when
not (bench/peers/README.md says where each comes from):
  KESTRANE   kestrane-cli (default: build/kestrane-cli of this tree)
  MOBCAL_HE  MOBCAL-2012's helium program (mobcal_He.f compiled); it runs at 301 K with its own
             fixed 10 x 40 x 1000 trajectories, after its projection and EHSS averages (in its time)
  MOBCAL_N2  MOBCAL-2012's nitrogen program (mobcal_N2.f compiled), the same in nitrogen
  HPCCS      HPCCS; its parameter tables are taken from HPCCS_CONFIG (default: the config folder
             beside the binary), since it reads config/ from the folder it runs in
  MASSCCS    MassCCS, with the options of its documented ubiquitin example (cut-offs 12 and 25 A)
  MOBCALMPI  MobCal-MPI 2 (its own MMFF-based potential, so its figure is not comparable; its
             per-atom parameters are set here from the element and the number of neighbours);
             MPIRUN, when set (for example "mpirun -np 1"), is put before it
Each program's standard error is its own printed one: MOBCAL's and HPCCS's printed "standard
deviation (percent)" of their cycle means divided by the square root of the cycle count, MassCCS's
"error value" and MobCal-MPI's "uncertainty".

Options: --cases choline,naphthalene,melittin,ubiquitin  --gases he[,n2]  --scale F (multiplies every
trajectory count and, for kestrane, the work through its precision target; 0.05 for a quick look)
--only kestrane,mobcal,hpccs,massccs,mobcalmpi  --jobs N (programs at a time; each one's time is
its own)  --timeout S (per program run)  --keep DIR (keep the run folders there)  --slow (MOBCAL
on the large molecules and in nitrogen too: hours).
The molecules are read from the shared data folder beside the repository (../shared/data) or
KESTRANE_DATA.
"""

import argparse
import json
import math
import os
import re
import shlex
import shutil
import subprocess
import sys
import signal
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.environ.get("KESTRANE_DATA", os.path.join(ROOT, "..", "shared", "data"))
TEMPERATURE = 301.0  # MOBCAL-2012's programs have it fixed

# name: file under DATA, large (MOBCAL only with --slow), kestrane's precision target in percent
# (helium, nitrogen) and the trajectories of the peers whose count is set, (helium, nitrogen).
CASES = {
    "choline": ("mobcal/Choline.mfj", False, (0.5, 0.5),
                {"hpccs": (100000, 20000), "massccs": (100000, 100000),
                 "mobcalmpi": (100000, 10000)}),
    "naphthalene": ("mobcal/naph.mjf", False, (0.5, 0.5),
                    {"hpccs": (100000, 20000), "massccs": (100000, 100000),
                     "mobcalmpi": (100000, 10000)}),
    "melittin": ("bench/melittin.mfj", True, (1.0, 2.0),
                 {"hpccs": (20000, 4000), "massccs": (100000, 100000),
                  "mobcalmpi": (8000, 2000)}),
    "ubiquitin": ("xyz/04_1ubq_charge_4e_min.xyz", True, (1.5, 3.0),
                  {"hpccs": (10000, 2000), "massccs": (100000, 100000),
                   "mobcalmpi": (0, 0)}),
}
MASS_ELEMENT = {1: "H", 12: "C", 14: "N", 16: "O", 19: "F", 23: "Na", 28: "Si", 31: "P", 32: "S"}
ELEMENT_MASS = {v: k for k, v in MASS_ELEMENT.items()}
COVALENT = {"H": 0.31, "C": 0.76, "N": 0.71, "O": 0.66, "F": 0.57, "P": 1.07, "S": 1.05, "Si": 1.11}


# ---------------------------------------------------------------- molecules and their formats

def read_molecule(path):
    """Atoms as (element, x, y, z, charge) and the label, from a MOBCAL file or an XYZ file with a
    fifth charge column."""
    with open(path) as handle:
        lines = handle.read().splitlines()
    if path.endswith(".xyz"):
        count = int(lines[0].split()[0])
        atoms = []
        for line in lines[2:2 + count]:
            f = line.split()
            atoms.append((f[0], float(f[1]), float(f[2]), float(f[3]), float(f[4])))
        return lines[1].strip() or os.path.basename(path), atoms
    count = int(lines[2].split()[0])
    mode = lines[4].strip().lower()
    scale = float(lines[5].split()[0])
    atoms = []
    for line in lines[6:]:
        f = line.split()
        if len(f) < 4:
            continue
        charge = float(f[4]) if mode == "calc" else (1.0 / count if mode == "equal" else 0.0)
        atoms.append((MASS_ELEMENT[int(round(float(f[3])))], float(f[0]) * scale,
                      float(f[1]) * scale, float(f[2]) * scale, charge))
        if len(atoms) == count:
            break
    return lines[0].strip(), atoms


def write_mfj(path, label, atoms):
    with open(path, "w") as out:
        out.write(f"{label[:30]}\n1\n{len(atoms)}\nang\ncalc\n1.0000\n")
        for e, x, y, z, q in atoms:
            out.write(f"{x:12.6f} {y:12.6f} {z:12.6f} {ELEMENT_MASS[e]:3d} {q:10.6f}\n")


def write_pqr(path, atoms):
    """The whitespace-separated PQR that HPCCS and MassCCS read: the element is the atom name."""
    with open(path, "w") as out:
        for i, (e, x, y, z, q) in enumerate(atoms, 1):
            out.write(f"ATOM\t{i}\t{e}\tMOL\t1\t{x:.6f}\t{y:.6f}\t{z:.6f}\t{q:.6f}\t1.5\n")


def neighbours(atoms):
    counts = [[] for _ in atoms]
    for i, a in enumerate(atoms):
        for j in range(i + 1, len(atoms)):
            b = atoms[j]
            d2 = (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2 + (a[3] - b[3]) ** 2
            limit = 1.2 * (COVALENT.get(a[0], 0.8) + COVALENT.get(b[0], 0.8))
            if d2 < limit * limit:
                counts[i].append(b[0])
                counts[j].append(a[0])
    return counts


def mmff_parameters(element, bonded):
    """MMFF94 van der Waals parameters (alpha, N, A, G) of a rough atom type: sp3 or unsaturated
    carbon, ammonium or other nitrogen, ether or carbonyl oxygen, hydrogen on carbon or not."""
    if element == "H":
        return (0.250, 0.800, 4.200, 1.209) if bonded[:1] == ["C"] else (0.150, 0.800, 4.200, 1.209)
    if element == "C":
        return (1.050, 2.490, 3.890, 1.282) if len(bonded) >= 4 else (1.350, 2.490, 3.890, 1.282)
    if element == "N":
        return (1.000, 2.820, 3.890, 1.282) if len(bonded) >= 4 else (1.150, 2.820, 3.890, 1.282)
    if element == "O":
        return (0.700, 3.150, 3.890, 1.282) if len(bonded) >= 2 else (0.650, 3.150, 3.890, 1.282)
    if element == "S":
        return (3.000, 4.800, 3.320, 1.345)
    raise ValueError(f"no MMFF parameters here for {element}")


def write_mobcalmpi(path, label, atoms, itn, inp, imp, gas, seed):
    bonded = neighbours(atoms)
    with open(path, "w") as out:
        out.write(f"{label[:30]}\n1\n{len(atoms)}\nang\ncalc\n0\n")
        out.write(f"{itn} {inp} {imp} {gas} {-abs(seed)} {TEMPERATURE:.1f}\n")
        for (e, x, y, z, q), b in zip(atoms, bonded):
            alpha, n, a, g = mmff_parameters(e, b)
            out.write(f"{x:12.6f} {y:12.6f} {z:12.6f} {ELEMENT_MASS[e]:8.3f} {q:10.6f} "
                      f"{alpha:6.3f} {n:6.3f} {a:6.3f} {g:6.3f}\n")


# ---------------------------------------------------------------- running and reading

class Result:
    def __init__(self, program, case, gas, potential, sigma, se, trajectories, cpu, note=""):
        self.program, self.case, self.gas, self.potential = program, case, gas, potential
        self.sigma, self.se, self.trajectories, self.cpu, self.note = (sigma, se, trajectories,
                                                                       cpu, note)

    @property
    def se_percent(self):
        return 100.0 * self.se / self.sigma

    @property
    def scaled(self):
        return self.cpu * self.se_percent ** 2


RUNNING = set()  # the process groups of the programs running now


def stop_running(*_):
    """Ends the programs started here (each in its own process group) and then this script."""
    for pid in list(RUNNING):
        try:
            os.killpg(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    os._exit(1)


def run(command, folder, timeout):
    """Runs command in folder; returns its standard output and the processor time in seconds of
    it and the children it waited for (os.wait4), so that runs side by side are told apart."""
    env = dict(os.environ, OMP_NUM_THREADS="1", OMPI_ALLOW_RUN_AS_ROOT="1",
               OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1")
    with open(os.path.join(folder, "stdout.txt"), "w") as out, \
            open(os.path.join(folder, "stderr.txt"), "w") as err:
        process = subprocess.Popen(command, cwd=folder, env=env, stdout=out, stderr=err,
                                   start_new_session=True)
        RUNNING.add(process.pid)
        timer = threading.Timer(timeout, lambda: os.killpg(process.pid, signal.SIGKILL))
        timer.start()
        _, status, usage = os.wait4(process.pid, 0)
        timer.cancel()
        RUNNING.discard(process.pid)
        process.returncode = os.waitstatus_to_exitcode(status)
    with open(os.path.join(folder, "stdout.txt"), errors="replace") as out:
        text = out.read()
    if process.returncode != 0:
        with open(os.path.join(folder, "stderr.txt"), errors="replace") as err:
            message = err.read().strip()[-300:]
        reason = f"stopped after {timeout:g} s" if process.returncode == -signal.SIGKILL else \
            f"exited {process.returncode}"
        raise RuntimeError(f"{os.path.basename(command[-1])}: {reason} {message}")
    return text, usage.ru_utime + usage.ru_stime


def last_float(pattern, text, what):
    found = re.findall(pattern, text)
    if not found:
        raise RuntimeError(f"no {what} in the output")
    return float(found[-1].replace("D", "E"))


def kestrane(job, cli, potential, precision, path):
    command = [cli, "sigma", "--method", "tm", "--threads", "1", "--json",
               "--temperature", f"{TEMPERATURE:g}", "--precision", f"{precision:.3g}", path]
    if potential:
        command[4:4] = ["--potential", potential]
    if job.gas != "he":
        command[4:4] = ["--gas", job.gas]
    out, cpu = run(command, job.folder, job.timeout)
    row = json.loads(out.splitlines()[0])
    failed = row.get("failed_trajectories", 0)
    return Result("kestrane-cli", job.case, job.gas, row.get("potential", potential or "-"),
                  row["sigma"], row["sigma_se"], row["trajectories"], cpu,
                  f"{failed} failed" if failed else "")


def mobcal(job, binary):
    write_mfj(os.path.join(job.folder, "input.mfj"), job.label, job.atoms)
    with open(os.path.join(job.folder, "mobcal.in"), "w") as out:
        out.write("input.mfj\noutput.out\n5013489\n")
    _, job.cpu = run([binary], job.folder, job.timeout)
    with open(os.path.join(job.folder, "output.out")) as handle:
        text = handle.read()
    sigma = last_float(r"average TM cross section =\s*(\S+)", text, "TM cross section")
    deviation = last_float(r"standard deviation \(percent\) =\s*(\S+)", text, "deviation")
    cycles = last_float(r"number of complete cycles \(itn\) =\s*(\d+)", text, "cycles")
    points = last_float(r"total number of points =\s*(\d+)", text, "points")
    failed = last_float(r"number of failed trajectories =\s*(\d+)", text, "failures")
    ehs = re.findall(r"average EHS cross section =\s*(\S+)", text)
    notes = [f"its EHSS {float(ehs[-1]):.3f}"] if ehs else []
    notes += [f"{int(failed)} failed"] if failed else []
    return Result("MOBCAL-2012", job.case, job.gas, "mobcal2012" if job.gas == "he" else "its own",
                  sigma, sigma * deviation / 100.0 / math.sqrt(cycles), int(points), job.cpu,
                  ", ".join(notes))


def hpccs(job, binary):
    tables = os.environ.get("HPCCS_CONFIG", os.path.join(os.path.dirname(binary), "config"))
    os.makedirs(os.path.join(job.folder, "config"))
    for name in ("AtomsMLJHe.csv", "AtomsMLJN2.csv"):
        shutil.copy(os.path.join(tables, name), os.path.join(job.folder, "config", name))
    itn, inp = 10, 20  # its defaults
    imp = max(1, round(job.trajectories / (itn * inp)))
    with open(os.path.join(job.folder, "config", "config.in"), "w") as out:
        out.write(f"1\t{itn}\t{inp}\t{imp}\t1000\t{TEMPERATURE:.1f}\t{1 if job.gas == 'he' else 2}\n")
    write_pqr(os.path.join(job.folder, "input.pqr"), job.atoms)
    out, job.cpu = run([binary, "input.pqr"], job.folder, job.timeout)
    sigma = last_float(r"Average TM cross section =\s*(\S+)", out, "TM cross section")
    deviation = last_float(r"Standard deviation \(percent\) =\s*(\S+)", out, "deviation")
    count = last_float(r"Total number of Trajectories\s*(\d+)", out, "trajectories")
    lost = last_float(r"Number of lost trajectories\s*=\s*(\d+)", out, "lost")
    return Result("HPCCS", job.case, job.gas, "mobcal2000" if job.gas == "he" else "its own",
                  sigma, sigma * deviation / 100.0 / math.sqrt(itn), int(count), job.cpu,
                  f"{int(lost)} lost" if lost else "")


def massccs(job, binary):
    write_pqr(os.path.join(job.folder, "input.pqr"), job.atoms)
    iterations = 10
    settings = {  # its documented ubiquitin example, on one thread
        "targetFileName": "input.pqr", "numberProbe": max(1, round(job.trajectories / iterations)),
        "nIter": iterations, "nthreads": 1, "seed": 2104, "dt": 10.0, "Temp": TEMPERATURE,
        "skin": 0.01, "GasBuffer": "He" if job.gas == "he" else "N2", "Equipotential": "no",
        "Short-range cutoff": "yes", "LJ-cutoff": 12.0, "Long-range forces": "yes",
        "Long-range cutoff": "yes", "Coul-cutoff": 25.0, "polarizability": "yes"}
    with open(os.path.join(job.folder, "input.json"), "w") as out:
        json.dump(settings, out, indent=1)
    out, job.cpu = run([binary, "input.json"], job.folder, job.timeout)
    sigma = last_float(r"average value of CCS =\s*(\S+)", out, "CCS")
    se = last_float(r"error value of CCS =\s*(\S+)", out, "error")
    lost = sum(int(n) for n in re.findall(r"Nlost:\s*(\d+)", out))
    return Result("MassCCS", job.case, job.gas, "mobcal2000" if job.gas == "he" else "its own",
                  sigma, se, settings["numberProbe"] * iterations, job.cpu,
                  f"{lost} lost" if lost else "")


def mobcalmpi(job, binary):
    itn, inp = 10, 40
    imp = max(1, round(job.trajectories / (itn * inp)))
    write_mobcalmpi(os.path.join(job.folder, "input.mfj"), job.label, job.atoms, itn, inp, imp,
                    1 if job.gas == "he" else 2, 997906375)
    launcher = shlex.split(os.environ.get("MPIRUN", ""))
    _, job.cpu = run([*launcher, binary, "input.mfj", "output.mout"], job.folder, job.timeout)
    with open(os.path.join(job.folder, "output.mout")) as handle:
        text = handle.read()
    summary = text[text.rindex("Mobility Summary"):].splitlines()
    row = next(line.split() for line in summary if re.match(r"\s*\d+\.\d+\s+0\.00\s", line))
    sigma, percent = float(row[3]), float(row[4].rstrip("%"))
    points = last_float(r"total number of points\s*=\s*(\d+)", text, "points")
    failed = last_float(r"number of failed trajectories\s*=\s*(\d+)", text, "failures")
    return Result("MobCal-MPI", job.case, job.gas, "MMFF", sigma, sigma * percent / 100.0,
                  int(points), job.cpu, f"{int(failed)} failed" if failed else "")


# ---------------------------------------------------------------- the table

def reference_of(result, results):
    same = [k for k in results if k.program == "kestrane-cli" and k.case == result.case
            and k.gas == result.gas]
    return next((k for k in same if k.potential == result.potential),
                next((k for k in same if k.potential == "mobcal2000"), same[0] if same else None))


def print_table(results):
    head = (f"{'case':<12}{'gas':<4}{'program':<13}{'potential':<11}{'CCS A^2':>9}{'SE A^2':>8}"
            f"{'SE %':>6}{'traj.':>9}{'CPU s':>8}{'CPU@1% s':>10}{'/kestrane':>10}  notes")
    print(head)
    print("-" * len(head))
    for r in results:
        reference = reference_of(r, results)
        ratio = f"{r.scaled / reference.scaled:.2f}" if reference else "-"
        print(f"{r.case:<12}{r.gas:<4}{r.program:<13}{r.potential:<11}{r.sigma:9.2f}{r.se:8.2f}"
              f"{r.se_percent:6.2f}{r.trajectories:9d}{r.cpu:8.2f}{r.scaled:10.1f}{ratio:>10}  "
              f"{r.note}".rstrip())


class Job:
    def __init__(self, name, case, gas, label, atoms, trajectories, folder, timeout, call):
        self.name, self.case, self.gas, self.label, self.atoms = name, case, gas, label, atoms
        self.trajectories, self.folder, self.timeout, self.call = (trajectories, folder, timeout,
                                                                   call)
        self.cpu = 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cases", default="choline,naphthalene,melittin,ubiquitin")
    parser.add_argument("--gases", default="he")
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--only", default="kestrane,mobcal,hpccs,massccs,mobcalmpi")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=1800.0)
    parser.add_argument("--keep")
    parser.add_argument("--slow", action="store_true")
    options = parser.parse_args()
    signal.signal(signal.SIGTERM, stop_running)
    signal.signal(signal.SIGINT, stop_running)
    cli = os.environ.get("KESTRANE", os.path.join(ROOT, "build", "kestrane-cli"))
    only = set(options.only.split(","))
    help_text = subprocess.run([cli, "sigma", "--help"], stdout=subprocess.PIPE, text=True).stdout
    work = options.keep or tempfile.mkdtemp(prefix="run-peers-")
    jobs, skipped = [], []

    for case in options.cases.split(","):
        relative, large, precisions, counts = CASES[case]
        path = os.path.join(DATA, relative)
        label, atoms = read_molecule(path)
        for gas in options.gases.split(","):
            g = 0 if gas == "he" else 1

            def add(name, call, count=0):
                folder = os.path.join(work, f"{case}-{gas}-{name}")
                os.makedirs(folder, exist_ok=True)
                jobs.append(Job(name, case, gas, label, atoms,
                                max(100, int(count * options.scale)), folder, options.timeout,
                                call))

            if "kestrane" in only:
                if gas != "he" and "--gas" not in help_text:
                    skipped.append(f"kestrane-cli {case} {gas}: this kestrane-cli has no --gas")
                else:
                    target = precisions[g] / math.sqrt(options.scale)
                    for potential in (["mobcal2000", "mobcal2012"] if gas == "he" else [None]):
                        add(f"kestrane-{potential or 'default'}",
                            lambda j, p=potential, t=target, f=path: kestrane(j, cli, p, t, f))
            binary = os.environ.get("MOBCAL_HE" if gas == "he" else "MOBCAL_N2")
            if "mobcal" in only and binary:
                if (large or gas != "he") and not options.slow:
                    skipped.append(f"MOBCAL-2012 {case} {gas}: its fixed 400 000 trajectories "
                                   f"take too long here (--slow runs them)")
                elif len(atoms) > 1000:
                    skipped.append(f"MOBCAL-2012 {case}: {len(atoms)} atoms, it holds 1000")
                else:
                    add("mobcal", lambda j, b=binary: mobcal(j, b))
            if "hpccs" in only and os.environ.get("HPCCS"):
                add("hpccs", lambda j: hpccs(j, os.environ["HPCCS"]), counts["hpccs"][g])
            if "massccs" in only and os.environ.get("MASSCCS"):
                add("massccs", lambda j: massccs(j, os.environ["MASSCCS"]), counts["massccs"][g])
            if "mobcalmpi" in only and os.environ.get("MOBCALMPI"):
                if len(atoms) > 1000:
                    skipped.append(f"MobCal-MPI {case}: {len(atoms)} atoms, it holds 1000")
                else:
                    add("mobcalmpi", lambda j: mobcalmpi(j, os.environ["MOBCALMPI"]),
                        counts["mobcalmpi"][g])

    def perform(job):
        try:
            result = job.call(job)
        except (RuntimeError, OSError, ValueError, StopIteration) as error:
            skipped.append(f"{job.name} {job.case} {job.gas}: {error}")
            print(f"  {job.name:<22}{job.case} {job.gas}: {error}", file=sys.stderr, flush=True)
            return None
        print(f"  {job.name:<22}{job.case} {job.gas}: {result.sigma:.2f} +- {result.se:.2f} A^2, "
              f"{result.cpu:.1f} s", file=sys.stderr, flush=True)
        return result

    with ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        results = [r for r in pool.map(perform, jobs) if r]

    print(f"Trajectory method at {TEMPERATURE:g} K, one core each ({options.jobs} at a time); "
          f"CPU = user + system s;")
    print("CPU@1% = CPU x (SE%)^2; /kestrane = that over kestrane-cli's with the same potential")
    print_table(results)
    for line in skipped:
        print("skipped: " + line)
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
