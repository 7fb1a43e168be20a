#!/usr/bin/env python3
"""Writes scenes/generated/Gameplay_racing.json, the racing scene with its five levels.

Levels 0, 1 and 2 are races against the four computer cars on one straight road along +z. They
share the starting grid at z = 0 (the player in the middle lane, x = 0; the computer cars in the
lanes x = -6, -3, 3 and 6) and differ in where the finish stands: z = 1000, 1500 and 2000. The
computer cars follow their own lanes (routes under Track/) to beyond the last finish, at 62, 66,
70 and 74 km/h, so the first of them reaches the finish of level 0 about 51 s after the start
press: a player must hold more than 74 km/h on average to win. Both sides of the road are "fail"
volumes (off the road, x beyond +-16). Level 0's first three children are its intro shots.

Levels 3 and 4 are drift pads far from the road (x = 1000 and 1500), whose start points face +z
(heading 0), so a held sideways speed reads exactly as set: level 3 scores with
DriftScoreDisplay (wins at 2000), level 4 with DriftScoreDisplayL_4 (its table's 5000). The
computer cars take no part there: the start press sends them down the road, far from the pads,
where no finish of the level stands.

Every panel starts inactive except the start-engine button, the music and the environment, which
the level start relies on; the in-race controls (UI) are shown by the start press. The player cars
start inactive; the race manager activates the one the garage chose. "Player" stands before
"AIcars", so the drift score's search for the first active vehicle controller meets the player's
car. Level content sits under parents at the origin with no rotation, so local and world
positions are the same.

Run from the repository root:  python3 scenes/tools/make_racing.py
"""
import sys

sys.dont_write_bytecode = True  # no cache folder beside the generators
from scenelib import (BUTTON, PAVEMENT_Y, aim, binding, button, camera, comp, dialog, display, obj,
                      painted, pavement, place, route, run, sound, text, volume)
from scenelib import garage_controller

from make_presentation import add_to_racing

MANAGER = "GameManager"
# The garage's vehicles, in its order (prices 0, 1500, 3000, 5000 and 8000 there).
PLAYER_CARS = [("Hatchback", 170.0), ("Sedan", 180.0), ("Pickup", 175.0), ("SportsCar", 220.0),
               ("Supercar", 260.0)]
RACE_FINISHES = [1000.0, 1500.0, 2000.0]
LANES = [-6.0, -3.0, 3.0, 6.0]
COMPUTER_SPEEDS = [62.0, 66.0, 70.0, 74.0]
ROAD_HALF_WIDTH = 12.0
# The "fail" strips beside the road: from x = 16 to x = 24 on either side.
FAIL_STRIP_X = 20.0
FAIL_STRIP_HALF_WIDTH = 4.0
# The tarmac the races are driven on: 20 m across, room for five cars side by side (the grid's
# lanes stand 3 m apart), kerbs painted along both edges, gravel from the kerbs out over the
# "fail" strips (where a car leaves the race) to a tyre barrier. All of it is drawn only: the
# world stays flat, and a car driven off the tarmac meets the fail strip, not a wall.
TARMAC_HALF_WIDTH = 10.0
KERB_WIDTH = 0.6
GRAVEL_OUTER = FAIL_STRIP_X + FAIL_STRIP_HALF_WIDTH
BARRIER_HALF = [0.4, 0.5]
TRACK_BEHIND_GRID = 40.0
TRACK_END = RACE_FINISHES[-1] + 150.0
# A drift pad's tarmac reaches this far beyond its route.
PAD_MARGIN = 25.0
DRIFT_PADS = [1000.0, 1500.0]
DRIFT_THRESHOLDS = [2000.0, 2000.0, 2200.0, 4000.0, 5000.0]
INSTRUCTIONS = [
    "Reach the finish before the computer cars. Keep to the road.",
    "A longer race: your car now reaches 250 km/h.",
    "The longest race. The camera sits further back.",
    "Drift: slide the car sideways. 2000 points win.",
    "Drift: hold your slides. 5000 points win.",
]


def on_manager(action):
    return binding(MANAGER, "Gamemanager_racing", action)


LEVEL_NAMES = ["Race 1", "Race 2", "Race 3", "Drift 1", "Drift 2"]


def way_out_buttons(with_next):
    buttons = []
    if with_next:
        buttons.append(button("Next", [on_manager("next")], label="Next", icon="next"))
    buttons += [button("Restart", [on_manager("restart")], label="Retry", icon="retry"),
                button("Home", [on_manager("home")], label="Home", icon="home"),
                button("Levels", [on_manager("Levels")], label="Levels", icon="levels")]
    return buttons


def level_card(n):
    """The level's name at the top left, shown while the level is."""
    return place(obj("LevelCard", children=[text("Name", LEVEL_NAMES[n], style="heading")]),
                 "top-left", (16, 64), (300, 70))


def canvas():
    top_right = dict(anchor="top-right", size=(BUTTON, BUTTON))
    ui = place(obj("UI", active=False, children=[
        place(button("Pause", [on_manager("Pause")], label="Pause", icon="pause", key="Escape"),
              offset=(16, 152), **top_right),
        # The two faces of the music switch: the client draws the one that fits the music.
        place(button("MusicOn", [on_manager("musicOn")], label="Music on", icon="music",
                     toggle="bgm"), offset=(16 + BUTTON + 12, 152), **top_right),
        place(button("MusicOff", [on_manager("musicOf")], label="Music off", icon="music-off",
                     toggle="bgm"), offset=(16 + BUTTON + 12, 152), **top_right),
        place(text("Speedometer", "0", live="speed", style="big"), "top-right", (16, 60),
              (240, 80)),
    ]), driving=True)
    # The start press also takes the button away, so the race is started once.
    start = place(button("StartEngine", [on_manager("startenginee")], label="Start engine",
                         icon="engine", switch=dict(hide=["Canvas/StartEngine"])),
                  "bottom", (0, 150), (360, BUTTON))
    pause = dialog(obj("PausePanel", active=False, children=[
        text("Title", "Paused", style="heading"),
        button("Resume", [on_manager("resume")], label="Resume", icon="play")] +
        way_out_buttons(False)), (640, 340))
    fail = dialog(obj("FailPanel", active=False, children=[
        text("Title", "Race lost", style="heading"),
        text("Text", "A computer car finished first, or you left the road.")] +
        way_out_buttons(False) +
        [button("Rewarded", [on_manager("rewardedads")], label="+100 coins", icon="video")]),
        (640, 420))
    complete = dialog(obj("CompletePanel", active=False, children=[
        text("Title", "Level complete", style="heading"), text("Coins", "0", icon="coin")] +
        way_out_buttons(True) +
        [button("Rewarded", [on_manager("rewardedads")], label="+100 coins", icon="video")]),
        (640, 420))
    instructions = []
    for n, words in enumerate(INSTRUCTIONS):
        # The OK hides the instruction it sits on.
        instructions.append(dialog(obj("Instruction%d" % n, active=False, children=[
            text("Title", LEVEL_NAMES[n], style="heading"),
            text("Text", words),
            button("Ok", [], label="OK", switch=dict(hide=["Canvas/Instruction%d" % n]))]),
            (640, 340)))
    return obj("Canvas", children=[
        ui, start,
        place(obj("BlackPanel", active=False, components=[comp("Image", sprite="black")]),
              size=(1280, 720)),
        dialog(obj("AddLoadingPanel", active=False, children=[
            text("Label", "Loading\u2026", style="heading")]), (420, 140)),
        pause, fail, complete,
        place(obj("YouWin", active=False, children=[text("Label", "You win!", style="heading")]),
              "top", (0, 230), (480, 100)),
    ] + instructions)


def player_car(index):
    name, top_speed = PLAYER_CARS[index]
    return obj(name, active=False, components=[
        comp("Rigidbody", drag=0.01),
        garage_controller(index, top_speed),
        comp("Player_racing", gamemanager=MANAGER, youwin="Canvas/YouWin")])


def celebration(x, z):
    """The celebration of a win: dancers and the camera that watches them, in front of them. The
    object itself stands at the origin, so its children's positions read the same as world or as
    local positions."""
    return obj("DancingGirl", active=False, children=[
        obj("Dancers", pos=[x, 0.0, z], components=[comp("Animator", bools=["dance"])]),
        camera("CelebrationCamera", pos=[x, 2.0, z - 8.0], rot=aim([x, 2.0, z - 8.0], [x, 0.5, z]),
               fixed_shot=True)])


def road_line(kind, half_length):
    """A line painted across the tarmac at a volume."""
    return display(kind, [TARMAC_HALF_WIDTH, 0.01, half_length],
                   center=[0.0, PAVEMENT_Y + 0.01, 0.0])


def race_level(n):
    finish = RACE_FINISHES[n]
    children = []
    if n == 0:
        # The intro's three shots: the grid, the road ahead and the finish.
        shots = [([12.0, 4.0, -10.0], [0.0, 0.0, 5.0]),
                 ([-15.0, 8.0, 400.0], [0.0, 0.0, 360.0]),
                 ([15.0, 6.0, finish + 20.0], [0.0, 0.0, finish])]
        children += [camera("Shot%d" % i, active=False, pos=eye, rot=aim(eye, point),
                            fixed_shot=True) for i, (eye, point) in enumerate(shots)]
    children += [
        obj("Start", pos=[0.0, 0.0, 0.0], rot=[0, 0, 0]),
        route("Route", [[0.0, 0.0, 0.0], [0.0, 0.0, finish + 100.0]]),
        # The start line carries no tag of the race: every car crosses it and nothing happens.
        volume("StartLine", None, [0.0, 0.0, 10.0], [ROAD_HALF_WIDTH, 3.0, 1.0],
               extra=[road_line("start_line", 0.4)]),
        volume("Finish", "Complete", [0.0, 0.0, finish], [ROAD_HALF_WIDTH, 3.0, 2.0],
               extra=[road_line("finish_line", 1.5)]),
    ]
    half_length = (finish + 100.0) / 2.0
    for side, x in (("Left", -FAIL_STRIP_X), ("Right", FAIL_STRIP_X)):
        children.append(volume("Offroad" + side, "fail", [x, 0.0, half_length],
                               [FAIL_STRIP_HALF_WIDTH, 3.0, half_length]))
    children.append(celebration(0.0, finish + 30.0))
    return obj("Level%d" % n, active=False, children=children + [level_card(n)])


def drift_level(n):
    x = DRIFT_PADS[n - 3]
    if n == 3:
        score = comp("DriftScoreDisplay", driftScoreText="Levels/Level3/DriftHud/Score",
                     manager=MANAGER, driftingObject="Levels/Level3/DriftHud/Drifting")
    else:
        score = comp("DriftScoreDisplayL_4", driftScoreText="Levels/Level4/DriftHud/Score",
                     manager=MANAGER, driftingObject="Levels/Level4/DriftHud/Drifting",
                     levelScoreThresholds=DRIFT_THRESHOLDS)
    pad = [[x, 0.0, 0.0], [x, 0.0, 120.0], [x + 120.0, 0.0, 120.0], [x + 120.0, 0.0, 0.0]]
    return obj("Level%d" % n, active=False, children=[
        obj("Start", pos=[x, 0.0, 0.0], rot=[0, 0, 0]),
        route("Route", pad),
        pavement("Pad", x - PAD_MARGIN, x + 120.0 + PAD_MARGIN, -PAD_MARGIN, 120.0 + PAD_MARGIN),
        obj("DriftScore", components=[score]),
        place(obj("DriftHud", children=[text("Score", "0", icon="drift", style="big"),
                                        text("Drifting", "Drifting!", active=False)]),
              "top", (0, 72), (360, 110)),
        celebration(x + 60.0, 60.0),
        level_card(n),
    ])


def computer_car(i):
    return obj("AICar%d" % i, pos=[LANES[i], 0.0, 0.0], rot=[0, 0, 0], components=[
        comp("Rigidbody", drag=0.01),
        comp("VehicleController", topSpeed=200.0),
        # Built disabled: the start press sets the computer cars going.
        comp("ComputerDriver", enabled=False, route="Track/Lane%d" % i, speed=COMPUTER_SPEEDS[i]),
        comp("AIcarfinish", gamemanager=MANAGER)])


def lane(i):
    """A computer car's lane, with the road beside it (to x = -12 and 12) as room to pass in."""
    end = RACE_FINISHES[-1] + 100.0
    return route("Lane%d" % i, [[LANES[i], 0.0, 0.0], [LANES[i], 0.0, end]],
                 roomLeft=ROAD_HALF_WIDTH + LANES[i], roomRight=ROAD_HALF_WIDTH - LANES[i])


def track():
    """The race road the three races share, with its kerbs, gravel and barriers; the computer
    cars' lanes and the player's grid place must lie on its tarmac."""
    for x in LANES + [0.0]:
        assert abs(x) + 1.5 < TARMAC_HALF_WIDTH, "lane x %g leaves the tarmac" % x
    z0, z1 = -TRACK_BEHIND_GRID, TRACK_END
    pieces = [pavement("Tarmac", -TARMAC_HALF_WIDTH, TARMAC_HALF_WIDTH, z0, z1)]
    for side, sign in (("Left", -1), ("Right", 1)):
        edge = sign * TARMAC_HALF_WIDTH
        kerb = sorted([edge, edge + sign * KERB_WIDTH])
        gravel = sorted([edge + sign * KERB_WIDTH, sign * GRAVEL_OUTER])
        barrier = sign * (GRAVEL_OUTER + BARRIER_HALF[0])
        pieces += [
            painted("Kerb" + side, "kerb", kerb[0], kerb[1], z0, z1, thickness=0.04),
            painted("Gravel" + side, "gravel", gravel[0], gravel[1], z0, z1),
            obj("Barrier" + side, pos=[barrier, PAVEMENT_Y + BARRIER_HALF[1], (z0 + z1) / 2],
                components=[display("barrier", [BARRIER_HALF[0], BARRIER_HALF[1],
                                                (z1 - z0) / 2])])]
    return obj("Road", children=pieces)


def environment():
    stands = [obj("Stand%d" % k, pos=[-30.0, 0.0, 250.0 * k]) for k in range(9)]
    trees = [obj("Trees%d" % k, pos=[30.0, 0.0, 250.0 * k + 125.0]) for k in range(8)]
    return obj("ENV", children=stands + trees)


def scene():
    manager = obj(MANAGER, components=[comp(
        "Gamemanager_racing",
        bgm="bgm",
        drivecamera="DriveCameraRig/Pivot/DriveCamera",
        DriveCameraRig="DriveCameraRig",
        ENV="ENV",
        Directional_Light="Directional_Light",
        nextt="Canvas/CompletePanel/Next",
        addloadingpannel="Canvas/AddLoadingPanel",
        pause_p="Canvas/PausePanel",
        failpanel="Canvas/FailPanel",
        startengine="Canvas/StartEngine",
        blackpanel="Canvas/BlackPanel",
        UI="Canvas/UI",
        completepanel="Canvas/CompletePanel",
        AIcars=["AIcars/AICar%d" % i for i in range(len(LANES))],
        levels=["Levels/Level%d" % n for n in range(5)],
        danceingirl=["Levels/Level%d/DancingGirl" % n for n in range(5)],
        instruction=["Canvas/Instruction%d" % n for n in range(5)],
        Player=["Player/" + name for name, _ in PLAYER_CARS],
        Startpos=["Levels/Level%d/Start" % n for n in range(5)],
        totalcoins="Canvas/CompletePanel/Coins")])
    levels = [race_level(n) for n in range(3)] + [drift_level(n) for n in (3, 4)]
    racing = {"objects": [
        manager,
        obj("Directional_Light", rot=[50, -30, 0], components=[comp("Light", intensity=1.0)]),
        obj("DriveCameraRig", components=[comp("VehicleCamera", mode=0, distance=6.0,
                                               rotationDamping=3.0)],
            children=[obj("Pivot", children=[camera("DriveCamera")])]),
        obj("bgm", components=[comp("AudioSource", clip="race", loop=True, playOnAwake=True,
                                    cue="music", caption="race music")]),
        environment(),
        track(),
        canvas(),
        obj("Player", children=[player_car(i) for i in range(len(PLAYER_CARS))]),
        obj("Levels", children=levels),
        obj("AIcars", children=[computer_car(i) for i in range(len(LANES))]),
        obj("Track", children=[lane(i) for i in range(len(LANES))]),
    ]}
    # The typed level-0 instruction, the scrolling banner and the camera-facing boards.
    add_to_racing(racing)
    return racing


if __name__ == "__main__":
    run(scene, "Gameplay_racing.json")
