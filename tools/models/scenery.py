"""The environment kit the level generators place around the driving areas:
kerbs, fences, barriers, cones, lamp posts, trees, buildings and a deck of a
multi-storey car park. Each piece is its own file under assets/models/, its
origin on the ground at the piece's centre, its length along +Z.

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


def windows(name, width, depth, floors, storey, first, glass, spacing=2.6):
    """A grid of window panes just off the four walls, one flat pane each:
    tall buildings have hundreds of them."""
    panes = []
    for floor in range(floors):
        y = first + floor * storey + storey * 0.55
        for length, across, along in ((width, depth, "x"), (depth, width, "z")):
            count = max(1, int(length / spacing))
            for k in range(count):
                u = (k + 0.5) * length / count - length / 2
                for side in (1, -1):
                    if along == "x":
                        at, span = (u, y, side * (across / 2 + 0.02)), (side * 0.75, 0, 0)
                    else:
                        at, span = (side * (across / 2 + 0.02), y, u), (0, 0, -side * 0.75)
                    panes.append(bk.panel("Pane", at, span, (0, 0.7, 0), glass))
    return bk.join(name, panes)


def building(name, width, depth, floors, wall, roof_color, shop=False):
    """A block of flats or offices; with shop, a glazed ground floor under an awning."""
    storey = 3.2
    height = floors * storey
    mat = bk.material("Wall", wall, roughness=0.85)
    roof = bk.material("Roof", roof_color, roughness=0.9)
    glass = bk.material("Glass", **GLASS)
    block = bk.box("Walls", (width, height, depth), (0, height / 2, 0), mat, bevel_width=0.05)
    cap = bk.box("Parapet", (width + 0.3, 0.4, depth + 0.3), (0, height + 0.2, 0), roof, bevel_width=0.04)
    parts = [block, cap]
    first = 0
    if shop:
        parts.append(bk.box("ShopFront", (width * 0.8, 2.4, 0.08), (0, 1.4, depth / 2 + 0.02), glass))
        awning = bk.material("Awning", (0.75, 0.15, 0.12), roughness=0.7)
        parts.append(bk.box("Awning", (width * 0.85, 0.12, 1.4), (0, 3.0, depth / 2 + 0.7), awning,
                            bevel_width=0.03))
        first = 1
    body = bk.join(name, parts)
    windows(name + "Windows", width, depth, floors - first, storey, first * storey, glass)
    return body


def warehouse():
    """An industrial shed: corrugated walls, a wide roller door, a low roof."""
    wall = bk.material("Cladding", (0.55, 0.60, 0.62), metallic=0.5, roughness=0.5)
    door = bk.material("Door", (0.80, 0.55, 0.12), roughness=0.6)
    shed = bk.prism("Shed", [(-9, 0), (9, 0), (9, 6.5), (0, 8.0), (-9, 6.5)], 24.0, wall)
    shed.rotation_euler = (0, 0, math.pi / 2)
    bk.bevel(shed, 0.05, 2)
    parts = [shed, bk.box("RollerDoor", (5.0, 4.5, 0.08), (-5, 2.25, 9.02), door)]
    parts += [bk.box("Rib", (0.12, 6.4, 0.10), (x, 3.2, 9.04), wall) for x in range(-11, 12, 2)]
    bk.join("Warehouse", parts)


def deck():
    """One bay-wide slice of a multi-storey car park: a 3 m high floor slab
    on four columns, a parapet along its outer edge. Stacked and lined up by
    the level generator."""
    concrete = bk.material("Concrete", **CONCRETE)
    paint = bk.material("Stripe", (0.95, 0.8, 0.1), roughness=0.6)
    parts = [bk.box("Slab", (8.0, 0.3, 8.0), (0, 3.0, 0), concrete, bevel_width=0.03)]
    parts += [bk.box("Column", (0.5, 3.0, 0.5), (x, 1.5, z), concrete, bevel_width=0.04)
              for x in (-3.6, 3.6) for z in (-3.6, 3.6)]
    parts.append(bk.box("Parapet", (0.25, 1.0, 8.0), (3.9, 3.65, 0), concrete, bevel_width=0.03))
    parts.append(bk.box("Band", (0.27, 0.15, 8.0), (3.9, 3.9, 0), paint))
    bk.join("Deck", parts)


PIECES = {
    "kerb": kerb,
    "fence": fence,
    "barrier": barrier,
    "cone": cone,
    "lamp_post": lamp_post,
    "tree": tree,
    "pine_snow": lambda: tree("PineSnow", snow=True),
    "building_flats": lambda: building("Flats", 14, 10, 5, (0.78, 0.70, 0.58), (0.35, 0.33, 0.32)),
    "building_office": lambda: building("Office", 16, 12, 8, (0.62, 0.66, 0.70), (0.3, 0.3, 0.32)),
    "building_shop": lambda: building("Shop", 12, 8, 2, (0.85, 0.82, 0.74), (0.4, 0.3, 0.25), shop=True),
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
