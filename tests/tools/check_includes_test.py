#!/usr/bin/env python3
"""The include check on small trees of its own: what it lets pass and what it reports.

Run from anywhere:  python3 tests/tools/check_includes_test.py
"""
import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_includes  # noqa: E402


def tree(files):
    """A temporary project: {path: [included paths]}; each file includes its list in order."""
    root = tempfile.TemporaryDirectory()
    for path, included in files.items():
        file = Path(root.name) / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text("".join(f'#include "{name}"\n' for name in included))
    return root


class CheckIncludesTest(unittest.TestCase):
    def faults(self, files):
        with tree(files) as root:
            return check_includes.check(root)

    def test_includes_that_run_down_or_within_a_layer_pass(self):
        cases = {
            "down the engine's layers": {
                "platform/core/Component.hpp": [],
                "platform/physics/Rigidbody.hpp": ["platform/core/Component.hpp"],
                "platform/packages/Car.cpp": ["platform/physics/Rigidbody.hpp"],
            },
            "down the project's layers": {
                "platform/core/Game.hpp": [],
                "state/Keys.hpp": ["platform/core/Game.hpp"],
                "career/Player.cpp": ["state/Keys.hpp", "platform/core/Game.hpp"],
                "app/runner/Runner.cpp": ["career/Player.cpp"],
            },
            "the files named apart from their folder's layer": {
                "platform/scene/Schema.hpp": [],
                "platform/core/Component.cpp": ["platform/scene/Schema.hpp"],
                "platform/physics/Physics.hpp": [],
                "platform/core/Game.hpp": ["platform/physics/Physics.hpp"],
                "platform/scene/SceneLoader.cpp": ["platform/core/Game.hpp"],
            },
            "tests and benchmarks include anything": {
                "app/main.cpp": [],
                "tests/unit/Test.cpp": ["app/main.cpp"],
                "bench/Bench.cpp": ["tests/unit/Test.cpp"],
            },
            "a name from the including file's folder": {
                "state/Keys.hpp": [],
                "state/Rules.cpp": ["Keys.hpp"],
            },
            "a header that is not the project's": {"state/Rules.cpp": ["btBulletCollision.h"]},
        }
        for name, files in cases.items():
            with self.subTest(name):
                self.assertEqual(self.faults(files), [])

    def test_an_include_up_or_sideways_is_reported_with_its_file_and_line(self):
        cases = {
            "core up to physics": (
                {
                    "platform/physics/Physics.hpp": [],
                    "platform/core/Scene.cpp": [
                        "platform/core/Scene.hpp",
                        "platform/physics/Physics.hpp",
                    ],
                    "platform/core/Scene.hpp": [],
                },
                "platform/core/Scene.cpp:2: includes platform/physics/Physics.hpp: core (rank 0) "
                "must not reach up to physics (rank 1)",
            ),
            "physics sideways to components": (
                {
                    "platform/components/Text.hpp": [],
                    "platform/physics/Body.cpp": ["platform/components/Text.hpp"],
                },
                "platform/physics/Body.cpp:1: includes platform/components/Text.hpp: "
                "physics (rank 1) must not reach sideways to components (rank 1)",
            ),
            "the engine up to the game loop": (
                {
                    "platform/core/Game.hpp": [],
                    "platform/physics/Body.cpp": ["platform/core/Game.hpp"],
                },
                "platform/physics/Body.cpp:1: includes platform/core/Game.hpp: physics (rank 1) "
                "must not reach up to loop (rank 3)",
            ),
            "the engine up to state": (
                {"state/Keys.hpp": [], "platform/store/Store.cpp": ["state/Keys.hpp"]},
                "platform/store/Store.cpp:1: includes state/Keys.hpp: store (rank 1) "
                "must not reach up to state (rank 4)",
            ),
            "one mode sideways to another": (
                {"racing/Race.hpp": [], "career/Player.cpp": ["racing/Race.hpp"]},
                "career/Player.cpp:1: includes racing/Race.hpp: career (rank 5) "
                "must not reach sideways to racing (rank 5)",
            ),
            "a mode up to app": (
                {"app/Runner.hpp": [], "parking/Park.cpp": ["app/Runner.hpp"]},
                "parking/Park.cpp:1: includes app/Runner.hpp: parking (rank 5) "
                "must not reach up to app (rank 6)",
            ),
            "the engine into tests": (
                {
                    "tests/unit/support/Fixture.hpp": [],
                    "platform/core/Scene.cpp": ["tests/unit/support/Fixture.hpp"],
                },
                "platform/core/Scene.cpp:1: includes tests/unit/support/Fixture.hpp, "
                "which is in no layer",
            ),
        }
        for name, (files, fault) in cases.items():
            with self.subTest(name):
                self.assertEqual(self.faults(files), [fault])

    def test_a_file_outside_every_layer_is_reported(self):
        faults = self.faults({"platform/game/Loop.hpp": [], "tools/Tool.cpp": []})
        self.assertEqual(
            faults,
            [
                "platform/game/Loop.hpp: in no layer (see LAYERS in tests/tools/check_includes.py)",
                "tools/Tool.cpp: in no layer (see LAYERS in tests/tools/check_includes.py)",
            ],
        )

    def test_files_that_include_one_another_are_reported_as_a_loop(self):
        cases = {
            "two files": (
                {"state/A.hpp": ["state/B.hpp"], "state/B.hpp": ["state/A.hpp"]},
                ["include loop: state/A.hpp -> state/B.hpp -> state/A.hpp"],
            ),
            "three files, one of them in tests": (
                {
                    "tests/A.hpp": ["tests/B.hpp"],
                    "tests/B.hpp": ["tests/C.hpp", "tests/D.hpp"],
                    "tests/C.hpp": ["tests/A.hpp"],
                    "tests/D.hpp": [],
                },
                ["include loop: tests/A.hpp -> tests/B.hpp -> tests/C.hpp -> tests/A.hpp"],
            ),
            "a file that includes itself": (
                {"state/A.hpp": ["state/A.hpp"]},
                ["include loop: state/A.hpp -> state/A.hpp"],
            ),
            "found from any of its files": (
                {
                    "state/A.hpp": [],
                    "state/B.hpp": ["state/C.hpp"],
                    "state/C.hpp": ["state/D.hpp"],
                    "state/D.hpp": ["state/B.hpp", "state/A.hpp"],
                },
                ["include loop: state/B.hpp -> state/C.hpp -> state/D.hpp -> state/B.hpp"],
            ),
        }
        for name, (files, faults) in cases.items():
            with self.subTest(name):
                self.assertEqual(self.faults(files), faults)

    def test_the_command_fails_on_a_fault_and_passes_without(self):
        for files, status in (({"state/A.hpp": ["state/A.hpp"]}, 1), ({"state/A.hpp": []}, 0)):
            with tree(files) as root, contextlib.redirect_stdout(io.StringIO()) as out:
                self.assertEqual(check_includes.main(["check_includes.py", root]), status)
            self.assertEqual("include loop" in out.getvalue(), status == 1)


if __name__ == "__main__":
    unittest.main()
