#!/usr/bin/env python3
"""Writes scenes/generated/Parking.json, the parking scene with its five levels.

Every level is a lane along +z from its start point (level n at x = (n - 1) * 200), lined on both
sides by barriers (solid boxes tagged "barrier"), ending in a bay with its parking spot (a trigger
volume tagged "C"). The route's waypoints run from the start into the spot, clear of every
barrier, so a car following it parks without a touch; a driver who strays from it meets a wall.

  1: a straight lane, 5 m either side of the route, the spot at its end.
  2: a narrower lane with a pillar on the left; the route keeps right of it.
  3: two pillars, one each side; the route weaves between them.
  4: the spot in a side bay on the right; the route turns into it.
  5: a narrow lane into a bay whose spot stands between two parked cars (barriers too).

Each level also holds a trigger tagged "entry" on the lane and a cone (a solid box with its own
tag) beside it: neither counts for anything.

Level content sits under parents at the origin with no rotation, so positions mean the same
whether children inherit their parent's transform or not; the objects that move with a car
(its celebration effect, celebration camera and barrier warning) are given as offsets from it.

Run from the repository root:  python3 scenes/tools/make_parking.py
"""
import sys

sys.dont_write_bytecode = True  # no cache folder beside the generators
from scenelib import (BUTTON, PAVEMENT_Y, aim, binding, button, camera, check_clear, comp, dialog,
                      display, garage_controller, mirror, obj, on_street, place, route, run, sound,
                      street_slab, text)

LEVEL_SPACING = 200.0
LEVEL_COUNT = 5
# The garage's vehicles in its order (prices 0, 1500, 3000, 5000 and 8000 coins): the selected
# vehicle's index picks the car of the same index here.
CARS = ["Hatchback", "Sedan", "Pickup", "SportsCar", "Supercar"]
WALL_HALF_THICKNESS = 0.25
WALL_HALF_HEIGHT = 1.0
SPOT_HALF = [1.5, 1.0, 2.5]
MANAGER = "GamePlayParking"
# The lot every level is laid in: a paved surface around the lane and its bay, and buildings
# along both sides and across the far end, clear of the walls, the cone and the cameras that
# watch the car park. Across the lane (dx) the lot runs from LOT_LEFT to LOT_RIGHT; along it
# from LOT_MARGIN before the start to LOT_MARGIN beyond the end wall.
LOT_LEFT = -12.0
LOT_RIGHT = 20.0
LOT_MARGIN = 12.0
BUILDING_SETBACK = 4.0
BUILDING_DEPTH = 10.0
BUILDING_LENGTH = 20.0
BUILDING_HEIGHTS = [8.0, 12.0, 6.0, 15.0]
# How near the lot's buildings may come to the route: a car's half width and half a metre.
CAR_REACH = 1.5
PARKED_CAR_PAINT = [0.55, 0.6, 0.65]
CONE_PAINT = [1.0, 0.45, 0.1]
# The celebration camera, in the car's frame: ahead, to the right and above, looking back at it.
CELEBRATION_EYE = [4.0, 3.0, 8.0]


def box(name, tag, centre, half, trigger):
    return obj(name, tag=tag, pos=centre,
               components=[comp("BoxVolume", trigger=trigger, halfSize=[float(v) for v in half])])


def cone(pos):
    """A traffic cone: a solid box with a tag of its own, drawn as a cone."""
    o = box("Cone", "cone", pos, [0.4, 0.5, 0.4], trigger=False)
    o["components"].append(display("cone", [0.4, 0.5, 0.4], shape="cone", color=CONE_PAINT))
    return o


def labelled(name, action, label, icon=None, component=MANAGER, target=MANAGER, active=True,
             key=None):
    """A button with the player's words on it that runs one action, the manager's unless
    told."""
    return button(name, [binding(target, component, action)], active=active, label=label,
                  icon=icon, key=key)


class Level:
    """One level's content; positions are given along the lane (z) and across it (dx)."""

    def __init__(self, number):
        self.number = number
        self.x = (number - 1) * LEVEL_SPACING
        self.root = "Levels/Level%d" % number
        self.barriers = []
        self.waypoints = []
        self.spot = None

    def at(self, dx, z, y=0.0):
        return [self.x + dx, y, float(z)]

    def wall_z(self, dx, z0, z1):
        """A barrier along the lane at dx, from z0 to z1."""
        self.barrier([dx, (z0 + z1) / 2], [WALL_HALF_THICKNESS, (z1 - z0) / 2])

    def wall_x(self, z, dx0, dx1):
        """A barrier across the lane at z, from dx0 to dx1."""
        self.barrier([(dx0 + dx1) / 2, z], [(dx1 - dx0) / 2, WALL_HALF_THICKNESS])

    def barrier(self, centre, half, name=None):
        name = name or "Barrier%d" % len(self.barriers)
        self.barriers.append(box(name, "barrier", self.at(centre[0], centre[1]),
                                 [half[0], WALL_HALF_HEIGHT, half[1]], trigger=False))

    def parked_car(self, dx, z):
        self.barrier([dx, z], [1.0, 2.2], name="ParkedCar%d" % len(self.barriers))
        # A barrier to the rules, a car to the eye.
        self.barriers[-1]["components"].append(
            display("car", [1.0, 0.7, 2.2], color=PARKED_CAR_PAINT))

    def route(self, points):
        self.waypoints = [self.at(dx, z) for dx, z in points]

    def lot(self):
        """The paved lot and the buildings around it, up to the lane's far wall."""
        end = max(b["position"][2] + b["components"][0]["fields"]["halfSize"][2]
                  for b in self.barriers)
        z0, z1 = -LOT_MARGIN, end + LOT_MARGIN
        geometry = [street_slab("Lot", self.x + LOT_LEFT, self.x + LOT_RIGHT, z0, z1)]
        left = self.x + LOT_LEFT - BUILDING_SETBACK
        right = self.x + LOT_RIGHT + BUILDING_SETBACK
        for n, z in enumerate(range(int(z0), int(z1 - BUILDING_LENGTH) + 1,
                                    int(BUILDING_LENGTH + 4))):
            height = BUILDING_HEIGHTS[(n + self.number) % len(BUILDING_HEIGHTS)]
            geometry.append(on_street("BuildingLeft%d" % n, "building", left - BUILDING_DEPTH,
                                        left, z, z + BUILDING_LENGTH, height))
            geometry.append(on_street("BuildingRight%d" % n, "building", right,
                                        right + BUILDING_DEPTH, z, z + BUILDING_LENGTH, height + 3))
        far = z1 + BUILDING_SETBACK
        height = BUILDING_HEIGHTS[self.number % len(BUILDING_HEIGHTS)]
        geometry.append(on_street("BuildingEnd", "building", self.x + LOT_LEFT,
                                    self.x + LOT_RIGHT, far, far + BUILDING_DEPTH, height))
        check_clear(self.root, self.waypoints, geometry, CAR_REACH)
        return obj("Lot", children=geometry)

    def spot_at(self, dx, z):
        # Child 0 marks the spot and goes when the car parks; child 1 carries the animated arrow
        # whose animator stops then. Both are given as offsets from the spot.
        # The marker is the bay painted on the lot, its lines just inside the spot's box; the
        # arrow hangs over it.
        self.spot = obj("Spot", tag="C", pos=self.at(dx, z), components=[
            comp("BoxVolume", trigger=True, halfSize=SPOT_HALF)], children=[
            obj("Marker", components=[
                display("parking_bay", [SPOT_HALF[0], 0.01, SPOT_HALF[2]],
                        center=[0.0, PAVEMENT_Y + 0.01, 0.0])]),
            obj("Arrow", pos=[0, 2, 0], components=[comp("Animator", bools=["bounce"]),
                                                    display("arrow", [0.5, 0.6, 0.5])])])
        self.spot_dx, self.spot_z = dx, z

    def build(self):
        bystanders = self.spot_dx + 12
        return obj("Level%d" % self.number, active=False, children=[
            obj("Start", pos=self.at(0, 0)),
            route("Route", self.waypoints),
            self.spot,
            obj("Barriers", children=self.barriers),
            box("Entry", "entry", self.at(0, 8), [4.0, 2.0, 1.0], trigger=True),
            cone(self.at(-9, 10)),
            obj("Idle", pos=self.at(bystanders, self.spot_z)),
            obj("Claps", active=False, pos=self.at(bystanders, self.spot_z),
                components=[comp("Animator", bools=["clap"])]),
            self.lot(),
            # The level and its goal at the top left, shown while the level is.
            place(obj("LevelCard", children=[
                text("Name", "Parking %d" % self.number, style="heading"),
                text("Goal", "Park in the marked spot. Two barrier touches fail the level.")]),
                "top-left", (16, 64), (400, 150)),
        ])


def level1():
    lv = Level(1)
    lv.wall_z(-5, 0, 50)
    lv.wall_z(5, 0, 50)
    lv.wall_x(52, -5, 5)
    lv.spot_at(0, 45)
    lv.route([(0, 0), (0, 45)])
    return lv


def level2():
    lv = Level(2)
    lv.wall_z(-4.5, 0, 70)
    lv.wall_z(4.5, 0, 70)
    lv.wall_x(72, -4.5, 4.5)
    lv.barrier([-2.5, 30], [1.5, 1.5], name="Pillar")
    lv.spot_at(0, 64)
    lv.route([(0, 0), (0, 12), (2, 20), (2, 40), (0, 48), (0, 64)])
    return lv


def level3():
    lv = Level(3)
    lv.wall_z(-5, 0, 80)
    lv.wall_z(5, 0, 80)
    lv.wall_x(82, -5, 5)
    lv.barrier([-2.5, 25], [1.5, 1.5], name="PillarLeft")
    lv.barrier([2.5, 45], [1.5, 1.5], name="PillarRight")
    lv.spot_at(0, 74)
    lv.route([(0, 0), (0, 12), (2.5, 20), (2.5, 30), (-2.5, 40), (-2.5, 50), (0, 58), (0, 74)])
    return lv


def level4():
    lv = Level(4)
    # The right-hand wall opens on a side bay from z 42 to 58.
    lv.wall_z(-5, 0, 60)
    lv.wall_z(5, 0, 42)
    lv.wall_z(5, 58, 60)
    lv.wall_x(60, -5, 5)
    lv.wall_x(42, 5, 16)
    lv.wall_x(58, 5, 16)
    lv.wall_z(16, 42, 58)
    lv.spot_at(10, 50)
    lv.route([(0, 0), (0, 44), (4, 50), (10, 50)])
    return lv


def level5():
    lv = Level(5)
    # A narrow lane into a wider bay, the spot between two parked cars.
    lv.wall_z(-3.5, 0, 60)
    lv.wall_z(3.5, 0, 60)
    lv.wall_x(60, -8, -3.5)
    lv.wall_x(60, 3.5, 8)
    lv.wall_z(-8, 60, 72)
    lv.wall_z(8, 60, 72)
    lv.wall_x(72, -8, 8)
    lv.parked_car(-4.5, 66)
    lv.parked_car(4.5, 66)
    lv.spot_at(0, 66)
    lv.route([(0, 0), (0, 66)])
    return lv


def car(index, levels):
    # Parked in the garage row until the scene start places the chosen one; its children are
    # offsets from it: the celebration effect, the celebration camera and the barrier warning.
    return obj(CARS[index], active=False, pos=[-40.0 - 10 * index, 0, 0], rot=[0, 90, 0],
               components=[
                   comp("Rigidbody", drag=0.01),
                   garage_controller(index, 160.0 + 10 * index),
                   comp("Playerparking",
                        gameplayparking=MANAGER,
                        chance=["Canvas/UI/Chances/Chance1", "Canvas/UI/Chances/Chance2"],
                        idle=[lv.root + "/Idle" for lv in levels],
                        claps=[lv.root + "/Claps" for lv in levels])],
               children=[
                   obj("Celebration", active=False, pos=[0, 2, 0],
                       components=[comp("ParticleEffect", maxParticles=300)]),
                   camera("CelebrationCamera", active=False, pos=CELEBRATION_EYE,
                          rot=aim(CELEBRATION_EYE, [0.0, 0.3, 0.0]), fixed_shot=True),
                   place(obj("Warning", active=False, pos=[0, 2.5, 0],
                             components=[comp("Image", sprite="barrier_warning")], children=[
                                 text("Text", "You touched a barrier: once more fails the "
                                              "level.")]), "top", (0, 252), (560, 110))])


def canvas():
    switch = "Canvas/UI/ControlSwitch"
    # Both faces of the control switch in one place, left of the camera button.
    face = dict(anchor="top-right", offset=(16 + 2 * (BUTTON + 12), 152), size=(260, BUTTON))
    control_switch = obj("ControlSwitch", components=[
        comp("ArrowWheel", SteerControl="Canvas/UI/ControlSwitch/SteerControl",
             ArrowControl="Canvas/UI/ControlSwitch/ArrowControl")], children=[
        # Built for the steering wheel, a fresh start's style; the switch itself shows the button
        # of the style not in use whenever it comes into view.
        place(labelled("SteerControl", "steering", "Steering wheel", "wheel", "ArrowWheel",
                       switch, active=False), **face),
        place(labelled("ArrowControl", "Arrow", "Arrow buttons", "arrows", "ArrowWheel", switch),
              **face)])
    top_right = dict(anchor="top-right", size=(BUTTON, BUTTON))
    ui = place(obj("UI", children=[
        place(labelled("PauseBtn", "Pause", "Pause", "pause", key="Escape"), offset=(16, 152),
              **top_right),
        place(labelled("CameraBtn", "ChangeCamera", "Camera", "camera"),
              offset=(16 + BUTTON + 12, 152), **top_right),
        control_switch,
        place(text("Speedometer", "0", live="speed", style="big"), "top-right", (16, 60),
              (240, 80)),
        # The two barrier touches the level allows, drawn as hearts that go as they are used.
        place(obj("Chances", children=[
            obj("Chance1", components=[comp("Image", sprite="chance")]),
            obj("Chance2", components=[comp("Image", sprite="chance")])]),
            "top", (0, 72), (160, 60))]), driving=True)

    def result(name, heading, words, buttons, extra=()):
        return dialog(obj(name, active=False, children=[
            text("Title", heading, style="heading")] + ([text("Text", words)] if words else []) +
            list(extra) + buttons), (640, 420))
    return obj("Canvas", children=[
        ui,
        dialog(obj("Pausepanel", active=False, children=[
            text("Title", "Paused", style="heading"),
            labelled("ResumeBtn", "resume", "Resume", "play"),
            labelled("RestartBtn", "restart", "Retry", "retry"),
            labelled("HomeBtn", "home", "Home", "home"),
            labelled("ArrowsBtn", "setcontrolsarrow", "Arrow buttons", "arrows"),
            labelled("SteeringBtn", "setcontrolsStearing", "Steering wheel", "wheel")]),
            (640, 420)),
        result("Completepanel", "Level complete", None, [
            labelled("NextBtn", "next", "Next", "next"),
            labelled("RestartBtn", "restart", "Retry", "retry"),
            labelled("HomeBtn", "home", "Home", "home"),
            labelled("DoubleCoinsBtn", "coinsdouble", "Double coins", "video"),
            # The level-complete jingle plays as the panel shows.
            sound("LevelComplete", "level_complete", play_on_awake=True, cue="win",
                  caption="level complete")],
            [obj("Coins", components=[comp("Text", text="0", icon="coin")])]),
        result("Failpanel", "Level failed", "You touched the barriers twice.", [
            labelled("RestartBtn", "restart", "Retry", "retry"),
            labelled("HomeBtn", "home", "Home", "home"),
            labelled("RewardBtn", "rewardedads", "+100 coins", "video")]),
        dialog(obj("LoadingPanel", active=False, children=[
            obj("Label", components=[comp("Text", text="Loading\u2026", style="heading")])]),
            (420, 140)),
    ])


def scene():
    levels = [level1(), level2(), level3(), level4(), level5()]
    assert len(levels) == LEVEL_COUNT
    manager = obj(MANAGER, components=[
        comp("GamePlayParking",
             Level=[lv.root for lv in levels],
             startpositions=[lv.root + "/Start" for lv in levels],
             player=["player/" + name for name in CARS],
             Completepanel="Canvas/Completepanel",
             Failpanel="Canvas/Failpanel",
             Directional_Light="Directional_Light",
             Pausepanel="Canvas/Pausepanel",
             LoadingPanel="Canvas/LoadingPanel",
             UI="Canvas/UI",
             VHXCamera="VHXCamera",
             MirrorCamL="VHXCamera/MirrorCamL",
             MirrorCameraR="VHXCamera/MirrorCameraR",
             nextbtn="Canvas/Completepanel/NextBtn",
             musicc="Music",
             soundd="Sounds",
             clap="Sounds/Clap",
             victory="Sounds/Victory",
             lvlcomplete="Canvas/Completepanel/LevelComplete",
             totalcoins="Canvas/Completepanel/Coins")])
    return {"objects": [
        manager,
        obj("Directional_Light", rot=[50, -30, 0], components=[comp("Light", intensity=1.0)]),
        # Third person from the start; the mirror views belong to the first-person mode.
        obj("VHXCamera", components=[comp("VehicleCamera", mode=0, distance=6.0,
                                          rotationDamping=2.0)],
            children=[obj("Pivot", children=[camera("MainCamera", active=True)]),
                      mirror("MirrorCamL", active=False), mirror("MirrorCameraR", active=False)]),
        obj("Music", components=[comp("AudioSource", clip="parking_music", loop=True,
                                      playOnAwake=True, cue="music", caption="parking music")]),
        obj("Sounds", children=[sound("Clap", "clap", loop=True, cue="win", caption="applause"),
                                sound("Victory", "victory", cue="win", caption="you win")]),
        canvas(),
        obj("player", children=[car(i, levels) for i in range(len(CARS))]),
        obj("Levels", children=[lv.build() for lv in levels]),
    ]}


if __name__ == "__main__":
    run(scene, "Parking.json", gravity=True)
