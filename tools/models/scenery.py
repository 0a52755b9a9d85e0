"""The environment kit the level generators place around the driving areas:
kerbs, fences, barriers, cones, lamp posts, trees, buildings (flats,
townhouses, an office block, a shop, a shed) and a slice of a multi-storey
car park. Each piece is its own file under assets/models/, its origin on
the ground at the piece's centre, its length along +Z; a building's front
faces +Z.

    blender -b --factory-startup -P tools/models/scenery.py            # every piece
    blender -b --factory-startup -P tools/models/scenery.py -- tree    # one piece

Painted lines and bay markings stay flat planes in the level data: a model
would only add vertices to a rectangle."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blendkit as bk  # noqa: E402
import facade  # noqa: E402

CONCRETE = dict(color=(0.62, 0.61, 0.58), roughness=0.9)
METAL = dict(color=(0.45, 0.47, 0.5), metallic=0.8, roughness=0.4)
GLASS = dict(color=(0.12, 0.18, 0.26), metallic=0.2, roughness=0.1)


def kerb():
    stone = bk.material("Kerb", (0.72, 0.71, 0.68), roughness=0.85)
    bk.box("Kerb", (0.30, 0.15, 1.0), (0, 0.075, 0), stone, bevel_width=0.03, segments=1)


def fence():
    """A 2.5 m run of wooden fence: two posts and three rails."""
    wood = bk.material("Wood", (0.42, 0.28, 0.16), roughness=0.8)
    parts = [bk.box("Post", (0.10, 1.2, 0.10), (0, 0.6, z), wood) for z in (-1.2, 1.2)]
    parts += [bk.box("Rail", (0.04, 0.12, 2.5), (0.05, y, 0), wood) for y in (0.3, 0.65, 1.0)]
    bk.join("Fence", parts)


def barrier():
    """A 2 m concrete road barrier, wider at its foot. Roads are lined with
    a hundred of them, so it stays a plain prism."""
    profile = [(-0.30, 0.0), (0.30, 0.0), (0.30, 0.08), (0.12, 0.30), (0.09, 0.80), (-0.09, 0.80),
               (-0.12, 0.30), (-0.30, 0.08)]
    # The profile is drawn across the barrier (x, y); a prism is pushed out
    # along X, so build it sideways and turn it to run along Z.
    # "Paint": the level recolours it, red and white pieces along a road's edge.
    b = bk.prism("Barrier", profile, 2.0, bk.material("Paint", **CONCRETE))
    b.rotation_euler = (0, 0, math.pi / 2)


def cone():
    orange = bk.material("ConeOrange", (0.95, 0.35, 0.05), roughness=0.6)
    white = bk.material("ConeWhite", (0.95, 0.95, 0.95), roughness=0.5)
    base = bk.box("Base", (0.40, 0.04, 0.40), (0, 0.02, 0), bk.material("ConeBase", (0.1, 0.1, 0.1)))
    body = bk.cylinder("Cone", 0.15, 0.66, (0, 0.37, 0), orange, segments=12, radius2=0.025)
    band = bk.cylinder("Band", 0.108, 0.12, (0, 0.40, 0), white, segments=12, radius2=0.083)
    bk.smooth(body, 60)
    bk.smooth(band, 60)
    bk.join("Cone", [base, body, band])


def lamp_post():
    """A 6 m street lamp; its head is lit."""
    metal = bk.material("Metal", **METAL)
    pole = bk.cylinder("Pole", 0.07, 6.0, (0, 3.0, 0), metal, segments=6)
    arm = bk.box("Arm", (0.08, 0.08, 1.2), (0, 5.95, 0.55), metal)
    foot = bk.cylinder("Foot", 0.14, 0.5, (0, 0.25, 0), metal, segments=6)
    bk.smooth(pole, 60)
    post = bk.join("LampPost", [pole, arm, foot])
    lamp = bk.material("Lamp", (1.0, 0.95, 0.8), emissive=(1.0, 0.9, 0.7))
    bk.box("LampHead", (0.30, 0.10, 0.55), (0, 5.88, 1.1), lamp)
    return post


def tree(name="Tree", snow=False, seed=3):
    """A broadleaf tree of a few soft crowns; with snow, a pine under snow."""
    rng = random.Random(seed)
    bark = bk.material("Bark", (0.30, 0.20, 0.12), roughness=0.9)
    trunk = bk.cylinder("Trunk", 0.16, 2.4, (0, 1.2, 0), bark, segments=6, radius2=0.1)
    bk.smooth(trunk, 60)
    parts = [trunk]
    if snow:
        needles = bk.material("Needles", (0.10, 0.26, 0.16), roughness=0.8)
        white = bk.material("Snow", (0.93, 0.95, 0.98), roughness=0.6)
        for i, (radius, y) in enumerate(((1.6, 1.9), (1.25, 3.0), (0.85, 4.0))):
            tier = bk.cylinder("Tier", radius, 1.5, (0, y, 0), needles, segments=8, radius2=0.05)
            cap = bk.cylinder("Cap", radius * 0.55, 0.5, (0, y + 0.48, 0), white, segments=8, radius2=0.02)
            parts += [bk.smooth(tier, 70), bk.smooth(cap, 70)]
    else:
        leaves = bk.material("Leaves", (0.20, 0.42, 0.14), roughness=0.8)
        for i in range(4):
            a = rng.uniform(0, 2 * math.pi)
            d = 0.0 if i == 0 else rng.uniform(0.5, 0.9)
            crown = bk.sphere("Crown", rng.uniform(0.9, 1.3), (d * math.cos(a), 3.1 + rng.uniform(-0.2, 0.6),
                              d * math.sin(a)), leaves, scale=(1.0, 0.85, 1.0), subdivisions=1)
            parts.append(bk.smooth(crown, 80))
    bk.join(name, parts)


def storeys(floors, window=1.5, sill=0.85, head=0.45, ledge=0.2):
    """The facade rows of upper floors: sill wall, a row of windows, the
    wall over them and, with ledge, a band of trim at the next floor. A
    window's pane takes most of its row's height (facade.py)."""
    rows = []
    for _ in range(floors):
        rows += [(sill, "wall"), (window, "windows"), (head, "wall")]
        if ledge:
            rows.append((ledge, "ledge"))
    return rows


def facade_materials(wall, base, trim, roof, glass=GLASS, door=(0.22, 0.16, 0.12)):
    """The slots of a facade. "Paint" is the wall: the level recolours it,
    so one model stands in a street in several colours."""
    return {"Paint": bk.material("Paint", wall, roughness=0.85), "Glass": bk.material("Glass", **glass),
            "Base": bk.material("Base", base, roughness=0.8), "Trim": bk.material("Trim", trim, roughness=0.8),
            "Roof": bk.material("Roof", roof, roughness=0.9), "Door": bk.material("Door", door, roughness=0.6)}


def roof_edge(width, depth, height, trim, plant=None):
    """A cornice just wider than the walls, which gives the roof line a
    shadowed lip, and with plant a box of lift gear or a water tank on the
    roof (size, centre) so that skylines differ."""
    # Its top stays a little under the roof: level with it, the two would
    # fight over the roof's pixels.
    parts = [bk.box("Cornice", (width + 0.3, 0.25, depth + 0.3), (0, height - 0.165, 0), trim)]
    if plant:
        (sx, sy, sz), (x, z) = plant
        parts.append(bk.box("Plant", (sx, sy, sz), (x, height + sy / 2, z), trim))
    return parts


def building(name, width, depth, bays, share, rows, mats, plant=None, extra=None, fins=None):
    """A block whose walls carry their windows, floors and base (see
    facade.py), under a cornice; extra(height, materials) adds pieces on
    top of that (a pitched roof, an awning)."""
    body, height = facade.block(name, width, depth, rows, bays, share, mats, fins)
    added = extra(height, mats) if extra else []
    bk.join(name, [body] + roof_edge(width, depth, height, mats["Trim"], plant) + added)


def flats():
    """Five floors of flats over a dark plinth, the door in the middle."""
    mats = facade_materials((0.62, 0.34, 0.26), (0.28, 0.26, 0.25), (0.82, 0.80, 0.76), (0.30, 0.29, 0.28))
    rows = [(0.6, "base"), (0.25, "wall"), (2.0, "entry"), (0.35, "wall"), (0.2, "ledge")] + storeys(4)[:-1]
    building("Flats", 14, 10, (5, 4), 0.42, rows + [(0.5, "ledge")], mats, plant=((3.0, 1.6, 2.4), (-3.0, -1.0)))


def townhouses():
    """A low terrace of three floors with tall windows under a pitched roof."""
    mats = facade_materials((0.86, 0.80, 0.66), (0.36, 0.33, 0.30), (0.95, 0.94, 0.90), (0.38, 0.24, 0.20))
    rows = [(0.5, "base"), (0.3, "wall"), (2.2, "entry"), (0.3, "wall"), (0.2, "ledge")]
    rows += storeys(2, window=1.8, sill=0.7, head=0.4)[:-1] + [(0.4, "ledge")]

    def pitched(height, m):
        profile = [(-4.7, 0.0), (4.7, 0.0), (0.0, 2.4)]
        ridge = bk.prism("Ridge", profile, 10.2, m["Roof"])
        ridge.location = bk.game(0, height, 0)
        return [ridge]

    building("Townhouses", 10, 9, (3, 3), 0.5, rows, mats, extra=pitched)


def office():
    """An office block: bands of glass over a glazed lobby."""
    mats = facade_materials((0.66, 0.68, 0.70), (0.22, 0.24, 0.26), (0.80, 0.81, 0.82), (0.30, 0.30, 0.32),
                            glass=dict(color=(0.16, 0.26, 0.36), metallic=0.4, roughness=0.15))
    rows = [(0.3, "base"), (3.4, "lobby"), (0.5, "ledge")] + [r for _ in range(7) for r in
                                                              ((0.9, "wall"), (2.0, "ribbon"), (0.4, "wall"))]
    building("Office", 16, 12, (6, 4), 0.82, rows + [(0.8, "ledge")], mats, plant=((5.0, 2.2, 4.0), (2.0, 0.5)),
             fins=(4.2, 0.8))


def shop():
    """Two floors: a shopfront under a fascia and an awning, a floor of
    windows over it."""
    mats = facade_materials((0.90, 0.88, 0.82), (0.20, 0.20, 0.22), (0.25, 0.32, 0.40), (0.40, 0.30, 0.25))
    rows = [(0.3, "base"), (2.7, "shop"), (0.9, "ledge")] + storeys(1, window=1.4, sill=0.8, head=0.5, ledge=0)
    awning = bk.material("Awning", (0.75, 0.15, 0.12), roughness=0.7)

    def canopy(height, m):
        return [bk.box("Awning", (12 * 0.85, 0.12, 1.4), (0, 3.05, 8 / 2 + 0.7), awning, bevel_width=0.03)]

    building("Shop", 12, 8, (4, 3), 0.7, rows + [(0.4, "ledge")], mats, extra=canopy)


def warehouse():
    """An industrial shed 18 m across and 24 deep: ribbed cladding (the
    level's paint) over a dark plinth, a wide roller door in its gable end
    at the front, a low roof."""
    wall = bk.material("Paint", (0.55, 0.60, 0.62), metallic=0.5, roughness=0.5)
    door = bk.material("Door", (0.80, 0.55, 0.12), roughness=0.6)
    base = bk.material("Base", (0.30, 0.30, 0.30), roughness=0.9)
    # The gable profile lies across the shed (x, y); the prism is pushed out
    # along X, so build it sideways and turn it to run along Z.
    shed = bk.prism("Shed", [(-9, 0), (9, 0), (9, 6.5), (0, 8.0), (-9, 6.5)], 24.0, wall)
    shed.rotation_euler = (0, 0, math.pi / 2)
    bk.bevel(shed, 0.05, 2)
    parts = [shed, bk.box("RollerDoor", (5.0, 4.5, 0.12), (-4.5, 2.25, 12.06), door),
             bk.box("Plinth", (18.12, 0.9, 24.12), (0, 0.45, 0), base)]
    parts += [bk.box("Rib", (0.12, 6.3, 0.10), (x, 3.15, 12.05), wall) for x in range(-8, 9, 2) if not -8 < x < -1]
    # A strip of high windows down each long side.
    glass = bk.material("Glass", **GLASS)
    parts += [bk.panel("Clerestory", (side * 9.03, 5.2, 0), (0, 0, -side * 10.5), (0, 0.45, 0), glass)
              for side in (1, -1)]
    bk.join("Warehouse", parts)


def deck():
    """One bay-wide slice of a multi-storey car park, three decks high: slabs
    on a column at the middle of each open side, a concrete upstand along
    the front with a painted band (the level's paint) on top. The level
    generator lines slices up edge to edge, so the upstands run on."""
    concrete = bk.material("Concrete", **CONCRETE)
    paint = bk.material("Paint", (0.95, 0.8, 0.1), roughness=0.6)
    parts = []
    for level in range(1, 4):
        top = 3.2 * level
        parts.append(bk.box("Slab", (8.0, 0.3, 8.0), (0, top - 0.15, 0), concrete))
        # Along the front only: one seen through the open deck behind it
        # would add its pixels for little.
        parts.append(bk.box("Upstand", (8.0, 0.8, 0.2), (0, top + 0.4, 3.9), concrete))
        parts.append(bk.box("Band", (8.0, 0.2, 0.22), (0, top + 0.9, 3.9), paint))
    parts += [bk.box("Column", (0.5, 9.6, 0.5), (0, 4.8, z), concrete, bevel_width=0.04) for z in (-3.6, 3.6)]
    bk.join("Deck", parts)


PIECES = {
    "kerb": kerb,
    "fence": fence,
    "barrier": barrier,
    "cone": cone,
    "lamp_post": lamp_post,
    "tree": tree,
    "pine_snow": lambda: tree("PineSnow", snow=True),
    "building_flats": flats,
    "building_townhouses": townhouses,
    "building_office": office,
    "building_shop": shop,
    "warehouse": warehouse,
    "deck": deck,
}


def main():
    wanted = bk.script_args() or sorted(PIECES)
    for name in wanted:
        if name not in PIECES:
            sys.exit("unknown piece '%s'; pieces: %s" % (name, ", ".join(sorted(PIECES))))
        bk.reset()
        PIECES[name]()
        bk.export(name + ".glb")


main()
