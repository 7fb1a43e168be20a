#!/usr/bin/env python3
"""Writes scenes/generated/Gamemanager_Openworld.json, the open-world scene: a world to roam on
foot or by car, the six mission offers along the main road and the six mission areas.

Layout (metres; +z is north, headings are yaw degrees, 0 facing +z). Level content sits under
parents at the origin with zero rotation, so its positions are world positions; everything that
moves with a car (door volume, exit point, minimap camera, fire) or with the character (its reach
and minimap camera) is a child with its offset in its parent's frame.

  Start: the cars of Player wait at the origin facing north; the on-foot character starts at
    striderPos (-8, 0, 0) facing west, away from the car, so walking backwards reaches the door
    volume (car child 3, at -2.3 m beside the car) with the character itself: the button way.
    The character's reach (a child 2.5 m ahead, carrying Player_controler) meets a door volume
    first when the character walks toward it face on: the touch way. A gate stands west of the
    character's start.
  Ground: one road under the whole map (x -200 to 800, z -100 to 1400), its top at y -0.75
    where a car's body stands with its centre at y 0; with roads the world has gravity. The
    blocks are buildings on it, the stunt course's ramps slabs pitched 10 degrees nose up.
  Main road: x = 0 from z = -40 to z = 300; the player's route runs along it. The six mission
    offers stand on it, 40 m apart: CheckPointTimer z 40, Stuntlevel 80, MaintainSpeedL 120,
    missionblueyelowbox 160, playStayInRadiusMeters 200, SpeedChecker 240.
  Fail volumes: the lake west of the road (x -60, z 100) and the map edge south (z -80).
  The youwins finish: east of the start (x 30), one youwins per car on its volume.
  A "Check_point" road marker on the main road at z 20.
  Mission areas (levels[i], each with its own route, which drive-to follows while it is shown):
    0 checkpoints at x 100: five "checkpoint" volumes at z 30, 60, 90, 120, 150;
    1 stunt course at x 200: ramps, then "Contarulation_openworld" at z 150;
    2 maintain speed at x 300: a 600 m straight with no volume on it;
    3 boxes at x 400: 25 blue boxes along x 400, 12 yellow along x 410, 12 red along x 390;
    4 stay in radius at x 600: the centre (600, 0, 0) with radius 25 and delay 20 s; the start
      (600, 0, -10) and "Contarulation_openworld" (612, 0, 12) lie within it, and the way north
      from the start leaves it;
    5 speed check at x 700: "Contarulation_openworld" at z 1200 (a minute and more at the
      limit), limit 60 km/h.
  After a congratulation the car stands at Pos_Conratulation[i] (mission x + 20, z 0, facing
  north), 20 m short of that mission's "Complete" volume, which stays in the world.
  Computer cars: two, on routes beside the checkpoint course (x 85 and x 115).
  Cars (the garage's order and prices): Car0 0, Car1 1500, Car2 3000, Car3 5000, Car4 8000 coins.

Run from the repository root:  python3 scenes/tools/make_openworld.py
"""
import math
import sys

sys.dont_write_bytecode = True  # no cache folder beside the generators
from scenelib import (BUTTON, REFERENCE, binding, button, camera, comp, dialog, display, follow,
                      image, minimap_camera, obj, panel, place, route, run, sound, text, volume)
from scenelib import garage_controller

CAR_COUNT = 5
CAR_PRICES = [0, 1500, 3000, 5000, 8000]
MISSION_X = [100.0, 200.0, 300.0, 400.0, 600.0, 700.0]
OFFER_TAGS = ["CheckPointTimer", "Stuntlevel", "MaintainSpeedL", "missionblueyelowbox",
              "playStayInRadiusMeters", "SpeedChecker"]
OFFER_Z = [40.0, 80.0, 120.0, 160.0, 200.0, 240.0]
STARTERS = ["check_point_L", "SutuntLevel", "maintain_Sapeed", "boxesLevel",
            "playStayInRadiusMeters", "speedChecker"]
DOOR_OFFSET = [-2.3, 0.0, 0.0]
DOOR_HALF = [1.0, 1.0, 1.0]
REACH_AHEAD = 2.5
MANAGER = "GameManager"
BLUE, YELLOW, RED = [0.2, 0.4, 0.95], [0.95, 0.85, 0.2], [0.9, 0.2, 0.2]


def on_manager(action):
    return binding(MANAGER, "Gamemanager_Openworld", action)


# ---- The player's cars ------------------------------------------------------------------------

def car(index):
    path = "Player/Car%d" % index
    manager = {"manager": MANAGER}
    controller = {"carController": path}
    return obj("Car%d" % index, tag="Player", active=False, pos=[0, 0, 0], rot=[0, 0, 0], components=[
        comp("Rigidbody", drag=0.01),
        garage_controller(index, 160.0 + 10 * index),
        # Built enabled: the in-car starts never enable it, and it alone shows the exit button.
        comp("Player_OpenWorld", gamemanager=MANAGER, youwin="Canvas/CarYouWin"),
        comp("mission_2CheckPointTimer", enabled=False, **manager,
             checkpoints=["Missions/CheckpointCourse/Checkpoint%d" % i for i in range(5)],
             timerText="Canvas/MissionClock/MintsText",
             checkpointText="Canvas/MissionClock/CheckpointText"),
        comp("VHXMaintainSpeedMission", enabled=False, **manager, **controller,
             # The label reads "s / 20 s" and the log speaks of 20 seconds: the scene makes it so.
             requiredDuration=20.0, missionTimerText="Canvas/MaintainSpeedHud/TimerText"),
        comp("mission6_BlueYellowBoxes", enabled=False, **manager,
             blueboxsound="Sounds/BlueBoxSound", redboxsound="Sounds/RedBoxSound",
             fireParti=path + "/Fire", healthline="Canvas/BoxesHud/HealthLine",
             missionStatusText="Canvas/BoxesHud/StatusText"),
        comp("SpeedCheckerr", enabled=False, **manager, **controller,
             messageImage="Canvas/SpeedCheckHud/Message", goodJobSprite="goodjob",
             warningSprite="warning", speedLimit=60.0, speed="Canvas/SpeedCheckHud/Speed",
             audioSource="Sounds/SpeedCheckAudio", goodJobClip="goodjob",
             warningClip="warning")],
        children=[
            obj("DrivingView"),                                    # 0: shown while driving
            obj("EngineRunning", active=False),                    # 1: the engine started
            obj("ExitPoint", pos=DOOR_OFFSET, rot=[0, 0, 0]),      # 2: where the driver steps out
            volume("Door", "stridercontroller", DOOR_OFFSET, DOOR_HALF),  # 3: carDummy
            minimap_camera("MinimapCamera", path),
            obj("Fire", active=False, components=[comp("ParticleEffect", maxParticles=0)]),
        ])


# ---- The on-foot character --------------------------------------------------------------------

def character():
    start = [-8.0, 0.0, 0.0]
    return obj("stridercontroller", active=False, pos=start, rot=[0, -90, 0], components=[
        comp("Rigidbody", kinematic=True, halfSize=[0.4, 0.9, 0.4]),
        comp("CharacterController", walkSpeed=2.0),
        comp("TouchWalk", stickRange=100.0, turnRate=120.0),
        comp("Man_controller_Script", manager=MANAGER)],
        children=[
            minimap_camera("MinimapCamera", "stridercontroller"),
            # 2.5 m ahead of the character, whichever way it faces.
            obj("StriderReach", pos=[0, 0, REACH_AHEAD], components=[
                comp("Rigidbody", kinematic=True, halfSize=[0.3, 0.9, 0.3]),
                comp("Player_controler", gamemanager=MANAGER,
                     stridercontroller="stridercontroller",
                     stridercontroller_trigger="stridercontroller/StriderReach")]),
        ])


# ---- The world --------------------------------------------------------------------------------

# The ground's top, where a car's body (0.75 m half high, its centre at y 0) stands.
GROUND_TOP = -0.75
GROUND_HALF_HEIGHT = 0.5
BLOCK_HALF = [8.0, 6.0, 8.0]
# A ramp: a slab pitched nose up (a negative pitch raises its far, +z end), its near end flush
# with the ground.
RAMP_HALF = [4.0, 0.25, 6.0]
RAMP_PITCH = -10.0


def solid(name, pos, kind, half, rot=None):
    """Static geometry of a kind the car drives on (road, ramp) or runs into (building)."""
    return obj(name, pos=pos, rot=rot, components=[
        comp("StaticCollider", kind=kind, halfSize=half), comp("MeshRenderer")])


def road(name, x_min, x_max, z_min, z_max):
    """A flat stretch whose top is the ground's."""
    centre = [(x_min + x_max) / 2, GROUND_TOP - GROUND_HALF_HEIGHT, (z_min + z_max) / 2]
    half = [(x_max - x_min) / 2, GROUND_HALF_HEIGHT, (z_max - z_min) / 2]
    return solid(name, centre, "road", half)


def block(name, pos):
    """A building standing on the ground."""
    return solid(name, [pos[0], GROUND_TOP + BLOCK_HALF[1], pos[2]], "building", BLOCK_HALF)


def ramp(name, x, z):
    """A ramp whose near (-z) end meets the ground at z - its half length."""
    pitch = math.radians(-RAMP_PITCH)
    # The top face's near edge, relative to the slab's centre, lies this far down.
    near_top = RAMP_HALF[1] * math.cos(pitch) - RAMP_HALF[2] * math.sin(pitch)
    return solid(name, [x, GROUND_TOP - near_top, z], "ramp", RAMP_HALF, rot=[RAMP_PITCH, 0, 0])


# What the player sees at the volumes that matter: a ring to drive through, a beacon where a
# mission is offered, a line across the road where something ends, a bar across a gate, water.
GROUND_PAINT_Y = -0.74


def ring(half=(4.0, 3.0)):
    return display("checkpoint", [half[0], half[1], 0.2])


def beacon():
    return display("mission", [1.5, 6.0, 1.5], shape="cylinder")


def line_across(half_width=5.0):
    return display("finish_line", [half_width, 0.01, 1.2], center=[0.0, GROUND_PAINT_Y, 0.0])


# The walls that close the world along the ground's edges: nothing leaves it, on foot or by car.
EDGE = {"x_min": -200.0, "x_max": 800.0, "z_min": -100.0, "z_max": 1400.0}
EDGE_WALL_THICKNESS = 1.0
EDGE_WALL_HEIGHT = 4.0


def edge_walls():
    """Four walls standing on the ground just inside its edges, overlapping at the corners."""
    x0, x1, z0, z1, t = EDGE["x_min"], EDGE["x_max"], EDGE["z_min"], EDGE["z_max"], \
        EDGE_WALL_THICKNESS
    half_y = EDGE_WALL_HEIGHT / 2
    y = GROUND_TOP + half_y
    spans = {"EdgeWallWest": (x0, x0 + t, z0, z1), "EdgeWallEast": (x1 - t, x1, z0, z1),
             "EdgeWallSouth": (x0, x1, z0, z0 + t), "EdgeWallNorth": (x0, x1, z1 - t, z1)}
    return [solid(name, [(a + b) / 2, y, (c + d) / 2], "wall",
                  [(b - a) / 2, half_y, (d - c) / 2])
            for name, (a, b, c, d) in spans.items()]


def world():
    blocks = [block("Block%d" % i, [x, 0, z]) for i, (x, z) in enumerate(
        [(-25, 30), (25, 60), (-25, 150), (25, 180), (50, 120), (-40, 260)])]
    gates = [volume("Gate0", "Gate", [-14, 0, 0], [1.0, 2.0, 2.0],
                    extra=[comp("Animator", enabled=False, bools=["open"]),
                           display("gate", [0.1, 0.6, 2.0])]),
             volume("Gate1", "Gate", [0, 0, 280], [4.0, 2.0, 1.0],
                    extra=[comp("Animator", enabled=False, bools=["open"]),
                           display("gate", [4.0, 0.6, 0.1])])]
    fails = [volume("Lake", "fail", [-60, 0, 100], [20.0, 2.0, 20.0],
                    extra=[display("water", [20.0, 0.01, 20.0],
                                   center=[0.0, GROUND_PAINT_Y, 0.0])]),
             volume("MapEdge", "fail", [0, 0, -80], [150.0, 2.0, 5.0])]
    finishes = [volume("Complete%d" % i, "Complete", [x + 20, 0, 20], extra=[line_across(4.0)])
                for i, x in enumerate(MISSION_X)]
    # One finish per car of Player, all on the one volume and sharing its panel and sound: each
    # slows the car it names, so whichever car was chosen is slowed (the cars left behind are
    # inactive, and slowing them changes nothing).
    finish_line = volume("FinishLine", "Untagged", [30, 0, 0], [3.0, 2.0, 3.0], extra=[
        line_across(3.0)] + [comp("youwins", YouWinPanel="Canvas/FinishPanel", player="Player/Car%d" % i,
             winAudio="Sounds/WinAudio") for i in range(CAR_COUNT)])
    # A road marker that goes as the car reaches it.
    marker = volume("RoadCheckPoint", "Check_point", [0, 0, 20], [4.0, 2.0, 1.0], extra=[ring()])
    # Open ground under the whole map (the missions' areas, the lake, the map's edge) and the
    # main road on it: the world has gravity, so everything driven needs ground. The ground looks
    # like grass, drawn a little below the roads' tops so the roads show on it.
    ground = road("Ground", EDGE["x_min"], EDGE["x_max"], EDGE["z_min"], EDGE["z_max"])
    half = ground["components"][0]["fields"]["halfSize"]
    ground["components"].append(display("grass", [half[0], 0.01, half[2]],
                                         center=[0.0, half[1] - 0.02, 0.0]))
    ground = [ground, road("MainRoad", -5, 5, -40, 300)]
    return obj("World", children=[
        obj("Roads", children=ground + blocks),
        obj("EdgeWalls", children=edge_walls()),
        obj("Gates", children=gates),
        obj("FailZones", children=fails),
        obj("Finishes", children=finishes + [finish_line]),
        obj("Markers", children=[marker]),
    ])


def mission_points():
    offers = [volume("Offer%d" % i, tag, [0, 0, z], extra=[beacon()]) for i, (tag, z) in
              enumerate(zip(OFFER_TAGS, OFFER_Z))]
    return obj("MissionPoints", children=offers)


def missions():
    def area(name, index, children, length, waypoints=None):
        x = MISSION_X[index]
        return obj(name, active=False, children=[
            route("Route", waypoints or [[x, 0, 0], [x, 0, length]])] + children)

    x0, x1, x3, x4, x5 = MISSION_X[0], MISSION_X[1], MISSION_X[3], MISSION_X[4], MISSION_X[5]
    checkpoints = [volume("Checkpoint%d" % i, "checkpoint", [x0, 0, 30 + 30 * i],
                          extra=[ring()]) for i in range(5)]
    ramps = [ramp("Ramp%d" % i, x1, 40 + 35 * i) for i in range(3)]
    stunt_end = volume("Contarulation", "Contarulation_openworld", [x1, 0, 150],
                       extra=[line_across()])
    box = [1.0, 1.0, 1.0]

    def crate(colour):
        return [display("crate", box, color=colour)]
    boxes = ([volume("Blue%d" % i, "BlueBox", [x3, 0, 20 + 8 * i], box, extra=crate(BLUE))
              for i in range(25)] +
             [volume("Yellow%d" % i, "YellowBox", [x3 + 10, 0, 20 + 8 * i], box,
                     extra=crate(YELLOW)) for i in range(12)] +
             [volume("Red%d" % i, "RedBox", [x3 - 10, 0, 20 + 8 * i], box, extra=crate(RED))
              for i in range(12)])
    centre = obj("RadiusCentre", pos=[x4, 0, 0], components=[
        comp("PlayerStayInRadiusMeters", radiusInMeters=25.0,
             # The log line speaks of 20 seconds: the scene makes it so.
             exitDelay=20.0, manager_Gamemanager_Openworld=MANAGER,
             distanceText="Canvas/RadiusHud/DistanceText")])
    # North-east of the centre, off the straight north that leaves the radius, and reached
    # heading north along the area's route.
    radius_end = volume("Contarulation", "Contarulation_openworld", [x4 + 12, 0, 12],
                        extra=[line_across()])
    speed_end = volume("Contarulation", "Contarulation_openworld", [x5, 0, 1200],
                       extra=[line_across()])
    return obj("Missions", children=[
        area("CheckpointCourse", 0, checkpoints, 200),
        area("StuntCourse", 1, ramps + [stunt_end], 200),
        area("SpeedTrack", 2, [], 600),
        area("BoxField", 3, boxes, 240),
        area("RadiusArea", 4, [centre, radius_end], 100,
             [[x4, 0, -10], [x4 + 12, 0, -10], [x4 + 12, 0, 40]]),
        area("SpeedCheckRoad", 5, [speed_end], 1300),
    ])


def places():
    starts = [obj("Start%d" % i, pos=[x, 0, 0 if i != 4 else -10], rot=[0, 0, 0])
              for i, x in enumerate(MISSION_X)]
    congratulations = [obj("Congratulation%d" % i, pos=[x + 20, 0, 0], rot=[0, 0, 0])
                       for i, x in enumerate(MISSION_X)]
    return obj("Places", children=[
        obj("striderPos", pos=[-8, 0, 0], rot=[0, -90, 0]),
        obj("pos_car_envirnment", pos=[0, 0, 0], rot=[0, 0, 0]),
        obj("Startpos", children=starts),
        obj("Pos_Conratulation", children=congratulations)])


def ai_cars():
    cars = [obj("AiCar%d" % i, tag="AiCar", pos=[x, 0, -20], components=[
        comp("Rigidbody", drag=0.01),
        comp("VehicleController", topSpeed=120.0),
        comp("ComputerDriver", enabled=False, route="Routes/AiRoute%d" % i, speed=50.0)])
        for i, x in enumerate([85.0, 115.0])]
    return obj("Aicars", children=cars)


def routes():
    # The player's route comes first: drive-to follows the first route shown in scene order, and
    # the mission areas (earlier in the scene) bring their own while they are shown.
    return obj("Routes", children=[
        route("PlayerRoute", [[0, 0, 0], [0, 0, 300]]),
        route("AiRoute0", [[85, 0, -20], [85, 0, 300]]),
        route("AiRoute1", [[115, 0, -20], [115, 0, 300]])])


# ---- The canvas -------------------------------------------------------------------------------

# The six missions in a player's words: what the offer and the instruction panels say.
MISSIONS = [
    ("Checkpoint run", "Drive through every checkpoint before the 60-second clock runs out."),
    ("Stunt course", "Drive over the ramps and reach the end of the course."),
    ("Hold the speed", "Keep your speed inside the band until the 20-second count is full."),
    ("Boxes", "Hit the blue and the yellow boxes; keep clear of the red ones."),
    ("Stay close", "Keep the car within 50 m of the mission's centre."),
    ("Speed check", "Keep under 60 km/h as you pass the speed check."),
]


def canvas():
    ui = "Canvas/UI"
    top_right = dict(anchor="top-right", size=(BUTTON, BUTTON))

    def result_buttons(with_next=True):
        b = [button("RestartBtn", [on_manager("restart")], label="Retry", icon="retry"),
             button("HomeBtn", [on_manager("home")], label="Home", icon="home"),
             button("LevelsBtn", [on_manager("Levels")], label="Levels", icon="levels"),
             button("RewardBtn", [on_manager("rewardedads")], label="+100 coins", icon="video")]
        if with_next:
            b.insert(0, button("NextBtn", [on_manager("next")], label="Next", icon="next"))
        return b

    def heading(words):
        return text("Title", words, style="heading")

    # An offer shows while the car stands in a mission's marker, slowed; the player may drive on.
    offers = [place(panel("Offer%d" % i, [
        heading(MISSIONS[i][0]), text("Text", MISSIONS[i][1]),
        button("StartBtn", [on_manager(STARTERS[i])], label="Start mission", icon="play")]),
        "bottom", (0, 130), (600, 300)) for i in range(6)]
    instructions = []
    for i in range(6):
        path = "Canvas/Instruction%d" % i
        # The OK closes its panel and gives the driving controls back.
        instructions.append(dialog(panel("Instruction%d" % i, [
            heading(MISSIONS[i][0]), text("Text", MISSIONS[i][1]),
            button("OkBtn", [on_manager("Okbtn" if i == 0 else "OK")], label="OK",
                   switch=dict(hide=[path], show=[ui]))]), (640, 360)))

    def hud(name, children, active=True):
        """A mission's display at the top middle, under the coins."""
        return place(panel(name, children, active=active), "top", (0, 72), (420, 110))
    return obj("Canvas", children=[
        place(text("CoinsLabel", "0", icon="coin"), "top", (0, 8), (240, 56)),
        place(panel("UI", [
            place(button("PauseBtn", [on_manager("Pause")], label="Pause", icon="pause",
                         key="Escape"), offset=(16, 152), **top_right),
            place(text("Speedometer", "0", live="speed", style="big"), "top-right", (16, 60),
                  (240, 80))]), driving=True),
        place(panel("StartEngine", [button("StartBtn", [on_manager("startenginee")],
                                           label="Start engine", icon="engine",
                                           switch=dict(hide=["Canvas/StartEngine"], show=[]))]),
              "bottom", (0, 150), (360, BUTTON)),
        place(panel("DoorButton", [button("EnterBtn", [on_manager("OnEnterCarButtonClicked")],
                                          label="Get in", icon="door")]),
              "bottom-right", (16, 200), (240, BUTTON)),
        place(panel("CloseDoorButton", [button("ExitBtn", [on_manager("ExitCarRoutine")],
                                               label="Get out", icon="door")]),
              "top-right", (16 + BUTTON + 12, 152), (200, BUTTON)),
        place(panel("BlackPanel", [image("Black", "black")]), size=REFERENCE),
        dialog(panel("LoadingPanel", [text("Text", "Loading\u2026", style="heading")]),
               (420, 140)),
        dialog(panel("PausePanel", [
            heading("Paused"),
            button("ResumeBtn", [on_manager("resume")], label="Resume", icon="play"),
            # The two faces of the music switch: the client draws the one that fits the music.
            button("MusicOnBtn", [on_manager("musicOn")], label="Music on", icon="music",
                   toggle="Music"),
            button("MusicOffBtn", [on_manager("musicOf")], label="Music off", icon="music-off",
                   toggle="Music")] +
            result_buttons(with_next=False)), (640, 440)),
        dialog(panel("FailPanel", [heading("Mission failed"),
                                   text("Text", "The mission's rule was broken.")] +
                     result_buttons()), (640, 440)),
        dialog(panel("CompletePanel", [heading("Level complete"),
                                       text("Coins", "0", icon="coin")] + result_buttons()),
               (640, 440)),
        place(panel("YouWin", [heading("Mission complete!"), text("Text", "+500 coins")]), "top",
              (0, 230), (480, 110)),
        place(panel("CarYouWin", [heading("You win!")]), "top", (0, 230), (480, 90)),
        place(panel("FinishPanel", [heading("Finish!"), text("Text", "You reached the finish.")]),
              "top", (0, 230), (480, 110)),
        hud("MissionClock", [text("MintsText", "", active=False, icon="clock"),
                             text("CheckpointText", "", active=False, icon="flag")]),
        hud("MaintainSpeedHud", [text("TimerText", icon="clock")], active=False),
        hud("BoxesHud", [text("StatusText"),
                         obj("HealthLine", components=[comp("Image", sprite="health")])],
            active=False),
        hud("RadiusHud", [text("DistanceText", icon="radius")], active=False),
        hud("SpeedCheckHud", [text("Speed", "0", live="speed", icon="limit"),
                              obj("Message", components=[comp("Image", enabled=False)])],
            active=False),
    ] + offers + instructions)


def manager():
    return obj(MANAGER, components=[comp(
        "Gamemanager_Openworld",
        bgm="Music",
        drivecamera="DriveCamera",
        DriveCameraRig="DriveCameraRig",
        youwin="Canvas/YouWin",
        pos_car_envirnment="Places/pos_car_envirnment",
        missionsUI="Canvas/MaintainSpeedHud",
        stridercontroller="stridercontroller",
        striderPos="Places/striderPos",
        Directional_Light="Directional_Light",
        mints_text="Canvas/MissionClock/MintsText",
        checkpoint_text="Canvas/MissionClock/CheckpointText",
        addloadingpannel="Canvas/LoadingPanel",
        pause_p="Canvas/PausePanel",
        failpanel="Canvas/FailPanel",
        startengine="Canvas/StartEngine",
        CloseDoorButton="Canvas/CloseDoorButton",
        DoorButton="Canvas/DoorButton",
        blackpanel="Canvas/BlackPanel",
        missonpoint="MissionPoints",
        speedcheck="Canvas/SpeedCheckHud",
        missionsUIBOX="Canvas/BoxesHud",
        StayInRadiusMeters="Canvas/RadiusHud",
        UI="Canvas/UI",
        completepanel="Canvas/CompletePanel",
        minimapsystem="Minimap",
        minimaprender="Minimap/MinimapRender",
        levels=["Missions/" + n for n in ["CheckpointCourse", "StuntCourse", "SpeedTrack",
                                          "BoxField", "RadiusArea", "SpeedCheckRoad"]],
        Aicars=["Aicars/AiCar0", "Aicars/AiCar1"],
        Pos_Conratulation=["Places/Pos_Conratulation/Congratulation%d" % i for i in range(6)],
        level_pnle=["Canvas/Offer%d" % i for i in range(6)],
        Instruction_Panles=["Canvas/Instruction%d" % i for i in range(6)],
        Player=["Player/Car%d" % i for i in range(CAR_COUNT)],
        Startpos=["Places/Startpos/Start%d" % i for i in range(6)],
        cam="StriderCamera",
        totalcoins="Canvas/CoinsLabel")])


def scene():
    assert len(CAR_PRICES) == CAR_COUNT
    return {"objects": [
        manager(),
        obj("Directional_Light", rot=[50, -30, 0], components=[comp("Light", intensity=1.0)]),
        # The character package's third-person camera, behind and above the walker. At the
        # root, not under the character: a failure hides the character before it looks the
        # camera up by name, and a lookup by name finds only shown objects. Before the drive
        # camera rig: when both are shown at the start (the levels begun in the car) the rig,
        # enabled after it, is the main camera; on foot the rig is hidden.
        camera("StriderCamera", pos=[-12, 3, 0],
               extra=[follow("stridercontroller", distance=4.5, height=2.2, look=(0.0, 0.6, 0.0),
                             damping=4.0)]),
        obj("DriveCameraRig", components=[comp("VehicleCamera", mode=0, distance=6.0,
                                               rotationDamping=1.0)],
            children=[obj("Pivot", children=[camera("MainCamera")])]),
        # Enabled when the player takes the car by touch: it follows the player's car.
        camera("DriveCamera", enabled=False, extra=[follow()]),
        # The minimap's view at the top left, under the advert banner and above the steering.
        obj("Minimap", children=[place(obj("MinimapRender", components=[comp("MinimapRenderer")]),
                                       "top-left", (16, 64), (180, 180))]),
        obj("Music", active=False, components=[
            comp("AudioSource", clip="openworld", loop=True, playOnAwake=True, cue="music",
                 caption="open-world music")]),
        obj("Sounds", children=[sound("BlueBoxSound", cue="win", caption="box collected"),
                                sound("RedBoxSound", cue="warning", caption="red box hit"),
                                sound("SpeedCheckAudio", caption="speed check"),
                                sound("WinAudio", cue="win", caption="you win")]),
        canvas(),
        character(),
        obj("Player", children=[car(i) for i in range(CAR_COUNT)]),
        ai_cars(),
        places(),
        world(),
        mission_points(),
        missions(),
        routes(),
    ]}


if __name__ == "__main__":
    run(scene, "Gamemanager_Openworld.json", gravity=True)
