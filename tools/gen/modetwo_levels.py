"""Mode two's levels. Each level's source is a small JSON file a designer
edits, assets/levels/modetwo/source/levelNN.json; this module expands it into
the level file the scene "ModeTwo" loads (assets/levels/modetwo/levelNN.json)
and the reference route the drive test follows
(assets/levels/modetwo/routes/levelNN.json).

Source format (level metres; +Z is straight ahead from a start of yaw 0, +X
to its left; yaw in degrees, 0 = +Z, 90 = +X):

  "title":       what the level asks of the player
  "vehicle":     the garage vehicle the level is driven with, 0 to 5
  "start":       [x, z, yaw] of the vehicle
  "paved":       [[x0, z0, x1, z1], ...] asphalt; its outline gets a wall
  "bay":         {"x", "z", "yaw": the way the parked car's nose points,
                  "room": [side, end] gap between a centred car and the lines,
                  "entry": "forward" | "reverse",
                  "backstop": metres past the closed end to a red block (optional),
                  "neighbours": [[side, model], ...] parked cars in the next bays,
                                side +1 to the parked car's left, -1 to its right}
  "hurdles":     [[x, z], ...] yellow bollards (a hit costs a chance)
  "obstacles":   [[x, z, yaw, width, length], ...] red blocks (a touch fails)
  "parked":      [[model, x, z, yaw], ...] more parked cars (obstacles too)
  "checkpoints": [[x, z, yaw, width], ...] the guide chain, in driving order
  "route":       the reference drive, points of the middle of the rear axle:
                 [x, z, kmh, "D" | "R"]           a point (speed 0: stop there)
                 {"bay": d, "speed": kmh}         on the bay's entry line, d m out
                                                  from the parked pose, in the
                                                  bay's entry gear
                 {"arc": [cx, cz, radius, from, to], "speed": kmh, "gear": "D",
                  "steps": n}                     points on a circle, angles as yaw
"""
import json
import math
import os

from .kit import ASSETS, comp, r3, read_asset, write
from .level_kit import Level
from .modetwo_pieces import Bay, guide, hurdle, obstacle, write_prefabs

SOURCE_DIR = "levels/modetwo/source"
NOTICE = "HUD/Notice"
GRASS = [0.30, 0.52, 0.24, 1]
GENERATED = "generated from assets/levels/modetwo/source/level%02d.json by tools/generate.py; edit the source, not this file"


def level_count():
    """The levels that have a source, from level 1 up to the mode's count in
    assets/settings/levels.json."""
    wanted = read_asset("settings/levels.json")["ModeTwo"]
    n = 0
    while n < wanted and os.path.exists(os.path.join(ASSETS, SOURCE_DIR, "level%02d.json" % (n + 1))):
        n += 1
    return n


def level_path(n):
    return "GameData/Levels/Level%02d" % n


class Course(Level):
    """A mode-two level: the parking kit's paved outline, walled without
    crash volumes (a wall only stops the car)."""

    def barrier_run(self, x0, z0, x1, z1, y=0.0, style=None, pitch=0.0):
        length = math.hypot(x1 - x0, z1 - z0)
        if length < 0.2:
            return
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        self.add({"prefab": "prefabs/mission/wall", "name": self.uid("Wall"),
                  "position": r3([(x0 + x1) / 2, y, (z0 + z1) / 2]), "rotation": r3([0, yaw, 0]),
                  "components": [comp("MeshRenderer", size=r3([0.4, 1.0, length])),
                                 comp("BoxCollider", size=r3([0.4, 1.0, length]))],
                  "patch": {"Stripe": {"components": [comp("MeshRenderer", size=r3([0.42, 0.12, length]))]}}})


def expand_route(points, bay):
    out = []
    for p in points:
        if isinstance(p, list):
            x, z, kmh, gear = p
            out.append((x, z, kmh, gear))
        elif "bay" in p:
            x, z = bay.on_axis(p["bay"])
            out.append((x, z, p["speed"], "D" if bay.entry == "forward" else "R"))
        elif "arc" in p:
            cx, cz, radius, a0, a1 = p["arc"]
            n = p.get("steps", 6)
            for k in range(n + 1):
                a = math.radians(a0 + (a1 - a0) * k / n)
                out.append((cx + radius * math.sin(a), cz + radius * math.cos(a), p["speed"], p.get("gear", "D")))
        else:
            raise ValueError("route point %r: expected [x, z, kmh, gear], {\"bay\"} or {\"arc\"}" % (p,))
    return [{"x": round(x, 2), "z": round(z, 2), "speed": kmh, "gear": gear} for x, z, kmh, gear in out]


def build_level(n, src):
    sx, sz, syaw = src["start"]
    course = Course(n, src["title"], (sx, sz, syaw), style="wall")
    for rect in src["paved"]:
        course.road(*rect)
    b = src["bay"]
    bay = Bay(src["vehicle"], b["x"], b["z"], b["yaw"], b["room"], b.get("entry", "forward"), b.get("backstop"))
    course.surfaces()
    course.edges()
    kids = [bay.build()]
    for k, (side, model) in enumerate(b.get("neighbours", []), start=1):
        kids += bay.neighbour(side, model, "Neighbour%d" % k)
    for k, (model, x, z, yaw) in enumerate(src.get("parked", []), start=1):
        kids.append({"prefab": "prefabs/modetwo/parked_car%d" % model, "name": "Parked%02d" % k,
                     "position": r3([x, 0, z]), "rotation": [0, yaw, 0]})
    for k, (x, z) in enumerate(src.get("hurdles", []), start=1):
        kids.append(hurdle("Hurdle%02d" % k, x, z))
    for k, (x, z, yaw, w, l) in enumerate(src.get("obstacles", []), start=1):
        kids.append(obstacle("Obstacle%02d" % k, x, z, yaw, w, l))
    cps = src.get("checkpoints", [])
    for k, (x, z, yaw, width) in enumerate(cps, start=1):
        nxt = "Guide%02d" % (k + 1) if k < len(cps) else None
        kids.append(guide("Guide%02d" % k, x, z, yaw, width, level_path(n), nxt, NOTICE, active=(k == 1)))

    xs = [c for r in src["paved"] for c in (r[0], r[2])]
    zs = [c for r in src["paved"] for c in (r[1], r[3])]
    gx0, gx1, gz0, gz1 = min(xs) - 30, max(xs) + 30, min(zs) - 30, max(zs) + 30
    ground = {"prefab": "prefabs/mission/slab", "name": "Ground",
              "position": r3([(gx0 + gx1) / 2, 0, (gz0 + gz1) / 2]),
              "components": [comp("MeshRenderer", size=r3([gx1 - gx0, 1.0, gz1 - gz0]), offset=[0, -0.5, 0], color=GRASS),
                             comp("BoxCollider", size=r3([gx1 - gx0, 1.0, gz1 - gz0]), center=[0, -0.5, 0])]}
    root = {"name": "Level%02d" % n, "active": False, "comment": GENERATED % n + ". Level %d: %s" % (n, src["title"]),
            "children": [ground, {"name": "Start", "position": r3([sx, 0.05, sz]), "rotation": [0, syaw, 0]}]
                        + course.kids + kids}
    route = {"level": n, "title": src["title"], "vehicle": src["vehicle"],
             "comment": GENERATED % n + ". Reference drive: waypoints of the middle of the rear axle (x, z in level metres), "
                        "gear D or R, target speed km/h; speed 0 is a stop",
             "start": {"x": sx, "z": sz, "yaw": syaw},
             "bay": {"x": bay.x, "z": bay.z, "yaw": bay.yaw},
             "waypoints": expand_route(src["route"], bay)}
    return root, route


def read_source(n):
    return read_asset(os.path.join(SOURCE_DIR, "level%02d.json" % n))


def level_vehicles():
    """The vehicle of every level, by level number (entry 0 unused)."""
    return [0] + [read_source(n)["vehicle"] for n in range(1, level_count() + 1)]


def write_levels():
    write_prefabs()
    for n in range(1, level_count() + 1):
        level, route = build_level(n, read_source(n))
        write("levels/modetwo/level%02d.json" % n, level)
        write("levels/modetwo/routes/level%02d.json" % n, route)
