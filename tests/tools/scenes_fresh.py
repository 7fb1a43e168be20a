#!/usr/bin/env python3
"""Fails when a file in scenes/generated/ is not what its generator writes today: edited by hand,
or left behind by a generator change that was not run. Every scenes/tools/make_*.py writes into a
folder of its own under a temporary one, and each file it writes must equal the committed file
of that name byte for byte; a committed file that no generator writes fails too (hand-written
scenes stand in scenes/ itself). Each failure names the generator to run.

Run from anywhere:  python3 tests/tools/scenes_fresh.py
"""
import difflib
import glob
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "scenes", "tools")
GENERATED = os.path.join(ROOT, "scenes", "generated")
# Enough of a difference to see what changed, not the whole of a 200 KB file.
SHOWN_DIFF_LINES = 20


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def differences(generator, written, committed):
    """What is wrong with one committed file against its generator's output, as messages."""
    run = "run scenes/tools/%s" % generator
    name = os.path.basename(written)
    if not os.path.isfile(committed):
        return ["scenes/generated/%s is missing: %s" % (name, run)]
    fresh, stale = read(written), read(committed)
    if fresh == stale:
        return []
    diff = list(difflib.unified_diff(stale.splitlines(), fresh.splitlines(),
                                     "committed", "generated", lineterm="", n=1))
    shown = "\n".join("    " + line for line in diff[:SHOWN_DIFF_LINES])
    more = "\n    ..." if len(diff) > SHOWN_DIFF_LINES else ""
    return ["scenes/generated/%s differs from what its generator writes: %s\n%s%s"
            % (name, run, shown, more)]


def main():
    generators = sorted(os.path.basename(p) for p in glob.glob(os.path.join(TOOLS, "make_*.py")))
    if not generators:
        print("no generator found in scenes/tools")
        return 1
    failures, written_names, all_ran = [], set(), True
    with tempfile.TemporaryDirectory(prefix="tarmac-scenes-") as work:
        for generator in generators:
            out = os.path.join(work, generator)
            result = subprocess.run([sys.executable, "-B", os.path.join(TOOLS, generator),
                                     "--out", out], capture_output=True, text=True)
            written = sorted(glob.glob(os.path.join(out, "*")))
            if result.returncode != 0:
                failures.append("scenes/tools/%s failed (exit %d):\n%s"
                                % (generator, result.returncode, result.stderr.strip()))
                all_ran = False
                continue
            if not written:
                failures.append("scenes/tools/%s wrote no scene file" % generator)
            for path in written:
                name = os.path.basename(path)
                written_names.add(name)
                failures += differences(generator, path, os.path.join(GENERATED, name))
    # Which files a failed generator writes is not known: none is taken for a stray then.
    strays = set(os.listdir(GENERATED)) - written_names if all_ran else set()
    for name in sorted(strays):
        failures.append("scenes/generated/%s is written by no generator: make it with one of "
                        "scenes/tools, or move a hand-written scene to scenes/" % name)
    for failure in failures:
        print(failure)
    print("%d generators checked, %d problems" % (len(generators), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
