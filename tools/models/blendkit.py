"""Shared Blender helpers of the model scripts: an empty scene, materials,
bevelled and smooth-shaded primitives placed in the game's axes, and the
.glb export into assets/models/.

The game's axes are Y up, +Z forward and +X to the car's left; Blender's are
Z up. The glTF exporter turns Blender's (x, y, z) into (x, z, -y), so a point
of the game (x, y, z) is built at Blender's (x, -z, y) and every helper here
takes game coordinates."""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODELS = os.path.join(ROOT, "assets", "models")

_materials = {}


def game(x, y, z):
    """A game point (Y up, +Z forward) as a Blender vector."""
    return Vector((x, -z, y))


def reset():
    """An empty scene, so one script can export several files."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()


def material(name, color, metallic=0.0, roughness=0.6, emissive=None, alpha=1.0):
    """One named material per file; the game recolours the one named "Paint"
    and draws the emissive ones as lights."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.diffuse_color = (color[0], color[1], color[2], alpha)  # what the solid preview shows
    m.metallic, m.roughness = metallic, roughness
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (color[0], color[1], color[2], 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emissive is not None:
        bsdf.inputs["Emission"].default_value = (emissive[0], emissive[1], emissive[2], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    _materials[name] = m
    return m


def _link(obj, parent=None):
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    return obj


def empty(name, at=(0, 0, 0), parent=None):
    """A named pivot the game moves as a whole (a wheel that turns)."""
    obj = bpy.data.objects.new(name, None)
    obj.location = game(*at)
    return _link(obj, parent)


def _object_from_bmesh(name, bm, mat, parent=None):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    if mat is not None:
        obj.data.materials.append(mat)
    return _link(obj, parent)


def prism(name, profile, width, mat, parent=None, taper=0.0):
    """A side profile [(z, y), ...] (game axes, counter-clockwise seen from
    +X) pushed out to a width along X. Taper narrows the top: a point's half
    width shrinks by taper times its height above the profile's lowest."""
    bm = bmesh.new()
    low = min(p[1] for p in profile)
    left, right = [], []
    for z, y in profile:
        half = width / 2 - taper * (y - low)
        left.append(bm.verts.new(game(half, y, z)))
        right.append(bm.verts.new(game(-half, y, z)))
    bm.faces.new(left)
    bm.faces.new(list(reversed(right)))
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new([left[j], left[i], right[i], right[j]])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return _object_from_bmesh(name, bm, mat, parent)


def box(name, size, at, mat, parent=None, bevel_width=0.0, segments=1):
    """A box of size (x, y, z) centred at a game point, its edges rounded."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    sx, sy, sz = size
    bmesh.ops.scale(bm, vec=Vector((sx, sz, sy)), verts=bm.verts)
    obj = _object_from_bmesh(name, bm, mat, parent)
    obj.location = game(*at)
    if bevel_width > 0:
        bevel(obj, bevel_width, segments)
    return obj


def panel(name, at, across, up, mat, parent=None):
    """A flat rectangle centred at a game point, spanned by two game vectors
    (half-sizes included); it faces across x up."""
    bm = bmesh.new()
    c = Vector(at)
    a, u = Vector(across), Vector(up)
    corners = [c - a - u, c + a - u, c + a + u, c - a + u]
    bm.faces.new([bm.verts.new(game(*p)) for p in corners])
    return _object_from_bmesh(name, bm, mat, parent)


def cylinder(name, radius, depth, at, mat, parent=None, axis="y", segments=24, bevel_width=0.0, radius2=None):
    """A cylinder (or, with radius2, a cone) standing along a game axis."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=depth)
    # Blender's cone stands along its Z, which is the game's Y.
    turn = {"y": Matrix.Identity(3), "x": Matrix.Rotation(math.pi / 2, 3, "Y"),
            "z": Matrix.Rotation(math.pi / 2, 3, "X")}[axis]
    bmesh.ops.rotate(bm, matrix=turn, verts=bm.verts)
    obj = _object_from_bmesh(name, bm, mat, parent)
    obj.location = game(*at)
    if bevel_width > 0:
        bevel(obj, bevel_width, 2)
    return obj


def sphere(name, radius, at, mat, parent=None, scale=(1, 1, 1), subdivisions=2):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdivisions, radius=radius)
    bmesh.ops.scale(bm, vec=Vector((scale[0], scale[2], scale[1])), verts=bm.verts)
    obj = _object_from_bmesh(name, bm, mat, parent)
    obj.location = game(*at)
    return obj


def torus(name, major, minor, at, mat, parent=None, tilt_deg=0.0):
    """A ring lying in the game's XY plane (facing +Z), tilted back about X."""
    bm = bmesh.new()
    rings, sides = 16, 6
    grid = []
    for i in range(rings):
        a = 2 * math.pi * i / rings
        row = []
        for j in range(sides):
            b = 2 * math.pi * j / sides
            r = major + minor * math.cos(b)
            row.append(bm.verts.new(game(r * math.cos(a), r * math.sin(a), minor * math.sin(b))))
        grid.append(row)
    for i in range(rings):
        for j in range(sides):
            a, b = grid[i][j], grid[(i + 1) % rings][j]
            c, d = grid[(i + 1) % rings][(j + 1) % sides], grid[i][(j + 1) % sides]
            bm.faces.new([a, b, c, d])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    obj = _object_from_bmesh(name, bm, mat, parent)
    obj.location = game(*at)
    obj.rotation_euler = (math.radians(tilt_deg), 0, 0)
    smooth(obj, 180)
    return obj


def _apply(obj, modifier):
    with bpy.context.temp_override(object=obj, active_object=obj, selected_objects=[obj]):
        bpy.ops.object.modifier_apply(modifier=modifier.name)


def bevel(obj, width, segments=3, angle_deg=40.0):
    """Rounds the sharp edges, so light runs over them instead of stopping."""
    mod = obj.modifiers.new("Bevel", "BEVEL")
    mod.width = width
    mod.segments = segments
    mod.limit_method = "ANGLE"
    mod.angle_limit = math.radians(angle_deg)
    mod.harden_normals = False
    _apply(obj, mod)
    return obj


def cut(obj, cutter):
    """Takes the cutter's volume out of obj, then deletes the cutter."""
    mod = obj.modifiers.new("Cut", "BOOLEAN")
    mod.operation = "DIFFERENCE"
    mod.solver = "EXACT"
    mod.object = cutter
    _apply(obj, mod)
    bpy.data.objects.remove(cutter, do_unlink=True)
    return obj


def smooth(obj, angle_deg=35.0):
    """Smooth shading, with edges sharper than the angle kept hard."""
    for poly in obj.data.polygons:
        poly.use_smooth = True
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(angle_deg)
    return obj


def join(name, objects):
    """One node out of several static pieces: fewer nodes for the game to
    place each frame."""
    target = objects[0]
    with bpy.context.temp_override(active_object=target, selected_editable_objects=objects,
                                   selected_objects=objects):
        bpy.ops.object.join()
    target.name = name
    target.data.name = name
    return target


def export(filename):
    """Writes the scene as a binary glTF under assets/models/."""
    os.makedirs(MODELS, exist_ok=True)
    path = os.path.join(MODELS, filename)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
                              export_normals=True, export_texcoords=True, export_materials="EXPORT",
                              export_cameras=False, export_lights=False, export_extras=False,
                              export_animations=False)
    print("wrote", os.path.relpath(path, ROOT))
    if os.environ.get("MODEL_PREVIEW"):
        preview(os.environ["MODEL_PREVIEW"])
    return path


def preview(png):
    """A quick solid-shaded look at the scene from the front left, to check
    a change before the game sees it (MODEL_PREVIEW=out.png; needs a
    display, xvfb-run will do)."""
    scene = bpy.context.scene
    objects = [o for o in scene.objects if o.type == "MESH"]
    low = Vector((min(min((o.matrix_world @ Vector(c))[i] for c in o.bound_box) for o in objects) for i in range(3)))
    high = Vector((max(max((o.matrix_world @ Vector(c))[i] for c in o.bound_box) for o in objects) for i in range(3)))
    centre, size = (low + high) / 2, (high - low).length
    cam = bpy.data.objects.new("PreviewCamera", bpy.data.cameras.new("PreviewCamera"))
    scene.collection.objects.link(cam)
    cam.location = centre + Vector((0.75, -0.85, 0.45)) * size * 1.25
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "STUDIO"
    scene.display.shading.color_type = "MATERIAL"
    scene.display.shading.show_shadows = True
    scene.render.resolution_x, scene.render.resolution_y = 800, 500
    scene.render.filepath = os.path.abspath(png)
    bpy.ops.render.render(write_still=True)


def script_args():
    """The arguments after Blender's own `--`."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
