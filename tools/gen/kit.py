"""Shared helpers of the generators: where files go and the small builders
every generator uses (rounded vectors, components, boxes, UI rects)."""
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

# Generated files go here; tools/generate.py --out points it at another folder
# so a check can compare a fresh run with the committed files.
_out = ASSETS


def set_output(folder):
    global _out
    _out = folder


def output_path(rel):
    path = os.path.join(_out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def read_asset(rel):
    """Inputs always come from the repository's assets, wherever the output goes."""
    with open(os.path.join(ASSETS, rel)) as f:
        return json.load(f)


def write(rel, data):
    text = json.dumps(data, indent=1)
    # Short arrays of numbers on one line keep the files readable.
    text = re.sub(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(output_path(rel), "w") as f:
        f.write(text + "\n")


def write_plain(rel, data):
    """The front-end scenes keep json's own layout, one number a line."""
    with open(output_path(rel), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(float(x), 3) for x in v]


def box(name, size, pos, color, rot=None, mesh="box", **extra):
    o = {"name": name, "position": r3(pos),
         "components": [dict({"type": "MeshRenderer", "mesh": mesh, "size": r3(size), "color": color}, **extra)]}
    if rot is not None:
        o["rotation"] = r3(rot)
    return o



def comp(type_, **fields):
    d = {"type": type_}
    d.update(fields)
    return d


def rect_ui(amin, amax, omin, omax):
    return comp("UiRect", anchorMin=list(amin), anchorMax=list(amax), offsetMin=list(omin), offsetMax=list(omax))



def look_rot(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.asin(-dy / math.sqrt(dx * dx + dy * dy + dz * dz)))
    return r3([pitch, yaw, 0])

