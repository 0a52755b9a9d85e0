"""Props that bring a parking level to life, laid from the "props" list of a
level source: pedestrians at marked crossings, traffic-like movers, the
turning showroom platform, spinning signs, an orbiting drone, blinking
barrier lights, a dissolving gate, trees (snowy on a winter level), and the
driving aids and shots placed on the road: stabilisers before tight turns
and action-shot triggers with their side cameras.

Each entry is an object whose first key names the prop and holds its place,
in the level's own metres (+Z forward from the start, +X to the left of a car
at the start, yaw in degrees, 0 facing +Z), like the layout pieces:

    {"crossing": [x0, z0, x1, z1], "walkers": 3, "speed": 1}
        zebra stripes across the road from (x0, z0) to (x1, z1); pedestrians
        ("people") walk it, half each way, through four "way" waypoints,
        and leave at the far side. They are not solid: a car passes through
        them, so they never block a reference route. "paint": false leaves
        out the stripes, for a crossing the road already has.
    {"mover": [x0, z0, x1, z1], "speed": 2}
        a luggage cart that trundles along that line off the road and stops
        for good at its end
    {"showroom": [x, z, yaw], "trigger": [x0, z0, x1, z1]}
        a display car on a turntable beside the road; the car driving through
        the trigger area sets the turntable turning once round
    {"sign": [x, z, yaw]}                     a slowly revolving sign on a pole
    {"tyres": [x, z, yaw]}                    a tyre shop sign with a spinning tyre
    {"drone": [x, z], "radius": 4, "height": 5, "speed": 30}
        a drone circling a mast, always facing it
    {"marshal": [x, z]}                       a marshal who turns to watch the car
    {"billboard": [x, z]}                     a board that turns to face the camera
    {"blinker": [x, z, yaw], "speed": 0.4}    red and blue lamps on a barrier post
    {"gate": [x, z, yaw], "width": 9}         an arch whose screen dissolves and
                                              comes back; drive through it
    {"trees": [x0, z0, x1, z1], "step": 6}    a row of pine trees
    {"stabiliser": [x, z, yaw], "width": 8}   before a tight turn: the first pass
                                              brakes the car for a second and
                                              squares it up to yaw
    {"actionShot": [x, z, yaw], "camera": [x, y, z], "width": 8}
        a trigger across the road; the car driving in cuts to a roadside
        camera at "camera" for a slow-motion moment
    {"winter": []}                            snow swells and melts on the ground
                                              and on every tree of the level

Every prop may carry a "comment". A mistake names the file and the entry
(props[2]: "drone" has no option "radius2").
"""
import math

from .kit import SourceError, comp, look_rot, r3
from .level_sources import REQUIRED, Piece, count, number, read_piece

SNOW = "Snow"          # scene materials of every scene whose levels hold props
DISSOLVE = "Dissolve"
WALKER_COLORS = ([0.85, 0.30, 0.25, 1], [0.20, 0.45, 0.85, 1], [0.95, 0.75, 0.20, 1], [0.35, 0.70, 0.35, 1])
SKIN = [0.92, 0.76, 0.62, 1]
POLE = [0.35, 0.36, 0.40, 1]


def prop_materials():
    """The materials the props need, for the scene's "materials"."""
    return {SNOW: {"shader": "snow", "color": [0.92, 0.94, 0.97, 1], "floats": {"_SnowAmount": 0}},
            DISSOLVE: {"shader": "dissolve", "color": [0.2, 0.75, 1.0, 0.85], "floats": {"_Cutoff": 0}}}


def opt(check, default=REQUIRED):
    return check, default


def positive(v):
    if not isinstance(v, (int, float)) or isinstance(v, bool) or v <= 0:
        raise ValueError("expected a number above 0")
    return v


def whole_speed(v):
    if not isinstance(v, int) or isinstance(v, bool) or v < 1:
        raise ValueError("expected a whole number of metres a second, 1 or more")
    return v


def flag(v):
    if not isinstance(v, bool):
        raise ValueError("expected true or false")
    return v


def quad(v):
    if not isinstance(v, list) or len(v) != 4 or not all(isinstance(x, (int, float)) for x in v):
        raise ValueError("expected four numbers [x0, z0, x1, z1]")
    return v


def point3(v):
    if not isinstance(v, list) or len(v) != 3 or not all(isinstance(x, (int, float)) for x in v):
        raise ValueError("expected three numbers [x, y, z]")
    return v


def mesh(shape, size, color, offset=(0, 0, 0), material=None, shadow=True):
    c = comp("MeshRenderer", mesh=shape, size=r3(size), offset=r3(offset), color=color)
    if material:
        c["material"] = material
    if not shadow:
        c["castShadow"] = False
    return c


def part(name, pos, *comps, rot=None, children=None, tag=None, active=True):
    o = {"name": name, "position": r3(pos)}
    if rot is not None:
        o["rotation"] = r3(rot)
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = children
    return o


def yaw_of(x0, z0, x1, z1):
    return math.degrees(math.atan2(x1 - x0, z1 - z0))


def along(x0, z0, x1, z1, t, side=0.0):
    """The point a share t of the way from one end to the other, side metres to its left."""
    dx, dz = x1 - x0, z1 - z0
    n = math.hypot(dx, dz) or 1.0
    return x0 + dx * t + dz / n * side, z0 + dz * t - dx / n * side


class Props:
    """The props of one level, laid next to its layout pieces."""

    def __init__(self, level, controller):
        self.lv = level
        self.controller = controller  # the scene object whose Sounds the shots use
        self.snowy = []          # objects that take the snow on a winter level

    def uid(self, base):
        return self.lv.uid(base)

    def add(self, o):
        return self.lv.add(o)

    # -- people and movers -------------------------------------------------
    def waypoints(self, name, points):
        group = part(name, [0, 0, 0], children=[
            part("Way%d" % (k + 1), [x, 0, z], comp("BoxCollider", size=[1.4, 2.0, 1.4], center=[0, 1.0, 0], trigger=True),
                 tag="way") for k, (x, z) in enumerate(points)])
        self.add(group)
        return ["./%s/Way%d" % (name, k + 1) for k in range(len(points))]

    def walker_body(self, k):
        color = WALKER_COLORS[k % len(WALKER_COLORS)]
        return [part("Legs", [0, 0.45, 0], mesh("box", [0.36, 0.9, 0.22], [0.18, 0.18, 0.25, 1])),
                part("Torso", [0, 1.2, 0], mesh("box", [0.46, 0.62, 0.26], color)),
                part("Head", [0, 1.66, 0], mesh("sphere", [0.26, 0.28, 0.26], SKIN))]

    def crossing(self, at, o):
        x0, z0, x1, z1 = at
        length = math.hypot(x1 - x0, z1 - z0)
        yaw = yaw_of(*at)
        stripes = max(2, int(length / 1.0)) if o["paint"] else 0
        for s in range(stripes):
            x, z = along(x0, z0, x1, z1, (s + 0.5) / stripes)
            self.add({"prefab": "prefabs/mission/paint", "name": self.uid("Zebra"), "position": r3([x, 0.012, z]),
                      "rotation": r3([0, yaw, 0]), "components": [comp("MeshRenderer", size=[2.4, 0.02, 0.5],
                                                                       color=[0.95, 0.95, 0.95, 1])]})
        walkers = o["walkers"]
        for way_dir, (a, b, side) in enumerate((((x0, z0), (x1, z1), 0.6), ((x1, z1), (x0, z0), 0.6))):
            # Four waypoints: the kerb, the middle, the far kerb, and a step beyond.
            points = [along(*a, *b, t, side) for t in (0.0, 0.5, 1.0)] + [along(*a, *b, 1.0 + 2.0 / length, side)]
            ways = self.waypoints(self.uid("Crossing"), points)
            for k in range(way_dir, walkers, 2):
                # Each waits a little further back on the pavement, so they cross one by one.
                back = 2.0 + 3.5 * (k // 2)
                sx, sz = along(*a, *b, -back / length, side)
                self.add(part(self.uid("Pedestrian"), [sx, 0, sz],
                              comp("PediMove", targetPosition=ways, movementSpeed=o["speed"]),
                              comp("BoxCollider", size=[0.5, 1.7, 0.5], center=[0, 0.95, 0], trigger=True),
                              comp("RigidBody", kinematic=True, useGravity=False),
                              rot=[0, yaw_of(*a, *b), 0], tag="people", children=self.walker_body(k)))

    def mover(self, at, o):
        x0, z0, x1, z1 = at
        ways = self.waypoints(self.uid("CartPath"), [along(*at, t) for t in (0.33, 0.66, 1.0)])
        self.add(part(self.uid("Cart"), [x0, 0, z0],
                      comp("PediMove", targetPosition=ways, movementSpeed=o["speed"]),
                      comp("BoxCollider", size=[1.0, 1.0, 1.6], center=[0, 0.6, 0], trigger=True),
                      comp("RigidBody", kinematic=False, useGravity=False, mass=80),
                      rot=[0, yaw_of(*at), 0], children=[
                          part("Deck", [0, 0.35, 0], mesh("box", [0.9, 0.12, 1.5], [0.45, 0.45, 0.48, 1])),
                          part("Bags", [0, 0.7, -0.1], mesh("box", [0.8, 0.55, 1.0], [0.62, 0.32, 0.15, 1])),
                          part("Handle", [0, 0.75, 0.8], mesh("box", [0.7, 0.7, 0.06], POLE))]))

    # -- spinning and orbiting ------------------------------------------------
    def showroom(self, at, o):
        x, z, yaw = at
        name = self.uid("Showroom")
        turn = [{"time": t, "rotation": [0, a, 0]} for t, a in ((0, 0), (3, 180), (6, 360))]
        self.add(part(name, [x, 0, z], rot=[0, yaw, 0], children=[
            part("Turntable", [0, 0, 0],
                 comp("Animator", states=[{"name": "platformrotateanim", "loop": False,
                                           "tracks": [{"position": False, "keys": turn}]}]),
                 children=[part("Disc", [0, 0.1, 0], mesh("cylinder", [5.4, 0.2, 5.4], [0.75, 0.75, 0.8, 1])),
                           {"prefab": "prefabs/vehicles/model5", "name": "DisplayCar", "position": [0, 0.2, 0]}]),
            part("Plinth", [0, 0.04, 0], mesh("cylinder", [5.8, 0.08, 5.8], [0.2, 0.2, 0.24, 1]))]))
        tx0, tz0, tx1, tz1 = o["trigger"]
        self.add(part(self.uid("ShowroomTrigger"), [(tx0 + tx1) / 2, 0, (tz0 + tz1) / 2],
                      comp("BoxCollider", size=r3([abs(tx1 - tx0), 2.0, abs(tz1 - tz0)]), center=[0, 1.0, 0], trigger=True),
                      comp("platformscript", platformanimator="./%s/Turntable" % name)))

    def sign(self, at, o):
        x, z, yaw = at
        self.add(part(self.uid("Sign"), [x, 0, z], mesh("cylinder", [0.15, 3.0, 0.15], POLE, offset=[0, 1.5, 0]),
                      rot=[0, yaw, 0], children=[
                          part("Board", [0, 3.4, 0], comp("platform_rotate"), children=[
                              part("Face", [0, 0, 0], mesh("box", [2.4, 1.0, 0.12], [0.95, 0.55, 0.10, 1])),
                              part("P", [0, 0, 0.07], mesh("box", [0.5, 0.7, 0.02], [1, 1, 1, 1])),
                              part("P2", [0, 0, -0.07], mesh("box", [0.5, 0.7, 0.02], [1, 1, 1, 1]))])]))

    def tyres(self, at, o):
        x, z, yaw = at
        self.add(part(self.uid("TyreShop"), [x, 0, z], mesh("box", [0.2, 2.4, 0.2], POLE, offset=[0, 1.2, 0]),
                      rot=[0, yaw, 0], children=[
                          part("Panel", [0, 2.6, 0], mesh("box", [1.8, 1.4, 0.1], [0.15, 0.25, 0.55, 1])),
                          part("Tyre", [0, 2.6, 0.25], comp("wheelrotate"),
                               mesh("wheel", [0.3, 1.1, 1.1], [0.08, 0.08, 0.08, 1]), rot=[0, 90, 0])]))

    def drone(self, at, o):
        x, z = at
        name = self.uid("Mast")
        # The pivot sits at the drone's height, so it circles level and looks straight at the mast.
        self.add(part(name, [x, 0, z], mesh("cylinder", [0.3, o["height"] + 1, 0.3], POLE, offset=[0, (o["height"] + 1) / 2, 0]),
                      children=[part("Top", [0, o["height"], 0])]))
        self.add(part(self.uid("Drone"), [x + o["radius"], o["height"], z],
                      comp("RotateAround", speed=o["speed"], targetTransform="./%s/Top" % name), children=[
                          part("Body", [0, 0, 0], mesh("box", [0.6, 0.18, 0.6], [0.12, 0.12, 0.14, 1])),
                          part("Eye", [0, 0, 0.32], mesh("sphere", [0.14, 0.14, 0.14], [0.9, 0.1, 0.1, 1]))]))

    def marshal(self, at, o):
        x, z = at
        self.add(part(self.uid("Marshal"), [x, 0, z], comp("lookatscript"), children=self.walker_body(2) + [
            part("Vest", [0, 1.2, 0.02], mesh("box", [0.5, 0.5, 0.26], [1.0, 0.55, 0.05, 1]))]))

    def billboard(self, at, o):
        x, z = at
        self.add(part(self.uid("Billboard"), [x, 0, z], mesh("box", [0.2, 2.2, 0.2], POLE, offset=[0, 1.1, 0]), children=[
            part("Board", [0, 2.8, 0], comp("lookatcamera"), children=[
                part("Face", [0, 0, 0], mesh("box", [2.0, 1.2, 0.1], [0.10, 0.55, 0.30, 1])),
                part("Arrow", [0, 0, 0.06], mesh("box", [1.2, 0.25, 0.02], [1, 1, 1, 1]))])]))

    # -- lights and effects ------------------------------------------------------
    def blinker(self, at, o):
        x, z, yaw = at
        name = self.uid("Beacon")
        self.add(part(name, [x, 0, z], comp("Blinker", speed=o["speed"], red="./%s/Red" % name, blue="./%s/Blue" % name),
                      mesh("box", [0.16, 1.3, 0.16], POLE, offset=[0, 0.65, 0]), rot=[0, yaw, 0], children=[
                          part("Red", [0.18, 1.38, 0], mesh("sphere", [0.3, 0.3, 0.3], [1.0, 0.08, 0.05, 1], shadow=False)),
                          part("Blue", [-0.18, 1.38, 0], mesh("sphere", [0.3, 0.3, 0.3], [0.1, 0.3, 1.0, 1], shadow=False),
                               active=False)]))

    def gate(self, at, o):
        x, z, yaw = at
        w = o["width"]
        self.add(part(self.uid("Gate"), [x, 0, z], rot=[0, yaw, 0], children=[
            part("PostL", [w / 2 + 0.3, 0, 0], mesh("box", [0.4, 3.6, 0.4], [0.85, 0.85, 0.88, 1], offset=[0, 1.8, 0])),
            part("PostR", [-w / 2 - 0.3, 0, 0], mesh("box", [0.4, 3.6, 0.4], [0.85, 0.85, 0.88, 1], offset=[0, 1.8, 0])),
            part("Lintel", [0, 3.8, 0], mesh("box", [w + 1.2, 0.5, 0.5], [0.85, 0.85, 0.88, 1])),
            # Only a picture: the car drives through whatever it shows.
            part("Screen", [0, 1.8, 0], comp("DissolveOverTime"),
                 mesh("box", [w, 3.5, 0.08], [0.2, 0.75, 1.0, 1], material=DISSOLVE, shadow=False))]))

    def trees(self, at, o):
        x0, z0, x1, z1 = at
        n = max(1, int(round(math.hypot(x1 - x0, z1 - z0) / o["step"])))
        for k in range(n + 1):
            x, z = along(*at, k / n)
            crown = part("Crown", [0, 2.6, 0], mesh("cone", [2.2, 3.2, 2.2], [0.12, 0.38, 0.18, 1], offset=[0, 0, 0]))
            self.snowy.append(crown)
            self.add(part(self.uid("Tree"), [x, 0, z], mesh("cylinder", [0.35, 1.2, 0.35], [0.40, 0.26, 0.14, 1],
                                                           offset=[0, 0.6, 0]), children=[crown]))

    def winter(self, at, o):
        self.lv.winter = True

    # -- on the road ---------------------------------------------------------------
    def stabiliser(self, at, o):
        x, z, yaw = at
        self.add(part(self.uid("Stabiliser"), [x, 0, z],
                      comp("BoxCollider", size=r3([o["width"], 2.0, 1.0]), center=[0, 1.0, 0], trigger=True),
                      comp("stablecarscript", Canvasobject="DrivingUI/Controls"), rot=[0, yaw, 0], children=[
                          {"prefab": "prefabs/mission/paint", "name": "Chevron%d" % k, "position": r3([s * 0.5, 0.013, 0]),
                           "rotation": [0, s * 35, 0],
                           "components": [comp("MeshRenderer", size=[0.2, 0.02, 1.2], color=[1.0, 0.82, 0.10, 1])]}
                          for k, s in enumerate((1, -1))]))

    def action_shot(self, at, o):
        x, z, yaw = at
        cam = o["camera"]
        name = self.uid("ActionShot")
        # The camera is given in level metres and looks at the trigger; as a
        # child of the turned trigger its place and turn are the trigger's own.
        lens = part("SideCamera", self.to_local(cam, x, z, yaw), comp("Camera", fieldOfView=50, depth=6),
                    rot=self.local_look(cam, [x, 1.0, z], yaw), active=False)
        self.add(part(name, [x, 0, z],
                      comp("BoxCollider", size=r3([o["width"], 2.5, 1.0]), center=[0, 1.25, 0], trigger=True),
                      comp("ActionCamSideScript", drivecam="DriveCamera", staticcam="./%s/SideCamera" % name,
                           windpannel="Panels/ActionWind", ohoosoundeffect=self.controller + "/Sounds/Exclaim"),
                      rot=[0, yaw, 0], children=[lens]))

    @staticmethod
    def to_local(p, x, z, yaw):
        dx, dz = p[0] - x, p[2] - z
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        return [dx * c - dz * s, p[1], dx * s + dz * c]

    @staticmethod
    def local_look(frm, to, yaw):
        pitch_yaw = look_rot(frm, to)
        return [pitch_yaw[0], pitch_yaw[1] - yaw, 0]

    # -- finishing ---------------------------------------------------------------
    def finish(self, root):
        """Once the level is built: snow on the ground and the trees of a winter level."""
        if not getattr(self.lv, "winter", False):
            return root
        ground = [c for c in root["children"] if c["name"] == "Ground"]
        for o in ground + self.snowy:
            for c in o["components"]:
                if c["type"] == "MeshRenderer":
                    c["material"] = SNOW
                    if o in ground:
                        c["color"] = [0.62, 0.68, 0.62, 1]   # frosted grass under the snow
            o["components"].append(comp("SnowOverTime"))
        return root


PROPS = {
    "crossing": Piece(4, {"walkers": opt(count, 2), "speed": opt(whole_speed, 1), "paint": opt(flag, True)},
                     Props.crossing),
    "mover": Piece(4, {"speed": opt(whole_speed, 2)}, Props.mover),
    "showroom": Piece(3, {"trigger": opt(quad)}, Props.showroom),
    "sign": Piece(3, {}, Props.sign),
    "tyres": Piece(3, {}, Props.tyres),
    "drone": Piece(2, {"radius": opt(positive, 4), "height": opt(positive, 5), "speed": opt(number, 30)}, Props.drone),
    "marshal": Piece(2, {}, Props.marshal),
    "billboard": Piece(2, {}, Props.billboard),
    "blinker": Piece(3, {"speed": opt(positive, 0.4)}, Props.blinker),
    "gate": Piece(3, {"width": opt(positive, 9)}, Props.gate),
    "trees": Piece(4, {"step": opt(positive, 6)}, Props.trees),
    "winter": Piece(0, {}, Props.winter),
    "stabiliser": Piece(3, {"width": opt(positive, 8)}, Props.stabiliser),
    "actionShot": Piece(3, {"camera": opt(point3), "width": opt(positive, 8)}, Props.action_shot),
}


def along_road(line, place, kind):
    """A route level's prop placed by distance along the road and offset across
    it ([at, offset], two of them for a line, then a yaw from the road's
    heading), turned into the level metres the props are laid in."""
    def point(at, offset):
        x, z, heading = line.offset_point(at, offset)
        return x, z, heading
    if kind in LINE_PROPS:
        (x0, z0, _), (x1, z1, _) = point(place[0], place[1]), point(place[2], place[3])
        return [x0, z0, x1, z1]
    x, z, heading = point(place[0], place[1])
    return [x, z] + ([heading + place[2]] if len(place) == 3 else [])


LINE_PROPS = ("crossing", "mover", "trees")


def lay_props(level, entries, label, road=None, controller="GameController"):
    """Lays a level source's "props" list on a built level; returns the finisher
    for its root. On a route level (road: its centre line) places are given
    along the road: [at, offset] and [at, offset, yaw] where a parking level
    has [x, z] and [x, z, yaw], and an action shot's camera is [at, height, offset]."""
    props = Props(level, controller)
    if not isinstance(entries, list):
        raise SourceError(label, "\"props\" must be a list")
    for k, entry in enumerate(entries):
        piece_kind, place, options = read_piece(entry, PROPS, label, "props[%d]" % k)
        if road is not None:
            kind = next(iter(entry))
            place = along_road(road, place, kind)
            # The houses that line the road keep clear of it.
            level.keep_out.append((place[0], place[1], 5.0))
            if kind == "actionShot":
                at, height, offset = options["camera"]
                cx, cz, _ = road.offset_point(at, offset)
                options = dict(options, camera=[cx, height, cz])
        piece_kind.lay(props, place, options)
    return props.finish
