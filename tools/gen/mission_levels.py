"""The parking levels and their reference routes, expanded from the level
sources in assets/levels/mission/source/levelNN.json; how many there are
comes from "GamePlay" in assets/settings/levels.json.

A level source is one JSON object. Distances are metres in the level's own
frame: +Z is forward from the start, +X to the left of a car at the start,
yaw in degrees about the vertical (0 faces +Z, 90 faces +X).

    {
     "title": "straight drive into a bay",
     "comment": "optional, anywhere: notes for the next designer",
     "start": [x, z, yaw],
     "edges": "barrier",                (or "wall": what lines the roads)
     "theme": "city",                   (optional: "shopping", "industrial",
                                         "multistorey" or "winter"; the
                                         setting around the roads, see
                                         tools/gen/scenery.py)
     "park": "nose-in",                 (or "reverse-in", "either": which way
                                        round the car must stand in the bay)
     "layout": [ pieces, in the order they are laid ],
     "route": [ waypoints and manoeuvres of the reference drive ],
     "props": [ optional: what livens the level up, see level_props.py ]
    }

Layout pieces: each is an object whose first key names the piece and holds
its place; the other keys are options ("y" is the height, default 0).
    {"road": [x0, z0, x1, z1]}                     driveable area; its outline
                                                   gets barriers or walls
    {"opening": [x0, z0, x1, z1]}                  no edge along this stretch
    {"cone": [x, z]}
    {"cones": [x0, z0, x1, z1], "step": 1.5}       a line of cones
    {"pillar": [x, z]}
    {"parked": [x, z, yaw], "model": 0..5}         a parked car
    {"bay": [x, z, yaw]}                           painted bay lines
    {"barrier": [x0, z0, x1, z1], "style": "wall"} a barrier run (style
                                                   defaults to "edges")
    {"ramp": [x0, z0, x1, z1], "heights": [y0, y1]} rising along +Z, walled
    {"finish": [x, z, yaw]}                        the target bay
    {"checkpoint": [x, z, yaw], "width": 8}        in order, at most three; the
                                                   car restarts 2 m past the
                                                   gate, or at "restart":
                                                   [x, z, yaw]
    {"bayRow": [x, z, yaw], "parked": {"-1": 2}}   bays across the road's end,
                                                   the finish in the middle;
                                                   "parked" maps the offset
                                                   of a neighbour bay to the
                                                   model parked in it;
                                                   "spacing" 3.2, "count" 2
    {"sideBays": [x, z], "side": 1, "parked": {}}  bays opening off a +Z
                                                   lane at x towards +X
                                                   (side 1) or -X (side -1),
                                                   with their own road

Route entries: the middle of the rear axle passes through them in order.
The route ends with a stop (speed 0) in the bay: the car counts as parked
only once it stands wholly inside the lines, the right way round, within
15 degrees of straight, and slower than 2 km/h for half a second.
    [x, z, kmh]  or  [x, z, kmh, "R"]              a waypoint, gear D unless
                                                   "R"; speed 0 is a stop
    {"reverseArc": [lane, z], "mouth": x, "side": 1, "radius": 5.8}
        up a +Z lane, stop, and back on an arc into the bay whose mouth is
        at x, centred on z
    {"parallelReverse": [lane, z], "slot": x, "radius": 5.5, "end": 0}
        pass the gap, stop, and back into the slot at (x, z) on two arcs
    {"corner": [x, z], "from": [0, 1], "to": [1, 0], "speed": 5}
        round a right-angle corner whose inner kerb corner is (x, z)
"""
from .kit import SourceError, level_count, read_level_source, write
from .level_kit import Level
from .level_pieces import corner, parallel_reverse, reverse_arc, row_forward, side_bays
from .level_props import lay_props
from .level_sources import (REQUIRED, Piece, array, axis, count, model_check, number, numbers,
                            pair, parked_check, read_piece, read_waypoint, side, speed, style, triple)
from .scenery import read_theme
from .vehicles import VEHICLES

SOURCE_DIR = "levels/mission/source"
PARK_WAYS = ("nose-in", "reverse-in", "either")
MAX_CHECKPOINTS = 3          # the mission has three checkpoint prefabs and three restart points
MODEL = model_check(range(len(VEHICLES)))
PARKED = parked_check(range(len(VEHICLES)))


def opt(check, default=REQUIRED):
    return check, default


Y = opt(number, 0.0)


# Every piece: how many numbers place it, its options and how it is laid.
LAYOUT = {
    "road": Piece(4, {"y": Y}, lambda lv, at, o: lv.road(*at, y=o["y"])),
    "opening": Piece(4, {}, lambda lv, at, o: lv.opening(*at)),
    "cone": Piece(2, {"y": Y}, lambda lv, at, o: lv.cone(*at, y=o["y"])),
    "cones": Piece(4, {"step": opt(number, 1.5), "y": Y}, lambda lv, at, o: lv.cones(*at, step=o["step"], y=o["y"])),
    "pillar": Piece(2, {"y": Y}, lambda lv, at, o: lv.pillar(*at, y=o["y"])),
    "parked": Piece(3, {"model": opt(MODEL), "y": Y}, lambda lv, at, o: lv.parked(o["model"], *at, y=o["y"])),
    "bay": Piece(3, {"y": Y}, lambda lv, at, o: lv.bay(*at, y=o["y"])),
    "barrier": Piece(4, {"y": Y, "style": opt(style, None)},
                    lambda lv, at, o: lv.barrier_run(*at, y=o["y"], style=o["style"])),
    "ramp": Piece(4, {"heights": opt(pair)}, lambda lv, at, o: lv.ramp(at[0], at[2], at[1], at[3], *o["heights"])),
    "finish": Piece(3, {"y": Y}, lambda lv, at, o: lv.finish(*at, y=o["y"])),
    "checkpoint": Piece(3, {"width": opt(number), "y": Y, "restart": opt(triple, None)},
                       lambda lv, at, o: lv.checkpoint(*at, o["width"], y=o["y"], restart=o["restart"])),
    "bayRow": Piece(3, {"parked": opt(PARKED, {}), "y": Y, "spacing": opt(number, 3.2), "count": opt(count, 2)},
                   lambda lv, at, o: row_forward(lv, *at, o["parked"], y=o["y"], spacing=o["spacing"], count=o["count"])),
    "sideBays": Piece(2, {"side": opt(side), "parked": opt(PARKED, {}), "y": Y, "spacing": opt(number, 3.2),
                         "count": opt(count, 2)},
                     lambda lv, at, o: side_bays(lv, *at, o["side"], o["parked"], y=o["y"], spacing=o["spacing"],
                                                 count=o["count"])),
}

ROUTE = {
    "reverseArc": Piece(2, {"mouth": opt(number), "side": opt(side), "radius": opt(number)},
                       lambda lv, at, o: reverse_arc(lv, *at, o["mouth"], o["side"], o["radius"])),
    "parallelReverse": Piece(2, {"slot": opt(number), "radius": opt(number, 5.5), "end": opt(number, 0.0)},
                            lambda lv, at, o: parallel_reverse(lv, *at, o["slot"], R=o["radius"], end=o["end"])),
    "corner": Piece(2, {"from": opt(axis), "to": opt(axis), "speed": opt(speed)},
                   lambda lv, at, o: corner(lv, *at, tuple(o["from"]), tuple(o["to"]), o["speed"])),
}


def source_name(n):
    return "%s/level%02d.json" % (SOURCE_DIR, n)


def load_source(n):
    """Reads one level source; a missing file or bad JSON is a SourceError naming the file."""
    return read_level_source(source_name(n), "GamePlay")


def build_level(n, data, label):
    """Expands one parsed source into a Level; label names the file in messages."""
    if not isinstance(data, dict):
        raise SourceError(label, "a level source must be one JSON object")
    unknown = sorted(set(data) - {"title", "comment", "start", "edges", "park", "theme", "layout", "route", "props"})
    if unknown:
        raise SourceError(label, "unknown key \"%s\"" % unknown[0])
    title = data.get("title")
    if not isinstance(title, str) or not title:
        raise SourceError(label, "\"title\" must be a non-empty text")
    start = numbers(data.get("start"), 3, label, "\"start\" [x, z, yaw]")
    try:
        edges = style(data.get("edges", "barrier"))
    except ValueError as e:
        raise SourceError(label, "\"edges\": %s" % e) from None
    park = data.get("park", "either")
    if park not in PARK_WAYS:
        raise SourceError(label, "\"park\" must be one of %s" % ", ".join('"%s"' % w for w in PARK_WAYS))
    theme = read_theme(data, label)
    lv = Level(n, title, tuple(start), style=edges, park=park, theme=theme)
    for k, entry in enumerate(array(data, "layout", label)):
        piece_kind, place, options = read_piece(entry, LAYOUT, label, "layout[%d]" % k)
        piece_kind.lay(lv, place, options)
    for k, entry in enumerate(array(data, "route", label)):
        where = "route[%d]" % k
        if isinstance(entry, list):
            lv.wp(*read_waypoint(entry, label, where))
        else:
            piece_kind, place, options = read_piece(entry, ROUTE, label, where)
            piece_kind.lay(lv, place, options)
    check_complete(lv, label)
    lv.dress = lay_props(lv, data.get("props", []), label)
    return lv


def check_complete(lv, label):
    if not lv.roads:
        raise SourceError(label, "the layout has no road")
    if len(lv.finishes) != 1:
        what = "no finish" if not lv.finishes else "%d finishes" % len(lv.finishes)
        raise SourceError(label, "the layout has %s; a level has one (a \"finish\", \"bayRow\" or \"sideBays\")" % what)
    if len(lv.checkpoints) > MAX_CHECKPOINTS:
        raise SourceError(label, "%d checkpoints; a level has at most %d" % (len(lv.checkpoints), MAX_CHECKPOINTS))
    if not lv.route:
        raise SourceError(label, "the route has no waypoints")


def write_levels():
    for n in range(1, level_count("GamePlay") + 1):
        rel = source_name(n)
        lv = build_level(n, load_source(n), "assets/" + rel)
        write("levels/mission/level%02d.json" % n, lv.dress(lv.build()), "assets/" + rel)
        fx, fz, fyaw, fy = lv.finish_pose
        write("levels/mission/routes/level%02d.json" % n, {
            "level": n, "title": lv.title,
            "comment": "reference drive: waypoints of the middle of the rear axle (x, z in level metres), gear D or R, target speed km/h; speed 0 is a stop",
            "start": {"x": lv.start[0], "z": lv.start[1], "yaw": lv.start[2]},
            "bay": {"x": fx, "z": fz, "yaw": fyaw, "y": fy, "park": lv.park},
            "waypoints": lv.route}, "assets/" + rel)
