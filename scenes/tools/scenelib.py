"""The scene-file pieces every generator builds its scene from: objects, components and the
common objects made of them (trigger volumes, cameras, texts, sounds, buttons, panels, routes),
and run(), which writes a generator's scene file.

A scene file is JSON with its keys in insertion order; each helper writes only the keys that
differ from the engine's defaults, so the files stay small and a generator's output is stable.
Generated files go to scenes/generated/ (the hand-written scenes stand in scenes/ itself), and a
test fails when one differs from what its generator writes.
"""

import argparse
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATED_DIR = os.path.normpath(os.path.join(HERE, "..", "generated"))

# The values the game's code or the browser client must agree with, kept in one file they read too.
with open(os.path.join(HERE, "shared_values.json"), encoding="utf-8") as _f:
    SHARED_VALUES = json.load(_f)

# Half sizes of a trigger volume across a road: the gate a car drives through.
GATE = [4.0, 2.0, 1.5]

# Static geometry. Level content stands at height 0 and a body's box is centred on its position: a
# car's (the Rigidbody's default) reaches 0.75 m down to its wheels. The streets and lots are
# roads whose top lies 5 cm below that, within the wheels' reach (so a car stands on them at
# exactly the height, speed and timings it has in a world without ground); the scenes that have
# them say so with their gravity setting. Kerbs and buildings stand on the street, solid; the
# routes keep clear of them.
PAVEMENT_Y = SHARED_VALUES["groundY"]
PAVEMENT_THICKNESS = 0.2
# A person's box reaches 0.9 m down, below the street: where people walk across a street the
# road leaves a gap that wide either side of their path.
WALKWAY_HALF_WIDTH = 0.6
KERB_HEIGHT = 0.2
KERB_HALF_WIDTH = 0.15


def obj(name, *, tag=None, active=True, pos=None, rot=None, components=None, children=None):
    """pos and rot are local to the parent (world values for a root). Level content sits under
    parents at the origin with no turn, so its numbers are world values as well; only the
    children of a moving object (a car's effects) are placed relative to it."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [float(v) for v in pos]
    if rot is not None:
        o["rotation"] = [float(v) for v in rot]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def volume(name, tag, pos, half=None, active=True, extra=None):
    """A trigger box; extra components ride on the same object."""
    return obj(name, tag=tag, active=active, pos=pos,
               components=[comp("BoxVolume", trigger=True, halfSize=half or GATE)] + (extra or []))


def camera(name, active=True, enabled=True, pos=None, rot=None, target_texture=None,
           fixed_shot=False, extra=None):
    """target_texture names the view a camera renders to (a mirror, a minimap); a camera without
    one renders to the screen and so can be the scene's main camera, which must then follow
    something (extra: a FollowCamera, see follow()) or be a fixed shot: an intro, ending or
    celebration view the scene aims on purpose (fixed_shot, with rot from aim())."""
    fields = {"farClipPlane": 1000.0}
    if target_texture:
        fields["targetTexture"] = target_texture
    if fixed_shot:
        fields["fixedShot"] = True
    return obj(name, active=active, pos=pos, rot=rot,
               components=[comp("Camera", enabled=enabled, **fields)] + (extra or []))


def aim(eye, point):
    """The rotation [pitch, yaw, 0] in degrees that turns a camera at eye to look at point
    (positive pitch looks down, yaw 0 along +z), to a hundredth of a degree."""
    dx, dy, dz = (p - e for p, e in zip(point, eye))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    yaw = math.degrees(math.atan2(dx, dz))
    return [round(pitch, 2) + 0.0, round(yaw, 2) + 0.0, 0.0]


def follow(target=None, distance=6.0, height=2.7, look=(0.0, 1.0, 0.0), damping=3.0,
           turn_with_target=True):
    """A FollowCamera: behind the target (none: the player's vehicle) and above it, looking at
    it raised by look; damping eases its swing round when the target turns."""
    fields = {}
    if target:
        fields["target"] = target
    fields.update(distance=float(distance), height=float(height),
                  lookAtOffset=[float(v) for v in look], damping=float(damping))
    if not turn_with_target:
        fields["turnWithTarget"] = False
    return comp("FollowCamera", **fields)


def minimap_camera(name, target):
    """A minimap's camera: 80 m straight above the target, north up, whichever way it faces."""
    return camera(name, pos=[0, 80, 0], target_texture="minimap",
                  extra=[follow(target, distance=0.0, height=80.0, look=(0.0, 0.0, 0.0),
                                damping=0.0, turn_with_target=False)])


# Where a vehicle camera rig's mirrors hang: at the driver's eye (where the rig stands in first
# person), either side, each looking back and a little outward.
MIRRORS = {"MirrorCamL": ([-0.9, 0.0, 0.3], [0.0, 190.0, 0.0]),
           "MirrorCameraR": ([0.9, 0.0, 0.3], [0.0, 170.0, 0.0])}


# Where each mirror's view shows on the screen: low on either side of the middle, like a car's
# side mirrors, clear of the steering at the left, the pedals at the right, the indicator
# switches between them, the bottom-left advert and the notices across the top middle.
MIRROR_PLACES = {"MirrorCamL": "bottom-left", "MirrorCameraR": "bottom-right"}
MIRROR_OFFSET = (316, 140)
MIRROR_SIZE = (200, 100)


def mirror(name, active=True):
    pos, rot = MIRRORS[name]
    return camera(name, active=active, pos=pos, rot=rot, target_texture="mirror",
                  extra=[layout(MIRROR_PLACES[name], MIRROR_OFFSET, MIRROR_SIZE)])


def display(kind, half, center=None, shape=None, color=None):
    """A DisplayModel: something the browser draws by its kind (a painted bay, a checkpoint
    ring, a finish line, a kerb) that nothing touches."""
    fields = {"kind": kind}
    if shape:
        fields["shape"] = shape
    fields["halfSize"] = [float(v) for v in half]
    if center is not None:
        fields["center"] = [float(v) for v in center]
    if color is not None:
        fields["color"] = [float(v) for v in color]
    return comp("DisplayModel", **fields)


def painted(name, kind, x0, x1, z0, z1, pos_y=PAVEMENT_Y, thickness=0.02, color=None):
    """Paint (a kerb's stripes, gravel, a line) lying on the ground over a world-aligned area."""
    half = [round((x1 - x0) / 2, 4), round(thickness / 2, 4), round((z1 - z0) / 2, 4)]
    centre = [round((x0 + x1) / 2, 4), round(pos_y + thickness / 2, 4), round((z0 + z1) / 2, 4)]
    return obj(name, pos=centre, components=[display(kind, half, color=color)])


def _given(**fields):
    return {k: v for k, v in fields.items() if v}


def text(name, value="", active=True, icon=None, style=None, live=None):
    """A label. icon: a picture drawn before it ("coin"); style: "heading" or "big"; live: a value
    of the game's state the client shows instead ("speed")."""
    return obj(name, active=active, components=[
        comp("Text", text=value, **_given(icon=icon, style=style, live=live))])


def image(name, sprite, active=True):
    """A picture: the client draws the sprites it knows ("heart", "lamp-red", ...) as icons."""
    return obj(name, active=active, components=[comp("Image", sprite=sprite)])


def sound(name, clip=None, loop=False, play_on_awake=False, active=True, cue=None, caption=None):
    """An audio source; its clip is named after the object unless given. cue: the kind of sound a
    client plays for it ("music", "tick", "warning", "win"; "cue" unless given); caption: what a
    player who cannot hear it reads (the clip's name unless given)."""
    fields = {"clip": clip or name}
    if loop:
        fields["loop"] = True
    if play_on_awake:
        fields["playOnAwake"] = True
    fields.update(_given(cue=cue, caption=caption))
    return obj(name, active=active, components=[comp("AudioSource", **fields)])


# The screen the layouts measure in: a landscape 1280x720 reference, which the client scales to
# its viewport. The advert banners cover its corners (check-scenes refuses a button there): the
# top banners 320x50 each, the bottom-left rectangle 300x250. A button is at least BUTTON tall,
# 44 px on a 844x390 phone.
REFERENCE = (1280, 720)
BUTTON = 88


def layout(anchor="center", offset=(0, 0), size=(0, 0), modal=False, driving=False):
    """Where an object sits on the screen: anchor (a corner, an edge or "center"), the offset from
    it towards the middle and the size, in reference pixels. modal: drawn over a dimmed view;
    driving: the scene's driving controls, while which driving input counts."""
    fields = {"anchor": anchor}
    if any(offset):
        fields["offset"] = [float(offset[0]), float(offset[1]), 0.0]
    if any(size):
        fields["size"] = [float(size[0]), float(size[1]), 0.0]
    if modal:
        fields["modal"] = True
    if driving:
        fields["drivingControls"] = True
    return comp("Layout", **fields)


def place(o, anchor="center", offset=(0, 0), size=(0, 0), modal=False, driving=False):
    """Lays the object out (its Layout goes after its other components); gives the object."""
    o.setdefault("components", []).append(layout(anchor, offset, size, modal, driving))
    return o


def dialog(o, size=(640, 420)):
    """A panel the player must answer: centred, modal, clear of every advert corner."""
    return place(o, "center", size=size, modal=True)


def static_box(name, kind, x0, x1, z0, z1, bottom, top):
    """Static geometry of a kind (road, kerb, wall, building) filling a world-aligned box; its
    object stands at the box's centre."""
    # Rounded to a tenth of a millimetre, so a file shows 0.1 rather than 0.09999999999999998.
    half = [round((x1 - x0) / 2, 4), round((top - bottom) / 2, 4), round((z1 - z0) / 2, 4)]
    centre = [round((x0 + x1) / 2, 4), round((bottom + top) / 2, 4), round((z0 + z1) / 2, 4)]
    return obj(name, pos=centre, components=[
        comp("StaticCollider", kind=kind, halfSize=[float(v) for v in half])])


def street_slab(name, x0, x1, z0, z1):
    """A stretch of street or lot from x0 to x1 across and z0 to z1 along: a road."""
    return static_box(name, "road", x0, x1, z0, z1, PAVEMENT_Y - PAVEMENT_THICKNESS, PAVEMENT_Y)


def pavement(name, x0, x1, z0, z1):
    """A stretch of street drawn under the wheels of a world without gravity (the races): drawn
    only, it takes no part in the physics."""
    return static_box(name, "pavement", x0, x1, z0, z1, PAVEMENT_Y - PAVEMENT_THICKNESS, PAVEMENT_Y)


def on_street(name, kind, x0, x1, z0, z1, height):
    """A kerb, wall or building of that height standing on the street."""
    return static_box(name, kind, x0, x1, z0, z1, PAVEMENT_Y, PAVEMENT_Y + height)


def kerb_run(name, x, z0, z1, gaps=()):
    """A kerb along z at x from z0 to z1, broken where a side street or a crossing meets it: gaps
    are (start, end) spans of z. Gives the kerb's pieces."""
    pieces, at = [], z0
    for g0, g1 in sorted(gaps) + [(z1, z1)]:
        if g0 > at:
            pieces.append(on_street("%s%d" % (name, len(pieces)), "kerb", x - KERB_HALF_WIDTH,
                                  x + KERB_HALF_WIDTH, at, min(g0, z1), KERB_HEIGHT))
        at = max(at, g1)
    return pieces


def check_clear(where, points, geometry, reach):
    """Refuses geometry that stands in a route's way: every kerb, wall or building above the
    street must keep more than reach metres (a car's half width and a margin) from the path
    through points (x, y, z), which is looked at every half metre."""
    boxes = []
    for o in geometry:
        (x, y, z), half = o["position"], o["components"][0]["fields"]["halfSize"]
        if y + half[1] > PAVEMENT_Y:
            boxes.append((o["name"], x - half[0] - reach, x + half[0] + reach,
                          z - half[2] - reach, z + half[2] + reach))
    for (ax, _, az), (bx, _, bz) in zip(points, points[1:]):
        steps = max(1, int(((bx - ax) ** 2 + (bz - az) ** 2) ** 0.5 / 0.5))
        for i in range(steps + 1):
            x, z = ax + (bx - ax) * i / steps, az + (bz - az) * i / steps
            for name, x0, x1, z0, z1 in boxes:
                if x0 < x < x1 and z0 < z < z1:
                    raise SystemExit("%s: %s stands in the route's way at x %.1f, z %.1f"
                                     % (where, name, x, z))


def binding(target, component, action):
    """What a press runs: the action of the component on the object at the target path."""
    return {"target": target, "component": component, "action": action}


# Marks a button whose PanelSwitch its own press runs; run() adds that binding once the scene is
# whole and the button's path known.
_SWITCHED = "_switched"


def button(name, bindings, active=True, label=None, switch=None, icon=None, key=None,
           toggle=None, pedal=None):
    """A button whose press runs the bindings in order. label: the words on it; icon: a picture
    beside them; key: the keyboard key that presses it too ("Escape"); toggle: the switch whose
    face it is (of the faces shown, the client draws the last); pedal: the pedal that presses it
    ("gas", "gas-up"). switch: the fields of a PanelSwitch on the button (hide, show: lists of
    paths), which the press runs after the bindings."""
    components = [comp("Button", onClick=list(bindings),
                       **_given(label=label, icon=icon, key=key, toggle=toggle, pedal=pedal))]
    if switch is not None:
        components.append(comp("PanelSwitch", **switch))
    o = obj(name, active=active, components=components)
    if switch is not None:
        o[_SWITCHED] = True
    return o


def panel(name, children=None, active=False, components=None):
    """A screen panel: hidden until the game shows it, unless active."""
    return obj(name, active=active, components=components, children=children)


def route(name, points, **fields):
    """A Route whose waypoints W0, W1, ... stand at the points, in order; fields are the Route's
    own (roomLeft, roomRight: road beside its line that a computer driver may pass in)."""
    return obj(name, components=[comp("Route", **fields)],
               children=[obj("W%d" % i, pos=p) for i, p in enumerate(points)])


def _wire_switches(o, path=""):
    here = path + ("/" if path else "") + o["name"]
    if o.pop(_SWITCHED, False):
        o["components"][0]["fields"]["onClick"].append(binding(here, "PanelSwitch", "Switch"))
    for child in o.get("children", []):
        _wire_switches(child, here)


def run(build, file_name, gravity=None):
    """A generator's command line: writes the scene build() gives to scenes/generated/<file_name>,
    or to the folder --out names (the freshness test's), one space an indent level: the form
    every scene file in the repository has, so a regenerated scene diffs cleanly. gravity, when
    given, is the scene's setting: whether bodies fall and stand on its roads."""
    parser = argparse.ArgumentParser(description="Writes the scene file %s." % file_name)
    parser.add_argument("--out", default=GENERATED_DIR, metavar="DIR",
                        help="the folder to write to (default: scenes/generated)")
    out = parser.parse_args().out
    scene = build()
    if gravity is not None:
        scene = {"gravity": gravity, **scene}
    for o in scene["objects"]:
        _wire_switches(o)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, file_name), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


# The garage's cars, in its order, as they drive: engine push and brakes in m/s^2, and the tyres'
# grip, the sideways pull in m/s^2 that sets how fast a car can turn at speed before it slides.
# Car 0 is the reference: 0-100 km/h in about 4.8 s, 31.5 m to stop from 100 km/h.
GARAGE_HANDLING = [
    dict(acceleration=6.0, brakeDeceleration=12.0, grip=9.0),   # hatchback
    dict(acceleration=6.5, brakeDeceleration=12.5, grip=9.5),   # sedan
    dict(acceleration=5.2, brakeDeceleration=11.0, grip=8.5),   # pickup: heavy, wide in turns
    dict(acceleration=8.0, brakeDeceleration=13.5, grip=10.5),  # sports car
    dict(acceleration=9.0, brakeDeceleration=14.5, grip=11.5),  # supercar
]


def garage_controller(index, top_speed):
    """The VehicleController of the garage's car index, with the top speed its mode gives it."""
    return comp("VehicleController", topSpeed=top_speed, **GARAGE_HANDLING[index])
