#!/usr/bin/env python3
"""Checks the project's include lines against its layers.

    check_includes.py [ROOT]

No include may run from a layer up to a higher one, nor between two layers that stand side by
side (the same rank), and no files may include one another in a loop. ROOT is the project's root
(by default the one this file is in). Prints each fault and exits 1 when there is any.
"""

import graphlib
import os
import re
import sys
from dataclasses import dataclass
from pathlib import Path

MODES = ["frontend", "career", "openworld", "racing", "parking", "presentation"]


@dataclass(frozen=True)
class Layer:
    rank: int
    name: str
    prefixes: tuple


# The layers, lowest first: platform (the engine, itself in layers) <- state <- modes <- app. A
# file belongs to the layer of the longest prefix its path starts with, so a folder is one layer
# but for the few files named apart. A layer may include itself and any lower rank; layers of one
# rank stand side by side and include nothing of each other.
LAYERS = [
    # Objects, components, scenes, sequences, clock, trace; with them the fields a component class
    # declares (scene/Schema), which a component's class record is made of.
    Layer(0, "core", ("platform/core/", "platform/scene/Schema.")),
    # Each of these stands on core alone.
    Layer(1, "scene", ("platform/scene/",)),
    Layer(1, "store", ("platform/store/",)),
    Layer(1, "services", ("platform/services/",)),
    Layer(1, "physics", ("platform/physics/",)),
    Layer(1, "components", ("platform/components/",)),
    # The vehicle, character, minimap and crowd stand-ins, on any of those.
    Layer(2, "packages", ("platform/packages/",)),
    # The game loop, which owns every part, with the component classes it builds scenes from and
    # the scene file reader.
    Layer(
        3,
        "loop",
        ("platform/core/Game.", "platform/core/ComponentRegistry.", "platform/scene/SceneLoader."),
    ),
    Layer(4, "state", ("state/",)),
    *[Layer(5, mode, (mode + "/",)) for mode in MODES],
    Layer(6, "app", ("app/",)),
]
# Folders outside the layers: their files may include any layer (though never in a loop).
FREE = ("tests/", "bench/")

SOURCE_SUFFIXES = {".hpp", ".cpp", ".h", ".cc"}
SKIPPED = {"build", ".git", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """The layer of a project-relative path (posix), or None."""
    best = None
    for layer in LAYERS:
        for prefix in layer.prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
                best = (prefix, layer)
    return best[1] if best else None


def sources(root):
    """The project's C++ files, as project-relative paths, leaving out build output and packages."""
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [name for name in subfolders if name not in SKIPPED]
        for name in files:
            if Path(name).suffix in SOURCE_SUFFIXES:
                found.append((Path(folder) / name).relative_to(root).as_posix())
    return sorted(found)


def includes(root, path):
    """(line number, included project path) for each quoted include that names a project file:
    from the root, or else from the including file's folder."""
    found = []
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        name = match.group(1)
        for candidate in (root / name, (root / path).parent / name):
            if candidate.is_file():
                found.append((number, candidate.resolve().relative_to(root.resolve()).as_posix()))
                break
    return found


def layer_faults(graph):
    faults = []
    for path, edges in graph.items():
        source = layer_of(path)
        if source is None:
            if not path.startswith(FREE):
                faults.append(f"{path}: in no layer (see LAYERS in tests/tools/check_includes.py)")
            continue
        for number, target_path in edges:
            target = layer_of(target_path)
            if target is None:
                faults.append(f"{path}:{number}: includes {target_path}, which is in no layer")
                continue
            if target == source or target.rank < source.rank:
                continue
            how = "up to" if target.rank > source.rank else "sideways to"
            faults.append(
                f"{path}:{number}: includes {target_path}: {source.name} (rank {source.rank}) "
                f"must not reach {how} {target.name} (rank {target.rank})"
            )
    return faults


def first_loop(graph):
    """A loop of files that include one another, from the first of them by name, or None. One at a
    time: once it is mended, the next run names the next."""
    predecessors = {path: {t for _, t in targets if t in graph} for path, targets in graph.items()}
    try:
        graphlib.TopologicalSorter(predecessors).prepare()
    except graphlib.CycleError as error:
        # Listed as each file's included file before it: read backwards, each includes the next.
        loop = error.args[1][::-1][:-1]
        first = loop.index(min(loop))
        loop = loop[first:] + loop[:first]
        return loop + [loop[0]]
    return None


def check(root):
    root = Path(root)
    graph = {path: includes(root, path) for path in sources(root)}
    faults = layer_faults(graph)
    loop = first_loop(graph)
    if loop:
        faults.append("include loop: " + " -> ".join(loop))
    return faults


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2]
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include faults; the layers are described in docs/engine.md, Layering")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
