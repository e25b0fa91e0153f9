"""karnova minimize --write-pla and karnova convert killed (SIGKILL) at random
moments: the output file must then hold either what it held before or the
whole new text, never a part of it.

    killed_midway.py KARNOVA

Each command is first run to its end to learn its time and its output; then
it runs again over an old output file and is killed after a random share of
that time (half of the kills late in it, and a little beyond, where the file
is written).
"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

TRIALS = 40
OLD = b"# the output of an earlier run\n.i 1\n.o 1\n1 1\n.e\n"


def parity_pla(inputs):
    """The odd-parity function: no two of its points merge, so the cover
    holds every point and takes a while to write."""
    rows = []
    for r in range(1 << inputs):
        if bin(r).count("1") % 2:
            rows.append(format(r, "0%db" % inputs) + " 1")
    return ".i %d\n.o 1\n%s\n.e\n" % (inputs, "\n".join(rows))


def wide_pla(inputs, outputs):
    """A few cubes of many outputs: a CSV of 2^inputs rows."""
    rng = random.Random(7)
    rows = []
    for _ in range(6):
        cube = "".join(rng.choice("01--") for _ in range(inputs))
        rows.append(cube + " " + "".join(rng.choice("01") for _ in range(outputs)))
    return ".i %d\n.o %d\n%s\n.e\n" % (inputs, outputs, "\n".join(rows))


def complete_pla(text):
    """A PLA written whole: it ends in .e and holds the rows .p counts."""
    lines = text.decode().splitlines()
    if not lines or lines[-1] != ".e":
        return False
    declared = [int(l.split()[1]) for l in lines if l.startswith(".p ")]
    rows = [l for l in lines if l and not l.startswith((".", "#"))]
    return len(declared) == 1 and declared[0] == len(rows)


def run(karnova, args):
    start = time.monotonic()
    subprocess.run([karnova] + args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def trials(name, karnova, args, out, whole):
    """Kills the command TRIALS times; \p whole tells whether a text is a
    complete output. Returns the faults found."""
    seconds = run(karnova, args)
    faults = []
    rng = random.Random(name)
    for trial in range(TRIALS):
        with open(out, "wb") as f:
            f.write(OLD)
        process = subprocess.Popen([karnova] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # three kills in four fall late, where the file is written
        time.sleep(rng.uniform(0.7 if trial % 4 else 0, 1.15) * seconds)
        process.send_signal(signal.SIGKILL)
        process.wait()
        with open(out, "rb") as f:
            text = f.read()
        if text != OLD and not whole(text):
            faults.append("%s, trial %d: %d bytes, neither the old file nor a whole new one" % (name, trial, len(text)))
    print("%s: %.2f s a run, %d kills" % (name, seconds, TRIALS))
    return faults


def main():
    karnova = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        parity = os.path.join(folder, "parity.pla")
        with open(parity, "w") as f:
            f.write(parity_pla(12))
        cover = os.path.join(folder, "cover.pla")
        faults = trials("minimize --write-pla", karnova,
                        ["minimize", "--heuristic", "--time-limit", "5", "--pla", parity, "--write-pla", cover],
                        cover, complete_pla)

        wide = os.path.join(folder, "wide.pla")
        with open(wide, "w") as f:
            f.write(wide_pla(16, 24))
        table = os.path.join(folder, "table.csv")
        run(karnova, ["convert", wide, table])
        with open(table, "rb") as f:
            expected = f.read()
        faults += trials("convert", karnova, ["convert", wide, table], table, lambda text: text == expected)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
