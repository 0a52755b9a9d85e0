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
  "props":       optional: what livens the level up, as in the parking levels
                 (tools/gen/level_props.py); keep to scenery here, since a
                 mode-two car counts what it touches
  "theme":       optional: the setting round the paving, as in the parking
                 levels (tools/gen/scenery.py); a level that names none takes
                 the car-park themes in turn
"""
import math

from .kit import SourceError, comp, level_count, r3, read_level_source, write
from .level_kit import Level, ground_slab
from .level_props import lay_props
from .level_sources import array, numbers, read_waypoint
from .modetwo_pieces import Bay, guide, hurdle, obstacle, write_prefabs
from .scenery import dress, read_theme, theme_of
from .vehicles import VEHICLES

SOURCE_DIR = "levels/modetwo/source"
NOTICE = "HUD/Notice"
KEYS = {"title", "comment", "vehicle", "start", "paved", "bay", "hurdles", "obstacles", "parked", "checkpoints", "route",
        "props", "theme"}
# Precision parking happens in car parks: the themes a level that names
# none takes in turn.
ROTATION = ["shopping", "city", "industrial", "multistorey", "winter"]
BAY_KEYS = {"x", "z", "yaw", "room", "entry", "backstop", "neighbours", "comment"}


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



def model(v, label, where):
    if not isinstance(v, int) or isinstance(v, bool) or not 0 <= v < len(VEHICLES):
        raise SourceError(label, "%s: expected a vehicle 0 to %d" % (where, len(VEHICLES) - 1))
    return v


def number(v, label, what):
    return numbers([v], 1, label, what)[0]


def rows(data, key, n, label, what):
    """An optional list of entries of n numbers each."""
    if key not in data:
        return []
    return [numbers(entry, n, label, "%s[%d] %s" % (key, k, what)) for k, entry in enumerate(array(data, key, label))]


def read_bay(data, vehicle, label):
    b = data.get("bay")
    if not isinstance(b, dict):
        raise SourceError(label, "\"bay\" must be an object with \"x\", \"z\", \"yaw\" and \"room\"")
    unknown = sorted(set(b) - BAY_KEYS)
    if unknown:
        raise SourceError(label, "bay: unknown key \"%s\"" % unknown[0])
    x, z, yaw = (number(b.get(k), label, "bay \"%s\"" % k) for k in ("x", "z", "yaw"))
    room = numbers(b.get("room"), 2, label, "bay \"room\" [side, end]")
    if min(room) < 0:
        raise SourceError(label, "bay \"room\": the gaps cannot be negative")
    entry = b.get("entry", "forward")
    if entry not in ("forward", "reverse"):
        raise SourceError(label, "bay \"entry\": expected \"forward\" or \"reverse\"")
    backstop = b.get("backstop")
    if backstop is not None:
        backstop = number(backstop, label, "bay \"backstop\"")
    neighbours = []
    for k, pair in enumerate(b.get("neighbours", [])):
        where = "bay neighbours[%d]" % k
        if not isinstance(pair, list) or len(pair) != 2 or pair[0] not in (1, -1):
            raise SourceError(label, "%s: expected [side, model] with side 1 or -1" % where)
        neighbours.append((pair[0], model(pair[1], label, where)))
    return Bay(vehicle, x, z, yaw, room, entry, backstop), neighbours


def read_arc(p, label, where):
    cx, cz, radius, a0, a1 = numbers(p["arc"], 5, label, where + " \"arc\" [cx, cz, radius, from, to]")
    kmh = number(p.get("speed"), label, where + " \"speed\"")
    gear = p.get("gear", "D")
    if gear not in ("D", "R"):
        raise SourceError(label, "%s: gear must be \"D\" or \"R\"" % where)
    n = p.get("steps", 6)
    if not isinstance(n, int) or isinstance(n, bool) or n < 1:
        raise SourceError(label, "%s: \"steps\" must be a whole number of 1 or more" % where)
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + radius * math.sin(a), cz + radius * math.cos(a), kmh, gear))
    return out


def read_route(points, bay, label):
    out = []
    for k, p in enumerate(points):
        where = "route[%d]" % k
        if isinstance(p, list):
            out.append(read_waypoint(p, label, where))
        elif isinstance(p, dict) and "bay" in p:
            d, kmh = numbers([p.get("bay"), p.get("speed")], 2, label, where + " {\"bay\": d, \"speed\": kmh}")
            x, z = bay.on_axis(d)
            out.append((x, z, kmh, "D" if bay.entry == "forward" else "R"))
        elif isinstance(p, dict) and "arc" in p:
            out += read_arc(p, label, where)
        else:
            raise SourceError(label, "%s: expected [x, z, kmh, gear], {\"bay\": d, ...} or {\"arc\": [...], ...}" % where)
    if not out:
        raise SourceError(label, "the route has no waypoints")
    return [{"x": round(x, 2), "z": round(z, 2), "speed": kmh, "gear": gear} for x, z, kmh, gear in out]


def ground(paved, look):
    xs = [c for r in paved for c in (r[0], r[2])]
    zs = [c for r in paved for c in (r[1], r[3])]
    return ground_slab(min(xs) - 30, min(zs) - 30, max(xs) + 30, max(zs) + 30, look)


def pieces(n, src, bay, neighbours, label):
    """Everything placed on the paving: the bay and its neighbours, parked
    cars, hurdles, obstacles and the chain of guide checkpoints."""
    kids = [bay.build()]
    for k, (side, model_n) in enumerate(neighbours, start=1):
        kids += bay.neighbour(side, model_n, "Neighbour%d" % k)
    for k, entry in enumerate(src.get("parked", []), start=1):
        where = "parked[%d]" % (k - 1)
        if not isinstance(entry, list) or len(entry) != 4:
            raise SourceError(label, "%s: expected [model, x, z, yaw]" % where)
        m = model(entry[0], label, where)
        x, z, yaw = numbers(entry[1:], 3, label, where)
        kids.append({"prefab": "prefabs/modetwo/parked_car%d" % m, "name": "Parked%02d" % k,
                     "position": r3([x, 0, z]), "rotation": [0, yaw, 0]})
    for k, (x, z) in enumerate(rows(src, "hurdles", 2, label, "[x, z]"), start=1):
        kids.append(hurdle("Hurdle%02d" % k, x, z))
    for k, (x, z, yaw, w, l) in enumerate(rows(src, "obstacles", 5, label, "[x, z, yaw, width, length]"), start=1):
        kids.append(obstacle("Obstacle%02d" % k, x, z, yaw, w, l))
    cps = rows(src, "checkpoints", 4, label, "[x, z, yaw, width]")
    for k, (x, z, yaw, width) in enumerate(cps, start=1):
        nxt = "Guide%02d" % (k + 1) if k < len(cps) else None
        kids.append(guide("Guide%02d" % k, x, z, yaw, width, level_path(n), nxt, NOTICE, active=(k == 1)))
    return kids


def build_level(n, src, label):
    """Expands one source into the level object and its reference route;
    label names the file in messages."""
    if not isinstance(src, dict):
        raise SourceError(label, "a level source must be one JSON object")
    unknown = sorted(set(src) - KEYS)
    if unknown:
        raise SourceError(label, "unknown key \"%s\"" % unknown[0])
    title = src.get("title")
    if not isinstance(title, str) or not title:
        raise SourceError(label, "\"title\" must be a non-empty text")
    vehicle = model(src.get("vehicle"), label, "\"vehicle\"")
    sx, sz, syaw = numbers(src.get("start"), 3, label, "\"start\" [x, z, yaw]")
    paved = rows(src, "paved", 4, label, "[x0, z0, x1, z1]")
    if not paved:
        raise SourceError(label, "\"paved\" must list at least one [x0, z0, x1, z1]")
    bay, neighbours = read_bay(src, vehicle, label)
    course = Course(n, title, (sx, sz, syaw), style="wall", theme=read_theme(src, label))
    for rect in paved:
        course.road(*rect)
    course.surfaces()
    course.edges()
    kids = pieces(n, src, bay, neighbours, label)
    finish_props = lay_props(course, src.get("props", []), label, controller="ModeTwoController")
    waypoints = read_route(array(src, "route", label), bay, label)
    scenery, ground_look = dress(course, theme_of(course, course.theme, ROTATION))
    root = {"name": "Level%02d" % n, "active": False, "comment": "Level %d: %s" % (n, title),
            "children": [ground(paved, ground_look),
                         {"name": "Start", "position": r3([sx, 0.05, sz]), "rotation": [0, syaw, 0]}]
                        + course.kids + kids + [scenery]}
    root = finish_props(root)
    route = {"level": n, "title": title, "vehicle": vehicle,
             "comment": "reference drive: waypoints of the middle of the rear axle (x, z in level metres), "
                        "gear D or R, target speed km/h; speed 0 is a stop",
             "start": {"x": sx, "z": sz, "yaw": syaw},
             "bay": {"x": bay.x, "z": bay.z, "yaw": bay.yaw},
             "waypoints": waypoints}
    return root, route


def source_name(n):
    return "%s/level%02d.json" % (SOURCE_DIR, n)


def read_source(n):
    return read_level_source(source_name(n), "ModeTwo")


def level_vehicles():
    """The vehicle of every level, by level number (entry 0 unused)."""
    return [0] + [model(read_source(n).get("vehicle"), "assets/" + source_name(n), "\"vehicle\"")
                  for n in range(1, level_count("ModeTwo") + 1)]


def write_modetwo_levels():
    write_prefabs()
    for n in range(1, level_count("ModeTwo") + 1):
        label = "assets/" + source_name(n)
        level, route = build_level(n, read_source(n), label)
        write("levels/modetwo/level%02d.json" % n, level, label)
        write("levels/modetwo/routes/level%02d.json" % n, route, label)
