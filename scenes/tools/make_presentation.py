#!/usr/bin/env python3
"""Writes scenes/generated/Presentation_demo.json, a showroom that holds one of each presentation
component so that each can be seen and checked alone, and offers add_to_racing(), the one call
with which the racing scene's generator dresses that scene with them.

The showroom: a vehicle stands on a round display stage at the origin, heading 150. The stage
camera orbits it with MobileDragCamera; it starts straight behind the stage along +z (heading 0)
and level (pitch 0), so its yaw and pitch both start at 0, and its first frame puts it 5 m from
the vehicle on the -z side, 1 m up, looking level 1 m above the vehicle's middle. Beside the
stage a floor strip scrolls its texture (ScrollUV, both speeds 0.5), a sign 8 m to the +x side turns to face the camera (FacePlayer), and
the caption types itself out (AutoTypeText, 0.2 s a character).

Run from the repository root:  python3 scenes/tools/make_presentation.py
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenelib import PAVEMENT_Y, comp, display, obj, run  # noqa: E402

CAPTION = "Drag to turn the car"
# The racing scene's level-0 instruction types out quickly: a sentence of sixty characters is
# read in three seconds, not twelve.
RACING_LETTER_PAUSE = 0.05
# Camera-facing distance boards along the race road (the road runs along +z from the grid at
# z = 0; the finishes stand at 1000, 1500 and 2000 m), beyond the left "fail" strip (x -24 to
# -16), where no car comes without having lost already.
RACING_BOARDS = [250.0, 500.0, 750.0, 1250.0, 1750.0]
BOARD_X = -27.0
POST_HALF = 0.2


def label(name, value, extra=None):
    return obj(name, components=[comp("Text", text=value)] + (extra or []))


BOARD_HALF = [1.5, 0.75, 0.05]
BOARD_CENTRE_Y = 2.5


def board(name, pos):
    """A sign that turns to face the camera: a board held above a car's roof on a post, so
    nothing driving runs into it. (No text label on it: the browser shows every label as part of
    the screen's interface.)"""
    post_bottom, post_top = PAVEMENT_Y, BOARD_CENTRE_Y - BOARD_HALF[1]
    post = obj("Post", pos=[0.0, (post_bottom + post_top) / 2, 0.0], components=[
        display("post", [0.08, (post_top - post_bottom) / 2, 0.08], shape="cylinder")])
    return obj(name, pos=pos, components=[
        comp("StaticCollider", kind="wall", halfSize=BOARD_HALF, center=[0.0, BOARD_CENTRE_Y, 0.0]),
        comp("FacePlayer")], children=[post])


def scrolling_surface(name, pos, half, speed_x, speed_y, kind):
    """A flat strip whose texture slides: its MeshRenderer carries the texture offset. kind is
    its geometry's: a "road" to stand on, or a "wall" where a road would give a flat world
    gravity."""
    return obj(name, pos=pos, components=[
        comp("StaticCollider", kind=kind, halfSize=half),
        comp("MeshRenderer"),
        comp("ScrollUV", scrollSpeed_X=speed_x, scrollSpeed_Y=speed_y)])


# The stage camera's look is raised this far above the vehicle's middle: enough to stand above
# the stage at its lowest pitch, low enough to keep the whole vehicle in the middle of the view.
STAGE_CAMERA_RAISE = 1.0


def showroom():
    # The stage's top is where the vehicle's wheels are, 0.7 m below the middle of its box.
    stage = obj("DisplayStage", pos=[0, 0, 0], components=[
        comp("StaticCollider", kind="road", shape="cylinder", halfSize=[4.0, 0.2, 4.0],
             center=[0.0, -0.9, 0.0])], children=[
        # Kinematic: the vehicle stands on the stage and nothing drives it.
        obj("Vehicle", pos=[0, 0, 0], rot=[0, 150, 0], components=[
            comp("Rigidbody", kinematic=True, halfSize=[0.9, 0.7, 2.1]),
            comp("VehicleController", topSpeed=180.0)])])
    camera = obj("StageCamera", pos=[0, STAGE_CAMERA_RAISE, 5], rot=[0, 180, 0], components=[
        comp("Camera", farClipPlane=300.0),
        comp("MobileDragCamera", target="DisplayStage/Vehicle",
             verticalOffset=STAGE_CAMERA_RAISE)])
    canvas = obj("Canvas", children=[label("Caption", CAPTION, [comp("AutoTypeText")])])
    return {"objects": [
        obj("Directional_Light", rot=[50, -30, 0], components=[comp("Light", intensity=1.0)]),
        stage,
        camera,
        # On the ground, where the wheels of a car of the default size stand.
        scrolling_surface("ScrollingFloor", [0, PAVEMENT_Y, -12], [12.0, 0.05, 4.0], 0.5, 0.5,
                          "road"),
        board("Sign", [8, 0, 0]),
        canvas,
    ]}


def find(objects, path):
    """The object at a path of names in a generated scene, or None."""
    found = None
    for name in path.split("/"):
        found = next((o for o in objects if o["name"] == name), None)
        if found is None:
            return None
        objects = found.get("children", [])
    return found


def add_to_racing(scene):
    """Dresses the racing scene: the level-0 instruction (shown once, after the intro) types
    itself out, a scrolling banner spans the grid, and distance boards along the road turn to
    face the camera."""
    instruction = find(scene["objects"], "Canvas/Instruction0/Text")
    if instruction is None:
        raise SystemExit("make_presentation: the racing scene has no Canvas/Instruction0/Text")
    instruction["components"].append(comp("AutoTypeText", letterPause=RACING_LETTER_PAUSE))
    boards = [board("Board%dm" % int(z), [BOARD_X, 0.0, z]) for z in RACING_BOARDS]
    banner = ([0.0, 6.0, 20.0], [12.0, 1.0, 0.05])
    scene["objects"].append(obj("Roadside", children=[
        scrolling_surface("GridBanner", banner[0], banner[1], 0.5, 0.0, "wall")] +
        banner_posts(*banner) + boards))


def banner_posts(centre, half):
    """The two posts a banner across the road stands on, from the ground to its top, just
    beyond its ends."""
    bottom, top = PAVEMENT_Y, centre[1] + half[1]
    posts = []
    for side, sign in (("Left", -1), ("Right", 1)):
        pos = [centre[0] + sign * (half[0] + POST_HALF), (bottom + top) / 2, centre[2]]
        posts.append(obj("BannerPost" + side, pos=pos, components=[
            display("post", [POST_HALF, (top - bottom) / 2, POST_HALF], shape="cylinder")]))
    return posts


if __name__ == "__main__":
    run(showroom, "Presentation_demo.json")
