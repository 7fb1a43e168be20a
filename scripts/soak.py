#!/usr/bin/env python3
"""Random play of the real scenes, to find crashes, hangs and sanitizer reports.

Generates scenarios of random button actions, volume events, drives along the routes, touches,
waits (long ones too) and scene loads over every scene of scenes/build.json, plays them with
`tarmac run` and keeps every file whose run ended other than passed (0) or failed (1), or printed
a sanitizer, UBSan or abort report. A failed expectation is not a finding: the scenarios expect
nothing.

Commands are drawn from the scene being played: after a `load` from the scene loaded. The game
also changes scenes by itself (a button, a loading screen), which a script written in advance
cannot know, so a step a player could not take there (pressing a hidden button, calling a class
the scene lacks) ends the file where it stands. The soak then plays the file again up to that
step and goes on from the scene the timeline shows, with new commands, a few times over.

  scripts/soak.py --seconds 120 --tarmac build/sanitize/tarmac      # what CI runs
  scripts/soak.py --seconds 14400 --tarmac build/sanitize/tarmac    # a long run by hand
  scripts/soak.py --count 300 --seed 11 --no-resume                 # measure how far files get
"""
import argparse
import json
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")
REPORTS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called",
           "Segmentation fault", "Aborted")
HANG_SECONDS = 600
# A drive that never reaches its volume runs for the runner's 600 s of game time; at time scale
# 4 that is 9000 frames, a few seconds even under the sanitizers.
DRIVE_TIMESCALE = "4"
# How often a file that stopped at a refused step is played again from there.
RESUMES = 8

# The process-wide selections a scenario starts from, each with the scene list that bounds it
# (scene, class, list field): a valid entry mostly, sometimes one past either end.
SELECTIONS = {
    "MainMenio.levelNo": ("GamePlay", "GameManager", "Levels"),
    "LevelSelection_Openworld.LevelNo": ("Gamemanager_Openworld", "Gamemanager_Openworld",
                                         "levels"),
    "LevelSelection_racing.LevelNo": ("Gameplay_racing", "Gamemanager_racing", "levels"),
    "LevelSelection.levelNo": ("Parking", "GamePlayParking", "Level"),
    "Vehicalselection._index": ("MainMenio", "Vehicalselection", "Vehicle"),
}


def quoted(path):
    return '"%s"' % path if " " in path or '"' in path else path


def new_pool():
    return {"press": [], "shown": [], "call": [], "volume": [], "type": [], "vehicle": False,
            "route": False, "tags": set(),
            "lists": {}}


def walk(objects, prefix, shown, pool):
    for obj in objects:
        path = prefix + obj["name"]
        active = shown and obj.get("active", True)
        for component in obj.get("components", []):
            kind = component.get("type")
            fields = component.get("fields", {})
            for name, value in fields.items():
                if isinstance(value, list):
                    pool["lists"].setdefault((kind, name), len(value))
            if kind == "Button":
                pool["press"].append(path)
                if active:
                    pool["shown"].append(path)
                for call in fields.get("onClick", []):
                    line = "%s.%s" % (call["component"], call["action"])
                    if "arg" in call:
                        arg = call["arg"]
                        line += " " + (json.dumps(arg) if isinstance(arg, str) else str(arg))
                    pool["call"].append(line)
            elif kind == "BoxVolume":
                pool["volume"].append(path)
                if obj.get("tag") not in (None, "Untagged"):
                    pool["tags"].add("tag:" + obj["tag"])
            elif kind == "VehicleController":
                pool["vehicle"] = True
            elif kind == "Route":
                pool["route"] = True
            elif kind == "InputField":
                pool["type"].append(path)
        walk(obj.get("children", []), path + "/", active, pool)


def scene_pools():
    with open(os.path.join(SCENES, "build.json")) as f:
        build = json.load(f)
    pools = {}
    for entry in build["scenes"]:
        pool = new_pool()
        with open(os.path.join(SCENES, entry["file"])) as f:
            walk(json.load(f).get("objects", []), "", True, pool)
        pools[entry["name"]] = pool
    return pools


def selection_counts(pools):
    counts = {}
    for value, (scene, kind, field) in SELECTIONS.items():
        counts[value] = pools[scene]["lists"].get((kind, field), 1) if scene in pools else 1
    return counts


# The unlock keys of the level buttons (prefix + index, 1 = unlocked), keyed by the selection
# whose screen shows them: a start with some levels won reaches the later levels' buttons.
UNLOCKS = {
    "MainMenio.levelNo": "Levels",
    "LevelSelection_Openworld.LevelNo": "LevelSelection_Openworld",
    "LevelSelection_racing.LevelNo": "LevelSelection_racing",
    "LevelSelection.levelNo": "Level",
}
SWITCHES = ("music", "sound", "musicmain", "soundmain", "control", "Control")


def selection(rng, count):
    return rng.choice([-1, count]) if rng.random() < 0.05 else rng.randrange(count)


def start_prefs(rng, counts):
    lines = ["pref TotalCash %d" % rng.choice([0, 500, 100000, 2147483000])]
    for value, prefix in UNLOCKS.items():
        lines += ["pref %s%d 1" % (prefix, i) for i in range(rng.randint(0, counts[value]))]
    lines += ["pref %s %d" % (key, rng.randint(0, 1)) for key in SWITCHES if rng.random() < 0.3]
    return lines


def wait(rng):
    # Mostly short; now and then as long as a level's timer or a loading screen.
    if rng.random() < 0.15:
        return "wait %.2f" % rng.uniform(4, 40)
    return "wait %.2f" % rng.uniform(0, 4)


def drive(rng, pool):
    # Most volumes belong to a level the scene does not show; a tag names the active one of its
    # kind, so a drive to a tag can arrive (a finish, a checkpoint).
    targets = sorted(pool["tags"]) if pool["tags"] and rng.random() < 0.8 else pool["volume"]
    return ["timescale " + DRIVE_TIMESCALE,
            "drive to %s at %d" % (quoted(rng.choice(targets)), rng.randint(20, 140))]


def random_commands(rng, pool, scenes):
    """One random step: a list of commands (a drive sets the time scale first)."""
    choices = [
        lambda: wait(rng),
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
        # The buttons shown when the scene starts are the ones a player can most often press.
        choices.append(lambda: "press " + quoted(rng.choice(
            pool["shown"] if pool["shown"] and rng.random() < 0.8 else pool["press"])))
    if pool["vehicle"]:
        choices.append(lambda: "speed %d" % rng.randint(0, 140))
        choices.append(lambda: "input %.1f %.1f %.1f %d" % (rng.random(), rng.random() * 0.3,
                                                           rng.uniform(-1, 1), rng.random() < 0.1))
    if pool["volume"] and pool["vehicle"]:
        choices += [lambda: "enter " + quoted(rng.choice(pool["volume"])),
                    lambda: "leave " + quoted(rng.choice(pool["volume"])),
                    lambda: "collide " + quoted(rng.choice(pool["volume"]))] * 2
        if pool["route"]:
            choices.append(lambda: drive(rng, pool))
    if pool["type"]:
        choices.append(lambda: 'type %s "%s"' % (quoted(rng.choice(pool["type"])),
                                                 rng.choice(["Ada", "", "x" * 40, "\\n\\\""])))
    step = rng.choice(choices)()
    return step if isinstance(step, list) else [step]


def commands(rng, pools, scene, count):
    """count random commands played from scene on, each drawn from the scene last loaded."""
    scenes = sorted(pools)
    lines = []
    while len(lines) < count:
        for line in random_commands(rng, pools[scene], scenes):
            lines.append(line)
            if line.startswith("load "):
                scene = line[len("load "):]
    return lines[:count]


class Scenario:
    """A file's lines: a fixed start, then `total` random commands."""

    def __init__(self, rng, pools, counts):
        self.scene = rng.choice(sorted(pools))
        self.start = ["allow warnings",
                      "device memory %d" % rng.choice([1024, 2050, 3000, 4999, 5000, 8192])]
        self.start += start_prefs(rng, counts)
        self.start += ["value %s %d" % (name, selection(rng, count))
                       for name, count in counts.items()]
        self.start.append("load " + self.scene)
        self.total = rng.randint(10, 60)
        self.body = commands(rng, pools, self.scene, self.total)
        self.resumes = 0
        self.played = 0  # random commands played in the file's last run

    def text(self):
        return "\n".join(self.start + self.body) + "\n"

    def stopped(self, line, scene, rng, pools, resume):
        """The file stopped at this line (1-based) in this scene: True when it goes on."""
        self.played = max(0, min(self.total, line - 1 - len(self.start)))
        if not resume or self.resumes >= RESUMES or self.played >= self.total or scene not in pools:
            return False
        self.resumes += 1
        self.body = self.body[:self.played] + commands(rng, pools, scene,
                                                       self.total - self.played)
        return True


TIMELINE = re.compile(r"^\s*-?\d+\.\d+\s+-?\d+\.\d+\s+(\S+)")


def file_results(output, paths):
    """For each path run, (line it stopped at or None, scene the timeline last showed)."""
    sections, current = {}, None
    for text in output.splitlines():
        if text.startswith("== "):
            current = next((p for p in paths if text.endswith(p)), None)
            if current:
                sections[current] = [None, None]
            continue
        if current is None:
            continue
        timeline = TIMELINE.match(text)
        if timeline:
            sections[current][1] = timeline.group(1)
        elif text.startswith(current + ":"):
            number = text[len(current) + 1:].split(":", 1)[0]
            if number.isdigit():
                sections[current][0] = int(number)
    return sections


def play(tarmac, paths):
    try:
        run = subprocess.run([tarmac, "run", *paths], capture_output=True, text=True,
                             timeout=HANG_SECONDS)
        return run.returncode, run.stdout, run.stderr
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else e.stdout or ""
        return -1, out, "hang: no end after %d s\n" % HANG_SECONDS


def keep(findings_dir, seed, paths):
    os.makedirs(findings_dir, exist_ok=True)
    for path in paths:
        with open(path) as src, open(os.path.join(findings_dir, "seed%d-%s" % (
                seed, os.path.basename(path))), "w") as dst:
            dst.write(src.read())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60, help="how long to play")
    parser.add_argument("--count", type=int, default=None,
                        help="stop after this many scenarios (default: only the time bounds it)")
    parser.add_argument("--tarmac", default=os.path.join(ROOT, "build/sanitize/tarmac"))
    parser.add_argument("--seed", type=int, default=None, help="default: from the clock")
    parser.add_argument("--batch", type=int, default=16, help="scenario files per run")
    parser.add_argument("--findings", default=os.path.join(ROOT, "build/soak-findings"))
    parser.add_argument("--no-resume", dest="resume", action="store_false",
                        help="end a file at its first refused step instead of going on")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)
    pools = scene_pools()
    counts = selection_counts(pools)
    deadline = time.monotonic() + args.seconds
    made = runs = findings = 0
    waiting, done = [], []
    with tempfile.TemporaryDirectory(prefix="tarmac-soak-") as work:
        while time.monotonic() < deadline and (waiting or args.count is None or made < args.count):
            while len(waiting) < args.batch and (args.count is None or made < args.count):
                waiting.append(Scenario(rng, pools, counts))
                made += 1
            batch, waiting = waiting[:args.batch], waiting[args.batch:]
            paths = []
            for scenario in batch:
                path = os.path.join(work, "s%07d.scn" % runs)
                runs += 1
                with open(path, "w") as f:
                    f.write(scenario.text())
                paths.append(path)
            code, out, err = play(args.tarmac, paths)
            if code not in (0, 1) or any(r in err for r in REPORTS):
                findings += 1
                keep(args.findings, seed, paths)
                print("finding (exit %d), scenarios kept in %s:\n%s" % (
                    code, args.findings, (out[-2000:] + err[-4000:])), flush=True)
                done += batch
                continue
            results = file_results(out, paths)
            for scenario, path in zip(batch, paths):
                line, scene = results.get(path, (None, None))
                if line is None:
                    scenario.played = scenario.total
                    done.append(scenario)
                elif scenario.stopped(line, scene, rng, pools, args.resume):
                    waiting.append(scenario)
                else:
                    done.append(scenario)
    early = [s for s in done if s.played < s.total]
    shares = [s.played / s.total for s in done] or [0]
    print("soak: seed %d, %d scenarios in %d file runs, %d stopped early (%.0f %%), median "
          "%.0f %% of their commands played, %d findings" % (
              seed, len(done), runs, len(early), 100 * len(early) / max(1, len(done)),
              100 * statistics.median(shares), findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
