"""Building blocks whose facades cost few vertices and few pixels drawn
twice. Each wall is a stack of full-width strips (wall paint, a glass
ribbon, a darker base, a ledge of trim), which share their edges, so no
vertex sits in the middle of a neighbour's edge (such T-junctions open
pinhole cracks in the far distance). Punched windows and doors are panes
just in front of their strip: only their own pixels are drawn twice, as
they were on the plain blocks before.

A building stands on the ground at its centre, its front facing +Z. Rows
are (height, kind) from the ground up; kinds:
  "wall"    the paint
  "windows" the paint, a pane of glass in each bay
  "entry"   like "windows", but on the front the middle bay has a door
  "ribbon"  a band of glass all round (an office floor)
  "base"    the darker base (a plinth)
  "lobby"   glass all round (an office's ground floor)
  "shop"    glass on the front with a door in the middle, the base on the
            other walls
  "ledge"   a band of trim (a floor's edge, the roof's coping)"""
import bmesh
import bpy

import blendkit as bk

# Material slots of a facade, in the order the object lists them.
SLOTS = ("Paint", "Glass", "Base", "Trim", "Roof", "Door")
STRIP = {"wall": "Paint", "windows": "Paint", "entry": "Paint", "ribbon": "Glass", "base": "Base",
         "lobby": "Glass", "ledge": "Trim"}
PANE_OUT = 0.03   # panes stand this far in front of their wall: clear of it in the depth buffer far off
FIN_OUT = 0.06


def strip_slot(kind, front):
    if kind == "shop":
        return "Glass" if front else "Base"
    return STRIP[kind]


def strips(rows, front):
    """The strips of one wall: (bottom, top, slot), rows of one slot merged."""
    out = []
    y = 0.0
    for h, kind in rows:
        slot = strip_slot(kind, front)
        if out and out[-1][2] == slot:
            out[-1] = (out[-1][0], y + h, slot)
        else:
            out.append((y, y + h, slot))
        y += h
    return out


def panes(rows, length, bays, share, front):
    """The panes of one wall: (left, right, bottom, top, slot) along it."""
    out = []
    bay = length / bays
    y = 0.0
    for h, kind in rows:
        for k in range(bays):
            middle = front and k == bays // 2
            if kind == "windows" or (kind == "entry" and not middle):
                sill, head = y + h * 0.05, y + h * 0.95
                margin = bay * (1 - share) / 2
                out.append((k * bay + margin, (k + 1) * bay - margin, sill, head, "Glass"))
            elif (kind == "entry" or kind == "shop") and middle:
                out.append((k * bay + bay * 0.3, (k + 1) * bay - bay * 0.3, y, y + h * 0.9, "Door"))
        y += h
    return out


def quad(bm, corner, along, out, u0, u1, y0, y1, push=0.0):
    """A rectangle on a wall from u0 to u1 along it and y0 to y1 up, pushed
    out from it, wound to face outward."""
    (sx, sz), (dx, dz), (nx, nz) = corner, along, out
    pts = [(u0, y0), (u1, y0), (u1, y1), (u0, y1)]
    return bm.faces.new([bm.verts.new(bk.game(sx + dx * u + nx * push, y, sz + dz * u + nz * push)) for u, y in pts])


def walls(bm, width, depth, rows, bays, share, fins):
    """The four walls with their panes and fins; returns the faces with the
    slot each takes, and the height."""
    height = sum(h for h, _ in rows)
    hw, hd = width / 2, depth / 2
    # (start corner, direction along the wall, outward normal, length, bays, is the front)
    sides = [((-hw, hd), (1, 0), (0, 1), width, bays[0], True), ((hw, -hd), (-1, 0), (0, -1), width, bays[0], False),
             ((hw, hd), (0, -1), (1, 0), depth, bays[1], False), ((-hw, -hd), (0, 1), (-1, 0), depth, bays[1], False)]
    out = []
    # Every wall is cut at the same heights, so the walls meeting at a
    # corner share its vertices too.
    cuts = sorted({y for f in (True, False) for low, top, _ in strips(rows, f) for y in (low, top)})
    for corner, along, normal, length, n, front in sides:
        mine = strips(rows, front)
        left = [bm.verts.new(bk.game(corner[0], y, corner[1])) for y in cuts]
        right = [bm.verts.new(bk.game(corner[0] + along[0] * length, y, corner[1] + along[1] * length)) for y in cuts]
        for i in range(len(cuts) - 1):
            slot = next(sl for low, top, sl in mine if low <= cuts[i] < top)
            out.append((bm.faces.new([left[i], right[i], right[i + 1], left[i + 1]]), slot))
        for u0, u1, y0, y1, slot in panes(rows, length, n, share, front):
            out.append((quad(bm, corner, along, normal, u0, u1, y0, y1, PANE_OUT), slot))
        if fins:
            low, high = fins
            for k in range(1, n):
                u = k * length / n
                out.append((quad(bm, corner, along, normal, u - 0.15, u + 0.15, low, height - high, FIN_OUT), "Trim"))
    return out, height


def block(name, width, depth, rows, bays, share, materials, fins=None):
    """A building's walls and flat roof as one object; materials maps the
    slots to Blender materials; fins (from the ground, short of the top)
    stand as thin upright bands of trim between the bays."""
    bm = bmesh.new()
    faces, height = walls(bm, width, depth, rows, bays, share, fins)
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
