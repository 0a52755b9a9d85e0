"""Reads the node tree of a glTF binary under assets/models/ (standard
library only), so the generators place each part of a model where its file
puts it."""
import json
import os
import struct

from .kit import ASSETS, SourceError, r3


def nodes(rel):
    """The top-level nodes of assets/<rel>: [(name, translation, rotation
    [x, y, z, w]), ...] in file order."""
    path = os.path.join(ASSETS, rel)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise SourceError("assets/" + rel, e.strerror) from None
    if len(data) < 20 or data[:4] != b"glTF":
        raise SourceError("assets/" + rel, "not a glTF binary")
    length, kind = struct.unpack_from("<I4s", data, 12)
    if kind != b"JSON" or 20 + length > len(data):
        raise SourceError("assets/" + rel, "no JSON chunk")
    doc = json.loads(data[20:20 + length])
    tops = doc["scenes"][doc.get("scene", 0)]["nodes"]
    out = []
    for i in tops:
        n = doc["nodes"][i]
        out.append((n.get("name", "node%d" % i), r3(n.get("translation", [0, 0, 0])),
                    r3(n.get("rotation", [0, 0, 0, 1]))))
    return out


def parts(rel, colors=None, **renderer):
    """Scene objects for the top-level nodes of a model, each drawing its node
    ("models/x.glb#Node"); colors maps node names to the renderer colour
    (the paint of a "Paint" material), renderer adds MeshRenderer fields."""
    objects = []
    for name, at, rotation in nodes(rel):
        mr = dict({"type": "MeshRenderer", "mesh": "%s#%s" % (rel, name)}, **renderer)
        if colors and name in colors:
            mr["color"] = colors[name]
        o = {"name": name, "position": at, "components": [mr]}
        if rotation != [0, 0, 0, 1]:
            o["rotation"] = rotation
        objects.append(o)
    return objects
