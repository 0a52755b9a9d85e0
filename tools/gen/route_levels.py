"""The route levels and their reference drives, expanded from the sources in
assets/levels/route/source/levelNN.json; how many there are comes from
"GamePlayNewP" in assets/settings/levels.json.

A route level is a road: a centre line through corners, starting at the
origin heading +Z (where the scene parks the car), with everything else
placed by its distance "at" along the road from the start (metres) and its
"offset" across it (metres, + to the driver's left, which is +X at the
start). A source is one JSON object:

    {
     "title": "Main Street",
     "comment": "optional: notes for the next designer",
     "style": "town",                     or "industrial": what lines the road
     "width": 9,                          road width, 7.5 to 12
     "speed": 28,                         the reference drive's cruising km/h
     "path": [[0, 0], [0, 120], [60, 120]],   corners of the centre line
     "radii": {"1": 12},                  turn radius at a corner (default 10)
     "roundabouts": [2],                  corners that are roundabouts
     "ringRadius": 11,                    radius of the line round them
     "line": [[40, 2.0], [60, 0]],        the clean line: its offset from the
                                          centre at a distance, eased between
     "stops": [{"at": 60, "kind": "gate"}],        or "crossing"
     "coins": [[20, 50, 5]],              coins on the clean line every 5 m
                                          from 20 m to 50 m
     "hazards": [{"at": 80, "offset": -2.5, "kind": "cones"}],
                                          cones, barrels ("obstacles": they cost
                                          only the count on screen), roadworks,
                                          crates ("Fail": the third hit fails)
     "rises": [{"from": 90, "to": 150, "height": 2, "kind": "bridge"}],
                                          or "ramp"; on one straight stretch
     "junctions": [{"at": 40, "length": 40, "sides": [1, -1]}],
     "zone": {"n": 1, "at": 70, "side": 1}    optional: zone "level1" beside
                                          the road, its bonus run off it
     "props": [{"blinker": [40, 6, 0]}]   optional: what livens the road up,
                                          placed by [at, offset] (level_props.py)
    }

The finish (slow-down marker and completion trigger) stands 14 m before the
road's end. The reference drive follows the clean line, stops at every stop
point and collects every coin of the road.
"""
import math

from .kit import SourceError, comp, level_count, read_asset, rect_ui, write
from .level_props import lay_props
from .route_build import CAR_CLEARANCE, HAZARDS, RouteLevel
from .route_dress import dress
from .route_path import CleanLine
from .ui import label, ui

MODE = "GamePlayNewP"
STOP_KINDS = ("gate", "crossing")
RISE_KINDS = ("bridge", "ramp")
STYLES = ("town", "industrial")


def source_rel(n):
    return "levels/route/source/level%02d.json" % n


class Source:
    """Reads one source with messages that name the file and the entry."""

    def __init__(self, n, data=None):
        self.rel = source_rel(n)
        self.data = read_asset(self.rel) if data is None else data
        if not isinstance(self.data, dict):
            self.fail("a level source is one JSON object")

    def fail(self, message):
        raise SourceError("assets/" + self.rel, message)

    def number(self, where, value, lo=None, hi=None):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            self.fail("%s: expected a number, got %s" % (where, json_name(value)))
        if (lo is not None and value < lo) or (hi is not None and value > hi):
            self.fail("%s: %g is out of range (%s to %s)" % (where, value, lo, hi))
        return float(value)

    def entries(self, key):
        value = self.data.get(key, [])
        if not isinstance(value, list):
            self.fail("%s: expected a list" % key)
        return value

    def choice(self, where, value, options):
        if value not in options:
            self.fail("%s: must be one of %s" % (where, ", ".join('"%s"' % o for o in options)))
        return value

    def read(self):
        d = self.data
        if not isinstance(d.get("title"), str) or not d["title"]:
            self.fail("title: a level needs a title")
        out = {"title": d["title"],
               "style": self.choice("style", d.get("style", "town"), STYLES),
               "width": self.number("width", d.get("width", 9), 7.5, 12),
               "speed": self.number("speed", d.get("speed", 28), 10, 40),
               "ringRadius": self.number("ringRadius", d.get("ringRadius", 11), 8, 16)}
        path = self.entries("path")
        if len(path) < 2:
            self.fail("path: at least two corners, the first at [0, 0]")
        pts = []
        for i, p in enumerate(path):
            if not isinstance(p, list) or len(p) != 2:
                self.fail("path[%d]: a corner is [x, z]" % i)
            pts.append((self.number("path[%d]" % i, p[0]), self.number("path[%d]" % i, p[1])))
        if pts[0] != (0.0, 0.0) or pts[1][0] != 0.0 or pts[1][1] <= 0:
            self.fail("path: the road starts at [0, 0] heading +Z, where the car stands")
        for i in range(1, len(pts)):
            if math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]) < 20:
                self.fail("path[%d]: corners closer than 20 m leave no room for the turn" % i)
        out["path"] = pts
        radii = d.get("radii", {})
        if not isinstance(radii, dict):
            self.fail("radii: expected an object of corner index to radius")
        out["radii"] = {}
        for k, r in radii.items():
            if not k.isdigit() or not 1 <= int(k) < len(pts) - 1:
                self.fail('radii: "%s" is not a corner between the first and the last' % k)
            out["radii"][int(k)] = self.number("radii[%s]" % k, r, 6, 30)
        out["roundabouts"] = []
        for i, k in enumerate(self.entries("roundabouts")):
            if isinstance(k, bool) or not isinstance(k, int) or not 1 <= k < len(pts) - 1:
                self.fail("roundabouts[%d]: not a corner between the first and the last" % i)
            out["roundabouts"].append(k)
        out["line"] = [(self.number("line[%d]" % i, e[0], 0), self.number("line[%d]" % i, e[1], -4, 4))
                       for i, e in enumerate(self.pairs("line"))]
        out["stops"] = [{"at": self.number("stops[%d].at" % i, e.get("at"), 10),
                         "kind": self.choice("stops[%d].kind" % i, e.get("kind"), STOP_KINDS)}
                        for i, e in enumerate(self.objects("stops"))]
        out["coins"] = []
        for i, e in enumerate(self.entries("coins")):
            if not isinstance(e, list) or len(e) != 3:
                self.fail("coins[%d]: a coin run is [from, to, step]" % i)
            s0, s1 = self.number("coins[%d]" % i, e[0], 5), self.number("coins[%d]" % i, e[1], 5)
            step = self.number("coins[%d]" % i, e[2], 2, 30)
            if s1 < s0:
                self.fail("coins[%d]: the run ends before it starts" % i)
            out["coins"].append((s0, s1, step))
        out["hazards"] = [{"at": self.number("hazards[%d].at" % i, e.get("at"), 10),
                           "offset": self.number("hazards[%d].offset" % i, e.get("offset"), -6, 6),
                           "kind": self.choice("hazards[%d].kind" % i, e.get("kind"), tuple(HAZARDS))}
                          for i, e in enumerate(self.objects("hazards"))]
        out["rises"] = [{"from": self.number("rises[%d].from" % i, e.get("from"), 5),
                         "to": self.number("rises[%d].to" % i, e.get("to"), 5),
                         "height": self.number("rises[%d].height" % i, e.get("height", 1.8), 0.5, 3.5),
                         "kind": self.choice("rises[%d].kind" % i, e.get("kind"), RISE_KINDS)}
                        for i, e in enumerate(self.objects("rises"))]
        out["junctions"] = [{"at": self.number("junctions[%d].at" % i, e.get("at"), 10),
                             "length": self.number("junctions[%d].length" % i, e.get("length", 40), 10, 80),
                             "sides": e.get("sides", [1, -1])}
                            for i, e in enumerate(self.objects("junctions"))]
        zone = d.get("zone")
        if zone is not None:
            if not isinstance(zone, dict):
                self.fail("zone: expected an object")
            out["zone"] = {"n": int(self.number("zone.n", zone.get("n"), 1, 5)),
                           "at": self.number("zone.at", zone.get("at"), 10),
                           "side": 1 if self.number("zone.side", zone.get("side", 1), -1, 1) >= 0 else -1}
        return out

    def pairs(self, key):
        for i, e in enumerate(self.entries(key)):
            if not isinstance(e, list) or len(e) != 2:
                self.fail("%s[%d]: expected [distance, offset]" % (key, i))
            yield e

    def objects(self, key):
        for i, e in enumerate(self.entries(key)):
            if not isinstance(e, dict):
                self.fail("%s[%d]: expected an object" % (key, i))
            yield e

    def check_places(self, src, line):
        """Everything stands on the road before the finish, rises on one
        straight stretch, and the clean line clears every hazard."""
        end = line.finish_s - 8
        for key in ("stops", "hazards", "junctions"):
            for i, e in enumerate(src[key]):
                if e["at"] > end:
                    self.fail("%s[%d]: at %g m is past the finish (%g m)" % (key, i, e["at"], line.finish_s))
        for key in ("stops", "hazards", "junctions"):
            for i, e in enumerate(src[key]):
                if any(r["from"] - 3 <= e["at"] <= r["to"] + 3 for r in src["rises"]):
                    self.fail("%s[%d]: at %g m is on a bridge or a ramp" % (key, i, e["at"]))
        for i, (s0, s1, _) in enumerate(src["coins"]):
            if s1 > end:
                self.fail("coins[%d]: runs past the finish (%g m)" % (i, line.finish_s))
        for i, r in enumerate(src["rises"]):
            if r["to"] - r["from"] < 2 * r["height"] * 7 + 8:
                self.fail("rises[%d]: too short for its ramps (%g m needed)" % (i, 2 * r["height"] * 7 + 8))
            if line.radius_near(r["from"] - 4, r["to"] - r["from"] + 8) is not None:
                self.fail("rises[%d]: must lie on one straight stretch with 4 m to spare" % i)
        clean = CleanLine(src["line"])
        for i, h in enumerate(src["hazards"]):
            gap = abs(clean.offset(h["at"]) - h["offset"]) - HAZARDS[h["kind"]]["half"]
            if gap < CAR_CLEARANCE - 1e-6:
                self.fail("hazards[%d]: the clean line passes %.2f m from it; it needs %.2f m"
                          % (i, gap, CAR_CLEARANCE))
            if abs(h["offset"]) + HAZARDS[h["kind"]]["half"] > src["width"] / 2 + 0.5:
                self.fail("hazards[%d]: stands off the road" % i)
        for i, (s, o) in enumerate(src["line"]):
            if abs(o) > src["width"] / 2 - 1.2:
                self.fail("line[%d]: the clean line leaves the road" % i)
        samples = list(zip(line.s, line.samples))
        for si, a in samples[::4]:
            for sj, b in samples[::4]:
                if sj - si > 60 and math.hypot(a[0] - b[0], a[1] - b[1]) < src["width"] + 20 \
                        and not same_roundabout(src, line, a, b):
                    self.fail("path: the road comes back within %.0f m of itself (at %.0f m and %.0f m)"
                              % (math.hypot(a[0] - b[0], a[1] - b[1]), si, sj))
            if a[3] is not None and abs(clean.offset(si)) > 1.5:
                self.fail("line: the clean line is %.1f m off the centre in the turn at %.0f m" % (clean.offset(si), si))


def same_roundabout(src, line, a, b):
    """Both points on the approaches and ring of one roundabout."""
    reach = src["ringRadius"] + 22
    for i in src["roundabouts"]:
        c = line.corners[i]
        if math.hypot(a[0] - c[0], a[1] - c[1]) < reach and math.hypot(b[0] - c[0], b[1] - c[1]) < reach:
            return True
    return False


def json_name(value):
    return "nothing" if value is None else type(value).__name__


def reference_drive(lv, src):
    """Waypoints of the rear axle along the clean line: the cruising speed,
    slower in turns, on ramps and into the finish, and a stop at each stop point."""
    line = lv.line
    stops = sorted(st["at"] + 1.0 for st in src["stops"])
    cruise = src["speed"]
    rises = [(r["from"] - 6, r["to"] + 2) for r in src["rises"]]
    out = []
    s, end = 3.0, line.finish_s + 8.0
    while s <= end:
        nxt = min(s + 2.5, end + 0.01)
        for stop in stops:
            if s < stop <= nxt:
                # The driver brakes along a stretch towards its speed: a short
                # last stretch into the stop, as a driver creeps to a line.
                for at, kmh in ((stop - 0.3, 4), (stop, 0)):
                    x, z, _ = lv.drive_point(at)
                    out.append({"x": round(x, 2), "z": round(z, 2), "speed": kmh, "gear": "D"})
        x, z, _ = lv.drive_point(s)
        kmh = cruise
        r = line.radius_near(s, 3.0)
        if r is not None:
            kmh = min(kmh, 3.6 * math.sqrt(1.8 * r))
        if any(a <= s <= b for a, b in rises):
            kmh = min(kmh, 22)
        if s > line.finish_s - 25:
            kmh = min(kmh, 22)
        out.append({"x": round(x, 2), "z": round(z, 2), "speed": round(kmh, 1), "gear": "D"})
        s = nxt
    return out


def build(n, data=None):
    """The level root, from the source file or from data standing in for it."""
    source = Source(n, data)
    src = source.read()
    lv = RouteLevel(n, src)
    source.check_places(src, lv.line)
    lv.roads()
    for j in src["junctions"]:
        lv.junction(j)
    for r in src["rises"]:
        lv.rise(r)
    for k, st in enumerate(sorted(src["stops"], key=lambda e: e["at"]), start=1):
        lv.stop_point(st, k)
    for run in src["coins"]:
        lv.coins(run)
    for h in src["hazards"]:
        lv.hazard(h)
    if "zone" in src:
        lv.zone(src["zone"])
    lv.finish()
    finish_props = lay_props(lv, source.data.get("props", []), "assets/" + source.rel, road=lv.line,
                             controller="RouteController")
    ground = dress(lv, src)
    root = finish_props({"name": "Route%02d" % n, "active": False, "comment": "Route level %d: %s" % (n, src["title"]),
                         "children": [ground, title_card(n, src["title"])] + lv.kids})
    return lv, src, root


def title_card(n, title):
    """The level's number and name at the top of the screen while it is shown,
    between the chances and the buttons."""
    return {"name": "Title", "components": [comp("Canvas", order=1, referenceSize=[1280, 720]),
                                             rect_ui([0, 0], [1, 1], [0, 0], [0, 0])],
            "children": [ui("Box", [0, 1], [0, 1], [230, -156], [850, -76],
                            [comp("Image", color=[0.06, 0.09, 0.16, 0.78], cornerRadius=18)], [
                label("Number", "ROUTE %d" % n, [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
                label("Name", title.upper(), [0, 0], [1, 1], [0, 4], [0, -26], size=32)])]}


def zones_by_level():
    """{zone number: level number}, from the sources that have a zone."""
    out = {}
    for n in range(1, level_count(MODE) + 1):
        zone = Source(n).read().get("zone")
        if zone:
            out[zone["n"]] = n
    return out


def write_route_levels():
    for n in range(1, level_count(MODE) + 1):
        lv, src, root = build(n)
        origin = "assets/" + source_rel(n)
        write("levels/route/level%02d.json" % n, root, origin)
        write("levels/route/routes/level%02d.json" % n, {
            "level": n, "title": src["title"],
            "comment": "reference drive: waypoints of the middle of the rear axle (x, z in level metres), "
                       "gear, target speed km/h; speed 0 is a stop",
            "coins": lv.coin_count, "stops": len(src["stops"]),
            "waypoints": reference_drive(lv, src)}, origin)
