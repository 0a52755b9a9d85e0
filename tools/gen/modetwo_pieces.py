"""The pieces of a mode-two course: the bay framed by its four alignment
cubes, hurdles, obstacles, parked cars and guide checkpoints, and the
prefabs they are made from (assets/prefabs/modetwo/).

Telling things apart at a glance matters more than realism here:
- hurdles are slim yellow bollards with a black band (a hit costs a chance);
- obstacles are squat red blocks with a white stripe, and parked cars
  (touching either fails the level);
- the bay's cubes are low bright-blue blocks just outside its lines;
- guide checkpoints are green stripes across the lane.
"""
import math

from .kit import comp, r3, repo_path, write
from .props import WHITE, confetti_emitter
from .vehicles import VEHICLES

HURDLE_YELLOW = [1.0, 0.80, 0.05, 1]
BAND_BLACK = [0.08, 0.08, 0.08, 1]
OBSTACLE_RED = [0.78, 0.08, 0.06, 1]
HIT_RED = [0.95, 0.12, 0.10, 1]
CUBE_BLUE = [0.15, 0.55, 1.0, 1]
BAY_FILL = [0.16, 0.24, 0.40, 1]
GUIDE_GREEN = [0.20, 0.95, 0.45, 1]

# How far the cubes' trigger volumes reach into a car standing centred in
# its bay, beyond the room it has there: the sides ask more precision than
# the ends.
SIDE_REACH = 0.2
END_REACH = 0.5
OUTSIDE = 0.3   # and how far they reach out past the lines
OBSTACLE_H = 0.8


def write_prefabs():
    me = repo_path(__file__)
    write("prefabs/modetwo/hurdle.json", {
        "name": "Hurdle", "tag": "hurdle",
        "comment": "a yellow bollard: hitting it costs a chance once; child 0 is the hit mark shown after that",
        "components": [comp("MeshRenderer", mesh="cylinder", size=[0.32, 1.0, 0.32], offset=[0, 0.5, 0], color=HURDLE_YELLOW),
                       comp("BoxCollider", size=[0.32, 1.0, 0.32], center=[0, 0.5, 0])],
        "children": [
            {"name": "HitMark", "active": False, "position": [0, 0.012, 0],
             "components": [comp("MeshRenderer", mesh="cylinder", size=[1.1, 0.02, 1.1], color=HIT_RED, castShadow=False)]},
            {"name": "Band", "position": [0, 0.7, 0],
             "components": [comp("MeshRenderer", mesh="cylinder", size=[0.34, 0.14, 0.34], color=BAND_BLACK)]}]}, me)
    write("prefabs/modetwo/obstacle.json", {
        "name": "Obstacle", "tag": "obstacles",
        "comment": "a red concrete block: touching it fails the level; size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[1.2, OBSTACLE_H, 0.6], offset=[0, OBSTACLE_H / 2, 0], color=OBSTACLE_RED),
                       comp("BoxCollider", size=[1.2, OBSTACLE_H, 0.6], center=[0, OBSTACLE_H / 2, 0])],
        "children": [{"name": "Stripe", "position": [0, OBSTACLE_H * 0.62, 0],
                      "components": [comp("MeshRenderer", mesh="box", size=[1.22, 0.12, 0.62], color=WHITE)]}]}, me)
    for i, v in enumerate(VEHICLES):
        r = v["r"]
        clear = r * 0.55
        h = v["body"] + v["cabin"]
        write("prefabs/modetwo/parked_car%d.json" % i, {
            "prefab": "prefabs/vehicles/model%d" % i, "name": "ParkedCar", "tag": "obstacles",
            "comment": "a parked " + v["desc"] + ": touching it fails the level",
            "components": [comp("BoxCollider", size=r3([v["W"], h, v["L"]]), center=r3([0, clear + h / 2, 0]))]}, me)
    write("prefabs/modetwo/guide.json", {
        "name": "Guide",
        "comment": "a guide checkpoint: a green stripe across the lane with its trigger; set the width on both",
        "components": [comp("MeshRenderer", mesh="box", size=[4, 0.03, 0.7], offset=[0, 0.016, 0], color=GUIDE_GREEN, castShadow=False),
                       comp("BoxCollider", size=[4, 2.5, 1.0], center=[0, 1.25, 0], trigger=True)]}, me)


def heading(yaw):
    """The unit vector a yaw (degrees, 0 = +Z) points along, as (x, z)."""
    return math.sin(math.radians(yaw)), math.cos(math.radians(yaw))


def local_to_level(x, z, yaw, lx, lz):
    """A point given in a frame at (x, z) turned by yaw, in level metres.
    The frame's +X is the left of something facing its +Z."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    return x + lx * c + lz * s, z - lx * s + lz * c


class Bay:
    """A bay sized for one vehicle. (x, z) is its centre, yaw the way the
    car's nose points when parked; room = (side, end) is the gap between a
    centred car and each line. entry "forward" or "reverse" says which end
    is open."""

    def __init__(self, vehicle, x, z, yaw, room, entry="forward", backstop=None):
        v = VEHICLES[vehicle]
        self.vehicle = vehicle
        self.x, self.z, self.yaw = x, z, yaw
        self.side_room, self.end_room = room
        self.entry = entry
        self.backstop = backstop
        self.width = v["W"] + 2 * self.side_room
        self.length = v["L"] + 2 * self.end_room
        self.axle = v["axle"]

    def point(self, lx, lz):
        return local_to_level(self.x, self.z, self.yaw, lx, lz)

    def into(self):
        """The way the car moves as it enters, as (x, z): the nose for a
        forward entry, the tail for a reverse one."""
        ux, uz = heading(self.yaw)
        return (ux, uz) if self.entry == "forward" else (-ux, -uz)

    def parked_axle(self):
        """Where the rear axle stands when the car is centred in the bay."""
        return self.point(0, -self.axle / 2)

    def on_axis(self, d):
        """The point of the entry line d metres back out from the parked axle."""
        px, pz = self.parked_axle()
        ix, iz = self.into()
        return px - ix * d, pz - iz * d

    def build(self):
        B, L = self.width, self.length
        far = 1 if self.entry == "forward" else -1   # the closed end, in bay-local z
        paint = lambda name, size, pos, color: {"prefab": "prefabs/mission/paint", "name": name, "position": r3(pos),
                                                "components": [comp("MeshRenderer", size=r3(size), color=color)]}
        kids = [paint("Fill", [B - 0.12, 0.02, L - 0.12], [0, 0.008, 0], BAY_FILL),
                paint("LineLeft", [0.12, 0.02, L], [B / 2, 0.014, 0], WHITE),
                paint("LineRight", [0.12, 0.02, L], [-B / 2, 0.014, 0], WHITE),
                paint("LineEnd", [B + 0.12, 0.02, 0.12], [0, 0.014, far * L / 2], WHITE)]
        d_end = self.end_room + END_REACH
        d_side = self.side_room + SIDE_REACH

        def cube(name, tag, pos, size, center):
            return {"name": name, "tag": tag, "position": r3(pos), "components": [
                comp("MeshRenderer", mesh="box", size=[0.5, 0.2, 0.5], offset=[0, 0.1, 0], color=CUBE_BLUE, castShadow=False),
                comp("BoxCollider", size=r3(size), center=r3(center), trigger=True)]}
        # Nose end and tail end: blocks just outside the line, volumes reaching in.
        for name, tag, s in (("CubeUp", "cubeup", 1), ("CubeDown", "cubedown", -1)):
            z = s * (L / 2 + 0.3)
            depth = d_end + OUTSIDE
            kids.append(cube(name, tag, [0, 0, z], [B * 0.5, 1.2, depth], [0, 0.6, -s * (depth / 2)]))
        # The car's left is the bay's +X.
        for name, tag, s in (("CubeLeft", "cubeleft", 1), ("CubeRight", "cuberight", -1)):
            x = s * (B / 2 + 0.3)
            depth = d_side + OUTSIDE
            kids.append(cube(name, tag, [x, 0, 0], [depth, 1.2, 1.6], [-s * (depth / 2), 0.6, 0]))
        if self.backstop is not None:
            kids.append({"prefab": "prefabs/modetwo/obstacle", "name": "Backstop",
                         "position": r3([0, 0, far * (L / 2 + self.backstop + 0.3)]),
                         "components": [comp("MeshRenderer", size=r3([B, 0.5, 0.6]), offset=[0, 0.25, 0]),
                                        comp("BoxCollider", size=r3([B, 0.5, 0.6]), center=[0, 0.25, 0])],
                         "patch": {"Stripe": {"position": [0, 0.32, 0], "components": [comp("MeshRenderer", size=r3([B + 0.02, 0.1, 0.62]))]}}})
        # Hidden until the level is won: the controller shows the holder and
        # its four corners burst at once.
        kids.append({"name": "Confetti", "active": False, "children": [
            confetti_emitter("Corner%d" % k, r3([sx * (B / 2 + 0.3), 1.6, sz * L / 2]))
            for k, (sx, sz) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1)), start=1)]})
        return {"name": "Bay", "position": r3([self.x, 0, self.z]), "rotation": [0, self.yaw, 0],
                "comment": "the target bay: %s entry, %.2f m each side, %.2f m each end" % (self.entry, self.side_room, self.end_room),
                "children": kids}

    def neighbour(self, side, model, name):
        """A parked car in the next bay to one side (+1: the car's left), with the bay's lines."""
        x, z = self.point(side * (self.width + 0.12), 0)
        lines = {"name": name + "Lines", "position": r3([x, 0, z]), "rotation": [0, self.yaw, 0], "children": [
            {"prefab": "prefabs/mission/paint", "name": "Line", "position": r3([side * self.width / 2, 0.014, 0]),
             "components": [comp("MeshRenderer", size=r3([0.12, 0.02, self.length]), color=WHITE)]}]}
        car = {"prefab": "prefabs/modetwo/parked_car%d" % model, "name": name, "position": r3([x, 0, z]), "rotation": [0, self.yaw, 0]}
        return [lines, car]


def hurdle(name, x, z):
    return {"prefab": "prefabs/modetwo/hurdle", "name": name, "position": r3([x, 0, z])}


def obstacle(name, x, z, yaw, w, l):
    return {"prefab": "prefabs/modetwo/obstacle", "name": name, "position": r3([x, 0, z]), "rotation": [0, yaw, 0],
            "components": [comp("MeshRenderer", size=r3([w, OBSTACLE_H, l])), comp("BoxCollider", size=r3([w, OBSTACLE_H, l]))],
            "patch": {"Stripe": {"components": [comp("MeshRenderer", size=r3([w + 0.02, 0.12, l + 0.02]))]}}}


def guide(name, x, z, yaw, width, level_path, next_name, notice, active):
    o = {"prefab": "prefabs/modetwo/guide", "name": name, "position": r3([x, 0, z]), "rotation": [0, yaw, 0],
         "components": [comp("MeshRenderer", size=r3([width, 0.03, 0.7])),
                        comp("BoxCollider", size=r3([width, 2.5, 1.0])),
                        comp("checkpointMosde2", CurrwentCP=level_path + "/" + name, CPtext=notice,
                             **({"NextCP": level_path + "/" + next_name} if next_name else {}))]}
    if not active:
        o["active"] = False
    return o
