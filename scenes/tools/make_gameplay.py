#!/usr/bin/env python3
"""Writes scenes/generated/GamePlay.json, the career scene with the content of all eight levels.

Every level is a straight road along +z from its start point (level n at x = (n - 1) * 500), with
its trigger volumes placed in driving order; the route's waypoints run from the start past the
finish to the end spot, so a car cruising along it meets the volumes in order. Volumes that a
clean run must not touch (wrong turns, side streets) stand beside the road at x + 30 or x - 30.

What a clean run meets, in driving order (volume names under Levels/LevelN, tags in brackets):
  1: Okay [Okay, brakes until OK], Checkpoint0, HintDh [Dh], Ind1 [Ind], Heart [heart],
     Checkpoint1, Ind2 [Ind], Heart1 [heart1], Checkpoint2, Ind3 [Ind], Checkpoint3, Checkpoint4,
     Finish [finish]; the left indicator is switched on before each Ind.
  2: TLight, Checkpoint5, HintDh2, LightOn, StopLine1 [Green] 60 m on (green 5 s after LightOn),
     Checkpoint6, LightOn2, StopLine2 [Green], RYGPng, Checkpoint7, Checkpoint8, Finish [finishL2].
  3: ArrowShow, Checkpoint9, SpeedL [brakes], SpeedLA, HintDh3, Checkpoint10, SpeedCamera
     [SpeedVoi, at most 50 km/h], Checkpoint11..13, Finish [finishL3]; beside it WrongTurn [Levfail].
  4: ArrowShow4, Checkpoint14, Peopleon, Walking [brakes; wait about 10 s for the crossing at
     z 80], GdJb, Checkpoint15, HintDh4, Checkpoint16, Checkpoint17, Finish [finishL4]; beside the
     road a Cone [GM].
  5: ArrowShow5, Checkpoint18, HintDh5, NoStandstillZone [S, 20 m], Well, Checkpoint19..21,
     Finish [finishL5].
  6: Checkpoint22, HintDh6, Take [brakes], Checkpoint23, the turn, UTGood, Checkpoint24,
     Checkpoint25, FinishingTag/Finish [finishL6, shown by UTGood].
  7: Checkpoint26, HintDh7, BoP, StopZone1 [StCh; stop 2.1 s], ExcellentBox [BCheck],
     InstructionNotFollow [InOtF] / GoodJobBox7 [Gdjobv], ClearBoxes1 [BoxD], Checkpoint27, the same
     with StopZone2 [StCh2] and the boxes ending in 1, ClearBoxes2 [BoxD1], Checkpoint28, Checkpoint29,
     Finish [finishL7].
  8: Checkpoint30, HintDh8, Checkpoint31..33, FinishV, Finish [finishL8]; beside the road
     WrongWay1 and WrongWay2 [Wrong].

Run from the repository root:  python3 scenes/tools/make_gameplay.py
"""
import sys

sys.dont_write_bytecode = True  # no cache folder beside the generators
from scenelib import (BUTTON, PAVEMENT_Y, REFERENCE, SHARED_VALUES, WALKWAY_HALF_WIDTH, aim,
                      binding, button, camera, check_clear, comp, dialog, display, follow,
                      garage_controller, image, kerb_run, mirror, obj, on_street, panel, place,
                      route, run, sound, street_slab, text, volume)

REFERENCE_SIZE = REFERENCE
LEVEL_SPACING = 500.0
OFF_ROAD = 30.0
CAR_COUNT = 5
# The street every level is driven on: a road 14 m wide around the route, kerbed on both sides,
# from behind the start (where the intro camera stands) to beyond the end spot. Side streets
# run out to the volumes and places beside the road (x +-30) so that whatever a level puts there
# stands on a road too; buildings line the street clear of the kerbs, the side streets and the
# cameras between them.
ROAD_HALF_WIDTH = 7.0
STREET_BEHIND_START = 30.0
STREET_BEYOND_END = 30.0
SIDE_STREET_HALF_WIDTH = 6.0
SIDE_STREET_REACH = OFF_ROAD + 12.0
CROSSING_HALF_WIDTH = 3.0
BUILDING_SETBACK = 6.0
BUILDING_DEPTH = 12.0
BUILDING_LENGTH = 24.0
BUILDING_GAP = 8.0
BUILDING_HEIGHTS = [9.0, 14.0, 7.0, 18.0, 11.0]
# How near the street's solids may come to a route or a place a car is put: a car's half width and
# half a metre.
CAR_REACH = 1.5
# The places a car is put at besides the volumes it enters.
CAR_PLACES = ("Start", "EndSpot", "L3Pos", "posL_5")


# First and last checkpoint index of each level's range in the chain, from the table the rule
# checker is built with.
CHECKPOINT_RANGES = [tuple(r) for r in SHARED_VALUES["careerCheckpointRanges"]]
assert len(CHECKPOINT_RANGES) == 8, "shared_values.json must give one checkpoint range per level"


def on_players(action):
    """A driving button reaches the Player of every car; only the active car's acts on it."""
    return [binding("Vhxplayer/Car%d" % i, "Player", action) for i in range(CAR_COUNT)]


def on_manager(action):
    return binding("GameManager", "GameManager", action)


def retry():
    return binding("GameManager", "Game_Play", "SceneChange")


class Level:
    """Collects one level's content; positions are given along the road (z) and across it (dx)."""

    def __init__(self, number):
        self.number = number
        self.x = (number - 1) * LEVEL_SPACING
        self.root = "Levels/Level%d" % number
        self.children = []
        self.waypoints = []
        self.geometry = []
        # The intro camera looks at the car on its start from behind, to the side and above.
        eye = [self.x + 6.0, 4.0, -14.0]
        self.add(camera("StartCam_L%d" % number, active=False, pos=eye,
                        rot=aim(eye, self.at(0)), fixed_shot=True))

    def at(self, z, dx=0.0):
        return [self.x + dx, 0.0, float(z)]

    def add(self, o):
        self.children.append(o)
        return "%s/%s" % (self.root, o["name"])

    def gate(self, name, tag, z, dx=0.0, half=None, active=True, look=None):
        """A trigger volume across the road; look: what the player sees there (a display())."""
        return self.add(volume(name, tag, self.at(z, dx), half, active,
                               [look] if look else None))

    def route(self, points):
        self.waypoints = points

    def street(self, end, side_streets=(), crossings=(), left=-ROAD_HALF_WIDTH,
               right=ROAD_HALF_WIDTH):
        """The level's street from behind the start to z end, between dx left and right.
        side_streets are (z, side) pairs, side -1 for the left and 1 for the right; crossings are
        the z where people walk across (the kerbs open there, and the road for their path)."""
        start = -STREET_BEHIND_START
        x0, x1 = self.x + left, self.x + right
        geometry, at = [], start
        for z in list(crossings) + [end + WALKWAY_HALF_WIDTH]:
            name = "Road%d" % len(geometry) if crossings else "Road"
            geometry.append(street_slab(name, x0, x1, at, z - WALKWAY_HALF_WIDTH))
            at = z + WALKWAY_HALF_WIDTH
        spans = [(z - CROSSING_HALF_WIDTH, z + CROSSING_HALF_WIDTH) for z in crossings]
        gaps = {-1: list(spans), 1: list(spans)}
        for n, (z, side) in enumerate(side_streets):
            near, far = (x1, self.x + side * SIDE_STREET_REACH) if side > 0 else \
                (self.x - SIDE_STREET_REACH, x0)
            geometry.append(street_slab("SideStreet%d" % n, min(near, far), max(near, far),
                                 z - SIDE_STREET_HALF_WIDTH, z + SIDE_STREET_HALF_WIDTH))
            gaps[side].append((z - SIDE_STREET_HALF_WIDTH, z + SIDE_STREET_HALF_WIDTH))
        geometry += kerb_run("KerbLeft", x0, start, end, gaps[-1])
        geometry += kerb_run("KerbRight", x1, start, end, gaps[1])
        for side, kerb in ((-1, x0), (1, x1)):
            geometry += self.buildings(side, kerb, start, end, gaps[side])
        self.geometry = geometry

    def buildings(self, side, kerb, start, end, gaps):
        """A row of buildings set back from the kerb at x kerb, in the blocks the gaps leave."""
        near = kerb + side * BUILDING_SETBACK
        far = near + side * BUILDING_DEPTH
        row, z = [], start
        while z + BUILDING_LENGTH <= end:
            z1 = z + BUILDING_LENGTH
            margin = BUILDING_GAP / 2
            clash = next((g for g in gaps if g[0] - margin < z1 and z < g[1] + margin), None)
            if clash:
                z = clash[1] + BUILDING_GAP / 2
                continue
            name = "Building%s%d" % ("Left" if side < 0 else "Right", len(row))
            height = BUILDING_HEIGHTS[(len(row) + self.number) % len(BUILDING_HEIGHTS)]
            row.append(on_street(name, "building", min(near, far), max(near, far), z, z1, height))
            z = z1 + BUILDING_GAP
        return row

    def places(self):
        """Where a car drives through or is put: its volumes, the bodies it may meet and the
        named places."""
        found = []

        def walk(o):
            kinds = {c["type"] for c in o.get("components", [])}
            if "position" in o and (kinds & {"BoxVolume", "Rigidbody"} or o["name"] in CAR_PLACES):
                found.append(o["position"])
            for c in o.get("children", []):
                walk(c)
        for o in self.children:
            walk(o)
        return found

    def build(self):
        check_clear(self.root, self.waypoints, self.geometry, CAR_REACH)
        for place in self.places() + [self.at(0)]:
            check_clear(self.root, [place, place], self.geometry, CAR_REACH)
        # The street and the rule card come last: the level's other children keep their places.
        return obj("Level%d" % self.number, active=False,
                   children=[obj("Start", pos=self.at(0)), route("Route", self.waypoints)] +
                   self.children + [obj("Street", children=self.geometry),
                                    rule_card(self.number)])


# Each level's rule, in the words its card shows while the level runs (a child of the level, so
# it shows exactly while the level does).
RULES = [
    "Switch on the left indicator ◀ before each of the three gates. Two misses fail the level.",
    "Stop at a red light and go on green: wait for the countdown. Two red lights fail the level.",
    "Keep to 50 km/h or less: a speed camera stands past the limit sign. Stay on the road.",
    "Stop for the people crossing, then drive on. Hitting anyone fails the level.",
    "Keep moving through the marked stretch: standing still there fails the level.",
    "Drive to the end of the road, make a U-turn and come back to the finish.",
    "Stop at each stop line until GO shows, then drive on. Passing without stopping fails.",
    "Stay on the main road: never turn into a one-way street. Two wrong turns fail the level.",
]


# The rule card reaches down to y 240 of the reference screen; the notices start below it.
RULE_CARD_HEIGHT = 176
NOTICE_Y = 64 + RULE_CARD_HEIGHT + 8


def rule_card(number):
    """The level's rule, at the top left under the advert banner."""
    return place(panel("RuleCard", active=True, children=[
        text("Level", "Level %d" % number, style="heading"),
        text("Rule", RULES[number - 1])]), "top-left", (16, 64), (420, RULE_CARD_HEIGHT))


def notice(name, words, heading=None, y=NOTICE_Y, width=560, children=(), active=False):
    """A message the game shows for a moment (a warning, a bonus): across the top middle, under
    the rule card's bottom edge and over nothing a player presses."""
    lines = ([text("Heading", heading, style="heading")] if heading else []) + [text("Text", words)]
    return place(panel(name, active=active, children=lines + list(children)), "top", (0, y),
                 (width, 110 if heading else 80))


def checkpoint_ring():
    """The ring a checkpoint shows across the road: where to drive next."""
    return display("checkpoint", [ROAD_HALF_WIDTH - 1.0, 3.0, 0.2])


def road_line(kind):
    """A line painted across the road at a volume: the finish (checkered) or a stop line."""
    return display(kind, [ROAD_HALF_WIDTH, 0.01, 0.6 if kind == "stop_line" else 1.2],
                   center=[0.0, PAVEMENT_Y + 0.01, 0.0])


def checkpoints(level, zs, dx=0.0):
    first, last = CHECKPOINT_RANGES[level.number - 1]
    assert len(zs) == last - first + 1, "level %d needs %d markers" % (level.number, last - first + 1)
    paths = []
    for i, z in enumerate(zs):
        index = first + i
        # The level shows the first marker of its range; the checkpoint rule switches the rest.
        paths.append(level.gate("Checkpoint%d" % index, "enemy", z, dx, active=(i == 0),
                                look=checkpoint_ring()))
    return paths


def finish_area(level, tag, z, crowds, target_tag="Target2", dx=0.0, target_rot=0.0, parent=None):
    """The finish volume, the end spot the car glides to, the two crowds and the ending camera."""
    quiet, clapping, ending_camera = crowds
    finish = volume("Finish", tag, level.at(z, dx), extra=[road_line("finish_line")])
    step = 12.0 if target_rot == 0.0 else -12.0
    spot = obj("EndSpot", tag=target_tag, pos=level.at(z + step, dx), rot=[0, target_rot, 0])
    if parent is None:
        level.add(finish)
    else:
        parent.setdefault("children", []).append(finish)
    level.add(spot)
    level.add(obj(quiet, pos=level.at(z, dx + 12)))
    level.add(obj(clapping, active=False, pos=level.at(z, dx + 12),
                  components=[comp("Animator", bools=["clap"])]))
    # The ending camera watches the car glide to its end spot, from beside and above it.
    eye = level.at(z + step + 8, dx + 10)
    eye[1] = 3.0
    level.add(camera(ending_camera, active=False, pos=eye, rot=aim(eye, level.at(z + step, dx)),
                     fixed_shot=True))


def hint(level, name, tag, hint_object, z):
    level.gate(name, tag, z)
    level.add(obj(hint_object, active=False, pos=level.at(z + 10, 6)))


def level1():
    lv = Level(1)
    lv.gate("Okay", "Okay", 15)
    cps = checkpoints(lv, [30, 80, 120, 160, 180])
    hint(lv, "HintDh", "Dh", "Propobjapk", 45)
    lv.gate("Ind1", "Ind", 60)
    lv.gate("Heart", "heart", 66)
    lv.gate("Ind2", "Ind", 100)
    lv.gate("Heart1", "heart1", 106)
    lv.gate("Ind3", "Ind", 140)
    finish_area(lv, "finish", 200, ["WithoutClaping", "ClapingPublic", "EndCamera2"], "Target")
    # The rule checker's OK only releases the car; the button closes its panel itself.
    lv.add(dialog(panel("OkayPanel", children=[
        text("Heading", "Indicator gates ahead", style="heading"),
        text("Text", "Read the rule card at the top left: press Indicator ◀ before each "
                     "gate. Then press OK and drive on."),
        button("OkBtn", on_players("OkayBtn"), label="OK",
               switch=dict(hide=["Levels/Level1/OkayPanel"]))]), (640, 380)))
    lv.add(notice("BonusPointPanel", "You signalled left before the gate.", "Good job!"))
    lv.route([lv.at(0), lv.at(230)])
    lv.street(230 + STREET_BEYOND_END)
    return lv, cps


# A traffic light by the road: a housing on its pole with three lamps, red on top, facing the
# cars that come along +z; the game lights a lamp by showing its object.
LAMP_COLOURS = {"Red": [1.0, 0.19, 0.19, 1.0], "Yellow": [1.0, 0.82, 0.19, 1.0],
                "Green": [0.19, 1.0, 0.38, 1.0]}
LIGHT_TOP = PAVEMENT_Y + 5.2
LAMP_HALF = 0.3


def traffic_light(suffix, lamp_z, lv):
    housing = display("traffic_light", [0.4, 1.0, 0.25], center=[0.0, LIGHT_TOP - 1.0, 0.0])
    lamps = [obj(colour + suffix, active=False, components=[
        display("lamp", [LAMP_HALF] * 3, shape="sphere", color=LAMP_COLOURS[colour],
                center=[0.0, LIGHT_TOP - 0.35 - 0.65 * i, -0.3])])
        for i, colour in enumerate(("Red", "Yellow", "Green"))]
    return obj("TrafficLight" + ("2" if suffix else "1"), pos=lv.at(lamp_z, 6),
               components=[housing], children=lamps)


def lamps(suffix):
    return [image(colour + "Png" + suffix, "lamp-" + colour.lower(), active=False)
            for colour in ("Red", "Yellow", "Green")]


# The lights on screen, at the top right under the speedometer: the light now running (its lit
# lamp, with the first light's countdown), and below it the second light's countdown, which is
# shown from the start with a word about that light. The first light's display and the second
# light's lamps share the upper place: the first is hidden at its stop line, before the second
# light's lamps come on.
LIGHT_PLACE = dict(anchor="top-right", offset=(16, 250), size=(240, 176))
SECOND_LIGHT_PLACE = dict(anchor="top-right", offset=(16, 434), size=(240, 112))


def countdown(suffix, names, lamp_images=(), waiting="Traffic light ahead", where=LIGHT_PLACE):
    four, three, two, one = names
    return place(panel("AllNumbers" + suffix, active=True, children=list(lamp_images) + [
        text("YNumber1" + suffix, waiting),
        text(four, "4", active=False, style="big"), text(three, "3", active=False, style="big"),
        text(two, "2", active=False, style="big"), text(one, "1", active=False, style="big"),
        text("GoText" + suffix, "GO!", active=False, style="big"),
        text("WarningSP" + suffix, "Wait for green", active=False)]), **where)


def level2():
    lv = Level(2)
    # Level 2's own chase camera follows the player's car, its lens off: the view is the vehicle
    # camera's, as in every level, so the camera button (which steps the vehicle camera through
    # its modes) changes what the player sees here too. The ending still switches it off.
    lv.add(camera("VHXCamera2", active=True, enabled=False, pos=lv.at(-6), extra=[follow()]))
    lv.add(panel("VHXCanvas2", active=True))
    lv.gate("TLight", "TLight", 15)
    cps = checkpoints(lv, [30, 140, 250, 270])
    hint(lv, "HintDh2", "Dh2", "Propobjapk1", 45)
    lv.gate("LightOn", "LightOn", 60)
    lv.add(traffic_light("", 120, lv))
    lv.gate("StopLine1", "Green", 120, look=road_line("stop_line"))
    lv.gate("LightOn2", "LightOn2", 160)
    lv.add(traffic_light("1", 220, lv))
    lv.gate("StopLine2", "Green", 220, look=road_line("stop_line"))
    lv.gate("RYGPng", "RYGPng", 235)
    finish_area(lv, "finishL2", 290, ["WithoutClaping1", "ClapingPublic1", "EndCamera"])
    # The light display shows the light now running. The first light's images stand with its
    # countdown, which its stop line hides for good (the first light stays green); the second
    # light's images sit in their own panel inside the display, which "LightOn2" shows again.
    lv.add(notice("TLightPanel", "Stop at the line while the light is red; go on green.",
                  "Traffic light ahead"))
    lv.add(place(panel("TrafficLightPngPanel", active=True, children=[
        panel("TrafficLightPngPanel1", active=True, children=lamps("1"))]), **LIGHT_PLACE))
    lv.add(countdown("", ["Number4", "Number3", "Number2", "Number1"], lamps("")))
    lv.add(countdown("1", ["Number44", "Number33", "Number22", "Number11"],
                     waiting="A second light further on", where=SECOND_LIGHT_PLACE))
    lv.add(notice("ExcellentPanel", "You waited for the green light.", "Excellent!"))
    lv.add(notice("TLNotFollowPanel", "You drove through a red light. Once more fails the level.",
                  "Red light!"))
    lv.route([lv.at(0), lv.at(320)])
    lv.street(320 + STREET_BEYOND_END)
    return lv, cps


def level3():
    lv = Level(3)
    lv.gate("ArrowShow", "ArrowShow", 15)
    cps = checkpoints(lv, [30, 90, 140, 160, 180])
    lv.gate("SpeedL", "SpeedL", 45)
    lv.gate("SpeedLA", "SpeedLA", 60)
    hint(lv, "HintDh3", "Dh3", "Propobjapk3", 75)
    lv.gate("SpeedCamera", "SpeedVoi", 120)
    # A wrong turn off the road fails the level at once.
    lv.gate("WrongTurn", "Levfail", 100, OFF_ROAD)
    lv.add(obj("L3Pos", pos=lv.at(120, -OFF_ROAD)))
    finish_area(lv, "finishL3", 200, ["WithoutClaping3", "ClapingPublic3", "endingCam3"])
    lv.add(obj("ArrowSign2", active=False, pos=lv.at(20, 6)))
    lv.add(obj("LeftSign1", pos=lv.at(25, 6)))
    lv.add(notice("SpeedLImit50Panel", "Keep to 50 km/h or less from here. Press Gas to go on.",
                  "Speed limit 50", y=360))
    lv.add(notice("speedLimitExceeded", "Slow down to 50 km/h or less!", "Too fast!"))
    lv.route([lv.at(0), lv.at(230)])
    # The wrong turn and the place the speed camera sends the car to are side streets.
    lv.street(230 + STREET_BEYOND_END, [(100, 1), (120, -1)])
    return lv, cps


def level4():
    lv = Level(4)
    lv.gate("ArrowShow4", "ArrowShow4", 15)
    cps = checkpoints(lv, [30, 115, 145, 160])
    lv.gate("Peopleon", "Peopleon", 45)
    lv.gate("Walking", "Walking", 60)
    # Two pedestrians cross the road at z 80 from left to right and wait on the far side.
    crossing = obj("CrossingPath", children=[obj("P0", pos=lv.at(80, -8)),
                                             obj("P1", pos=lv.at(80, 9))])
    lv.add(crossing)

    def pedestrian(name, dx):
        return obj(name, tag="falld", pos=lv.at(80, dx), components=[
            comp("Rigidbody", kinematic=True, halfSize=[0.4, 0.9, 0.4]),
            comp("PathFollower", route=lv.root + "/CrossingPath", speed=1.4, loop=False),
            comp("Animator", bools=["Fall"])])
    lv.add(obj("PeopleW", active=False, children=[pedestrian("Pedestrian1", -8),
                                                   pedestrian("Pedestrian2", -13)]))
    lv.gate("GdJb", "GdJb", 100)
    hint(lv, "HintDh4", "Dh4", "Propobjapk4", 130)
    # A cone beside the road: hit, it is cleared away 4 s later.
    lv.add(obj("Cone", tag="GM", pos=lv.at(50, OFF_ROAD),
               components=[comp("Rigidbody", kinematic=True, halfSize=[0.3, 0.4, 0.3])]))
    finish_area(lv, "finishL4", 180, ["WithoutClaping4", "ClapingPublic4", "endingCam4"])
    lv.add(obj("ArrowSigns", active=False, pos=lv.at(20, 6)))
    lv.add(notice("walkingPeoplePanel", "Wait until they have crossed, then press Gas.",
                  "People crossing"))
    lv.route([lv.at(0), lv.at(210)])
    # The cone stands in a side street; the people cross the road at z 80.
    lv.street(210 + STREET_BEYOND_END, [(50, 1)], crossings=[80])
    return lv, cps


def level5():
    lv = Level(5)
    lv.gate("ArrowShow5", "ArrowShow5", 15)
    cps = checkpoints(lv, [30, 115, 130, 145])
    hint(lv, "HintDh5", "Dh5", "Propobjapk5", 45)
    # The no-standstill zone: 20 m of road on which the car must keep moving.
    lv.gate("NoStandstillZone", "S", 70, half=[4.0, 2.0, 10.0])
    lv.gate("Well", "Well", 100)
    lv.add(obj("posL_5", pos=lv.at(70, -OFF_ROAD)))
    finish_area(lv, "finishL5", 165, ["WithoutClaping5", "ClapingPublic5", "endingCam5"])
    lv.add(obj("ArrowSigns5", active=False, pos=lv.at(20, 6)))
    lv.route([lv.at(0), lv.at(195)])
    lv.street(195 + STREET_BEYOND_END, [(70, -1)])
    return lv, cps


def level6():
    lv = Level(6)
    back = 12.0  # the return lane, across the turning circle
    cps_out = [lv.gate("Checkpoint22", "enemy", 15)]
    hint(lv, "HintDh6", "Dh6", "Propobjapk6", 30)
    lv.gate("Take", "Take", 50)
    cps_out.append(lv.gate("Checkpoint23", "enemy", 70, active=False))
    lv.gate("UTGood", "UTGood", 80, back)
    cps_back = [lv.gate("Checkpoint24", "enemy", 60, back, active=False),
                lv.gate("Checkpoint25", "enemy", 40, back, active=False)]
    # The finish only exists once the U-turn has been praised.
    finishing = obj("FinishingTag", active=False)
    finish_area(lv, "finishL6", 20, ["WithoutClaping6", "ClapingPublic6", "endingCam6"], "Target2",
                back, 180.0, parent=finishing)
    lv.add(finishing)
    lv.add(obj("PropobjP", active=False, pos=lv.at(20, back + 6)))
    lv.add(notice("UTurnPanel", "Turn round at the end of the road. Press Gas to go on.",
                  "Make a U-turn"))
    lv.route([lv.at(0), lv.at(100), lv.at(108, back / 2), lv.at(100, back), lv.at(-10, back)])
    # One wide street holds both lanes and the turning circle beyond z 100.
    lv.street(108 + STREET_BEYOND_END, right=back + 10.0)
    return lv, cps_out + cps_back


def stop_line(lv, suffix, zone_z, zone_tag, box_names, boxd_tag):
    excellent, good, not_followed = box_names
    lv.gate("StopZone" + suffix, zone_tag, zone_z, half=[4.0, 2.0, 8.0])
    # Passing the line without stopping runs into the check just behind the zone.
    lv.gate(excellent, "BCheck", zone_z + 20)
    lv.gate(not_followed, "InOtF", zone_z + 30)
    lv.gate(good, "Gdjobv", zone_z + 30, active=False)
    lv.gate("ClearBoxes" + suffix, boxd_tag, zone_z + 45)


def level7():
    lv = Level(7)
    cps = checkpoints(lv, [15, 130, 220, 235])
    hint(lv, "HintDh7", "Dh7", "Propobjapk7", 30)
    lv.gate("BoP", "BoP", 45)
    stop_line(lv, "1", 70, "StCh", ["ExcellentBox", "GoodJobBox7", "InstructionNotFollow"], "BoxD")
    stop_line(lv, "2", 160, "StCh2", ["ExcellentBox1", "GoodJobBox71", "InstructionNotFollow1"],
              "BoxD1")
    finish_area(lv, "finishL7", 255, ["WithoutClaping7", "ClapingPublic7", "endingCam7"])
    lv.add(obj("ArrowSign7", active=False, pos=lv.at(50, 6)))
    lv.add(notice("PleaseStopPanelLev7", "Stop the car at the line and wait.", "Stop!"))
    lv.add(notice("GoPanelLev7", "You stopped: drive on.", "GO!", y=360))
    lv.route([lv.at(0), lv.at(285)])
    lv.street(285 + STREET_BEYOND_END)
    return lv, cps


def level8():
    lv = Level(8)
    cps = checkpoints(lv, [15, 50, 90, 130])
    hint(lv, "HintDh8", "Dh8", "Propobjapk8", 30)
    # Two one-way side streets, entered the wrong way.
    lv.gate("WrongWay1", "Wrong", 70, OFF_ROAD)
    lv.gate("WrongWay2", "Wrong", 110, -OFF_ROAD)
    lv.gate("FinishV", "FinishV", 150)
    finish_area(lv, "finishL8", 170, ["WithoutClaping8", "ClapingPublic8", "endingCam8"])
    lv.add(notice("VoilationPanelLev8", "That street is one-way. Twice fails the level.",
                  "Wrong way!", children=[
                      obj("Red_X_Pngs", components=[comp("Animator", enabled=False,
                                                         bools=["cross"]),
                                                    comp("Image", sprite="cross")])]))
    lv.route([lv.at(0), lv.at(200)])
    # The one-way side streets.
    lv.street(200 + STREET_BEYOND_END, [(70, 1), (110, -1)])
    return lv, cps


def find(levels, name):
    """The path of the object called name inside the level contents."""
    def walk(o, path):
        here = path + "/" + o["name"]
        if o["name"] == name:
            return here
        for c in o.get("children", []):
            found = walk(c, here)
            if found:
                return found
        return None
    for lv in levels:
        found = walk(lv.build(), "Levels")
        if found:
            return found
    raise KeyError(name)


# What each sound is, for the client that plays and captions it: its kind and its words. The
# clips keep their names (the trace reports them).
def sound_meaning(name):
    table = [("LevelFailAudio", "warning", "level failed"), ("BonusAudio", "win", "checkpoint"),
             ("winClappingAudio", "win", "applause"), ("winAudio", "win", "you win"),
             ("UseLeftIndAudio", "cue", "use the left indicator"),
             ("GoodJobAudio", "win", "good job"),
             ("InsNotFollowAudio", "warning", "instruction not followed"),
             ("ReplayAudio", "warning", "try again"), ("WarningSound", "warning", "get ready"),
             ("GoAudio", "cue", "go"), ("Go", "cue", "go"), ("Excellent", "win", "excellent"),
             ("TrafficLightNotFAudio", "warning", "red light"),
             ("SpeedLimit50", "cue", "speed limit 50"),
             ("speedLimitExceededAudio", "warning", "too fast"),
             ("PedestrianCAudio", "cue", "people crossing"), ("MandieSound", "warning", "crash"),
             ("TakeAU_Turn", "cue", "make a U-turn"), ("PleaseStopAudio", "cue", "please stop"),
             ("WarningAudioLev8", "warning", "wrong way")]
    for prefix, cue, caption in table:
        if name.startswith(prefix):
            return cue, caption
    raise KeyError(name)


def level_sound(name):
    cue, caption = sound_meaning(name)
    return sound(name, cue=None if cue == "cue" else cue, caption=caption)


def level_sounds():
    names = [
        "LevelFailAudio",
        "BonusAudio", "BonusAudioL2", "BonusAudio3", "BonusAudio4", "BonusAudio5", "BonusAudio6",
        "BonusAudio7", "BonusAudio8",
        "winAudio", "winAudio2", "winAudio3", "winAudio4", "winAudio5", "winAudio6", "winAudio7",
        "winAudio8",
        "winClappingAudio", "winClappingAudio2", "winClappingAudio3", "winClappingAudio4",
        "winClappingAudio5", "winClappingAudio6", "winClappingAudio7", "winClappingAudio8",
        "UseLeftIndAudio", "GoodJobAudio", "InsNotFollowAudio", "ReplayAudio",
        "WarningSound", "Go", "WarningSound1", "Go1", "Excellent", "TrafficLightNotFAudio",
        "SpeedLimit50", "speedLimitExceededAudio",
        "PedestrianCAudio", "GoodJobAudio4", "MandieSound",
        "GoodJobAudio5",
        "TakeAU_Turn", "GoodJobAudio6",
        "PleaseStopAudio", "GoAudio7", "InsNotFollowAudioLev7", "GoodJobAudio7",
        "WarningAudioLev8", "GoodJobAudio8",
    ]
    return names


def player_fields(car_path, levels, cps):
    fields = {"Game": "GameManager", "Checkpoints": cps,
              "Effects": car_path + "/Effects"}
    shared = {
        "loooading": "Canvas/LoadingPanel",
        "LevelFailPanel1": "Canvas/LevelFailPanel1",
        "YouWinPanel": "Canvas/LevelCompletePanel/YouWinPanel",
        "YouWinPanel2": "Canvas/LevelCompletePanel/YouWinPanel2",
        "VHXCanvas": "Canvas/Vhxcanvas/VHXCanvas",
        "VHXCamera": "VHXCamera",
        "BGMusic": "Music/BGMusic",
        "UIMusic": "Music/UIMusic",
        "KMHLabelNumber": "Canvas/Vhxcanvas/KMHLabelNumber",
        "IndicatorData": "Canvas/Vhxcanvas/VHXCanvas/IndicatorData",
        "Heart": "Canvas/Vhxcanvas/Heart",
        "Heart1": "Canvas/Vhxcanvas/Heart/Heart1",
        "Heart2": "Canvas/Vhxcanvas/Heart/Heart2",
        "WarningPanel": "Canvas/WarningPanel",
        "GoodJobPanelL5": "Canvas/GoodJobPanelL5",
        "GoodJobPanelL6": "Canvas/GoodJobPanelL6",
    }
    fields.update(shared)
    for name in ["Left_Ind_Btn_On", "Left_Ind_Btn_Off", "Right_Ind_Btn_On", "Right_Ind_Btn_Off",
                 "Back_L_Png", "Back_R_Png", "Indicator_Sound"]:
        fields[name] = "Canvas/Vhxcanvas/VHXCanvas/IndicatorData/" + name
    for name in level_sounds():
        fields[name] = "Sounds/" + name
    in_levels = [
        "Propobjapk", "Propobjapk1", "Propobjapk3", "Propobjapk4", "Propobjapk5", "Propobjapk6",
        "Propobjapk7", "Propobjapk8",
        "WithoutClaping", "WithoutClaping1", "WithoutClaping3", "WithoutClaping4",
        "WithoutClaping5", "WithoutClaping6", "WithoutClaping7", "WithoutClaping8",
        "ClapingPublic", "ClapingPublic1", "ClapingPublic3", "ClapingPublic4", "ClapingPublic5",
        "ClapingPublic6", "ClapingPublic7", "ClapingPublic8",
        "EndCamera2", "EndCamera", "endingCam3", "endingCam4", "endingCam5", "endingCam6",
        "endingCam7", "endingCam8", "VHXCamera2", "VHXCanvas2",
        "OkayPanel", "BonusPointPanel",
        "TLightPanel", "Red", "Yellow", "Green", "TrafficLightPngPanel", "RedPng", "YellowPng",
        "GreenPng", "AllNumbers", "YNumber1", "Number4", "Number3", "Number2", "Number1",
        "GoText", "WarningSP", "Red1", "Yellow1", "Green1", "TrafficLightPngPanel1", "RedPng1",
        "YellowPng1", "GreenPng1", "AllNumbers1", "YNumber11", "Number44", "Number33",
        "Number22", "Number11", "GoText1", "WarningSP1", "ExcellentPanel", "TLNotFollowPanel",
        "SpeedLImit50Panel", "speedLimitExceeded", "ArrowSign2", "LeftSign1", "L3Pos",
        "PeopleW", "walkingPeoplePanel", "ArrowSigns",
        "ArrowSigns5", "posL_5",
        "UTurnPanel", "FinishingTag", "PropobjP",
        "PleaseStopPanelLev7", "GoPanelLev7", "ExcellentBox", "GoodJobBox7",
        "InstructionNotFollow", "ExcellentBox1", "GoodJobBox71", "InstructionNotFollow1",
        "ArrowSign7",
        "VoilationPanelLev8", "Red_X_Pngs",
    ]
    for name in in_levels:
        fields[name] = find(levels, name)
    return fields


def car(index, levels, cps):
    path = "Vhxplayer/Car%d" % index
    # Parked across the road: the level's start point gives the car its heading.
    return obj("Car%d" % index, active=False, rot=[0, 90, 0], components=[
        comp("Rigidbody", drag=0.01),
        garage_controller(index, 160.0 + 10 * index),
        comp("Player", **player_fields(path, levels, cps))],
        children=[obj("Effects", components=[comp("ParticleEffect", maxParticles=200)])])


INDICATOR = "Canvas/Vhxcanvas/VHXCanvas/IndicatorData/"
# The indicator switches at the bottom middle, left and right of each other; each off face lies
# over its on face while that indicator blinks, and its lamp above it.
LEFT_SWITCH = dict(anchor="bottom", offset=(-130, 16), size=(220, BUTTON))
RIGHT_SWITCH = dict(anchor="bottom", offset=(130, 16), size=(220, BUTTON))


def indicator_button(name, action, show, hide, label, toggle, where, active=True):
    """A press tells the rule checker and switches the indicator's look."""
    return place(button(name, on_players(action), active=active, label=label, toggle=toggle,
                        switch=dict(show=[INDICATOR + n for n in show],
                                    hide=[INDICATOR + n for n in hide])), **where)


def result_panel(name, heading, words, buttons, coins=None):
    children = [text("Heading", heading, style="heading"), text("Text", words)]
    if coins:
        children.append(text("Coins", coins, icon="coin"))
    return dialog(panel(name, children=children + buttons), (640, 400))


def canvas():
    indicator = panel("IndicatorData", active=True, children=[
        indicator_button("Left_Ind_Btn_On", "LeftIndicatorOn",
                         ["Left_Ind_Btn_Off", "Back_L_Png", "Indicator_Sound"],
                         ["Right_Ind_Btn_Off", "Back_R_Png"], "Indicator \u25c0", "left indicator",
                         LEFT_SWITCH),
        indicator_button("Left_Ind_Btn_Off", "LeftIndicatorOff", [],
                         ["Left_Ind_Btn_Off", "Back_L_Png", "Indicator_Sound"],
                         "\u25c0 Indicator off", "left indicator", LEFT_SWITCH, active=False),
        indicator_button("Right_Ind_Btn_On", "RightIndicatorOn",
                         ["Right_Ind_Btn_Off", "Back_R_Png", "Indicator_Sound"],
                         ["Left_Ind_Btn_Off", "Back_L_Png"], "Indicator \u25b6", "right indicator",
                         RIGHT_SWITCH),
        indicator_button("Right_Ind_Btn_Off", "LeftIndicatorOff", [],
                         ["Right_Ind_Btn_Off", "Back_R_Png", "Indicator_Sound"],
                         "Indicator off \u25b6", "right indicator", RIGHT_SWITCH, active=False),
        place(image("Back_L_Png", "indicator-left", active=False), "bottom", (-130, 112),
              (90, 60)),
        place(image("Back_R_Png", "indicator-right", active=False), "bottom", (130, 112),
              (90, 60)),
        obj("Indicator_Sound", active=False,
            components=[comp("AudioSource", clip="indicator", loop=True, playOnAwake=True,
                             cue="tick")])])
    controls = place(panel("VHXCanvas", active=True, children=[
        # The accelerator's press and release: the gas pedal presses them, as a finger on the
        # pedal would, and releases the car an instruction braked.
        button("RaceBtn", on_players("Racepress"), label="Gas", pedal="gas"),
        button("RaceUpBtn", on_players("raceup"), label="Gas released", pedal="gas-up"),
        place(button("PauseBtn", [on_manager("Pause")], label="Pause", icon="pause",
                     key="Escape"), "top-right", (16, 152), (BUTTON, BUTTON)),
        place(button("CameraBtn", [on_manager("ChangeCamera")], label="Camera", icon="camera"),
              "top-right", (16 + BUTTON + 12, 152), (BUTTON, BUTTON)),
        place(text("Speedometer", "0", live="speed", style="big"), "top-right", (16, 60),
              (240, 80)),
        indicator]), driving=True)
    hud = panel("Vhxcanvas", active=True, children=[
        controls,
        place(text("KMHLabelNumber", "Limit 50 km/h", active=False, icon="limit"), "top-right",
              (232, 60), (220, 80)),
        place(panel("Heart", active=True, children=[image("Heart1", "heart"),
                                                    image("Heart2", "heart")]),
              "top", (0, 72), (160, 60))])

    def result_buttons(with_next):
        buttons = [button("HomeBtn", [on_manager("Home")], label="Home", icon="home"),
                   button("RetryBtn", [retry()], label="Retry", icon="retry")]
        if with_next:
            buttons = [button("NextBtn", [on_manager("NextScene")], label="Next", icon="next"),
                       button("DoubleCoinsBtn", [on_manager("coinsdouble")],
                              label="Double coins", icon="video")] + buttons
        return buttons

    def win_panel(name):
        return result_panel(name, "Level complete", "You drove by the rules all the way.",
                            result_buttons(True), coins="+500 coins")
    return obj("Canvas", children=[
        hud,
        place(text("CoinsLabel", "0", icon="coin"), "top", (0, 8), (240, 56)),
        dialog(panel("PasuedPanel", children=[
            text("Heading", "Paused", style="heading"),
            button("ResumeBtn", [on_manager("Resume")], label="Resume", icon="play"),
            button("HomeBtn", [on_manager("Home")], label="Home", icon="home")]), (640, 320)),
        # The win panels sit in one complete panel, which the next-level button hides.
        panel("LevelCompletePanel", active=True, children=[
            win_panel("YouWinPanel"), win_panel("YouWinPanel2")]),
        result_panel("LevelFailPanel1", "Level failed",
                     "You broke the level's rule. Read its card and try again.",
                     result_buttons(False)),
        notice("WarningPanel", "You did not follow the rule. One more miss fails the level.",
               "Warning!"),
        notice("GoodJobPanelL5", "You kept to the rule.", "Good job!"),
        notice("GoodJobPanelL6", "You kept to the rule.", "Good job!"),
        place(panel("BlackScreenPanel", children=[image("Black", "black")]), "center",
              size=REFERENCE_SIZE),
        dialog(panel("LoadingPanel", children=[text("Text", "Loading\u2026", style="heading")]),
               (420, 140)),
    ])


def scene():
    built = [level1(), level2(), level3(), level4(), level5(), level6(), level7(), level8()]
    levels = [lv for lv, _ in built]
    cps = [p for _, paths in built for p in paths]
    assert len(cps) == 34
    manager = obj("GameManager", components=[
        comp("GameManager",
             playerpos=["Levels/Level%d/Start" % n for n in range(1, 9)],
             Vhxplayer=["Vhxplayer/Car%d" % i for i in range(CAR_COUNT)],
             Levels=["Levels/Level%d" % n for n in range(1, 9)],
             BlackScreenPanel="Canvas/BlackScreenPanel",
             Directional_Light="Directional_Light",
             VHXCanvas="Canvas/Vhxcanvas/VHXCanvas",
             Vhxcanvas="Canvas/Vhxcanvas",
             PasuedPanel="Canvas/PasuedPanel",
             VHXCamera="VHXCamera",
             LoadingPanel="Canvas/LoadingPanel",
             LevelCompletePanel="Canvas/LevelCompletePanel",
             MirrorCamL="VHXCamera/MirrorCamL",
             MirrorCameraR="VHXCamera/MirrorCameraR",
             musicc="Music",
             soundd="Sounds",
             totalcoins="Canvas/CoinsLabel",
             **{"StartCam_L%d" % n: find(levels, "StartCam_L%d" % n) for n in range(8, 0, -1)}),
        comp("Game_Play", Loadingpanel="Canvas/LoadingPanel")])
    return {"objects": [
        manager,
        obj("Directional_Light", rot=[50, -30, 0], components=[comp("Light", intensity=1.0)]),
        obj("VHXCamera", components=[comp("VehicleCamera", mode=0, distance=6.0,
                                          rotationDamping=1.0)],
            children=[obj("Pivot", children=[camera("MainCamera", active=True)]),
                      mirror("MirrorCamL"), mirror("MirrorCameraR")]),
        obj("Music", children=[sound("BGMusic", "driving", loop=True, play_on_awake=True,
                                     cue="music", caption="driving music"),
                               sound("UIMusic", "results", loop=True, play_on_awake=True,
                                     active=False, cue="music", caption="results music")]),
        obj("Sounds", children=[level_sound(n) for n in level_sounds()]),
        canvas(),
        obj("Vhxplayer", children=[car(i, levels, cps) for i in range(CAR_COUNT)]),
        obj("Levels", children=[lv.build() for lv in levels]),
    ]}


if __name__ == "__main__":
    run(scene, "GamePlay.json", gravity=True)
