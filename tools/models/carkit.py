"""Builds one of the six cars in Blender from the measures the game drives
with (tools/gen/vehicles.py: footprint, wheel radius, track, axle distance,
paint) and a few lines of shape per car.

Nodes the game looks for: "Body" (paint, glass, trim), "WheelFL", "WheelFR",
"WheelRL", "WheelRR" (pivots at the wheel centres, each holding a "Tyre.." and
a "Rim.." node), "SteeringWheel", "HeadlightL/R", "TaillightL/R" and
"ReverseLightL/R". The car stands on the ground at the origin, facing +Z."""
import math
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blendkit as bk  # noqa: E402

sys.path.insert(0, os.path.join(bk.ROOT, "tools"))
from gen.vehicles import VEHICLES  # noqa: E402

# Shape of each car, in fractions of its own measures: how far the nose drops
# below the beltline, how long the windscreen and the rear window run, how far
# the boot and bonnet slope, how far the cabin reaches back over the boot and
# forward over the bonnet (m)
# and which extras it carries.
SHAPES = {
    "Hatchback": dict(back=0.45, nose=0.30, screen=0.55, rear=0.25, tail=0.08, taper=0.16, extras=[]),
    "Sedan": dict(nose=0.28, screen=0.70, rear=0.55, tail=0.06, taper=0.15, extras=[]),
    "Taxi": dict(nose=0.28, screen=0.70, rear=0.55, tail=0.06, taper=0.15, extras=["sign"]),
    "SUV": dict(back=0.55, nose=0.22, screen=0.45, rear=0.12, tail=0.04, taper=0.10, extras=["rails"]),
    "Van": dict(back=0.85, ahead=0.45, panel_back=True, nose=0.45, screen=0.55, rear=0.05, tail=0.02, taper=0.06, extras=[]),
    "Sports": dict(nose=0.32, screen=0.85, rear=0.90, tail=0.10, taper=0.22, extras=["spoiler"]),
}

GLASS = dict(color=(0.05, 0.08, 0.12), metallic=0.0, roughness=0.08)
TRIM = dict(color=(0.05, 0.05, 0.055), metallic=0.0, roughness=0.7)
TYRE = dict(color=(0.035, 0.035, 0.035), metallic=0.0, roughness=0.9)
RIM = dict(color=(0.56, 0.58, 0.61), metallic=0.9, roughness=0.3)
DISH = dict(color=(0.06, 0.06, 0.065), metallic=0.3, roughness=0.6)


class Car:
    def __init__(self, name):
        v = next(x for x in VEHICLES if x["name"] == name)
        self.name = name
        self.v = v
        self.s = SHAPES[name]
        self.W, self.L, self.r = v["W"], v["L"], v["r"]
        self.clear = self.r * 0.55          # underside above the ground, as the collider has it
        self.top = self.clear + v["body"]   # the beltline

    # --- body -----------------------------------------------------------

    def screen_base(self):
        """Where the windscreen meets the bonnet."""
        return self.v["cabinZ"] + self.v["cabinLen"] / 2 + self.s.get("ahead", 0.0)

    def lower_body(self):
        L, top, clear, s = self.L, self.top, self.clear, self.s
        h = top - clear
        front, rear = L / 2, -L / 2
        screen_base = self.screen_base()
        profile = [
            (rear + 0.05, clear),
            (front - 0.05, clear),
            (front, clear + h * 0.35),
            (front - 0.03, top - h * s["nose"]),
            (screen_base + 0.05, top),
            (rear + 0.15, top - h * s["tail"]),
            (rear, top - h * (s["tail"] + 0.25)),
        ]
        body = bk.prism("LowerBody", profile, self.W, self.paint)
        bk.bevel(body, 0.07, 2)
        self.arches(body)
        return bk.smooth(body)

    def arches(self, body):
        """Wheel arches cut out of the sides only, lined in black."""
        body.data.materials.append(self.trim)
        for sz in (1, -1):
            for sx in (1, -1):
                cutter = bk.cylinder("ArchCut", self.r + 0.045, 0.55, (sx * (self.W / 2 + 0.05), self.r,
                                     sz * self.v["axle"] / 2), self.trim, axis="x", segments=20)
                mod = body.modifiers.new("Arch", "BOOLEAN")
                mod.operation = "DIFFERENCE"
                mod.solver = "EXACT"
                mod.material_mode = "TRANSFER"
                mod.object = cutter
                bk._apply(body, mod)
                bk.bpy.data.objects.remove(cutter, do_unlink=True)

    def greenhouse(self):
        """The cabin above the beltline: painted pillars and roof around
        windows set slightly in."""
        v, s, top = self.v, self.s, self.top
        base_front = self.screen_base()
        # Never past the body's own tail, which it would overhang and hide.
        base_rear = max(v["cabinZ"] - v["cabinLen"] / 2 - s.get("back", 0.0), -self.L / 2 + 0.15)
        height = v["cabin"]
        profile = [
            (base_rear, top - 0.02),
            (base_front, top - 0.02),
            (base_front - height * s["screen"] * 1.6, top + height),
            (base_rear + height * s["rear"] * 1.2, top + height),
        ]
        cab = bk.prism("Cabin", profile, self.W * 0.9, self.paint, taper=s["taper"])
        cab.data.materials.append(self.glass)
        bm = bmesh.new()
        bm.from_mesh(cab.data)
        # The B pillar splits each side into a front and a rear window.
        pillar = bk.game(0, 0, v["cabinZ"] + v["cabinLen"] * 0.08)
        bmesh.ops.bisect_plane(bm, geom=bm.verts[:] + bm.edges[:] + bm.faces[:], plane_co=pillar,
                               plane_no=(0, 1, 0))
        # All but the roof (Blender's Z is up), and for a van the rear, which is doors.
        windows = [f for f in bm.faces if f.normal.z < 0.8 and not (s.get("panel_back") and f.normal.y > 0.5)]
        bmesh.ops.inset_individual(bm, faces=windows, thickness=0.055, depth=-0.012)
        for f in windows:
            f.material_index = 1
        bm.to_mesh(cab.data)
        bm.free()
        bk.bevel(cab, 0.03, 1, angle_deg=30)
        return bk.smooth(cab, 40)

    def trim_parts(self):
        W, L, clear = self.W, self.L, self.clear
        parts = [
            bk.box("BumperFront", (W * 0.98, 0.20, 0.16), (0, clear + 0.10, L / 2 - 0.02), self.trim,
                   bevel_width=0.05),
            bk.box("BumperRear", (W * 0.98, 0.20, 0.16), (0, clear + 0.10, -L / 2 + 0.02), self.trim,
                   bevel_width=0.05),
            bk.box("Grille", (W * 0.42, 0.12, 0.04), (0, clear + 0.30, L / 2 - 0.01), self.trim,
                   bevel_width=0.02),
            bk.box("Sills", (W * 1.005, 0.08, self.v["axle"] - 2 * self.r - 0.1), (0, clear + 0.04, 0),
                   self.trim, bevel_width=0.02),
        ]
        plate = bk.material("Plate", (0.92, 0.92, 0.88), roughness=0.5)
        parts.append(bk.box("PlateFront", (0.50, 0.11, 0.02), (0, clear + 0.12, L / 2 + 0.065), plate))
        parts.append(bk.box("PlateRear", (0.50, 0.11, 0.02), (0, clear + 0.30, -L / 2 - 0.005), plate))
        screen_base = self.screen_base()
        for sx in (1, -1):
            parts.append(bk.box("Mirror", (0.20, 0.11, 0.07), (sx * (W / 2 + 0.06), self.top + 0.10,
                                screen_base - 0.18), self.paint, bevel_width=0.025))
        return parts

    def extras(self):
        v, W, L = self.v, self.W, self.L
        roof = self.top + v["cabin"]
        mid = v["cabinZ"] + v["cabinLen"] * 0.05
        parts = []
        for extra in self.s["extras"]:
            if extra == "sign":
                sign = bk.material("TaxiSign", (1.0, 0.85, 0.2), emissive=(1.0, 0.8, 0.2))
                parts.append(bk.box("TaxiSign", (0.55, 0.16, 0.22), (0, roof + 0.09, mid), sign, bevel_width=0.03))
            if extra == "rails":
                for sx in (1, -1):
                    parts.append(bk.box("RoofRail", (0.05, 0.05, v["cabinLen"] * 0.72),
                                        (sx * W * 0.33, roof + 0.04, mid), self.trim, bevel_width=0.015))
            if extra == "spoiler":
                parts.append(bk.box("Spoiler", (W * 0.86, 0.04, 0.26), (0, self.top + 0.16, -L / 2 + 0.22),
                                    self.paint, bevel_width=0.015))
                for sx in (1, -1):
                    parts.append(bk.box("SpoilerStand", (0.05, 0.16, 0.10), (sx * W * 0.3, self.top + 0.07,
                                        -L / 2 + 0.22), self.trim))
        return parts

    def body(self):
        pieces = [self.lower_body(), self.greenhouse()] + self.trim_parts() + self.extras()
        return bk.join("Body", pieces)

    # --- moving and lit parts --------------------------------------------

    def wheel(self, label, sx, sz):
        r = self.r
        pivot = bk.empty("Wheel" + label, (sx * self.v["track"] / 2, r, sz * self.v["axle"] / 2))
        tyre = bk.cylinder("Tyre" + label, r, 0.22, (0, 0, 0), bk.material("Tyre", **TYRE), pivot,
                           axis="x", segments=18)
        bk.bevel(tyre, 0.06, 2, angle_deg=30)
        bk.smooth(tyre, 50)
        # A bright alloy disc with a dark hub and five dark openings round it,
        # on the outer face only: it reads as a wheel from across a car park
        # and is seen to turn. (Thin spokes on a dark dish read as a black
        # tyre at any distance beyond the garage.)
        out = sx * 0.112
        rim = bk.material("Rim", **RIM)
        dark = bk.material("Dish", **DISH)
        rim_parts = [bk.cylinder("Rim" + label, r * 0.64, 0.008, (out + sx * 0.002, 0, 0), rim,
                                 axis="x", segments=16),
                     bk.cylinder("Hub", r * 0.15, 0.008, (out + sx * 0.006, 0, 0), dark, axis="x", segments=8)]
        for k in range(5):
            a = 2 * math.pi * k / 5
            rim_parts.append(bk.cylinder("Opening", r * 0.12, 0.008,
                                         (out + sx * 0.006, r * 0.40 * math.sin(a), r * 0.40 * math.cos(a)), dark,
                                         axis="x", segments=8))
        rim = bk.join("Rim" + label, rim_parts)
        bk.smooth(rim, 40)
        # The joined rim keeps its first piece's place, just off the tyre's
        # outer face, now taken from the wheel's pivot.
        rim.parent = pivot
        return pivot

    def steering_wheel(self):
        screen_base = self.screen_base()
        return bk.torus("SteeringWheel", 0.18, 0.022, (self.W * 0.2, self.top + 0.16, screen_base - 0.55),
                        bk.material("Trim", **TRIM), tilt_deg=-60)

    def lights(self):
        W, L, h = self.W, self.L, self.top - self.clear
        head = bk.material("Headlight", (1.0, 0.97, 0.85), roughness=0.1, emissive=(1.0, 0.96, 0.8))
        brake = bk.material("Taillight", (0.65, 0.02, 0.02), roughness=0.2, emissive=(1.0, 0.05, 0.03))
        rev = bk.material("ReverseLight", (0.92, 0.92, 0.92), roughness=0.2, emissive=(1.0, 1.0, 1.0))
        nose_y = self.top - h * self.s["nose"] - 0.09
        tail_y = self.top - h * (self.s["tail"] + 0.34)  # on the upright rear face, below its rounded edge
        for side, sx in (("L", 1), ("R", -1)):
            bk.box("Headlight" + side, (0.36, 0.12, 0.06), (sx * (W / 2 - 0.27), nose_y, L / 2 - 0.015), head)
            bk.box("Taillight" + side, (0.30, 0.13, 0.06), (sx * (W / 2 - 0.22), tail_y, -L / 2 + 0.005), brake)
            bk.box("ReverseLight" + side, (0.12, 0.08, 0.05), (sx * (W / 2 - 0.47), tail_y, -L / 2 + 0.002), rev)

    def build(self):
        bk.reset()
        self.paint = bk.material("Paint", self.v["color"][:3], metallic=0.35, roughness=0.35)
        self.glass = bk.material("Glass", **GLASS)
        self.trim = bk.material("Trim", **TRIM)
        self.body()
        for label, sx, sz in (("FL", 1, 1), ("FR", -1, 1), ("RL", 1, -1), ("RR", -1, -1)):
            self.wheel(label, sx, sz)
        self.steering_wheel()
        self.lights()
        return bk.export(self.name.lower() + ".glb")


def main(name):
    Car(name).build()
