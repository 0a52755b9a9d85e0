"""Building blocks with their facades cut into the walls themselves: each
wall is one grid of quads whose cells take the wall's paint, glass, a
darker base or a ledge, so windows, floors and shopfronts cost no pixel
drawn twice (panes stuck on a wall would shade those pixels again, and the
software renderer pays for every one).

Every row of a wall shares the same columns and every wall the same rows,
so no vertex sits in the middle of a neighbour's edge: such T-junctions
open pinhole cracks in the far distance.

A building stands on the ground at its centre, its front facing +Z. Rows
are (height, kind) from the ground up; kinds:
  "wall"    the paint all across
  "windows" piers of paint between glass
  "base"    the darker base all across (a plinth)
  "lobby"   glass between piers of the base (an office's ground floor)
  "shop"    on the front one sweep of glass between end piers of the
            base, a door in the middle; elsewhere like "lobby"
  "entry"   like "windows" on the sides and back; on the front the middle
            window is a door in the base (a block of flats' ground floor)
  "ledge"   a band of trim all across (a floor's edge, the roof's coping)"""
import bmesh
import bpy

import blendkit as bk

# Material slots of a facade, in the order the object lists them.
SLOTS = ("Paint", "Glass", "Base", "Trim", "Roof", "Door")


def columns(length, bays, share):
    """Breakpoints along a wall: a pier, then each bay's window between
    piers, the windows taking share of each bay."""
    bay = length / bays
    margin = bay * (1.0 - share) / 2
    cuts = [0.0]
    for k in range(bays):
        cuts += [k * bay + margin, (k + 1) * bay - margin]
    cuts.append(length)
    return cuts


def cell_kind(row, column, columns_count, front):
    """The material slot of one cell: column is even for piers, odd for
    windows."""
    window = column % 2 == 1
    middle = column == 2 * ((columns_count - 1) // 4) + 1   # the window of the middle bay
    if row == "wall":
        return "Paint"
    if row in ("base", "ledge"):
        return "Base" if row == "base" else "Trim"
    if row == "lobby" or (row == "shop" and not front):
        return "Glass" if window else "Base"
    if row == "shop":
        if window and middle:
            return "Door"
        return "Glass" if window or column not in (0, columns_count - 1) else "Base"
    if row == "entry" and front and window and middle:
        return "Door"
    return "Glass" if window else "Paint"


def walls(bm, width, depth, rows, bays, share):
    """The four walls as grids of quads, wound to face outward; returns the
    faces with the slot each takes."""
    heights = [0.0]
    for h, _ in rows:
        heights.append(heights[-1] + h)
    hw, hd = width / 2, depth / 2
    # (start corner, direction along the wall, length, bays, is the front)
    sides = [((-hw, hd), (1, 0), width, bays[0], True), ((hw, -hd), (-1, 0), width, bays[0], False),
             ((hw, hd), (0, -1), depth, bays[1], False), ((-hw, -hd), (0, 1), depth, bays[1], False)]
    out = []
    for (sx, sz), (dx, dz), length, n, front in sides:
        cuts = columns(length, n, share)
        grid = [[bm.verts.new(bk.game(sx + dx * u, y, sz + dz * u)) for u in cuts] for y in heights]
        for r, (_, kind) in enumerate(rows):
            for c in range(len(cuts) - 1):
                face = bm.faces.new([grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], grid[r + 1][c]])
                out.append((face, cell_kind(kind, c, len(cuts) - 1, front)))
    return out, heights[-1]


def block(name, width, depth, rows, bays, share, materials):
    """A building's walls and flat roof as one object; materials maps the
    slots to Blender materials."""
    bm = bmesh.new()
    faces, height = walls(bm, width, depth, rows, bays, share)
    hw, hd = width / 2, depth / 2
    roof = bm.faces.new([bm.verts.new(bk.game(x, height, z)) for x, z in ((-hw, hd), (hw, hd), (hw, -hd), (-hw, -hd))])
    faces.append((roof, "Roof"))
    slots = [s for s in SLOTS if s in materials]
    for face, slot in faces:
        face.material_index = slots.index(slot)
    bm.normal_update()
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    for s in slots:
        obj.data.materials.append(materials[s])
    bpy.context.scene.collection.objects.link(obj)
    return obj, height
