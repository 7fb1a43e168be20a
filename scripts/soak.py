#!/usr/bin/env python3
"""Random play of the real scenes, to find crashes, hangs and sanitizer reports.

Generates scenarios of random button actions, volume events, driving, touches, waits and scene
loads over every scene of scenes/build.json, plays them with `tarmac run` and keeps every file
whose run ended other than passed (0) or failed (1), or printed a sanitizer, UBSan or abort
report. A failed expectation is not a finding: the scenarios expect nothing, and a step a player
could not take (pressing a hidden button) simply ends that scenario.

  scripts/soak.py --seconds 60 --tarmac build/sanitize/tarmac       # what CI runs
  scripts/soak.py --seconds 14400 --tarmac build/sanitize/tarmac    # a long run by hand
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")
REPORTS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called",
           "Segmentation fault", "Aborted")


def quoted(path):
    return '"%s"' % path if " " in path or '"' in path else path


def walk(objects, prefix, pool):
    for obj in objects:
        path = prefix + obj["name"]
        for component in obj.get("components", []):
            kind = component.get("type")
            fields = component.get("fields", {})
            if kind == "Button":
                pool["press"].append(path)
                for call in fields.get("onClick", []):
                    line = "%s.%s" % (call["component"], call["action"])
                    if "arg" in call:
                        arg = call["arg"]
                        line += " " + (json.dumps(arg) if isinstance(arg, str) else str(arg))
                    pool["call"].append(line)
            elif kind == "BoxVolume":
                pool["volume"].append(path)
            elif kind == "VehicleController":
                pool["vehicle"] = True
            elif kind == "InputField":
                pool["type"].append(path)
        walk(obj.get("children", []), path + "/", pool)


def scene_pools():
    with open(os.path.join(SCENES, "build.json")) as f:
        build = json.load(f)
    pools = {}
    for entry in build["scenes"]:
        pool = {"press": [], "call": [], "volume": [], "type": [], "vehicle": False}
        with open(os.path.join(SCENES, entry["file"])) as f:
            walk(json.load(f).get("objects", []), "", pool)
        pools[entry["name"]] = pool
    return pools


def random_command(rng, pool, scenes):
    choices = [
        lambda: "wait %.2f" % rng.uniform(0, 4),
        lambda: "frames %d" % rng.randint(1, 40),
        lambda: "timescale %s" % rng.choice(["0", "0.6", "1", "2"]),
        lambda: "device network %s" % rng.choice(["on", "off"]),
        lambda: "touch begin %d %d" % (rng.randint(0, 1600), rng.randint(0, 900)),
        lambda: "touch move %d %d" % (rng.randint(0, 1600), rng.randint(0, 900)),
        lambda: "touch end",
        lambda: "mouse %s" % rng.choice(["down", "up", "move %d %d" % (rng.randint(-30, 30),
                                                                       rng.randint(-30, 30))]),
        lambda: "load %s" % rng.choice(scenes) if rng.random() < 0.3 else "frames 1",
    ]
    if pool["call"]:
        choices += [lambda: "call " + rng.choice(pool["call"])] * 6
    if pool["press"]:
        choices.append(lambda: "press " + quoted(rng.choice(pool["press"])))
    if pool["vehicle"]:
        choices.append(lambda: "speed %d" % rng.randint(0, 140))
    if pool["volume"] and pool["vehicle"]:
        choices += [lambda: "enter " + quoted(rng.choice(pool["volume"])),
                    lambda: "leave " + quoted(rng.choice(pool["volume"])),
                    lambda: "collide " + quoted(rng.choice(pool["volume"]))] * 2
    if pool["type"]:
        choices.append(lambda: 'type %s "%s"' % (quoted(rng.choice(pool["type"])),
                                                 rng.choice(["Ada", "", "x" * 40, "\\n\\\""])))
    return rng.choice(choices)()


def scenario(rng, pools):
    scenes = sorted(pools)
    scene = rng.choice(scenes)
    lines = ["allow warnings",
             "device memory %d" % rng.choice([1024, 2050, 3000, 4999, 5000, 8192]),
             "pref TotalCash %d" % rng.choice([0, 500, 100000, 2147483000]),
             "value MainMenio.levelNo %d" % rng.randint(-1, 8),
             "value Vehicalselection._index %d" % rng.randint(-1, 5),
             "load " + scene]
    for _ in range(rng.randint(10, 60)):
        lines.append(random_command(rng, pools[scene], scenes))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60, help="how long to play")
    parser.add_argument("--tarmac", default=os.path.join(ROOT, "build/sanitize/tarmac"))
    parser.add_argument("--seed", type=int, default=None, help="default: from the clock")
    parser.add_argument("--batch", type=int, default=16, help="scenario files per run")
    parser.add_argument("--findings", default=os.path.join(ROOT, "build/soak-findings"))
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)
    pools = scene_pools()
    deadline = time.monotonic() + args.seconds
    played = findings = 0
    with tempfile.TemporaryDirectory(prefix="tarmac-soak-") as work:
        while time.monotonic() < deadline:
            files = []
            for i in range(args.batch):
                path = os.path.join(work, "s%06d.scn" % (played + i))
                with open(path, "w") as f:
                    f.write(scenario(rng, pools))
                files.append(path)
            try:
                run = subprocess.run([args.tarmac, "run", "--quiet", *files], capture_output=True,
                                     text=True, timeout=600)
                output, code = run.stdout + run.stderr, run.returncode
            except subprocess.TimeoutExpired as e:
                output, code = "hang: no end after 600 s\n" + str(e.stdout or ""), -1
            played += len(files)
            if code in (0, 1) and not any(r in output for r in REPORTS):
                continue
            findings += 1
            os.makedirs(args.findings, exist_ok=True)
            for path in files:
                with open(path) as src, open(os.path.join(args.findings, "seed%d-%s" % (
                        seed, os.path.basename(path))), "w") as dst:
                    dst.write(src.read())
            print("finding (exit %d), scenarios kept in %s:\n%s" % (code, args.findings,
                                                                   output[-4000:]))
    print("soak: seed %d, %d scenarios played, %d findings" % (seed, played, findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
