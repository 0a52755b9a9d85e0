"""Lays out one route level from its read source: the road along the centre
line, cross streets, bridges and ramps, roundabouts, the town or the
industrial park around it, and the pieces the route car reacts to (stop
points "Finish", the slow-down marker "Complete", the finish "complete",
coins "coin", hazards "obstacles" and "Fail", the zone "levelN" with its
sub-level)."""
import math
import random

from .kit import comp, r3
from .props import confetti_emitter
from .route_path import Centreline, CleanLine
from .scenery import ASPHALT as ASPHALT_MATERIAL, CONCRETE as CONCRETE_MATERIAL, PAVING

ASPHALT = [0.20, 0.21, 0.23, 1]
PAVEMENT = [0.58, 0.58, 0.56, 1]
GRASS = [0.33, 0.55, 0.26, 1]
YARD = [0.50, 0.49, 0.45, 1]
WHITE = [0.96, 0.96, 0.96, 1]
YELLOW = [1.0, 0.80, 0.08, 1]
GOLD = [1.0, 0.78, 0.05, 1]
WATER = [0.16, 0.42, 0.72, 1]
CONCRETE = [0.66, 0.66, 0.63, 1]
ORANGE = [1.0, 0.42, 0.02, 1]
RED = [0.88, 0.10, 0.08, 1]
WOOD = [0.62, 0.42, 0.20, 1]
STOP_BLUE = [0.10, 0.55, 1.0, 1]
ZONE = [0.70, 0.25, 1.0, 1]

TOWN = [[0.80, 0.52, 0.38, 1], [0.86, 0.80, 0.64, 1], [0.55, 0.62, 0.70, 1], [0.74, 0.40, 0.34, 1],
        [0.92, 0.88, 0.80, 1], [0.48, 0.55, 0.46, 1]]
INDUSTRY = [[0.62, 0.66, 0.70, 1], [0.78, 0.76, 0.70, 1], [0.40, 0.50, 0.62, 1], [0.70, 0.60, 0.36, 1]]

# Hazards: half width across the road, what they are made of, their tag.
HAZARDS = {
    "cones": dict(half=1.35, tag="obstacles"),
    "barrels": dict(half=0.95, tag="obstacles"),
    "roadworks": dict(half=1.3, tag="Fail"),
    "crates": dict(half=0.8, tag="Fail"),
}
CAR_CLEARANCE = 1.55   # half the widest car and a margin: the clean line keeps this far off a hazard

RAMP_SLOPE = 1.0 / 7.0
# How far the first stretch of road runs on behind the car's starting place (m).
BEHIND_START = 24.0


def left_of(yaw):
    return math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))


def piece(name, pos, yaw, size, color, mesh="box", solid=False, tag=None, y_offset=True, pitch=0.0, shadow=True,
          material=None):
    extra = ({} if shadow else {"castShadow": False}) | ({"material": material} if material else {})
    o = {"name": name, "position": r3(pos), "rotation": r3([pitch, yaw, 0]),
         "components": [comp("MeshRenderer", mesh=mesh, size=r3(size), offset=r3([0, size[1] / 2 if y_offset else 0, 0]),
                             color=color, **extra)]}
    if solid:
        o["components"].append(comp("BoxCollider", size=r3(size), center=r3([0, size[1] / 2 if y_offset else 0, 0])))
    if tag:
        o["tag"] = tag
    return o


def paint(name, pos, yaw, size, color, y=0.0, material=None):
    return piece(name, [pos[0], y + 0.005, pos[1]], yaw, size, color, y_offset=False, shadow=False, material=material)


class RouteLevel:
    def __init__(self, n, src):
        self.n = n
        self.src = src
        self.kids = []
        self.counter = {}
        self.width = src["width"]
        self.line = Centreline(src["path"], src["radii"], src["roundabouts"], src["ringRadius"])
        self.clean = CleanLine(src["line"])
        self.rng = random.Random(1000 + n)
        self.keep_out = []          # (x, z, radius): no buildings here
        self.cross_lines = []       # extra road centre lines (cross streets, alleys)
        self.hazard_spots = []      # (x, z) of every hazard piece
        self.coin_count = 0

    def uid(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return "%s%02d" % (base, self.counter[base])

    def add(self, o):
        self.kids.append(o)
        return o

    def drive_point(self, s):
        return self.line.offset_point(s, self.clean.offset(s))

    def height(self, s):
        """The road's height at s: up and down the bridges and ramps."""
        for r in self.src["rises"]:
            ramp = r["height"] / RAMP_SLOPE
            if r["from"] <= s <= r["to"]:
                return r["height"] * min(1.0, (s - r["from"]) / ramp, (r["to"] - s) / ramp)
        return 0.0

    # -- the road ------------------------------------------------------------
    def roads(self):
        w = self.width
        rises = [(r["from"], r["to"]) for r in self.src["rises"]]
        ring = self.src["ringRadius"]
        corners = self.line.corners
        for i in range(1, len(corners)):
            a, b = corners[i - 1], corners[i]
            d = (b[0] - a[0], b[1] - a[1])
            length = math.hypot(*d)
            u = (d[0] / length, d[1] / length)
            # The first stretch runs on behind the start, so the chase camera
            # looks over road and pavement, not the edge of the world.
            start = -BEHIND_START if i == 1 else -w / 2
            end = length + (w / 2 if i < len(corners) - 1 else 16.0)
            if i - 1 in self.line.roundabouts:
                start = ring + w / 2 - 1.0
            if i in self.line.roundabouts:
                end = length - ring - w / 2 + 1.0
            for (t0, t1) in self.cut_rises(a, u, start, end, rises):
                self.strip(a, u, t0, t1, w)
        for i in self.line.roundabouts:
            self.roundabout(corners[i])

    def cut_rises(self, a, u, t0, t1, rises):
        """The parts of a straight segment's road that are not bridge or ramp."""
        spans = [(t0, t1)]
        for (s0, s1) in rises:
            p0 = self.line.at(s0)
            p1 = self.line.at(s1)
            r0 = (p0[0] - a[0]) * u[0] + (p0[1] - a[1]) * u[1]
            r1 = (p1[0] - a[0]) * u[0] + (p1[1] - a[1]) * u[1]
            side = abs((p0[0] - a[0]) * u[1] - (p0[1] - a[1]) * u[0])
            if side > 0.5:
                continue
            out = []
            for (x0, x1) in spans:
                if r1 <= x0 or r0 >= x1:
                    out.append((x0, x1))
                    continue
                if r0 > x0:
                    out.append((x0, r0))
                if r1 < x1:
                    out.append((r1, x1))
            spans = out
        return spans

    def strip(self, a, u, t0, t1, w):
        yaw = math.degrees(math.atan2(u[0], u[1]))
        mid = (t0 + t1) / 2
        c = (a[0] + u[0] * mid, a[1] + u[1] * mid)
        self.add(paint(self.uid("Road"), c, yaw, [w, 0.01, t1 - t0], ASPHALT, material=ASPHALT_MATERIAL))
        lx, lz = left_of(yaw)
        for side in (1, -1):
            off = side * (w / 2 + 1.6)
            self.add(paint(self.uid("Pavement"), (c[0] + lx * off, c[1] + lz * off), yaw, [3.2, 0.01, t1 - t0], PAVEMENT,
                           y=-0.002, material=PAVING))
        # The centre line, dashed.
        n = int((t1 - t0) // 6)
        for k in range(n):
            t = t0 + 3 + 6 * k
            self.add(paint(self.uid("Dash"), (a[0] + u[0] * t, a[1] + u[1] * t), yaw, [0.15, 0.01, 2.5], WHITE, y=0.004))

    def roundabout(self, c):
        rc, w = self.src["ringRadius"], self.width
        outer = rc + w / 2
        island = rc - w / 2 + 0.6
        self.add(piece(self.uid("Ring"), [c[0], 0.003, c[1]], 0, [2 * outer, 0.01, 2 * outer], ASPHALT, mesh="cylinder",
                       y_offset=False, shadow=False, material=ASPHALT_MATERIAL))
        self.add(piece(self.uid("IslandKerb"), [c[0], 0, c[1]], 0, [2 * island + 0.4, 0.18, 2 * island + 0.4], WHITE,
                       mesh="cylinder"))
        isle = piece(self.uid("Island"), [c[0], 0, c[1]], 0, [2 * island, 0.22, 2 * island], GRASS, mesh="cylinder")
        # A square inside the round island keeps a car that cuts it off the grass.
        inner = island * 1.35
        isle["components"].append(comp("BoxCollider", size=r3([inner, 1.0, inner]), center=[0, 0.5, 0]))
        self.add(isle)
        self.add(piece(self.uid("Fountain"), [c[0], 0.2, c[1]], 0, [2.2, 1.4, 2.2], CONCRETE, mesh="cylinder"))
        self.add(piece(self.uid("Jet"), [c[0], 1.6, c[1]], 0, [0.9, 1.6, 0.9], WATER, mesh="cylinder"))
        self.keep_out.append((c[0], c[1], outer + 4.0))

    def junction(self, j):
        """A cross street through the road at s, drawn both ways."""
        x, z, yaw = self.line.at(j["at"])
        lx, lz = left_of(yaw)
        length = j.get("length", 40.0)
        sides = j.get("sides", [1, -1])
        for side in sides:
            c = (x + lx * side * (length / 2 + self.width / 2 - 0.5), z + lz * side * (length / 2 + self.width / 2 - 0.5))
            self.add(paint(self.uid("CrossStreet"), c, yaw + 90, [self.width - 1, 0.01, length], ASPHALT, y=0.001,
                           material=ASPHALT_MATERIAL))
            self.cross_lines.append(((x, z), (x + lx * side * (length + self.width / 2), z + lz * side * (length + self.width / 2))))

    def rise(self, r):
        """A bridge over a canal or a ramp up to a loading deck and down again,
        on one straight stretch of road; parapets either side."""
        s0, s1, h = r["from"], r["to"], r["height"]
        ramp = h / RAMP_SLOPE
        x0, z0, yaw = self.line.at(s0)
        lx, lz = left_of(yaw)
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        w = self.width
        pitch = math.degrees(math.atan2(h, ramp))
        slope_len = math.hypot(ramp, h)
        deck_len = s1 - s0 - 2 * ramp
        surface = CONCRETE if r["kind"] == "ramp" else [0.45, 0.45, 0.47, 1]

        def at(t, y):
            return [x0 + fx * t, y, z0 + fz * t]

        def slab(name, t, y, length, p):
            o = piece(self.uid(name), at(t, y), yaw, [w, 0.4, length], surface, solid=True, pitch=p,
                      material=CONCRETE_MATERIAL)
            o["components"][0]["offset"] = [0, -0.2, 0]
            o["components"][1]["center"] = [0, -0.2, 0]
            return self.add(o)

        slab("RampUp", ramp / 2, h / 2, slope_len + 0.3, -pitch)
        slab("Deck", ramp + deck_len / 2, h, deck_len + 0.2, 0.0)
        slab("RampDown", s1 - s0 - ramp / 2, h / 2, slope_len + 0.3, pitch)
        for side in (1, -1):
            ox, oz = lx * side * (w / 2 + 0.25), lz * side * (w / 2 + 0.25)
            for name, t, y, length, p in (("ParapetUp", ramp / 2, h / 2, slope_len, -pitch),
                                          ("Parapet", ramp + deck_len / 2, h, deck_len, 0.0),
                                          ("ParapetDown", s1 - s0 - ramp / 2, h / 2, slope_len, pitch)):
                pos = at(t, y)
                pos[0] += ox
                pos[2] += oz
                col = [0.95, 0.95, 0.95, 1] if r["kind"] == "bridge" else YELLOW
                self.add(piece(self.uid(name), pos, yaw, [0.4, 0.9, length], col, solid=True, pitch=p))
        for k in range(4):   # chevrons up each ramp
            for t, y in ((ramp * (k + 0.5) / 4, h * (k + 0.5) / 4), (s1 - s0 - ramp * (k + 0.5) / 4, h * (k + 0.5) / 4)):
                self.add(piece(self.uid("Chevron"), at(t, y + 0.02), yaw, [0.4, 0.02, 1.2], WHITE, y_offset=False,
                               shadow=False, pitch=-pitch if t < ramp + 1 else pitch))
        if r["kind"] == "bridge":
            c = at(ramp + deck_len / 2, 0)
            self.add(paint(self.uid("Canal"), (c[0], c[2]), yaw, [90, 0.01, deck_len - 3.0], WATER, y=0.004))
            for t in (ramp + 1.0, ramp + deck_len - 1.0):
                for side in (1, -1):
                    p = at(t, 0)
                    self.add(piece(self.uid("Pier"), [p[0] + lx * side * (w / 2 - 1), 0, p[2] + lz * side * (w / 2 - 1)], yaw,
                                   [1.0, h - 0.4, 1.0], CONCRETE))
        mid = at((s1 - s0) / 2, 0)
        self.keep_out.append((mid[0], mid[2], (s1 - s0) / 2 + 4))

    # -- what the car meets -------------------------------------------------
    def stop_point(self, st, k):
        """A stop point across the road: the trigger with its floating marker,
        which goes once the car has stopped there, and what stays: the stop
        line and either a gate with a raised boom or a zebra crossing."""
        s = st["at"]
        x, z, yaw = self.line.at(s)
        w = self.width
        marker = [
            piece("Marker", [0, 4.2, 1.5], 0, [1.3, 1.3, 1.3], STOP_BLUE, mesh="sphere", shadow=False),
            piece("MarkerRing", [0, 4.2, 1.5], 0, [2.4, 0.12, 2.4], WHITE, mesh="cylinder", shadow=False, y_offset=False),
            piece("Beam", [0, 0, 1.5], 0, [0.18, 3.6, 0.18], STOP_BLUE, mesh="cylinder", shadow=False),
        ]
        scenery = [paint("StopLine", (0, 0), 0, [w - 0.4, 0.01, 0.5], WHITE, y=0.006)]
        if st["kind"] == "gate":
            scenery += [
                piece("Booth", [w / 2 + 2.2, 0, 0.5], 0, [2.2, 2.6, 2.4], [0.90, 0.90, 0.86, 1], solid=True),
                piece("BoothRoof", [w / 2 + 2.2, 2.6, 0.5], 0, [2.6, 0.25, 2.8], RED),
                piece("Post", [w / 2 + 0.6, 0, 0], 0, [0.4, 1.1, 0.4], YELLOW, solid=True),
                piece("Boom", [w / 2 + 0.6, 1.1, 0], 0, [0.18, 0.18, w * 0.8], RED, pitch=-75, y_offset=False),
            ]
        else:
            for k2 in range(6):
                scenery.append(paint("Zebra%d" % (k2 + 1), (w / 2 - 0.7 - k2 * (w - 1.4) / 5, 2.2), 0, [0.7, 0.01, 3.0],
                                     WHITE, y=0.006))
            for side in (1, -1):
                scenery.append(piece("BeaconPole%d" % (side + 1), [side * (w / 2 + 0.5), 0, 2.2], 0, [0.16, 2.6, 0.16],
                                     [0.1, 0.1, 0.1, 1], mesh="cylinder"))
                scenery.append(piece("Beacon%d" % (side + 1), [side * (w / 2 + 0.5), 2.6, 2.2], 0, [0.5, 0.5, 0.5], ORANGE,
                                     mesh="sphere", shadow=False))
        pose = {"position": r3([x, 0, z]), "rotation": [0, round(yaw, 3), 0]}
        self.add(dict({"name": "StopPoint%d" % k, "tag": "Finish",
                       "components": [comp("BoxCollider", size=r3([w, 3.0, 4.0]), center=[0, 1.5, 1.5], trigger=True)],
                       "children": marker}, **pose))
        self.add(dict({"name": "StopScenery%d" % k, "children": scenery}, **pose))

    def finish(self):
        s = self.line.finish_s
        x, z, yaw = self.line.at(s)
        w = self.width
        chequer = []
        for i in range(8):
            for j in range(2):
                if (i + j) % 2 == 0:
                    chequer.append(paint("Check%d%d" % (i, j), (-w / 2 + w / 16 + i * w / 8, 0.5 + j * w / 8), 0,
                                         [w / 8, 0.01, w / 8], WHITE, y=0.006))
        arch = [piece("ArchLeft", [w / 2 + 0.5, 0, 1.0], 0, [0.5, 5.0, 0.5], RED, solid=True),
                piece("ArchRight", [-w / 2 - 0.5, 0, 1.0], 0, [0.5, 5.0, 0.5], RED, solid=True),
                piece("ArchBanner", [0, 4.3, 1.0], 0, [w + 1.5, 1.0, 0.3], WHITE)]
        # Hidden until the car is through. The car comes to rest on the line
        # under the result banner, so the bursts rise from both sides of the
        # road, just behind and just past it, low enough to read below the
        # banner from the chase camera.
        confetti = {"name": "Confetti", "active": False, "children": [
            confetti_emitter(name, r3([side * (w / 2 - 0.6), 0.8, along])) for name, side, along in (
                ("NearLeft", 1, -3.0), ("NearRight", -1, -3.0), ("FarLeft", 1, 4.0), ("FarRight", -1, 4.0))]}
        self.add({"name": "FinishLine", "position": r3([x, 0, z]), "rotation": [0, round(yaw, 3), 0],
                  "children": chequer + arch + [confetti] + [
                      # Both start on the line, so a car crossing it at any speed
                      # reaches the finish before the slow-down holds it.
                      {"name": "SlowDown", "tag": "Complete", "position": [0, 0, 0],
                       "components": [comp("BoxCollider", size=r3([w, 3.0, 2.0]), center=[0, 1.5, 1.0], trigger=True)]},
                      {"name": "End", "tag": "complete", "position": [0, 0, 0],
                       "components": [comp("BoxCollider", size=r3([w, 3.0, 4.0]), center=[0, 1.5, 2.0], trigger=True)]}]})
        self.keep_out.append((x, z, 6.0))

    def coin(self, x, z, y=1.0, name=None):
        self.coin_count += 1
        return {"name": name or self.uid("Coin"), "tag": "coin", "position": r3([x, y, z]),
                "components": [comp("BoxCollider", size=[1.2, 1.8, 1.2], trigger=True),
                               comp("Animator", defaultState="spin", states=[{
                                   "name": "spin", "loop": True, "tracks": [{"position": False, "keys": [
                                       {"time": t, "rotation": [0, a, 0]} for t, a in ((0, 0), (0.5, 90), (1, 180), (1.5, 270), (2, 360))]}]}])],
                # Two discs crossed, so that a spinning coin never shows its edge.
                "children": [piece("Disc", [0, 0, 0], 0, [1.1, 0.14, 1.1], GOLD, mesh="cylinder", pitch=90, y_offset=False,
                                   shadow=False),
                             piece("Cross", [0, 0, 0], 90, [1.1, 0.14, 1.1], GOLD, mesh="cylinder", pitch=90, y_offset=False,
                                   shadow=False),
                             piece("Face", [0, 0, 0], 0, [0.6, 0.16, 0.6], [1.0, 0.94, 0.55, 1], mesh="cylinder", pitch=90,
                                   y_offset=False, shadow=False)]}

    def coins(self, run):
        s0, s1, step = run
        s = s0
        while s <= s1 + 1e-6:
            x, z, _ = self.drive_point(s)
            self.add(self.coin(x, z, 1.0 + self.height(s)))
            s += step

    def hazard(self, hz):
        kind = hz["kind"]
        x, z, yaw = self.line.offset_point(hz["at"], hz["offset"])
        lx, lz = left_of(yaw)
        out = []
        if kind == "cones":
            for k in (-1, 0, 1):
                p = (x + lx * 0.9 * k, z + lz * 0.9 * k)
                out.append(piece(self.uid("Cone"), [p[0], 0, p[1]], yaw, [0.5, 0.8, 0.5], ORANGE, mesh="cone", solid=True,
                                 tag="obstacles"))
        elif kind == "barrels":
            for k in (-1, 1):
                p = (x + lx * 0.45 * k, z + lz * 0.45 * k)
                out.append(piece(self.uid("Barrel"), [p[0], 0, p[1]], yaw, [0.6, 0.95, 0.6], ORANGE, mesh="cylinder",
                                 solid=True, tag="obstacles"))
        elif kind == "roadworks":
            o = piece(self.uid("Roadworks"), [x, 0, z], yaw, [2.6, 1.1, 0.35], RED, solid=True, tag="Fail")
            o["children"] = [piece("Stripe%d" % k, [-0.95 + 0.95 * k, 0.3, 0], 0, [0.45, 0.5, 0.37], WHITE)
                             for k in range(3)]
            out.append(o)
        else:
            out.append(piece(self.uid("Crate"), [x, 0, z], yaw + 15, [1.5, 1.3, 1.5], WOOD, solid=True, tag="Fail"))
        for o in out:
            self.hazard_spots.append((o["position"][0], o["position"][2]))
            self.add(o)

    def zone(self, zn):
        """A paved bay beside the road with the zone's pad, and a bonus alley
        leading off it; the sub-level puts coins and cones in the alley."""
        n, s, side = zn["n"], zn["at"], zn["side"]
        x, z, yaw = self.line.at(s)
        lx, lz = left_of(yaw)
        w = self.width
        plaza = (x + lx * side * (w / 2 + 7), z + lz * side * (w / 2 + 7))
        self.add(paint(self.uid("Plaza"), plaza, yaw, [14, 0.01, 14], [0.45, 0.40, 0.55, 1], y=0.002))
        self.add({"name": "Zone%d" % n, "tag": "level%d" % n, "position": r3([plaza[0], 0, plaza[1]]),
                  "rotation": [0, round(yaw, 3), 0],
                  "components": [comp("BoxCollider", size=[7, 2.5, 7], center=[0, 1.25, 0], trigger=True)],
                  "children": [{"name": "Marker", "children": [
                      piece("Pad", [0, 0.008, 0], 0, [6.5, 0.01, 6.5], ZONE, mesh="cylinder", y_offset=False, shadow=False),
                      piece("Glow", [0, 3.4, 0], 0, [1.1, 1.1, 1.1], ZONE, mesh="sphere", shadow=False),
                      piece("Pole", [0, 0, 0], 0, [0.14, 3.0, 0.14], WHITE, mesh="cylinder", shadow=False)]}]})
        # The alley: out from the plaza, away from the road, with a turning area at its end.
        alley_len = 46.0
        ax, az = plaza[0] + lx * side * 7, plaza[1] + lz * side * 7
        c = (ax + lx * side * alley_len / 2, az + lz * side * alley_len / 2)
        self.add(paint(self.uid("Alley"), c, yaw + 90, [7.5, 0.01, alley_len], ASPHALT, y=0.001,
                           material=ASPHALT_MATERIAL))
        end = (ax + lx * side * (alley_len + 6), az + lz * side * (alley_len + 6))
        self.add(piece(self.uid("TurningCircle"), [end[0], 0.002, end[1]], 0, [24, 0.01, 24], ASPHALT, mesh="cylinder",
                       y_offset=False, shadow=False))
        self.cross_lines.append((plaza, end))
        self.keep_out.append((plaza[0], plaza[1], 12))
        self.keep_out.append((end[0], end[1], 16))
        sub = []
        for k in range(9):
            t = 4 + k * 4.5
            sway = 1.6 * math.sin(k * 0.9)
            p = (ax + lx * side * t + math.sin(math.radians(yaw)) * sway, az + lz * side * t + math.cos(math.radians(yaw)) * sway)
            sub.append(self.coin(p[0], p[1], name="BonusCoin%d" % (k + 1)))
        for k in range(4):
            t = 6 + k * 10
            for e in (1, -1):
                p = (ax + lx * side * t + math.sin(math.radians(yaw)) * e * 3.3,
                     az + lz * side * t + math.cos(math.radians(yaw)) * e * 3.3)
                sub.append(piece("BonusCone%d%s" % (k + 1, "L" if e > 0 else "R"), [p[0], 0, p[1]], yaw, [0.5, 0.8, 0.5],
                                 ORANGE, mesh="cone", solid=True, tag="obstacles"))
        self.coin_count -= 9   # bonus coins are not on the route
        self.add({"name": "SubLevel%d" % n, "active": False, "comment": "zone %d's bonus run" % n, "children": sub})
