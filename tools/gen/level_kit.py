"""The level builder: roads edged automatically with barriers or walls, and
the pieces a parking level is laid out from, in level-local metres."""
import math

from .kit import comp, r3
from .props import ASPHALT, CONCRETE, WHITE, failzone
from .scenery import ASPHALT as ASPHALT_MATERIAL, CONCRETE as CONCRETE_MATERIAL, dress, theme_of, track_of
from .vehicles import VEHICLES

CELL = 0.5
GATE_HALF_DEPTH = 0.6             # a checkpoint's trigger is 1.2 m deep
LONGEST_HALF_LENGTH = max(v["L"] for v in VEHICLES) / 2
PARKED_PAINTS = [[0.72, 0.73, 0.75, 1], [0.92, 0.92, 0.90, 1], [0.22, 0.23, 0.25, 1], [0.12, 0.18, 0.38, 1],
                 [0.45, 0.08, 0.10, 1], [0.70, 0.62, 0.48, 1], [0.18, 0.32, 0.24, 1], [0.55, 0.12, 0.05, 1],
                 [0.30, 0.45, 0.60, 1]]


class Level:
    """One level's content in level-local metres (+Z forward from the start)."""

    def __init__(self, n, title, start, style="barrier", park="either", theme=None):
        self.n = n
        self.park = park                 # which way round the car must stand in the bay
        self.theme = theme               # None: one in turn (tools/gen/scenery.py)
        self.title = title
        self.start = start               # (x, z, yaw)
        self.style = style
        self.kids = []
        self.roads = {}                  # height -> list of (x0, z0, x1, z1)
        self.open = []                   # (x0, z0, x1, z1): no edge here (ramp joints)
        self.route = []
        self.checkpoints = []
        self.restarts = []               # per checkpoint: (x, z, yaw) or None for the default
        self.counter = {}
        self.finishes = []               # (x, z, yaw, y); a playable level has one

    def uid(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return "%s%02d" % (base, self.counter[base])

    # Road surface: rectangles, edged automatically with barriers or walls.
    def road(self, x0, z0, x1, z1, y=0.0):
        self.roads.setdefault(y, []).append((min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1)))

    def opening(self, x0, z0, x1, z1):
        self.open.append((min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1)))

    def add(self, o):
        self.kids.append(o)
        return o

    def cone(self, x, z, y=0.0):
        self.add({"prefab": "prefabs/mission/cone", "name": self.uid("Cone"), "position": r3([x, y, z])})

    def cones(self, x0, z0, x1, z1, step=1.5, y=0.0):
        n = max(1, int(round(math.hypot(x1 - x0, z1 - z0) / step)))
        for k in range(n + 1):
            t = k / n
            self.cone(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, y)

    def pillar(self, x, z, y=0.0):
        self.add({"prefab": "prefabs/mission/pillar", "name": self.uid("Pillar"), "position": r3([x, y, z])})

    def parked(self, model, x, z, yaw, y=0.0):
        name = self.uid("ParkedCar")
        # Parked cars are the garage's models in everyday paints, varied
        # along the level so two neighbours rarely match.
        paint = PARKED_PAINTS[(self.n * 5 + self.counter["ParkedCar"] * 3) % len(PARKED_PAINTS)]
        self.add({"prefab": "prefabs/mission/parked_car%d" % model, "name": name,
                  "position": r3([x, y, z]), "rotation": [0, yaw, 0],
                  "patch": {"Chassis/Body": {"components": [comp("MeshRenderer", color=paint)]}}})

    def bay(self, x, z, yaw, y=0.0):
        self.add({"prefab": "prefabs/mission/bay_lines", "name": self.uid("Bay"),
                  "position": r3([x, y, z]), "rotation": [0, yaw, 0]})

    def barrier_run(self, x0, z0, x1, z1, y=0.0, style=None, pitch=0.0):
        """A straight run of barrier pieces (or a wall) from one end to the other, with one crash volume."""
        style = style or self.style
        length = math.hypot(x1 - x0, z1 - z0) / math.cos(math.radians(pitch))
        if length < 0.2:
            return
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        run = {"name": self.uid("Edge"), "position": r3([cx, y, cz]), "rotation": r3([pitch, yaw, 0]), "children": []}
        if style == "wall":
            run["children"].append({"prefab": "prefabs/mission/wall", "name": "Wall",
                                    "components": [comp("MeshRenderer", size=r3([0.4, 1.0, length])),
                                                   comp("BoxCollider", size=r3([0.4, 1.0, length]))],
                                    "patch": {"Stripe": {"components": [comp("MeshRenderer", size=r3([0.42, 0.12, length]))]}}})
        else:
            n = max(1, int(math.ceil(length / 2.0)))
            step = length / n
            for k in range(n):
                z = -length / 2 + step * (k + 0.5)
                run["children"].append({"prefab": "prefabs/mission/barrier_" + ("red" if k % 2 == 0 else "white"),
                                        "name": "Piece%02d" % (k + 1), "position": r3([0, 0, z])})
        run["children"].append(failzone([1.0, 1.4, length + 0.5], [0, 0.7, 0]))
        self.add(run)

    def slab(self, x0, z0, x1, z1, y, color, thick=0.4, name="Slab", material=None):
        look = {"material": material} if material else {}
        self.add({"prefab": "prefabs/mission/slab", "name": self.uid(name),
                  "position": r3([(x0 + x1) / 2, y, (z0 + z1) / 2]),
                  "components": [comp("MeshRenderer", size=r3([x1 - x0, thick, z1 - z0]), offset=r3([0, -thick / 2, 0]), color=color,
                                      **look),
                                 comp("BoxCollider", size=r3([x1 - x0, thick, z1 - z0]), center=r3([0, -thick / 2, 0]))]})

    def ramp(self, x0, x1, z0, z1, y0, y1):
        """A straight ramp along +Z from height y0 at z0 to y1 at z1, walled on both sides."""
        run = z1 - z0
        rise = y1 - y0
        slope = math.hypot(run, rise)
        pitch = -math.degrees(math.atan2(rise, run))
        t = 0.4
        cx, cy, cz = (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2
        self.add({"prefab": "prefabs/mission/slab", "name": self.uid("Ramp"),
                  "position": r3([cx, cy, cz]), "rotation": r3([pitch, 0, 0]),
                  "components": [comp("MeshRenderer", size=r3([x1 - x0, t, slope + 0.3]), offset=[0, -t / 2, 0], color=[0.45, 0.45, 0.47, 1],
                                      material=CONCRETE_MATERIAL),
                                 comp("BoxCollider", size=r3([x1 - x0, t, slope + 0.3]), center=[0, -t / 2, 0])]})
        for k in range(5):   # painted chevrons up the ramp
            f = (k + 0.5) / 5
            self.add({"prefab": "prefabs/mission/paint", "name": self.uid("RampArrow"),
                      "position": r3([cx, y0 + rise * f + 0.02, z0 + run * f]), "rotation": r3([pitch, 0, 0]),
                      "components": [comp("MeshRenderer", size=[0.3, 0.02, 1.2], color=WHITE)]})
        for x in (x0 - 0.2, x1 + 0.2):
            self.barrier_run(x, z0, x, z1, y=cy, style="wall", pitch=pitch)
        self.opening(x0 + 0.1, z0 - CELL, x1 - 0.1, z0 + CELL)
        self.opening(x0 + 0.1, z1 - CELL, x1 - 0.1, z1 + CELL)

    def finish(self, x, z, yaw, y=0.0, approach=None):
        o = {"prefab": "prefabs/mission/finish", "name": "Finish", "position": r3([x, y, z]), "rotation": [0, yaw, 0],
             "components": [comp("BayJudge", direction=self.park, hint="DrivingUI/BayHint/Text", hintpanel="DrivingUI/BayHint")]}
        if approach:
            o["patch"] = {"Approach": approach}
        self.add(o)
        self.finishes.append((x, z, yaw, y))

    @property
    def finish_pose(self):
        return self.finishes[0]

    def checkpoint(self, x, z, yaw, width, y=0.0, restart=None):
        """Checkpoints in order; each restarts the car 2 m past its gate, facing
        along the road (less when the next gate is near), or at restart
        (x, z, yaw) where the road ahead needs another place."""
        k = len(self.checkpoints) + 1
        self.checkpoints.append((x, z, yaw, y))
        self.restarts.append(restart)
        self.add({"prefab": "prefabs/mission/checkpoint%d" % k, "name": "Checkpoint%d" % k,
                  "position": r3([x, y, z]), "rotation": [0, yaw, 0],
                  "components": [comp("BoxCollider", size=r3([width, 3, 1.2]))]})

    def restart_ahead(self, i):
        """How far past gate i its restart point stands: 2 m, or less when the
        next gate is straight ahead, so that the longest car's nose stays
        short of that gate (a crash there would restart at a gate never reached)."""
        x, z, yaw, _ = self.checkpoints[i]
        ahead = 2.0
        if i + 1 < len(self.checkpoints):
            nx, nz, _, _ = self.checkpoints[i + 1]
            along = (nx - x) * math.sin(math.radians(yaw)) + (nz - z) * math.cos(math.radians(yaw))
            if along > 0:
                ahead = min(ahead, along - GATE_HALF_DEPTH - LONGEST_HALF_LENGTH - 0.3)
        return max(ahead, 0.0)

    def wp(self, x, z, kmh, gear="D"):
        self.route.append({"x": round(x, 2), "z": round(z, 2), "speed": kmh, "gear": gear})

    # -- edges ---------------------------------------------------------
    def edges(self):
        for y, rects in self.roads.items():
            cells = set()
            for (x0, z0, x1, z1) in rects:
                for i in range(int(round(x0 / CELL)), int(round(x1 / CELL))):
                    for j in range(int(round(z0 / CELL)), int(round(z1 / CELL))):
                        cells.add((i, j))

            def opened(px, pz):
                return any(a - 1e-6 <= px <= c + 1e-6 and b - 1e-6 <= pz <= d + 1e-6 for (a, b, c, d) in self.open)

            # Edges along X (constant z line j, facing +z or -z) and along Z.
            runs = []
            xs = {}
            for (i, j) in cells:
                for dj, side in ((1, 1), (-1, -1)):
                    if (i, j + dj) not in cells:
                        zline = j + (1 if side > 0 else 0)
                        xs.setdefault((zline, side), []).append(i)
            for (zline, side), ii in xs.items():
                for a, b in contiguous(ii):
                    runs.append(("x", zline, side, a, b + 1))
            zs = {}
            for (i, j) in cells:
                for di, side in ((1, 1), (-1, -1)):
                    if (i + di, j) not in cells:
                        xline = i + (1 if side > 0 else 0)
                        zs.setdefault((xline, side), []).append(j)
            for (xline, side), jj in zs.items():
                for a, b in contiguous(jj):
                    runs.append(("z", xline, side, a, b + 1))
            for axis, line, side, a, b in sorted(runs):
                # split the run where it crosses an opening
                pts = []
                for k in range(a, b):
                    mid = (k + 0.5) * CELL
                    p = (mid, line * CELL) if axis == "x" else (line * CELL, mid)
                    pts.append((k, opened(*p)))
                seg = []
                for k, is_open in pts + [(None, True)]:
                    if not is_open:
                        seg.append(k)
                    elif seg:
                        s0, s1 = seg[0] * CELL, (seg[-1] + 1) * CELL
                        off = line * CELL + side * 0.26
                        if axis == "x":
                            self.barrier_run(s0 - 0.26, off, s1 + 0.26, off, y)
                        else:
                            self.barrier_run(off, s0 - 0.26, off, s1 + 0.26, y)
                        seg = []

    def surfaces(self, track_color=ASPHALT, track_material=ASPHALT_MATERIAL):
        for y, rects in self.roads.items():
            for (x0, z0, x1, z1) in rects:
                if y == 0.0:
                    self.add({"prefab": "prefabs/mission/paint", "name": self.uid("Road"),
                              "position": r3([(x0 + x1) / 2, 0.0, (z0 + z1) / 2]),
                              "components": [comp("MeshRenderer", size=r3([x1 - x0, 0.01, z1 - z0]), color=track_color,
                                                  material=track_material)]})
                else:
                    self.slab(x0, z0, x1, z1, y, [0.5, 0.5, 0.52, 1], name="Deck", material=CONCRETE_MATERIAL)
                    # columns under the deck corners
                    for (px, pz) in ((x0 + 0.6, z0 + 0.6), (x1 - 0.6, z0 + 0.6), (x0 + 0.6, z1 - 0.6), (x1 - 0.6, z1 - 0.6)):
                        self.add({"name": self.uid("Column"), "position": r3([px, 0, pz]), "components": [
                            comp("MeshRenderer", mesh="box", size=r3([0.8, y - 0.4, 0.8]), offset=r3([0, (y - 0.4) / 2, 0]), color=CONCRETE),
                            comp("BoxCollider", size=r3([0.8, y - 0.4, 0.8]), center=r3([0, (y - 0.4) / 2, 0]))]})

    def build(self):
        xs = [c for rects in self.roads.values() for r in rects for c in (r[0], r[2])]
        zs = [c for rects in self.roads.values() for r in rects for c in (r[1], r[3])]
        gx0, gx1, gz0, gz1 = min(xs) - 30, max(xs) + 30, min(zs) - 30, max(zs) + 30
        theme = theme_of(self, self.theme)
        scenery, ground_look = dress(self, theme)
        track_color, track_material, loose = track_of(theme)
        ground = ground_slab(gx0, gz0, gx1, gz1, ground_look)
        if loose:   # the roads are painted on the ground, which carries their collider
            ground["components"].append(comp("GroundSurface", loose=True))
        self.surfaces(track_color or ASPHALT, track_material)
        self.edges()
        sx, sz, syaw = self.start
        restart = []
        for k, (x, z, yaw, y) in enumerate(self.checkpoints, start=1):
            if self.restarts[k - 1] is not None:
                x, z, yaw = self.restarts[k - 1]
            else:
                ahead = self.restart_ahead(k - 1)
                x, z = x + math.sin(math.radians(yaw)) * ahead, z + math.cos(math.radians(yaw)) * ahead
            restart.append({"name": "Restart%d" % k, "position": r3([x, y + 0.05, z]), "rotation": [0, yaw, 0]})
        root = {
            "name": "Level%02d" % self.n,
            "active": False,
            "comment": "Level %d: %s" % (self.n, self.title),
            "children": [ground,
                         {"name": "Start", "position": r3([sx, 0.05, sz]), "rotation": [0, syaw, 0]},
                         {"name": "RestartPoints",
                          "components": [comp("CheckPointScript", AllCheckpoints=["./RestartPoints/Restart1", "./RestartPoints/Restart2", "./RestartPoints/Restart3"])],
                          "children": restart}] + self.kids + [scenery],
        }
        return root


def ground_slab(x0, z0, x1, z1, look):
    """The level's ground, a driveable slab round its roads; look holds its
    MeshRenderer's colour (and material)."""
    return {"prefab": "prefabs/mission/slab", "name": "Ground",
            "position": r3([(x0 + x1) / 2, 0, (z0 + z1) / 2]),
            "components": [comp("MeshRenderer", size=r3([x1 - x0, 1.0, z1 - z0]), offset=[0, -0.5, 0], **look),
                           comp("BoxCollider", size=r3([x1 - x0, 1.0, z1 - z0]), center=[0, -0.5, 0])]}


def contiguous(values):
    values = sorted(set(values))
    out = []
    for v in values:
        if out and out[-1][1] == v - 1:
            out[-1][1] = v
        else:
            out.append([v, v])
    return [(a, b) for a, b in out]
