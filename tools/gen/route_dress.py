"""What stands around a route level's road: the ground, houses and shops
in town or sheds and tanks in the industrial park, trees and street lights,
kept clear of the road, the cross streets, roundabouts, bridges and zones."""
import math

from .kit import comp, r3
from .route_build import GRASS, INDUSTRY, TOWN, YARD, left_of, piece
from .scenery import FOOTPRINT, PIECES, unlike

MARGIN = 4.2          # from the road's edge to the nearest wall


def clear_of_roads(lv, pts, room):
    for (x, z) in pts:
        if lv.line.distance_to(x, z) < room:
            return False
        for (a, b) in lv.cross_lines:
            if segment_distance((x, z), a, b) < room:
                return False
        for (cx, cz, r) in lv.keep_out:
            if math.hypot(x - cx, z - cz) < r:
                return False
    return True


def segment_distance(p, a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / length2))
    return math.hypot(p[0] - a[0] - dx * t, p[1] - a[1] - dz * t)


def footprint(c, yaw, wide, deep):
    """Corners, edge middles and centre of a box footprint."""
    lx, lz = left_of(yaw)
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    out = []
    for a in (-1, 0, 1):
        for b in (-1, 0, 1):
            out.append((c[0] + fx * a * wide / 2 + lx * b * deep / 2, c[1] + fz * a * wide / 2 + lz * b * deep / 2))
    return out


# The kit's buildings (tools/models/scenery.py) that line a route: each one's
# model and height, for its collider (its footprint, along the road and
# across it, is the kit's). Their walls take the colours of the style's family.
TOWN_KIT = [("townhouses", 9.9), ("shop", 7.0), ("townhouses", 9.9), ("flats", 15.7)]
INDUSTRY_KIT = [("warehouse", 8.0)]


def kit_choice(lv, style):
    return lv.rng.choice(TOWN_KIT if style == "town" else INDUSTRY_KIT)


def building(lv, c, yaw, side, kit, colour):
    """A kit building beside the road, its front turned to the road, solid
    to the car."""
    name, height = kit
    wide, deep = FOOTPRINT[name]
    style = "town" if kit in TOWN_KIT else "industrial"
    return {"name": lv.uid("House" if style == "town" else "Shed"), "position": r3([c[0], 0, c[1]]),
            "rotation": r3([0, yaw - 90.0 * side, 0]),
            "components": [comp("MeshRenderer", mesh=PIECES[name], color=colour),
                           comp("BoxCollider", size=r3([wide, height, deep]), center=r3([0, height / 2, 0]))]}


def line_the_road(lv, style):
    """Buildings down both sides of every straight stretch, set back from the
    pavement, skipped wherever they would stand on a road or a keep-out."""
    w = lv.width
    for (a, b) in lv.line.straights:
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length < 12:
            continue
        u = ((b[0] - a[0]) / length, (b[1] - a[1]) / length)
        yaw = math.degrees(math.atan2(u[0], u[1]))
        lx, lz = left_of(yaw)
        for side in (1, -1):
            t = 4.0
            before = None
            while t < length - 4:
                kit = kit_choice(lv, style)
                wide, deep = FOOTPRINT[kit[0]]
                mid = t + wide / 2
                off = side * (w / 2 + MARGIN + deep / 2)
                c = (a[0] + u[0] * mid + lx * off, a[1] + u[1] * mid + lz * off)
                if mid + wide / 2 < length and clear_of_roads(lv, footprint(c, yaw, wide, deep), w / 2 + MARGIN - 0.3):
                    before = unlike(lv.rng, TOWN if style == "town" else INDUSTRY, before)
                    lv.add(building(lv, c, yaw, side, kit, before))
                    if style == "town" and lv.rng.random() < 0.6:
                        tree(lv, (a[0] + u[0] * (t + wide + 1.2) + lx * side * (w / 2 + 2.2),
                                  a[1] + u[1] * (t + wide + 1.2) + lz * side * (w / 2 + 2.2)))
                t += wide + 2.5
            if style == "industrial":
                tanks(lv, a, u, lx * side, lz * side, length)


def tree(lv, p):
    """The kit's tree, turned and sized at random so that a row does not
    repeat, solid at its trunk."""
    if not clear_of_roads(lv, [p], lv.width / 2 + 1.0):
        return
    size = lv.rng.uniform(0.9, 1.2)
    lv.add({"name": lv.uid("Tree"), "position": r3([p[0], 0, p[1]]), "rotation": r3([0, lv.rng.uniform(0, 360), 0]),
            "scale": r3([size, size, size]),
            "components": [comp("MeshRenderer", mesh=PIECES["tree"]),
                           comp("BoxCollider", size=[0.4, 2.2, 0.4], center=[0, 1.1, 0])]})


def tanks(lv, a, u, lx, lz, length):
    """A pair of tanks far behind the sheds now and then."""
    if length < 60 or lv.rng.random() < 0.5:
        return
    t = length / 2
    c = (a[0] + u[0] * t + lx * (lv.width / 2 + 30), a[1] + u[1] * t + lz * (lv.width / 2 + 30))
    if clear_of_roads(lv, [c], 12):
        lv.add(piece(lv.uid("Tank"), [c[0], 0, c[1]], 0, [9, 11, 9], [0.82, 0.84, 0.86, 1], mesh="cylinder", solid=True))


def dress(lv, src):
    line_the_road(lv, src["style"])
    xs = [p[0] for p in lv.line.samples]
    zs = [p[1] for p in lv.line.samples]
    x0, x1, z0, z1 = min(xs) - 60, max(xs) + 60, min(zs) - 60, max(zs) + 60
    colour = GRASS if src["style"] == "town" else YARD
    return {"name": "Ground", "position": r3([(x0 + x1) / 2, 0, (z0 + z1) / 2]),
            "components": [comp("MeshRenderer", mesh="box", size=r3([x1 - x0, 1.0, z1 - z0]), offset=[0, -0.5, 0], color=colour),
                           comp("BoxCollider", size=r3([x1 - x0, 1.0, z1 - z0]), center=[0, -0.5, 0])]}
