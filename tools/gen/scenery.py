"""The setting around a parking level: a theme (city street, shopping car
park, industrial yard, multi-storey, winter) picks the ground and the kit
pieces (assets/models/, built by tools/models/scenery.py), and they are set
around the roads so every level has a place and a horizon. Scenery has no
colliders: it stands outside the barriers and never changes a drive."""
import math
import random

from .kit import SourceError, comp, r3, repo_path, write

HERE = repo_path(__file__)

# The kit's pieces as prefabs the levels name; footprint (width, depth) of
# each building, to space them.
PIECES = {
    "tree": "models/tree.glb", "pine_snow": "models/pine_snow.glb", "lamp_post": "models/lamp_post.glb",
    "fence": "models/fence.glb", "kerb": "models/kerb.glb", "flats": "models/building_flats.glb",
    "townhouses": "models/building_townhouses.glb", "office": "models/building_office.glb",
    "shop": "models/building_shop.glb", "warehouse": "models/warehouse.glb", "deck": "models/deck.glb",
}
FOOTPRINT = {"flats": (14, 10), "townhouses": (10, 9), "office": (16, 12), "shop": (12, 8), "warehouse": (18, 24),
             "deck": (8, 8)}
# A building's walls (its model's "Paint") take a colour of its theme's
# family, never the one of the building before, so no two alike stand side
# by side; a car park's decks take one colour of band for a whole run.
WALLS = {
    "city": [[0.62, 0.34, 0.26, 1], [0.86, 0.80, 0.66, 1], [0.78, 0.68, 0.52, 1], [0.60, 0.66, 0.72, 1],
             [0.78, 0.52, 0.40, 1]],
    "shopping": [[0.92, 0.90, 0.84, 1], [0.92, 0.84, 0.60, 1], [0.72, 0.82, 0.74, 1], [0.90, 0.68, 0.58, 1],
                 [0.74, 0.80, 0.88, 1]],
    "industrial": [[0.45, 0.55, 0.66, 1], [0.44, 0.56, 0.46, 1], [0.64, 0.66, 0.68, 1], [0.62, 0.32, 0.26, 1],
                   [0.80, 0.76, 0.64, 1]],
    "multistorey": [[0.66, 0.68, 0.70, 1], [0.78, 0.74, 0.66, 1], [0.58, 0.40, 0.34, 1], [0.70, 0.76, 0.80, 1]],
    "winter": [[0.50, 0.28, 0.22, 1], [0.78, 0.60, 0.36, 1], [0.34, 0.46, 0.40, 1], [0.90, 0.88, 0.82, 1],
               [0.55, 0.22, 0.22, 1]],
}
DECK_BANDS = [[0.95, 0.80, 0.10, 1], [0.20, 0.50, 0.85, 1], [0.25, 0.65, 0.35, 1]]


def unlike(rng, colours, before):
    """A colour of the family other than the one before: two buildings
    alike side by side read as one long block."""
    return rng.choice([c for c in colours if c != before])


# The tileable ground textures (assets/textures/, made by
# tools/textures/make_textures.py) as scene materials: a surface names one
# and keeps its own colour, which tints the texture. The tile is the metres
# one repeat covers on the ground.
ASPHALT = "Asphalt"
PAVING = "Paving"
CONCRETE = "Concrete"
GRAVEL = "Gravel"
SURFACES = {ASPHALT: ("textures/asphalt.png", 4.0), PAVING: ("textures/pavement.png", 2.4),
            CONCRETE: ("textures/concrete.png", 6.0), GRAVEL: ("textures/gravel.png", 3.0)}


# Lying snow on whatever faces up (roofs, awnings, ledges) of a winter
# street's buildings: drawn in the vertex stage, so it costs no pixel.
ROOF_SNOW = "RoofSnow"


def surface_materials():
    """The ground materials and the roofs' snow, for the "materials" of every
    driving scene."""
    materials = {name: {"shader": "lit", "color": [1, 1, 1, 1], "texture": texture, "floats": {"_GroundTile": tile}}
                 for name, (texture, tile) in SURFACES.items()}
    materials[ROOF_SNOW] = {"shader": "lit", "color": [1, 1, 1, 1], "floats": {"_SnowAmount": 0.9}}
    return materials


THEMES = {
    "city": dict(ground=[0.50, 0.50, 0.49, 1], surface=PAVING,
                 buildings=["flats", "office", "townhouses", "shop", "flats", "townhouses"], trees="tree", lamps=True),
    "shopping": dict(ground=[0.36, 0.37, 0.39, 1], surface=ASPHALT,
                     buildings=["shop", "shop", "townhouses", "flats", "shop"], trees="tree", lamps=True),
    # A gravel yard: its tracks are gravel too, and loose (GroundSurface).
    "industrial": dict(ground=[0.56, 0.52, 0.46, 1], surface=GRAVEL, buildings=["warehouse", "office", "warehouse"],
                       trees=None, lamps=True, fence=True, track=([0.42, 0.40, 0.37, 1], GRAVEL)),
    # ("deck", n): a car park n slices long.
    "multistorey": dict(ground=[0.44, 0.44, 0.46, 1], surface=CONCRETE,
                        buildings=[("deck", 4), "office", ("deck", 3), "flats"], trees="tree", lamps=True),
    "winter": dict(ground=[0.86, 0.88, 0.92, 1], surface=None, buildings=["flats", "townhouses", "shop", "townhouses"],
                   trees="pine_snow", lamps=True, roofs=ROOF_SNOW),
}
# Levels that name no theme take one in turn; a level with a raised deck is
# a multi-storey, one whose props bring snow a winter street.
ROTATION = ["city", "shopping", "industrial", "winter"]

RING = 20.0      # from the roads' outline to the nearest wall of a building
TREE_BAND = (5.0, 10.0)
LAMP_STEP = 18.0
LAMP_OUT = 1.6   # outside the road's edge, beyond its barrier


def write_scenery():
    for name, model in PIECES.items():
        write("prefabs/scenery/%s.json" % name, {
            "name": name.title().replace("_", ""), "comment": "scenery: drawn only, no collider",
            "components": [comp("MeshRenderer", mesh=model)]}, HERE)


def read_theme(src, label):
    """A source's optional "theme", checked."""
    theme = src.get("theme")
    if theme is not None and theme not in THEMES:
        raise SourceError(label, "\"theme\" must be one of %s" % ", ".join('"%s"' % t for t in THEMES))
    return theme


def theme_of(lv, chosen=None, rotation=ROTATION):
    if chosen:
        return chosen
    if getattr(lv, "winter", False):   # the props' snow (tools/gen/level_props.py)
        return "winter"
    if any(y > 0 for y in lv.roads):
        return "multistorey"
    return rotation[(lv.n - 1) % len(rotation)]


class Setting:
    """Places one level's scenery, clear of every road."""

    def __init__(self, lv, theme):
        self.lv = lv
        self.theme = THEMES[theme]
        self.walls = WALLS[theme]
        self.rects = [r for rects in lv.roads.values() for r in rects]
        xs = [c for r in self.rects for c in (r[0], r[2])]
        zs = [c for r in self.rects for c in (r[1], r[3])]
        self.box = (min(xs), min(zs), max(xs), max(zs))
        self.rng = random.Random(lv.n * 7919)
        self.kids = []
        self.count = 0

    def clear(self, x, z, margin):
        return not any(x0 - margin <= x <= x1 + margin and z0 - margin <= z <= z1 + margin
                       for (x0, z0, x1, z1) in self.rects)

    def put(self, piece, x, z, yaw=0.0, y=0.0, scale=None, color=None, material=None):
        self.count += 1
        o = {"prefab": "prefabs/scenery/" + piece, "name": "%s%02d" % (piece.title().replace("_", ""), self.count),
             "position": r3([x, y, z]), "rotation": r3([0, yaw, 0])}
        if scale:
            o["scale"] = r3(scale)
        if color:
            o["components"] = [comp("MeshRenderer", color=color, **({"material": material} if material else {}))]
        self.kids.append(o)

    def wall_colour(self, before):
        return unlike(self.rng, self.walls, before)

    def sides(self, out):
        """The four sides of the roads' outline pushed out by out: start,
        end, the yaw that faces the roads, and the outward normal."""
        x0, z0, x1, z1 = self.box
        return [((x0 - out, z0 - out), (x1 + out, z0 - out), 0.0, (0, -1)),
                ((x1 + out, z1 + out), (x0 - out, z1 + out), 180.0, (0, 1)),
                ((x1 + out, z0 - out), (x1 + out, z1 + out), -90.0, (1, 0)),
                ((x0 - out, z1 + out), (x0 - out, z0 - out), 90.0, (-1, 0))]

    def buildings(self):
        names = self.theme["buildings"]
        k = 0
        colour = None
        for (ax, az), (bx, bz), yaw, (nx, nz) in self.sides(RING):
            length = math.hypot(bx - ax, bz - az)
            t = 0.0
            while t < length:
                entry = names[k % len(names)]
                k += 1
                name, run = entry if isinstance(entry, tuple) else (entry, 1)
                w, d = FOOTPRINT[name]
                if t + w * run > length + 6:
                    break
                # The slices of a car park stand edge to edge, one colour of band.
                colour = self.rng.choice(DECK_BANDS) if name == "deck" else self.wall_colour(colour)
                for _ in range(run):
                    f = (t + w / 2) / length
                    x, z = ax + (bx - ax) * f + nx * d / 2, az + (bz - az) * f + nz * d / 2
                    self.put(name, x, z, yaw, color=colour, material=self.theme.get("roofs"))
                    t += w
                t += 3.0 + self.rng.uniform(0, 3)

    def trees(self):
        kind = self.theme.get("trees")
        if not kind:
            return
        for (ax, az), (bx, bz), yaw, (nx, nz) in self.sides(TREE_BAND[0]):
            length = math.hypot(bx - ax, bz - az)
            t = self.rng.uniform(0, 4)
            while t < length:
                f = t / length
                out = self.rng.uniform(0, TREE_BAND[1] - TREE_BAND[0])
                x, z = ax + (bx - ax) * f + nx * out, az + (bz - az) * f + nz * out
                if self.clear(x, z, 3.0):
                    s = self.rng.uniform(0.85, 1.2)
                    self.put(kind, x, z, self.rng.uniform(0, 360), scale=[s, s, s])
                t += self.rng.uniform(9, 14)

    def lamps(self):
        if not self.theme.get("lamps"):
            return
        for (x0, z0, x1, z1) in self.lv.roads.get(0.0, []):
            if z1 - z0 < LAMP_STEP:
                continue
            for side, x, yaw in ((1, x1 + LAMP_OUT, -90.0), (-1, x0 - LAMP_OUT, 90.0)):
                z = z0 + LAMP_STEP / 2
                while z < z1:
                    if self.clear(x, z, 1.2):
                        self.put("lamp_post", x, z, yaw)
                    z += LAMP_STEP

    def fences(self):
        if not self.theme.get("fence"):
            return
        for (ax, az), (bx, bz), yaw, _ in self.sides(TREE_BAND[0] + 1):
            length = math.hypot(bx - ax, bz - az)
            n = max(1, int(length / 5.0))
            for k in range(n):
                f = (k + 0.5) / n
                x, z = ax + (bx - ax) * f, az + (bz - az) * f
                self.put("fence", x, z, yaw + 90, scale=[1, 1, length / n / 2.5])

    def build(self):
        self.buildings()
        self.trees()
        self.lamps()
        self.fences()
        # Past the buildings the sky's own ground colour makes the horizon: a
        # far ground plane would cost more pixels than everything else here.
        return {"name": "Scenery", "comment": "drawn only: buildings, trees and lamps around the roads",
                "children": self.kids}


def track_of(theme):
    """The colour and material of a parking level's road surface in this
    theme, and whether it is loose ground."""
    track = THEMES[theme].get("track")
    return (track[0], track[1], True) if track else (None, ASPHALT, False)


def dress(lv, theme):
    """The level's "Scenery" object and its ground's MeshRenderer fields
    (colour, and the material of a paved theme)."""
    t = THEMES[theme]
    look = {"color": t["ground"]}
    if t["surface"]:
        look["material"] = t["surface"]
    return Setting(lv, theme).build(), look
