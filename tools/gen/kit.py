"""Shared helpers of the generators: where files go and the small builders
every generator uses (rounded vectors, components, boxes, UI rects)."""
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

# Generated files go here; tools/generate.py --out points it at another folder
# so a check can compare a fresh run with the committed files. Inputs (level
# sources, settings) are read from _in, which only tests move.
_out = ASSETS
_in = ASSETS


def set_output(folder):
    global _out
    _out = folder


def set_input(folder):
    global _in
    _in = folder


def asset_exists(rel):
    return os.path.exists(os.path.join(_in, rel))


def output_path(rel):
    path = os.path.join(_out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


class SourceError(Exception):
    """A fault in what a generator reads, with the file it is in."""

    def __init__(self, label, message):
        super().__init__("%s: %s" % (label, message))


def read_asset(rel):
    """Reads an input; a missing file or bad JSON is a SourceError naming it."""
    try:
        with open(os.path.join(_in, rel), encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise SourceError("assets/" + rel, e.strerror) from None
    except json.JSONDecodeError as e:
        raise SourceError("assets/" + rel, "bad JSON at line %d column %d: %s" % (e.lineno, e.colno, e.msg)) from None


def level_count(mode):
    """How many levels a driving mode has ("GamePlay", "ModeTwo", "GamePlayNewP")."""
    rel = "settings/levels.json"
    count = read_asset(rel).get(mode)
    if not isinstance(count, int) or isinstance(count, bool) or count < 1:
        raise SourceError("assets/" + rel, "\"%s\" must be a whole number of levels, 1 or more" % mode)
    return count


def repo_path(path):
    return os.path.relpath(os.path.abspath(path), ROOT).replace(os.sep, "/")


def stamped(data, source):
    """The data with a first entry saying where it comes from, so a hand edit
    of a generated file is not made (and silently lost) by mistake."""
    note = "generated from %s by tools/generate.py; edit the source, not this file" % source
    return dict({"generated": note}, **data)


def write(rel, data, source):
    """Writes data as assets/<rel>, stamped as generated from source (a level
    source, or the generator module itself: repo_path(__file__))."""
    text = json.dumps(stamped(data, source), indent=1)
    # Short arrays of numbers on one line keep the files readable.
    text = re.sub(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(output_path(rel), "w") as f:
        f.write(text + "\n")


def write_plain(rel, data, source):
    """The front-end scenes keep json's own layout, one number a line."""
    with open(output_path(rel), "w") as f:
        json.dump(stamped(data, source), f, indent=1)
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

