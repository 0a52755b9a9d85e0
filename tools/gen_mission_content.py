#!/usr/bin/env python3
"""Writes the parking mission content: the six vehicle models and driving
prefabs, the shared mission prefabs, the 20 levels with their reference
routes and the scene "GamePlay".

The data files are the source the game reads; this script is how they were
laid out, so a level can be moved or re-tuned in one place and regenerated:

    python3 tools/gen_mission_content.py            (from the repository root)
"""
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1)
    # Short arrays of numbers on one line keep the files readable.
    text = re.sub(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def r3(v):
    return [round(float(x), 3) for x in v]


def box(name, size, pos, color, rot=None, mesh="box", **extra):
    o = {"name": name, "position": r3(pos),
         "components": [dict({"type": "MeshRenderer", "mesh": mesh, "size": r3(size), "color": color}, **extra)]}
    if rot is not None:
        o["rotation"] = r3(rot)
    return o


# ---------------------------------------------------------------- vehicles --
# Each entry is a real car: footprint (width, length), body and cabin
# heights, wheel radius, track and axle distance, colour and handling.
VEHICLES = [
    dict(name="Hatchback", desc="small red hatchback", W=1.70, L=3.85, body=0.72, cabin=0.62, cabinLen=2.05,
         cabinZ=-0.25, r=0.30, track=1.46, axle=2.45, color=[0.80, 0.08, 0.07, 1], mass=1050,
         steer=38, fwd=38, rev=14, brake=8000),
    dict(name="Sedan", desc="blue sedan", W=1.80, L=4.60, body=0.70, cabin=0.58, cabinLen=2.30,
         cabinZ=-0.15, r=0.33, track=1.55, axle=2.75, color=[0.10, 0.25, 0.70, 1], mass=1350,
         steer=35, fwd=42, rev=15, brake=9000),
    dict(name="Taxi", desc="yellow taxi", W=1.82, L=4.75, body=0.72, cabin=0.60, cabinLen=2.35,
         cabinZ=-0.15, r=0.33, track=1.56, axle=2.80, color=[0.96, 0.78, 0.06, 1], mass=1450,
         steer=35, fwd=40, rev=15, brake=9000, extra="taxi"),
    dict(name="SUV", desc="green SUV", W=1.92, L=4.70, body=0.90, cabin=0.72, cabinLen=2.75,
         cabinZ=-0.30, r=0.38, track=1.64, axle=2.82, color=[0.12, 0.42, 0.20, 1], mass=1900,
         steer=33, fwd=38, rev=14, brake=10000, extra="rails"),
    dict(name="Van", desc="white van", W=2.00, L=5.05, body=1.00, cabin=0.95, cabinLen=3.70,
         cabinZ=-0.55, r=0.36, track=1.72, axle=3.10, color=[0.93, 0.93, 0.92, 1], mass=2300,
         steer=32, fwd=34, rev=12, brake=11000),
    dict(name="Sports", desc="black sports car", W=1.90, L=4.40, body=0.55, cabin=0.45, cabinLen=1.90,
         cabinZ=-0.30, r=0.33, track=1.62, axle=2.62, color=[0.06, 0.06, 0.07, 1], mass=1300,
         steer=34, fwd=48, rev=15, brake=10000, extra="spoiler"),
]

GLASS = [0.12, 0.16, 0.22, 1]
TYRE = [0.08, 0.08, 0.08, 1]
TRIM = [0.18, 0.18, 0.19, 1]
HEAD = [1.0, 0.97, 0.80, 1]
TAIL = [0.85, 0.05, 0.05, 1]


def vehicle_model(i):
    v = VEHICLES[i]
    W, L, r = v["W"], v["L"], v["r"]
    clear = r * 0.55                      # underside above the ground
    bodyY = clear + v["body"] / 2
    top = clear + v["body"]
    col = v["color"]
    kids = [
        box("Body", [W, v["body"], L], [0, bodyY, 0], col),
        box("Cabin", [W * 0.86, v["cabin"], v["cabinLen"]], [0, top + v["cabin"] / 2 - 0.02, v["cabinZ"]], GLASS),
        box("Roof", [W * 0.82, 0.06, v["cabinLen"] * 0.86], [0, top + v["cabin"] + 0.01, v["cabinZ"]], col),
        box("BumperFront", [W * 1.01, 0.22, 0.12], [0, clear + 0.12, L / 2 + 0.03], TRIM),
        box("BumperRear", [W * 1.01, 0.22, 0.12], [0, clear + 0.12, -L / 2 - 0.03], TRIM),
        box("HeadlightL", [0.34, 0.14, 0.05], [W / 2 - 0.28, bodyY + 0.12, L / 2 + 0.01], HEAD),
        box("HeadlightR", [0.34, 0.14, 0.05], [-(W / 2 - 0.28), bodyY + 0.12, L / 2 + 0.01], HEAD),
        box("TaillightL", [0.30, 0.14, 0.05], [W / 2 - 0.25, bodyY + 0.14, -L / 2 - 0.01], TAIL),
        box("TaillightR", [0.30, 0.14, 0.05], [-(W / 2 - 0.25), bodyY + 0.14, -L / 2 - 0.01], TAIL),
    ]
    if v.get("extra") == "taxi":
        kids.append(box("TaxiSign", [0.55, 0.18, 0.22], [0, top + v["cabin"] + 0.12, v["cabinZ"]], [0.1, 0.1, 0.1, 1]))
        kids.append(box("Checker", [W * 1.005, 0.10, L * 0.55], [0, bodyY + 0.05, 0], [0.1, 0.1, 0.1, 1]))
    if v.get("extra") == "rails":
        for s in (1, -1):
            kids.append(box("RoofRail" + ("L" if s > 0 else "R"), [0.05, 0.06, v["cabinLen"] * 0.8],
                            [s * W * 0.36, top + v["cabin"] + 0.07, v["cabinZ"]], TRIM))
    if v.get("extra") == "spoiler":
        kids.append(box("Spoiler", [W * 0.9, 0.05, 0.30], [0, top + 0.22, -L / 2 + 0.2], col))
        kids.append(box("SpoilerStand", [W * 0.5, 0.2, 0.06], [0, top + 0.1, -L / 2 + 0.2], TRIM))
    for wname, sx, sz in (("WheelFL", 1, 1), ("WheelFR", -1, 1), ("WheelRL", 1, -1), ("WheelRR", -1, -1)):
        kids.append(box(wname, [0.24, 2 * r, 2 * r], [sx * v["track"] / 2, r, sz * v["axle"] / 2], TYRE, mesh="wheel"))
    return {"name": "Model" + str(i), "comment": v["desc"] + ", facing +Z, wheels on the ground", "children": kids}


def vehicle_prefab(i):
    v = VEHICLES[i]
    W, L, r = v["W"], v["L"], v["r"]
    clear = r * 0.55
    h = v["body"] + v["cabin"]
    return {
        "prefab": "prefabs/vehicles/model%d" % i,
        "name": "Vehicle%d" % i,
        "tag": "Player",
        "active": False,
        "comment": v["desc"] + ": the drivable car of the parking mission and the route mode",
        "components": [
            {"type": "RigidBody", "mass": v["mass"], "drag": 0.01, "angularDrag": 0.05,
             "centerOfMass": [0, r * 0.9, 0]},
            {"type": "BoxCollider", "size": r3([W, v["body"], L]), "center": r3([0, clear + v["body"] / 2, 0])},
            {"type": "CarController", "engineTorque": 6000, "maxBrakeTorque": v["brake"],
             "maxSteerAngle": v["steer"], "maxForwardKmh": v["fwd"], "maxReverseKmh": v["rev"],
             "wheelbase": r3([v["track"], 0, v["axle"]]), "wheelRadius": r, "suspensionRest": 0.22},
            # Where the shadow map is not drawn: a little larger than the footprint.
            {"type": "BlobShadow", "size": r3([v["track"] + 0.9, v["axle"] + 2.2])},
            {"type": "PlayerScript"},
            {"type": "EngineSoundscript", "engine": "./EngineSound", "collision": "./CollisionSound"},
        ],
        "children": [
            {"name": "EngineSound", "components": [
                {"type": "AudioSource", "clip": "engine", "loop": True, "volume": 0.4, "pitch": 1.0}]},
            {"name": "CollisionSound", "components": [
                {"type": "AudioSource", "clip": "collision", "loop": False, "volume": 1.0}]},
            {"name": "Exhaust", "position": r3([W / 2 - 0.4, clear, -L / 2 - 0.1]),
             "components": [{"type": "ParticleEffect", "color": [0.6, 0.6, 0.6, 0.5], "count": 12,
                             "speed": 0.6, "lifetime": 0.8}]},
        ],
    }


def write_vehicles():
    for i in range(len(VEHICLES)):
        write("prefabs/vehicles/model%d.json" % i, vehicle_model(i))
        write("prefabs/vehicles/vehicle%d.json" % i, vehicle_prefab(i))


# ---------------------------------------------------------- mission props --
ASPHALT = [0.22, 0.23, 0.25, 1]
GRASS = [0.30, 0.52, 0.24, 1]
CONCRETE = [0.62, 0.62, 0.60, 1]
WHITE = [0.95, 0.95, 0.95, 1]
YELLOW = [1.0, 0.82, 0.10, 1]
BAY_FILL = [0.20, 0.72, 0.36, 1]
CYAN = [0.15, 0.85, 0.95, 1]
ORANGE = [1.0, 0.45, 0.05, 1]
RED = [0.85, 0.10, 0.08, 1]

BAY_W, BAY_L = 3.0, 6.2          # every bay fits the longest and widest vehicle
SPOT_Z = 2.35                    # the parking-spot trigger, near the bay's far end


def comp(type_, **fields):
    d = {"type": type_}
    d.update(fields)
    return d


def rect_ui(amin, amax, omin, omax):
    return comp("UiRect", anchorMin=list(amin), anchorMax=list(amax), offsetMin=list(omin), offsetMax=list(omax))


def failzone(size, center=None, name="FailZone", pos=None, rot=None):
    o = {"prefab": "prefabs/mission/failzone", "name": name,
         "components": [comp("BoxCollider", size=r3(size), center=r3(center or [0, size[1] / 2, 0]), trigger=True)]}
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    return o


def write_props():
    write("prefabs/mission/failzone.json", {
        "name": "FailZone", "tag": "fail",
        "comment": "A crash volume: touching it costs a try. Size it a little larger than its obstacle.",
        "components": [comp("BoxCollider", size=[1, 1, 1], center=[0, 0.5, 0], trigger=True)]})
    for name, col, w, h in (("barrier_red", RED, 0.52, 0.82), ("barrier_white", WHITE, 0.50, 0.80)):
        write("prefabs/mission/%s.json" % name, {
            "name": "Barrier", "comment": "a 2 m road barrier piece, solid; its run carries the crash volume",
            "components": [comp("MeshRenderer", mesh="box", size=[w, h, 2.0], offset=[0, h / 2, 0], color=col),
                           comp("BoxCollider", size=[w, h, 2.0], center=[0, h / 2, 0])]})
    write("prefabs/mission/wall.json", {
        "name": "Wall", "comment": "a concrete wall; size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[0.4, 1.0, 2.0], offset=[0, 0.5, 0], color=CONCRETE),
                       comp("BoxCollider", size=[0.4, 1.0, 2.0], center=[0, 0.5, 0])],
        "children": [{"name": "Stripe", "position": [0, 0.9, 0],
                      "components": [comp("MeshRenderer", mesh="box", size=[0.42, 0.12, 2.0], color=YELLOW)]}]})
    write("prefabs/mission/cone.json", {
        "name": "Cone", "comment": "a traffic cone with its crash volume",
        "components": [comp("MeshRenderer", mesh="cone", size=[0.45, 0.75, 0.45], offset=[0, 0.375, 0], color=ORANGE),
                       comp("BoxCollider", size=[0.4, 0.75, 0.4], center=[0, 0.375, 0])],
        "children": [
            {"name": "Band", "position": [0, 0.42, 0],
             "components": [comp("MeshRenderer", mesh="cylinder", size=[0.29, 0.1, 0.29], color=WHITE)]},
            {"name": "Foot", "position": [0, 0.02, 0],
             "components": [comp("MeshRenderer", mesh="box", size=[0.5, 0.04, 0.5], color=[0.15, 0.15, 0.15, 1])]},
            failzone([0.9, 1.2, 0.9])]})
    write("prefabs/mission/pillar.json", {
        "name": "Pillar", "comment": "a car-park column with its crash volume",
        "components": [comp("MeshRenderer", mesh="box", size=[0.6, 3.0, 0.6], offset=[0, 1.5, 0], color=CONCRETE),
                       comp("BoxCollider", size=[0.6, 3.0, 0.6], center=[0, 1.5, 0])],
        "children": [{"name": "Stripe", "position": [0, 0.6, 0],
                      "components": [comp("MeshRenderer", mesh="box", size=[0.62, 0.3, 0.62], color=YELLOW)]},
                     failzone([1.1, 2.0, 1.1])]})
    write("prefabs/mission/kerb.json", {
        "name": "Kerb", "comment": "a kerb stone run; size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[0.3, 0.15, 2.0], offset=[0, 0.075, 0], color=[0.8, 0.8, 0.78, 1]),
                       comp("BoxCollider", size=[0.3, 0.15, 2.0], center=[0, 0.075, 0])]})
    write("prefabs/mission/slab.json", {
        "name": "Slab", "comment": "a driveable slab (ground, deck, ramp); size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[10, 0.4, 10], offset=[0, -0.2, 0], color=ASPHALT),
                       comp("BoxCollider", size=[10, 0.4, 10], center=[0, -0.2, 0])]})
    write("prefabs/mission/paint.json", {
        "name": "Paint", "comment": "a painted area or line on the road, no collider",
        "components": [comp("MeshRenderer", mesh="box", size=[1, 0.02, 1], color=ASPHALT, castShadow=False)]})
    write("prefabs/mission/bay_lines.json", {
        "name": "BayLines", "comment": "white lines of a plain parking bay (3 x 6.2 m), open towards -Z",
        "children": [
            {"prefab": "prefabs/mission/paint", "name": "Left", "position": [BAY_W / 2, 0.012, 0],
             "components": [comp("MeshRenderer", size=[0.12, 0.02, BAY_L], color=WHITE)]},
            {"prefab": "prefabs/mission/paint", "name": "Right", "position": [-BAY_W / 2, 0.012, 0],
             "components": [comp("MeshRenderer", size=[0.12, 0.02, BAY_L], color=WHITE)]},
            {"prefab": "prefabs/mission/paint", "name": "Back", "position": [0, 0.012, BAY_L / 2],
             "components": [comp("MeshRenderer", size=[BAY_W + 0.12, 0.02, 0.12], color=WHITE)]}]})
    for i, v in enumerate(VEHICLES):
        W, L, r = v["W"], v["L"], v["r"]
        clear = r * 0.55
        h = v["body"] + v["cabin"]
        write("prefabs/mission/parked_car%d.json" % i, {
            "prefab": "prefabs/vehicles/model%d" % i, "name": "ParkedCar",
            "comment": "a parked " + v["desc"] + ": solid, with its crash volume",
            "components": [comp("BoxCollider", size=r3([W, h, L]), center=r3([0, clear + h / 2, 0]))],
            "children": [failzone([W + 0.5, 1.8, L + 0.5])]})

    # The checkpoint: a trigger across the road, a floating marker, arrows
    # on the road and the "CHECKPOINT" banner shown for a second.
    write("prefabs/mission/checkpoint_base.json", {
        "name": "Checkpoint", "comment": "a checkpoint gate; set the BoxCollider width to the road width",
        "components": [comp("BoxCollider", size=[8, 3, 1.2], center=[0, 1.5, 0], trigger=True)],
        "children": [
            {"name": "Marker", "position": [0, 3.0, 0], "components": [
                comp("MeshRenderer", mesh="sphere", size=[0.9, 0.9, 0.9], color=CYAN, castShadow=False)],
             "children": [{"name": "Ring", "components": [
                 comp("MeshRenderer", mesh="cylinder", size=[1.5, 0.08, 1.5], color=[1, 1, 1, 1], castShadow=False)]}]},
            {"name": "CanvasCar", "children": [
                {"prefab": "prefabs/mission/paint", "name": "ArrowL", "position": [0.45, 0.014, -0.3], "rotation": [0, -40, 0],
                 "components": [comp("MeshRenderer", size=[0.25, 0.02, 1.4], color=CYAN)]},
                {"prefab": "prefabs/mission/paint", "name": "ArrowR", "position": [-0.45, 0.014, -0.3], "rotation": [0, 40, 0],
                 "components": [comp("MeshRenderer", size=[0.25, 0.02, 1.4], color=CYAN)]}]},
            {"name": "CheckpointText", "active": False,
             "components": [comp("Canvas", order=6, referenceSize=[1280, 720]), rect_ui([0, 0], [1, 1], [0, 0], [0, 0])],
             "children": [{"name": "Banner",
                           "components": [rect_ui([0.5, 0.72], [0.5, 0.72], [-230, -40], [230, 40]),
                                          comp("Image", color=[0.02, 0.25, 0.32, 0.85], cornerRadius=20)],
                           "children": [{"name": "Text", "components": [
                               rect_ui([0, 0], [1, 1], [0, 0], [0, 0]),
                               comp("Label", text="CHECKPOINT", fontSize=46, bold=True, color=CYAN)]}]}]},
            {"name": "Sound", "components": [comp("AudioSource", clip="checkpoint")]}]})
    for n, type_, marker in ((1, "checkpoint1", "sphere"), (2, "checkpoint2", "shpere"), (3, "Checkpoint3", "shpere")):
        write("prefabs/mission/checkpoint%d.json" % n, {
            "prefab": "prefabs/mission/checkpoint_base", "name": "Checkpoint%d" % n,
            "components": [comp(type_, **{marker: "./Marker", "checkpointtext": "./CheckpointText",
                                         "canvascar": "./CanvasCar", "checkpoint": "./Sound"})],
            "patch": {"CheckpointText/Banner/Text": {"components": [comp("Label", text="CHECKPOINT %d" % n)]}}})

    # The finish: the target bay, the approach volume, the parking spot
    # with its confetti, and the two finish cameras.
    confetti = []
    for k, (x, z, col) in enumerate(((1.4, 2.8, [1, 0.2, 0.3, 1]), (-1.4, 2.8, [0.2, 0.6, 1, 1]),
                                     (1.4, -2.8, [1, 0.9, 0.1, 1]), (-1.4, -2.8, [0.3, 1, 0.4, 1])), start=1):
        confetti.append({"name": "Confetti%d" % k, "active": False, "position": [x - 0.0, 1.6, z - SPOT_Z],
                         "components": [comp("ParticleEffect", color=col, count=70, speed=4.5, lifetime=2.5)]})
    confetti.append({"name": "ConfettiSound", "components": [comp("AudioSource", clip="confetti")]})
    static_pos, static_look = [-4.5, 7.0, -12.0], [0, 0, 0.5]
    lens_pos, lens_look = [0, 3.0, -8.0], [0, 0.7, 0]
    write("prefabs/mission/finish.json", {
        "name": "Finish",
        "comment": "the target bay of a level (3 x 6.2 m, open towards -Z); place it at the bay centre",
        "components": [comp("FinishGameScript", staticcamra="./StaticCamera", rotatablecamera="./RotatableCamera")],
        "children": [
            {"name": "Bay", "children": [
                {"prefab": "prefabs/mission/paint", "name": "Fill", "position": [0, 0.008, 0],
                 "components": [comp("MeshRenderer", size=[BAY_W - 0.1, 0.02, BAY_L - 0.1], color=BAY_FILL)]},
                {"prefab": "prefabs/mission/paint", "name": "Left", "position": [BAY_W / 2, 0.014, 0],
                 "components": [comp("MeshRenderer", size=[0.18, 0.02, BAY_L], color=YELLOW)]},
                {"prefab": "prefabs/mission/paint", "name": "Right", "position": [-BAY_W / 2, 0.014, 0],
                 "components": [comp("MeshRenderer", size=[0.18, 0.02, BAY_L], color=YELLOW)]},
                {"prefab": "prefabs/mission/paint", "name": "Back", "position": [0, 0.014, BAY_L / 2],
                 "components": [comp("MeshRenderer", size=[BAY_W + 0.18, 0.02, 0.18], color=YELLOW)]},
                {"prefab": "prefabs/mission/paint", "name": "Front", "position": [0, 0.014, -BAY_L / 2],
                 "components": [comp("MeshRenderer", size=[BAY_W + 0.18, 0.02, 0.12], color=WHITE)]},
                {"prefab": "prefabs/mission/paint", "name": "P1", "position": [0.25, 0.016, 0.3],
                 "components": [comp("MeshRenderer", size=[0.22, 0.02, 1.6], color=WHITE)]},
                {"prefab": "prefabs/mission/paint", "name": "P2", "position": [-0.2, 0.016, 0.9],
                 "components": [comp("MeshRenderer", size=[0.7, 0.02, 0.2], color=WHITE)]},
                {"prefab": "prefabs/mission/paint", "name": "P3", "position": [-0.2, 0.016, 0.2],
                 "components": [comp("MeshRenderer", size=[0.7, 0.02, 0.2], color=WHITE)]},
                {"prefab": "prefabs/mission/paint", "name": "P4", "position": [-0.55, 0.016, 0.55],
                 "components": [comp("MeshRenderer", size=[0.2, 0.02, 0.9], color=WHITE)]},
                {"name": "Beacon", "position": [0, 2.6, BAY_L / 2 - 0.3], "components": [
                    comp("MeshRenderer", mesh="sphere", size=[0.5, 0.5, 0.5], color=YELLOW, castShadow=False)]}]},
            {"name": "Approach", "tag": "Camerachanger", "position": [0, 0, -BAY_L / 2 - 1.4],
             "components": [comp("BoxCollider", size=[BAY_W, 2.0, 1.6], center=[0, 1.0, 0], trigger=True)]},
            {"name": "Spot", "tag": "complete", "position": [0, 0, SPOT_Z],
             "components": [comp("BoxCollider", size=[1.0, 1.2, 0.4], center=[0, 0.6, 0], trigger=True),
                            comp("comopleteeffectscript", p1="./Spot/Confetti1", p2="./Spot/Confetti2",
                                 p3="./Spot/Confetti3", p4="./Spot/Confetti4",
                                 confettisound="./Spot/ConfettiSound")],
             "children": confetti},
            {"name": "StaticCamera", "active": False, "position": static_pos, "rotation": look_rot(static_pos, static_look),
             "components": [comp("Camera", fieldOfView=55, depth=5)]},
            {"name": "RotatableCamera", "active": False,
             "components": [comp("Animator", defaultState="orbit", states=[{
                 "name": "orbit", "loop": True, "tracks": [{"position": False, "keys": [
                     {"time": t, "rotation": [0, a, 0]} for t, a in ((0, 0), (2, 90), (4, 180), (6, 270), (8, 360))]}]}])],
             "children": [{"name": "Lens", "position": lens_pos, "rotation": look_rot(lens_pos, lens_look),
                           "components": [comp("Camera", fieldOfView=50, depth=8)]}]}]})


def look_rot(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.asin(-dy / math.sqrt(dx * dx + dy * dy + dz * dz)))
    return r3([pitch, yaw, 0])


# ------------------------------------------------------------ level kit --
CELL = 0.5


class Level:
    """One level's content in level-local metres (+Z forward from the start)."""

    def __init__(self, n, title, start, style="barrier"):
        self.n = n
        self.title = title
        self.start = start               # (x, z, yaw)
        self.style = style
        self.kids = []
        self.roads = {}                  # height -> list of (x0, z0, x1, z1)
        self.open = []                   # (x0, z0, x1, z1): no edge here (ramp joints)
        self.route = []
        self.checkpoints = []
        self.counter = {}

    def uid(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return "%s%02d" % (base, self.counter[base])

    # Road surface: rectangles, edged automatically with barriers or walls.
    def road(self, x0, z0, x1, z1, y=0.0):
        self.roads.setdefault(y, []).append((min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1)))

    def opening(self, x0, z0, x1, z1):
        self.open.append((min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1)))

    def add(self, o):
        self.kids.append(o)
        return o

    def cone(self, x, z, y=0.0):
        self.add({"prefab": "prefabs/mission/cone", "name": self.uid("Cone"), "position": r3([x, y, z])})

    def cones(self, x0, z0, x1, z1, step=1.5, y=0.0):
        n = max(1, int(round(math.hypot(x1 - x0, z1 - z0) / step)))
        for k in range(n + 1):
            t = k / n
            self.cone(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, y)

    def pillar(self, x, z, y=0.0):
        self.add({"prefab": "prefabs/mission/pillar", "name": self.uid("Pillar"), "position": r3([x, y, z])})

    def parked(self, model, x, z, yaw, y=0.0):
        self.add({"prefab": "prefabs/mission/parked_car%d" % model, "name": self.uid("ParkedCar"),
                  "position": r3([x, y, z]), "rotation": [0, yaw, 0]})

    def bay(self, x, z, yaw, y=0.0):
        self.add({"prefab": "prefabs/mission/bay_lines", "name": self.uid("Bay"),
                  "position": r3([x, y, z]), "rotation": [0, yaw, 0]})

    def barrier_run(self, x0, z0, x1, z1, y=0.0, style=None, pitch=0.0):
        """A straight run of barrier pieces (or a wall) from one end to the other, with one crash volume."""
        style = style or self.style
        length = math.hypot(x1 - x0, z1 - z0) / math.cos(math.radians(pitch))
        if length < 0.2:
            return
        yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        run = {"name": self.uid("Edge"), "position": r3([cx, y, cz]), "rotation": r3([pitch, yaw, 0]), "children": []}
        if style == "wall":
            run["children"].append({"prefab": "prefabs/mission/wall", "name": "Wall",
                                    "components": [comp("MeshRenderer", size=r3([0.4, 1.0, length])),
                                                   comp("BoxCollider", size=r3([0.4, 1.0, length]))],
                                    "patch": {"Stripe": {"components": [comp("MeshRenderer", size=r3([0.42, 0.12, length]))]}}})
        else:
            n = max(1, int(math.ceil(length / 2.0)))
            step = length / n
            for k in range(n):
                z = -length / 2 + step * (k + 0.5)
                run["children"].append({"prefab": "prefabs/mission/barrier_" + ("red" if k % 2 == 0 else "white"),
                                        "name": "Piece%02d" % (k + 1), "position": r3([0, 0, z])})
        run["children"].append(failzone([1.0, 1.4, length + 0.5], [0, 0.7, 0]))
        self.add(run)

    def slab(self, x0, z0, x1, z1, y, color, thick=0.4, name="Slab"):
        self.add({"prefab": "prefabs/mission/slab", "name": self.uid(name),
                  "position": r3([(x0 + x1) / 2, y, (z0 + z1) / 2]),
                  "components": [comp("MeshRenderer", size=r3([x1 - x0, thick, z1 - z0]), offset=r3([0, -thick / 2, 0]), color=color),
                                 comp("BoxCollider", size=r3([x1 - x0, thick, z1 - z0]), center=r3([0, -thick / 2, 0]))]})

    def ramp(self, x0, x1, z0, z1, y0, y1):
        """A straight ramp along +Z from height y0 at z0 to y1 at z1, walled on both sides."""
        run = z1 - z0
        rise = y1 - y0
        slope = math.hypot(run, rise)
        pitch = -math.degrees(math.atan2(rise, run))
        t = 0.4
        nx, ny, nz = 0.0, math.cos(math.radians(-pitch)), -math.sin(math.radians(-pitch))
        cx, cy, cz = (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2
        self.add({"prefab": "prefabs/mission/slab", "name": self.uid("Ramp"),
                  "position": r3([cx, cy, cz]), "rotation": r3([pitch, 0, 0]),
                  "components": [comp("MeshRenderer", size=r3([x1 - x0, t, slope + 0.3]), offset=[0, -t / 2, 0], color=[0.45, 0.45, 0.47, 1]),
                                 comp("BoxCollider", size=r3([x1 - x0, t, slope + 0.3]), center=[0, -t / 2, 0])]})
        for k in range(5):   # painted chevrons up the ramp
            f = (k + 0.5) / 5
            self.add({"prefab": "prefabs/mission/paint", "name": self.uid("RampArrow"),
                      "position": r3([cx, y0 + rise * f + 0.02, z0 + run * f]), "rotation": r3([pitch, 0, 0]),
                      "components": [comp("MeshRenderer", size=[0.3, 0.02, 1.2], color=WHITE)]})
        for x in (x0 - 0.2, x1 + 0.2):
            self.barrier_run(x, z0, x, z1, y=cy, style="wall", pitch=pitch)
        self.opening(x0 + 0.1, z0 - CELL, x1 - 0.1, z0 + CELL)
        self.opening(x0 + 0.1, z1 - CELL, x1 - 0.1, z1 + CELL)

    def finish(self, x, z, yaw, y=0.0, approach=None):
        o = {"prefab": "prefabs/mission/finish", "name": "Finish", "position": r3([x, y, z]), "rotation": [0, yaw, 0]}
        if approach:
            o["patch"] = {"Approach": approach}
        self.add(o)
        self.finish_pose = (x, z, yaw, y)

    def checkpoint(self, x, z, yaw, width, y=0.0):
        """Checkpoints in order; each restarts the car 2 m past its gate, facing along the road."""
        k = len(self.checkpoints) + 1
        self.checkpoints.append((x, z, yaw, y))
        self.add({"prefab": "prefabs/mission/checkpoint%d" % k, "name": "Checkpoint%d" % k,
                  "position": r3([x, y, z]), "rotation": [0, yaw, 0],
                  "components": [comp("BoxCollider", size=r3([width, 3, 1.2]))]})

    def wp(self, x, z, kmh, gear="D"):
        self.route.append({"x": round(x, 2), "z": round(z, 2), "speed": kmh, "gear": gear})

    # -- edges ---------------------------------------------------------
    def edges(self):
        for y, rects in self.roads.items():
            cells = set()
            for (x0, z0, x1, z1) in rects:
                for i in range(int(round(x0 / CELL)), int(round(x1 / CELL))):
                    for j in range(int(round(z0 / CELL)), int(round(z1 / CELL))):
                        cells.add((i, j))

            def opened(px, pz):
                return any(a - 1e-6 <= px <= c + 1e-6 and b - 1e-6 <= pz <= d + 1e-6 for (a, b, c, d) in self.open)

            # Edges along X (constant z line j, facing +z or -z) and along Z.
            runs = []
            xs = {}
            for (i, j) in cells:
                for dj, side in ((1, 1), (-1, -1)):
                    if (i, j + dj) not in cells:
                        zline = j + (1 if side > 0 else 0)
                        xs.setdefault((zline, side), []).append(i)
            for (zline, side), ii in xs.items():
                for a, b in contiguous(ii):
                    runs.append(("x", zline, side, a, b + 1))
            zs = {}
            for (i, j) in cells:
                for di, side in ((1, 1), (-1, -1)):
                    if (i + di, j) not in cells:
                        xline = i + (1 if side > 0 else 0)
                        zs.setdefault((xline, side), []).append(j)
            for (xline, side), jj in zs.items():
                for a, b in contiguous(jj):
                    runs.append(("z", xline, side, a, b + 1))
            for axis, line, side, a, b in sorted(runs):
                # split the run where it crosses an opening
                pts = []
                for k in range(a, b):
                    mid = (k + 0.5) * CELL
                    p = (mid, line * CELL) if axis == "x" else (line * CELL, mid)
                    pts.append((k, opened(*p)))
                seg = []
                for k, is_open in pts + [(None, True)]:
                    if not is_open:
                        seg.append(k)
                    elif seg:
                        s0, s1 = seg[0] * CELL, (seg[-1] + 1) * CELL
                        off = line * CELL + side * 0.26
                        if axis == "x":
                            self.barrier_run(s0 - 0.26, off, s1 + 0.26, off, y)
                        else:
                            self.barrier_run(off, s0 - 0.26, off, s1 + 0.26, y)
                        seg = []

    def surfaces(self):
        for y, rects in self.roads.items():
            for (x0, z0, x1, z1) in rects:
                if y == 0.0:
                    self.add({"prefab": "prefabs/mission/paint", "name": self.uid("Road"),
                              "position": r3([(x0 + x1) / 2, 0.0, (z0 + z1) / 2]),
                              "components": [comp("MeshRenderer", size=r3([x1 - x0, 0.01, z1 - z0]), color=ASPHALT)]})
                else:
                    self.slab(x0, z0, x1, z1, y, [0.5, 0.5, 0.52, 1], name="Deck")
                    # columns under the deck corners
                    for (px, pz) in ((x0 + 0.6, z0 + 0.6), (x1 - 0.6, z0 + 0.6), (x0 + 0.6, z1 - 0.6), (x1 - 0.6, z1 - 0.6)):
                        self.add({"name": self.uid("Column"), "position": r3([px, 0, pz]), "components": [
                            comp("MeshRenderer", mesh="box", size=r3([0.8, y - 0.4, 0.8]), offset=r3([0, (y - 0.4) / 2, 0]), color=CONCRETE),
                            comp("BoxCollider", size=r3([0.8, y - 0.4, 0.8]), center=r3([0, (y - 0.4) / 2, 0]))]})

    def build(self):
        xs = [c for rects in self.roads.values() for r in rects for c in (r[0], r[2])]
        zs = [c for rects in self.roads.values() for r in rects for c in (r[1], r[3])]
        gx0, gx1, gz0, gz1 = min(xs) - 30, max(xs) + 30, min(zs) - 30, max(zs) + 30
        ground = {"prefab": "prefabs/mission/slab", "name": "Ground",
                  "position": r3([(gx0 + gx1) / 2, 0, (gz0 + gz1) / 2]),
                  "components": [comp("MeshRenderer", size=r3([gx1 - gx0, 1.0, gz1 - gz0]), offset=[0, -0.5, 0], color=GRASS),
                                 comp("BoxCollider", size=r3([gx1 - gx0, 1.0, gz1 - gz0]), center=[0, -0.5, 0])]}
        self.surfaces()
        self.edges()
        sx, sz, syaw = self.start
        restart = []
        for k, (x, z, yaw, y) in enumerate(self.checkpoints, start=1):
            dx, dz = math.sin(math.radians(yaw)) * 2.0, math.cos(math.radians(yaw)) * 2.0
            restart.append({"name": "Restart%d" % k, "position": r3([x + dx, y + 0.05, z + dz]), "rotation": [0, yaw, 0]})
        root = {
            "name": "Level%02d" % self.n,
            "active": False,
            "comment": "Level %d: %s" % (self.n, self.title),
            "children": [ground,
                         {"name": "Start", "position": r3([sx, 0.05, sz]), "rotation": [0, syaw, 0]},
                         {"name": "RestartPoints",
                          "components": [comp("CheckPointScript", AllCheckpoints=["./RestartPoints/Restart1", "./RestartPoints/Restart2", "./RestartPoints/Restart3"])],
                          "children": restart}] + self.kids,
        }
        return root


def contiguous(values):
    values = sorted(set(values))
    out = []
    for v in values:
        if out and out[-1][1] == v - 1:
            out[-1][1] = v
        else:
            out.append([v, v])
    return [(a, b) for a, b in out]
# ---------------------------------------------------------------- levels --
def row_forward(lv, cx, zb, yaw, parked, y=0.0, spacing=3.2, count=2):
    """A row of bays across the end of a road; the target bay in the middle.
    parked: {offset index: model} for the neighbours that hold a car."""
    ux, uz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))   # along the row
    for k in range(-count, count + 1):
        if k == 0:
            continue
        x, z = cx + ux * spacing * k, zb + uz * spacing * k
        lv.bay(x, z, yaw, y)
        if k in parked:
            lv.parked(parked[k], x, z, yaw + (180 if k % 2 else 0), y)
    lv.finish(cx, zb, yaw, y)


def reverse_arc(lv, lane, zb, xm, side, R, y=0.0, n=6):
    """Drive up a +Z lane at x=lane, stop, then reverse on an arc of radius R
    into the bay whose mouth is at x=xm on the given side (+1: +X). The arc
    may end a little inside the mouth; the car then backs in straight."""
    lv.wp(lane, zb + R - 3.0, 7)
    lv.wp(lane, zb + R + 0.6, 3)
    lv.wp(lane, zb + R + 0.8, 0)
    cx, cz = lane + side * R, zb + R
    for k in range(0, n + 1):
        th = math.radians(90.0 * k / n)
        lv.wp(cx - side * R * math.cos(th), cz - R * math.sin(th), 4, "R")
    if side * (xm + side * 1.0 - cx) > 0.3:
        lv.wp(xm + side * 1.0, zb, 3, "R")
    lv.wp(xm + side * 5.6, zb, 3, "R")


def parallel_reverse(lv, lane, zs, xs, R=5.5, end=0.0):
    """Pass the gap, stop, and reverse into the slot at (xs, zs) on two arcs of
    radius R (out of the lane, then straight again); the rear axle comes off
    the second arc at zs + end and backs on straight into the spot."""
    d = abs(lane - xs)
    side = 1 if xs > lane else -1
    th = math.acos(1 - d / (2 * R))
    z0 = zs + end + 2 * R * math.sin(th)          # where the reverse begins
    lv.wp(lane, z0 - 3.0, 7)
    lv.wp(lane, z0 - 0.4, 3)
    lv.wp(lane, z0, 0)
    n = 5
    for k in range(1, n + 1):                      # first arc, away from the lane
        a = th * k / n
        lv.wp(lane + side * R * (1 - math.cos(a)), z0 - R * math.sin(a), 4, "R")
    for k in range(1, n + 1):                      # second arc, straightening up in the slot
        a = th * (1 - k / n)
        lv.wp(xs - side * R * (1 - math.cos(a)), zs + end + R * math.sin(a), 3, "R")
    lv.wp(xs, zs - 3.0, 3, "R")


def corner(lv, px, pz, u, v, kmh, R=6.0, t=2.6, n=6):
    """Round a right-angle corner from heading u to heading v (unit vectors
    along X or Z) whose inner kerb corner is (px, pz): the rear axle on an arc
    of radius R about a point t metres inside the inner corner. On a 6.5 m
    road this keeps the van clear of the inner corner and of the outer kerb
    by about 0.75 m."""
    cx, cz = px + t * (v[0] - u[0]), pz + t * (v[1] - u[1])
    for k in range(n + 1):
        th = math.radians(90.0 * k / n)
        lv.wp(cx - R * v[0] * math.cos(th) + R * u[0] * math.sin(th),
              cz - R * v[1] * math.cos(th) + R * u[1] * math.sin(th), kmh)


def side_bays(lv, xm, zb, side, parked, y=0.0, spacing=3.2, count=2):
    """Bays opening onto a +Z lane at x=xm (side +1: bays towards +X)."""
    yaw = 90 if side > 0 else -90
    cx = xm + side * BAY_L / 2
    for k in range(-count, count + 1):
        if k == 0:
            continue
        lv.bay(cx, zb + spacing * k, yaw, y)
        if k in parked:
            lv.parked(parked[k], cx, zb + spacing * k, yaw, y)
    lv.finish(cx, zb, yaw, y)
    lv.road(xm, zb - spacing * count - 1.5, xm + side * (BAY_L + 0.3), zb + spacing * count + 1.5) if y == 0 else \
        lv.road(xm, zb - spacing * count - 1.5, xm + side * (BAY_L + 0.3), zb + spacing * count + 1.5, y)


def level_defs():
    L = []

    lv = Level(1, "straight drive into a bay", (0, 0, 0))
    lv.road(-4, -10, 4, 33); lv.road(-9.6, 33, 9.6, 39.8)
    row_forward(lv, 0, 36.5, 0, {-2: 1, 2: 3})
    for z in (8, 16, 24):
        lv.checkpoint(0, z, 0, 8)
    for p in ((0, 3, 14), (0, 27, 14), (0, 32, 8), (0, 35, 5), (0, 38.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(2, "cone slalom to a bay between two cars", (0, 0, 0))
    lv.road(-4, -10, 4, 49); lv.road(-9.6, 49, 9.6, 55.8)
    # each cone line leaves a 4.5 m gap; the gaps alternate sides 12 m apart
    slalom = ((14, -1.5), (26, 1.5), (38, -1.5))
    for z, gx in slalom:
        lv.cones(-4.0 * gx / 1.5, z, -1.2 * gx / 1.5, z, 1.1)
    row_forward(lv, 0, 52.5, 0, {-1: 2, 1: 4, 2: 0})
    for z in (8, 20, 32):
        lv.checkpoint(0, z, 0, 8)
    lv.wp(0, 3, 12)
    for z, gx in slalom:      # straight through each gap, an easy S between
        lv.wp(gx, z - 2.0, 10); lv.wp(gx, z + 1.0, 10)
    for p in ((0, 48, 6), (0, 51, 4), (0, 54.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(3, "the first turn, to the right", (0, 0, 0))
    lv.road(-4, -10, 4, 30); lv.road(-30, 22, 4, 30); lv.road(-37.8, 17.5, -30, 34.5)
    row_forward(lv, -34.5, 26, -90, {-1: 5, 2: 1})
    lv.checkpoint(0, 10, 0, 8); lv.checkpoint(-10, 26, -90, 8); lv.checkpoint(-20, 26, -90, 8)
    for p in ((0, 3, 14), (0, 15, 12), (0, 20, 8), (-1.5, 24, 7), (-6, 26, 9), (-20, 26, 12), (-28, 26, 8),
              (-32, 26, 5), (-36.2, 26, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(4, "left turn into a full row", (0, 0, 0))
    lv.road(-4, -10, 4, 34); lv.road(-4, 26, 30, 34); lv.road(30, 21, 37.8, 39)
    row_forward(lv, 34.5, 30, 90, {-2: 0, -1: 1, 1: 3, 2: 4})
    lv.checkpoint(0, 12, 0, 8); lv.checkpoint(8, 30, 90, 8); lv.checkpoint(20, 30, 90, 8)
    for p in ((0, 3, 14), (0, 19, 12), (0, 24, 8), (1.5, 28, 7), (6, 30, 9), (24, 30, 12), (29, 30, 8),
              (32, 30, 5), (36.2, 30, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(5, "S-bend past the cones", (0, 0, 0))
    lv.road(-4, -10, 4, 26); lv.road(-24, 18, 4, 26); lv.road(-24, 18, -16, 51); lv.road(-29.6, 51, -10.4, 57.8)
    lv.cones(-24, 40, -22.3, 40, 0.85); lv.cones(-17.7, 40, -16, 40, 0.85)
    row_forward(lv, -20, 54.5, 0, {-1: 3, 1: 2, -2: 1})
    lv.checkpoint(0, 10, 0, 8); lv.checkpoint(-10, 22, -90, 8); lv.checkpoint(-20, 32, 0, 8)
    for p in ((0, 3, 14), (0, 12, 12), (0, 16, 8), (-2, 20.5, 7), (-7, 22, 9), (-15, 22, 9), (-18.5, 25, 7),
              (-20, 30, 10), (-20, 45, 10), (-20, 50, 6), (-20, 53, 4), (-20, 56.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(6, "the first reverse into a bay", (-1.5, 0, 0))
    lv.road(-4, -10, 4, 40)
    side_bays(lv, 4, 24, 1, {-2: 2, 2: 4})
    lv.checkpoint(0, 6, 0, 8); lv.checkpoint(0, 12, 0, 8); lv.checkpoint(0, 17, 0, 8)
    lv.wp(-1.5, 3, 12); lv.wp(-1.5, 18, 10)
    reverse_arc(lv, -1.5, 24, 4, 1, 5.0)
    L.append(lv)

    # The lane leaves room for the front of the van to swing out while it
    # backs round into the bay between the two parked cars.
    lv = Level(7, "reverse between parked cars", (1.4, 0, 0))
    lv.road(-3.6, -10, 4.4, 42)
    side_bays(lv, -3.6, 26, -1, {-1: 1, 1: 3, 2: 5})
    lv.cones(3.9, 36, 3.9, 41, 1.2)
    lv.checkpoint(0.4, 6, 0, 8.0); lv.checkpoint(0.4, 12, 0, 8.0); lv.checkpoint(0.4, 18, 0, 8.0)
    lv.wp(1.4, 3, 12); lv.wp(1.4, 20, 10)
    reverse_arc(lv, 1.4, 26, -3.6, -1, 5.8)
    L.append(lv)

    lv = Level(8, "parallel parking between cars, nose first", (-0.5, 0, 0))
    lv.road(-6.2, -10, 4, 62)
    for z, m in ((6, 1), (12, 4), (28.5, 3), (45.3, 1), (51.5, 0)):
        lv.parked(m, -3.8, z, 0)
    lv.finish(-3.8, 36.0, 0)
    lv.cone(3.3, 20); lv.cone(3.3, 50)
    lv.checkpoint(0, 4, 0, 10.2); lv.checkpoint(0, 16, 0, 10.2); lv.checkpoint(0.2, 26.5, 0, 7.6)
    lv.wp(-0.5, 3, 12); lv.wp(-0.5, 24, 10); lv.wp(-0.5, 28, 6)
    # past the SUV, then two arcs into the gap, straight again in the bay
    R, d, ze = 5.5, 3.3, 38.35
    th = math.acos(1 - d / (2 * R))
    z1 = ze - 2 * R * math.sin(th)
    lv.wp(-0.5, z1, 4)
    for k in range(1, 5):
        a = th * k / 4
        lv.wp(-0.5 - R * (1 - math.cos(a)), z1 + R * math.sin(a), 4)
    for k in range(1, 5):
        a = th * (1 - k / 4)
        lv.wp(-3.8 + R * (1 - math.cos(a)), ze - R * math.sin(a), 3)
    lv.wp(-3.8, 41.0, 3)
    L.append(lv)

    lv = Level(9, "cone gates", (0, 0, 0))
    lv.road(-3.5, -10, 3.5, 59); lv.road(-9.6, 59, 9.6, 66.8)
    gates = ((15, 1.0), (27, -1.0), (39, 1.0), (51, 0.0))
    for z, gx in gates:
        lv.cones(3.5, z, gx + 2.0, z, 0.75); lv.cones(-3.5, z, gx - 2.0, z, 0.75)
    row_forward(lv, 0, 63.5, 0, {-1: 4, 1: 1, 2: 2})
    lv.checkpoint(0, 9, 0, 7); lv.checkpoint(0, 21, 0, 7); lv.checkpoint(0, 45, 0, 7)
    # through each gate straight (the rear axle 4.5 m before to 1.5 m past it)
    lv.wp(0, 3, 10)
    for z, gx in gates:
        lv.wp(gx, z - 4.5, 7); lv.wp(gx, z + 1.5, 7)
    lv.wp(0, 59, 5); lv.wp(0, 62, 4); lv.wp(0, 65.2, 3)
    L.append(lv)

    lv = Level(10, "turn, then reverse into the row", (0, 0, 0))
    lv.road(-3.5, -10, 3.5, 27); lv.road(-40, 20, 3.5, 27)
    # after the right turn the road runs towards -X; bays open onto its +Z side
    for k, m in ((-1, 0), (1, 5), (2, 3)):
        lv.bay(-28 + 3.2 * k * -1, 27 + 3.1, 0)
        lv.parked(m, -28 + 3.2 * k * -1, 27 + 3.1, 0)
    lv.bay(-28 + 6.4, 27 + 3.1, 0)
    lv.road(-36, 27, -18.5, 33.4)
    lv.finish(-28, 30.1, 0)
    lv.checkpoint(0, 10, 0, 7); lv.checkpoint(-8, 23.5, -90, 7); lv.checkpoint(-16, 23.5, -90, 7)
    for p in ((0, 3, 12), (0, 14, 10), (0, 18, 7), (-1.5, 22, 6), (-5, 23.2, 8), (-18, 23.2, 9)):
        lv.wp(*p)
    # rotate the reverse manoeuvre: the lane runs towards -X at z=23.2, bay mouth at z=27
    R = 4.6
    lv.wp(-28 - R + 3.0, 23.2, 6); lv.wp(-28 - R - 0.6, 23.2, 3); lv.wp(-28 - R - 0.8, 23.2, 0)
    for k in range(0, 7):
        th = math.radians(15 * k)
        lv.wp(-28 - R + R * math.sin(th), 23.2 + R * (1 - math.cos(th)), 4, "R")
    lv.wp(-28, 28.2, 3, "R"); lv.wp(-28, 32.8, 3, "R")
    L.append(lv)

    lv = Level(11, "U-turn to a bay", (0, 0, 0))
    lv.road(-3.2, -10, 3.2, 40); lv.road(-24, 33.6, 3.2, 40); lv.road(-24, 8, -17.6, 40); lv.road(-30.4, 0.2, -11.2, 8)
    lv.cones(-17.9, 14, -17.9, 28, 3.5)
    row_forward(lv, -20.8, 4.9, 180, {-1: 4, 1: 2, -2: 0, 2: 3})
    lv.checkpoint(0, 12, 0, 6.4); lv.checkpoint(-10, 36.8, -90, 6.4); lv.checkpoint(-20.8, 26, 180, 6.4)
    for p in ((0, 3, 12), (0, 26, 11), (0, 31, 7), (-2, 35.5, 6), (-6, 36.8, 8), (-14, 36.8, 8), (-18.8, 35, 6),
              (-20.8, 31, 8), (-20.8, 15, 9), (-20.8, 10, 6), (-20.8, 7, 4), (-20.8, 3.0, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(12, "parallel parking in reverse", (-0.5, 0, 0))
    lv.road(-6.2, -10, 4, 64)
    zs = 34.0
    for z, m in ((8, 2), (16, 3), (zs - 5.0 - 2.35, 1), (zs + 5.0 + 2.45, 4), (zs + 14, 0)):
        lv.parked(m, -3.8, z, 0)
    lv.finish(-3.8, zs, 180)
    lv.checkpoint(0, 5, 0, 9.4); lv.checkpoint(0.6, 21, 0, 6.8); lv.checkpoint(0.6, 27, 0, 6.8)
    lv.wp(-0.5, 3, 12); lv.wp(-0.5, 30, 9)
    parallel_reverse(lv, -0.5, zs, -3.8, R=5.5, end=-3.0)
    L.append(lv)

    lv = Level(13, "barrier chicane", (-0.9, 0, 0))
    lv.road(-3.75, -10, 3.75, 74); lv.road(-9.6, 74, 9.6, 81.8)
    gates = ((14, 1), (30, -1), (46, 1), (62, -1))
    for z, side in gates:
        lv.barrier_run(side * 3.75, z, 0.0, z)
    row_forward(lv, 0, 78.5, 0, {-1: 3, 1: 5, -2: 2, 2: 1})
    lv.checkpoint(0, 22, 0, 7.5); lv.checkpoint(0, 38, 0, 7.5); lv.checkpoint(0, 54, 0, 7.5)
    # through each gap straight (the rear axle 4.5 m before to 1.5 m past it), an S between;
    # the car starts on the side of the first gap
    lv.wp(-0.9, 3, 9)
    for z, side in gates:
        gx = -side * 1.875
        lv.wp(gx, z - 4.5, 6); lv.wp(gx, z + 1.5, 6)
    lv.wp(0, 71, 6); lv.wp(0, 75, 4); lv.wp(0, 80.2, 3)
    L.append(lv)

    lv = Level(14, "tight corner, then reverse between cars", (-0.25, 0, 0))
    lv.road(-3.5, -10, 3.0, 24); lv.road(-3.5, 17.5, 30.5, 24); lv.road(24, 17.5, 30.5, 34)
    # up the second straight (+Z) with bays on its -X side, where the aisle
    # widens to leave the front of a long car room to swing while it backs in
    lv.road(24, 34, 32, 60)
    for k, m in ((-1, 1), (1, 4), (-2, 5), (2, 0)):
        lv.parked(m, 24 - BAY_L / 2, 42 + 3.2 * k, -90)
    side_bays(lv, 24, 42, -1, {})
    lv.checkpoint(-0.25, 10, 0, 6.5); lv.checkpoint(12, 20.75, 90, 6.5); lv.checkpoint(27.25, 31, 0, 6.5)
    lv.wp(-0.4, 3, 11); lv.wp(-0.4, 10, 8)
    corner(lv, 3.0, 17.5, (0, 1), (1, 0), 5)
    lv.wp(14, 20.8, 8)
    corner(lv, 24, 24, (1, 0), (0, 1), 5)
    lv.wp(27.4, 31, 7)
    reverse_arc(lv, 29.0, 42, 24, -1, 5.8)
    L.append(lv)

    lv = Level(15, "up the ramp of the car park", (0, 0, 0), style="wall")
    lv.road(-3.5, -10, 3.5, 20)
    lv.ramp(-3.5, 3.5, 20, 38, 0.0, 3.0)
    lv.road(-3.5, 38, 3.5, 50, 3.0); lv.road(-9.6, 50, 9.6, 57.8, 3.0)
    lv.pillar(-4.6, 45, 3.0); lv.pillar(4.6, 45, 3.0)
    row_forward(lv, 0, 54.5, 0, {-1: 1, 1: 3, 2: 4}, y=3.0)
    lv.checkpoint(0, 8, 0, 7); lv.checkpoint(0, 16, 0, 7); lv.checkpoint(0, 42, 0, 7, y=3.0)
    for p in ((0, 3, 12), (0, 18, 12), (0, 30, 12), (0, 40, 10), (0, 48, 7), (0, 52, 4), (0, 56.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(16, "tight parallel parking in reverse", (-0.3, 0, 0))
    lv.road(-6.2, -10, 3.4, 66)
    zs = 40.0
    for z, m in ((8, 5), (15, 2), (22, 4), (zs - 4.6 - 2.35, 3), (zs + 4.6 + 2.3, 1), (zs + 13, 0)):
        lv.parked(m, -3.8, z, 0)
    lv.cones(2.9, 10, 2.9, 30, 2.5)
    lv.finish(-3.8, zs, 180)
    lv.checkpoint(0, 5, 0, 8.8); lv.checkpoint(0.4, 26, 0, 6.2); lv.checkpoint(0.4, 31, 0, 6.2)
    lv.wp(-0.3, 3, 11); lv.wp(-0.3, 36, 8)
    parallel_reverse(lv, -0.3, zs, -3.8, R=5.2, end=-3.0)
    L.append(lv)

    lv = Level(17, "narrow gates and S-bends", (-0.65, 0, 0))
    lv.road(-3.3, -10, 3.3, 30); lv.road(-3.3, 24, 22, 30.6); lv.road(15.4, 24, 22, 70); lv.road(9.2, 70, 28.2, 77.8)
    lv.barrier_run(3.3, 12, 0.9 + 0.26, 12); lv.barrier_run(-3.3, 12, -2.5 + 0.26 - 0.26, 12)
    lv.barrier_run(15.4, 44, 16.9, 44); lv.barrier_run(22, 44, 20.4, 44)
    lv.barrier_run(15.4, 56, 17.6, 56); lv.barrier_run(22, 56, 21.1, 56)
    lv.cone(-3.7, 30.9); lv.cone(15.0, 23.6)
    row_forward(lv, 18.7, 74.5, 0, {-1: 2, 1: 0}, spacing=3.1)
    lv.checkpoint(0, 6, 0, 6.6); lv.checkpoint(8, 27.3, 90, 6.6); lv.checkpoint(18.7, 36, 0, 6.6)
    for p in ((-0.65, 3, 9), (-0.65, 13.5, 7), (0, 21, 7), (2, 26, 6), (6, 27.3, 7), (14, 27.3, 7),
              (17.6, 30, 6), (18.65, 35, 7), (18.65, 39.5, 6), (18.65, 45.5, 6), (19.35, 51.5, 6), (19.35, 57.5, 6),
              (18.7, 66, 6), (18.7, 72, 4), (18.7, 76.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(18, "car park: up the ramp, reverse on the deck", (0, 0, 0), style="wall")
    lv.road(-3.5, -10, 3.5, 16)
    lv.ramp(-3.5, 3.5, 16, 34, 0.0, 3.0)
    lv.road(-4.5, 34, 3.5, 66, 3.0)
    side_bays(lv, 3.5, 54, 1, {-1: 3, 1: 2, 2: 5}, y=3.0)
    lv.pillar(-5.2, 44, 3.0); lv.pillar(-5.2, 56, 3.0)
    lv.checkpoint(0, 8, 0, 7); lv.checkpoint(0, 38, 0, 7, y=3.0); lv.checkpoint(0, 45, 0, 7, y=3.0)
    lv.wp(-1.2, 3, 12); lv.wp(-1.2, 26, 12); lv.wp(-1.5, 44, 9)
    reverse_arc(lv, -1.5, 54, 3.5, 1, 5.8, y=3.0)
    L.append(lv)

    lv = Level(19, "the long way round", (0.25, 0, 0))
    lv.road(-3.0, -10, 3.5, 26); lv.road(-26.5, 19.5, 3.5, 26); lv.road(-26.5, 19.5, -20, 56); lv.road(-26.5, 48, 11, 56)
    lv.barrier_run(-26.5, 36, -25.05, 36); lv.barrier_run(-20, 36, -21.45, 36)
    for k, m in ((-1, 4), (1, 1), (2, 3)):
        lv.parked(m, -2 + 3.2 * k, 56 + BAY_L / 2, 0)
    lv.road(-9.5, 56, 6.0, 62.3)
    for k in (-1, 1, 2):
        lv.bay(-2 + 3.2 * k, 56 + BAY_L / 2, 0)
    lv.finish(-2, 56 + BAY_L / 2, 0)
    lv.checkpoint(0.25, 10, 0, 6.5); lv.checkpoint(-23.25, 30, 0, 6.5); lv.checkpoint(-16, 52, 90, 8)
    # round the corners, straight through the gate, then back into the bay
    # from the lane along the top (z = 51), the arc ending inside the mouth
    lv.wp(0.4, 3, 11); lv.wp(0.4, 10, 8)
    corner(lv, -3.0, 19.5, (0, 1), (-1, 0), 5)
    lv.wp(-12, 22.75, 8)
    corner(lv, -20, 26, (-1, 0), (0, 1), 5)
    lv.wp(-23.25, 32, 5); lv.wp(-23.25, 38, 5); lv.wp(-23.3, 42, 7)
    corner(lv, -20, 48, (0, 1), (1, 0), 5)
    R, lane = 5.8, 51.0
    lv.wp(-6, lane, 7); lv.wp(-2 + R - 3.0, lane, 6); lv.wp(-2 + R + 0.6, lane, 3); lv.wp(-2 + R + 0.8, lane, 0)
    for k in range(0, 7):
        th = math.radians(15 * k)
        lv.wp(-2 + R - R * math.sin(th), lane + R * (1 - math.cos(th)), 4, "R")
    lv.wp(-2, 61.5, 3, "R")
    L.append(lv)

    lv = Level(20, "the finale: ramp, gates and a tight reverse", (0, 0, 0), style="wall")
    lv.road(-3.3, -10, 3.3, 14)
    lv.ramp(-3.3, 3.3, 14, 32, 0.0, 3.0)
    lv.road(-3.3, 32, 3.3, 50, 3.0); lv.road(-3.3, 50, 4.5, 72, 3.0)
    lv.barrier_run(3.3, 40, 1.25, 40, y=3.0, style="barrier"); lv.barrier_run(-3.3, 40, -2.15, 40, y=3.0, style="barrier")
    lv.barrier_run(-3.3, 49, -1.25, 49, y=3.0, style="barrier"); lv.barrier_run(3.3, 49, 2.15, 49, y=3.0, style="barrier")
    side_bays(lv, -3.3, 60, -1, {-1: 5, 1: 4, -2: 1, 2: 2}, y=3.0, spacing=3.1)
    lv.checkpoint(0, 7, 0, 6.6); lv.checkpoint(0, 36, 0, 6.6, y=3.0); lv.checkpoint(0, 51, 0, 6.6, y=3.0)
    lv.wp(0, 3, 11); lv.wp(0, 24, 11); lv.wp(-0.9, 31, 8)
    # the gap of the first gate is 0.9 m left of the second's, 9 m on: one straight line through both
    for z in (34.0, 40.0, 49.0, 52.0):
        lv.wp(-0.45 + 0.9 * (z - 40.0) / 9.0, z, 5)
    lv.wp(1.6, 55, 6)
    reverse_arc(lv, 1.6, 60, -3.3, -1, 4.6, y=3.0)
    L.append(lv)
    return L


def write_levels():
    for lv in level_defs():
        write("levels/mission/level%02d.json" % lv.n, lv.build())
        fx, fz, fyaw, fy = lv.finish_pose
        write("levels/mission/routes/level%02d.json" % lv.n, {
            "level": lv.n, "title": lv.title,
            "comment": "reference drive: waypoints of the middle of the rear axle (x, z in level metres), gear D or R, target speed km/h; speed 0 is a stop",
            "start": {"x": lv.start[0], "z": lv.start[1], "yaw": lv.start[2]},
            "bay": {"x": fx, "z": fz, "yaw": fyaw, "y": fy},
            "waypoints": lv.route})
# ----------------------------------------------------------------- scene --
GM = "GameController"
VEH = "GameData/Vehicles/Vehicle%d"


def ui(name, amin, amax, omin, omax, comps=(), children=(), active=True):
    o = {"name": name, "components": [rect_ui(amin, amax, omin, omax)] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def label(name, text, amin, amax, omin, omax, size=34, color=(1, 1, 1, 1), bold=True, align="center", active=True):
    return ui(name, amin, amax, omin, omax, [comp("Label", text=text, fontSize=size, color=list(color), bold=bold, align=align)],
              active=active)


def click(method, target=GM, component="GameManager", arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, text, cx, cy, clicks, w=280, h=88, color=(0.14, 0.56, 0.96, 1), amin=(0.5, 0.5), amax=None, active=True, size=None,
           cancel=False):
    o = {"prefab": "prefabs/ui/button", "name": name,
         "components": [rect_ui(amin, amax or amin, [cx - w / 2, cy - h / 2], [cx + w / 2, cy + h / 2]),
                        comp("Image", color=list(color)), comp("Button", onClick=clicks, **({"cancel": True} if cancel else {}))],
         "patch": {"Text": {"components": [comp("Label", text=text, **({"fontSize": size} if size else {}))]}}}
    if not active:
        o["active"] = False
    return o


def icon(name, symbol, cx, cy, clicks, amin, caption="", w=104, color=(0.10, 0.14, 0.22, 0.85), active=True, size=56,
         cancel=False):
    o = {"prefab": "prefabs/ui/icon_button", "name": name,
         "components": [rect_ui(amin, amin, [cx - w / 2, cy - w / 2], [cx + w / 2, cy + w / 2]),
                        comp("Image", color=list(color)), comp("Button", onClick=clicks, **({"cancel": True} if cancel else {}))],
         "patch": {"Icon": {"components": [comp("Label", text=symbol, fontSize=size)]},
                   "Caption": {"components": [comp("Label", text=caption, fontSize=20)]}}}
    if not active:
        o["active"] = False
    return o


def hold(name, symbol, amin, omin, omax, color, size=64):
    return ui(name, amin, amin, omin, omax,
              [comp("Image", color=list(color), cornerRadius=24), comp("HoldButton")],
              [label("Symbol", symbol, [0, 0], [1, 1], [0, 0], [0, 0], size=size)])


def promo_row(promos):
    names = ("City Bus", "Truck Cargo", "Police Chase", "Offroad Jeep", "Taxi Driver")
    kids = [label("Caption", "MORE GAMES", [0.5, 0], [0.5, 0], [-200, 118], [200, 150], size=24, color=(0.8, 0.85, 1, 1))]
    for k, slot in enumerate("ABCDE"):
        kids.append(icon("Promo" + slot, names[k].split()[0].upper(), -250 + 125 * k, 66, [click("promoSlot" + slot)],
                         [0.5, 0], caption="", w=108, color=(0.30, 0.22, 0.60, 1), size=19))
    return ui("Promos", [0, 0], [1, 0], [0, 0], [0, 160], children=kids)


def panel(name, title, children, active=False, title_color=None):
    patch = {"Card/Title": {"components": [comp("Label", text=title, **({"color": title_color} if title_color else {}))]},
             "Card": {"children": children}}
    o = {"prefab": "prefabs/ui/panel", "name": name, "patch": patch}
    if not active:
        o["active"] = False
    return o


def write_scene():
    with open(os.path.join(ASSETS, "settings", "links.json")) as f:
        links = json.load(f)
    promos = links.get("promotedGames", [])
    levels = [{"name": "Level00", "active": False, "comment": "level numbers start at 1", "children": [{"name": "Start"}]}]
    levels += [{"prefab": "levels/mission/level%02d" % n} for n in range(1, 21)]
    vehicles = []
    for i in range(len(VEHICLES)):
        vehicles.append({"prefab": "prefabs/vehicles/vehicle%d" % i, "components": [
            comp("PlayerScript", drivecamera="DriveCamera", particleeffect="./Exhaust", controlpannel="DrivingUI/Controls")]})
    gear_down = [click("gerarchanger")] + [click("gearDown", VEH % i, "CarController") for i in range(len(VEHICLES))] + [click("reveralaram")]
    gear_up = [click("gerarchanger")] + [click("gearUp", VEH % i, "CarController") for i in range(len(VEHICLES))] + [click("reveralaramoff")]
    dark = (0.06, 0.09, 0.16, 0.78)

    gm = comp("GameManager",
              pausepannel="Panels/PausePanel", failpannel="Panels/FailPanel", compannel="Panels/CompletePanel",
              loadingpannel="Panels/LoadingPanel", adloading="Panels/AdLoading",
              gerarupbtn="DrivingUI/Controls/GearUp", geardownbtn="DrivingUI/Controls/GearDown",
              drivecamera="DriveCamera", cutscene="Cutscene", allcontrol="DrivingUI/Controls", Canvas="DrivingUI",
              replayinlevelbutton="DrivingUI/RestartButton", replaybutton="DrivingUI/ReplayButton",
              Allevels=["GameData/Levels/Level%02d" % n for n in range(0, 21)],
              allplayerpos=["GameData/Levels/Level%02d/Start" % n for n in range(0, 21)],
              playervehicle=[VEH % i for i in range(len(VEHICLES))],
              allgamedata="GameData", nextbutton="Panels/CompletePanel/Card/Next",
              nextmode="Panels/CompletePanel/Card/NextMode", playerposition="GameData/Levels/Level00/Start",
              chancepannel="Panels/Countdown", text3="Panels/Countdown/Text3", text2="Panels/Countdown/Text2",
              text1="Panels/Countdown/Text1", go="Panels/Countdown/Go", gametutpannel="Panels/Tutorial",
              wind1="Panels/Wind1", wind2="Panels/Wind2", wind3="Panels/Wind3",
              levelnotext="TopHUD/LevelBox/Number", accidenttext="TopHUD/TriesBox/Count",
              collisionsound="GameController/Sounds/Collision", btnclick="GameController/Sounds/Click",
              reversealaram="GameController/Sounds/ReverseAlarm", completesound="GameController/Sounds/Complete",
              coundsound="GameController/Sounds/Countdown", gosound="GameController/Sounds/Go",
              skybox="SkyPanels", skybox1="SkyDriving", totalchances=2,
              promoStorePage=links.get("storeDetailsPage", "https://play.google.com/store/apps/details"),
              **{"promoPackage" + s: promos[k] for k, s in enumerate("ABCDE") if k < len(promos)})
    sounds = [{"name": n, "components": [comp("AudioSource", clip=c, loop=lp)]} for n, c, lp in (
        ("Countdown", "countdown", False), ("Go", "go", False), ("Complete", "complete", False),
        ("ReverseAlarm", "reverse_alarm", True), ("Click", "click", False), ("Collision", "collision", False))]

    cut_pos, cut_look = [0, 34, -40], [0, 0, 20]
    objects = [
        {"name": GM, "components": [gm], "children": [{"name": "Sounds", "children": sounds}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [comp("Light", intensity=1.0)]},
        # The promotion buttons freeze the game after opening the store page;
        # coming back to the app lets it run again.
        {"name": "ResumeHandler", "components": [comp("ANRScript")]},
        # Music for a run started straight into a level; after the menus the
        # music already playing carries on and this copy removes itself.
        {"name": "Music", "tag": "bgmusic",
         "components": [comp("ausiosoundscript"), comp("AudioSource", clip="music", loop=True, playOnLoad=True)]},
        {"name": "DriveCamera", "tag": "MainCamera",
         "components": [comp("Camera", fieldOfView=60, depth=0), comp("DrivingCamera", distance=7.5, height=3.2, smoothing=6)]},
        {"name": "Cutscene", "active": False, "comment": "the overlay view behind the panels",
         "components": [comp("Animator", defaultState="orbit", states=[{
             "name": "orbit", "loop": True, "tracks": [{"position": False, "keys": [
                 {"time": t, "rotation": [0, a, 0]} for t, a in ((0, 0), (10, 90), (20, 180), (30, 270), (40, 360))]}]}])],
         "children": [{"name": "Lens", "position": cut_pos, "rotation": look_rot(cut_pos, cut_look),
                       "components": [comp("Camera", fieldOfView=55, depth=10)]}]},
        {"name": "GameData", "children": [{"name": "Levels", "children": levels},
                                          {"name": "Vehicles", "children": vehicles}]},
        # Level number and tries, always on screen, top left.
        {"prefab": "prefabs/ui/canvas", "name": "TopHUD", "components": [comp("Canvas", order=1)], "children": [
            ui("LevelBox", [0, 1], [0, 1], [24, -104], [184, -24], [comp("Image", color=list(dark), cornerRadius=18)], [
                label("Caption", "LEVEL", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
                label("Number", "1", [0, 0], [1, 1], [0, 2], [0, -24], size=44)]),
            ui("TriesBox", [0, 1], [0, 1], [196, -104], [336, -24], [comp("Image", color=list(dark), cornerRadius=18)], [
                label("Caption", "TRIES", [0, 1], [1, 1], [0, -30], [0, -4], size=20, color=(0.75, 0.8, 0.9, 1)),
                label("Count", "X3", [0, 0], [1, 1], [0, 2], [0, -24], size=44, color=(1, 0.85, 0.3, 1))])]},
        # The driving display: buttons in the top-right corner, controls in the bottom corners.
        {"prefab": "prefabs/ui/canvas", "name": "DrivingUI", "active": False, "components": [comp("Canvas", order=2)], "children": [
            icon("PauseButton", "II", -76, -76, [click("puasebtn")], [1, 1], caption="PAUSE", cancel=True),
            icon("RestartButton", "\u21ba", -210, -76, [click("replayinlevel")], [1, 1], caption="RESTART"),
            icon("ReplayButton", "\u21bb", -210, -76, [click("replay")], [1, 1], caption="REPLAY",
                 color=(0.75, 0.25, 0.15, 0.9), active=False),
            icon("ControlToggle", "\u21c4", -344, -76, [click("changecontrol")], [1, 1], caption="CONTROLS"),
            ui("Controls", [0, 0], [1, 1], [0, 0], [0, 0],
               [comp("MobileDrivingControls", gasButton="DrivingUI/Controls/Pedals/Gas",
                     brakeButton="DrivingUI/Controls/Pedals/Brake",
                     leftButton="DrivingUI/Controls/TouchLayout/Left", rightButton="DrivingUI/Controls/TouchLayout/Right",
                     touchLayout="DrivingUI/Controls/TouchLayout", steeringLayout="DrivingUI/Controls/SteeringLayout")], [
                ui("TouchLayout", [0, 0], [0, 0], [0, 0], [420, 240], children=[
                    hold("Left", "\u25c0", [0, 0], [32, 32], [182, 182], (0.10, 0.14, 0.22, 0.8)),
                    hold("Right", "\u25b6", [0, 0], [206, 32], [356, 182], (0.10, 0.14, 0.22, 0.8))]),
                # The wheel turns under the finger; the mark on its rim shows the turn.
                ui("SteeringLayout", [0, 0], [0, 0], [24, 24], [284, 284],
                   [comp("Image", color=[0.10, 0.12, 0.16, 0.85], cornerRadius=130),
                    comp("SteeringWheel", controls="DrivingUI/Controls", wheel="DrivingUI/Controls/SteeringLayout/Rim",
                         mark="DrivingUI/Controls/SteeringLayout/Mark", maxAngle=135, returnSpeed=540)], [
                    ui("Rim", [0, 0], [1, 1], [26, 26], [-26, -26], [comp("Image", color=[0.35, 0.38, 0.45, 0.9], cornerRadius=104)]),
                    ui("Hub", [0.5, 0.5], [0.5, 0.5], [-38, -38], [38, 38], [comp("Image", color=[0.10, 0.12, 0.16, 1], cornerRadius=38)]),
                    ui("Mark", [0.5, 0.5], [0.5, 0.5], [-12, 80], [12, 124], [comp("Image", color=[1.0, 0.75, 0.15, 1], cornerRadius=10)])],
                   active=False),
                ui("Pedals", [1, 0], [1, 0], [-420, 0], [0, 300], children=[
                    hold("Gas", "\u25b2", [1, 0], [-172, 32], [-32, 262], (0.12, 0.62, 0.28, 0.85), size=56),
                    hold("Brake", "\u25a0", [1, 0], [-330, 32], [-196, 162], (0.75, 0.18, 0.14, 0.85), size=48)]),
                button("GearUp", "D", -263, 222, gear_down, w=112, h=88, amin=(1, 0), color=(0.10, 0.14, 0.22, 0.85), size=44),
                button("GearDown", "R", -263, 222, gear_up, w=112, h=88, amin=(1, 0), color=(0.85, 0.45, 0.05, 0.95), active=False, size=44),
                label("GearHint", "TAP TO CHANGE GEAR", [1, 0], [1, 0], [-400, 270], [-126, 296], size=16, color=(1, 1, 1, 0.8))])]},
        {"prefab": "prefabs/ui/canvas", "name": "Panels", "components": [comp("Canvas", order=5)], "children": [
            ui("Countdown", [0.5, 0.5], [0.5, 0.5], [-160, 40], [160, 240],
               [comp("Image", color=[0.02, 0.04, 0.08, 0.55], cornerRadius=40)], [
                label("Text3", "3", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(1, 1, 1, 1)),
                label("Text2", "2", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(1, 1, 1, 1), active=False),
                label("Text1", "1", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(1, 1, 1, 1), active=False),
                label("Go", "GO", [0, 0], [1, 1], [0, 0], [0, 0], size=150, color=(0.3, 1, 0.4, 1), active=False)],
               active=False),
            panel("PausePanel", "PAUSED", [
                button("Resume", "RESUME", 0, 110, [click("resumebtn")], color=(0.12, 0.62, 0.28, 1), cancel=True),
                button("Restart", "RESTART", -275, 110, [click("replay")], w=230),
                button("Levels", "LEVELS", 275, 110, [click("levels")], w=230),
                button("Home", "HOME", -275, 10, [click("home")], w=230),
                button("GiveUp", "GIVE UP", 275, 10, [click("replayonce")], w=230, color=(0.75, 0.25, 0.15, 1)),
                button("Wheel", "WHEEL", -78, 10, [click("steeringC")], w=150, size=22, color=(0.25, 0.3, 0.42, 1)),
                button("Buttons", "BUTTONS", 78, 10, [click("buttonsC")], w=150, size=22, color=(0.25, 0.3, 0.42, 1)),
                promo_row(promos)]),
            panel("FailPanel", "LEVEL FAILED", [
                label("Message", "You ran out of tries.", [0.5, 0.5], [0.5, 0.5], [-380, 120], [380, 170], size=32, bold=False),
                button("Retry", "RETRY", 0, 40, [click("replay")], color=(0.12, 0.62, 0.28, 1)),
                button("Levels", "LEVELS", -290, 40, [click("levels")], w=240),
                button("Home", "HOME", 290, 40, [click("home")], w=240),
                promo_row(promos)], title_color=[1, 0.4, 0.3, 1]),
            panel("CompletePanel", "LEVEL COMPLETE!", [
                label("Reward", "+2000 CASH", [0.5, 0.5], [0.5, 0.5], [-380, 120], [380, 170], size=40, color=(0.4, 1, 0.5, 1)),
                button("Next", "NEXT", 0, 40, [click("next")], color=(0.12, 0.62, 0.28, 1)),
                button("Replay", "REPLAY", -290, 40, [click("replay")], w=240),
                button("Levels", "LEVELS", 290, 40, [click("levels")], w=240),
                button("Home", "HOME", -290, -58, [click("home")], w=240),
                button("NextMode", "OTHER MODES", 290, -58, [click("nexttomode")], w=240, size=24),
                button("RateUs", "RATE US", 0, -58, [click("Ad", arg="%s?id=%s" % (links.get("storeDetailsPage", ""), links.get("packageId", "")))],
                       w=200, size=30, color=(0.30, 0.22, 0.60, 1)),
                promo_row(promos)]),
            ui("LoadingPanel", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.03, 0.05, 0.10, 1])], [
                label("Text", "LOADING...", [0.5, 0.5], [0.5, 0.5], [-300, -40], [300, 40], size=54)], active=False),
            ui("AdLoading", [0, 0], [1, 1], [0, 0], [0, 0], [comp("Image", color=[0.0, 0.0, 0.0, 0.55])], [
                label("Text", "PLEASE WAIT...", [0.5, 0.5], [0.5, 0.5], [-300, -30], [300, 30], size=40)], active=False),
            panel("Tutorial", "HOW TO PARK", [
                label("Line1", "Drive with the pedals, steer with the arrows or the wheel.", [0.5, 0.5], [0.5, 0.5], [-400, 60], [400, 110], size=28, bold=False),
                label("Line2", "Tap D / R to change gear. Stop inside the green bay.", [0.5, 0.5], [0.5, 0.5], [-400, 0], [400, 50], size=28, bold=False),
                label("Line3", "Touching a cone, car or barrier costs a try.", [0.5, 0.5], [0.5, 0.5], [-400, -60], [400, -10], size=28, bold=False)]),
        ] + [ui("Wind%d" % k, [0, 0.3 + 0.15 * k], [1, 0.3 + 0.15 * k], [0, -3], [0, 3],
                [comp("Image", color=[1, 1, 1, 0.35])], active=False) for k in (1, 2, 3)]},
    ]
    scene = {
        "comment": "The parking mission: one level per load, chosen by CurrentLevel, with the vehicle chosen by vehicle.",
        "materials": {
            "SkyDriving": {"shader": "sky", "color": [0.45, 0.68, 0.95, 1], "floats": {"_Rotation": 0}},
            "SkyPanels": {"shader": "sky", "color": [0.16, 0.20, 0.38, 1], "floats": {"_Rotation": 0}},
        },
        "settings": {"sky": "SkyDriving", "ambientMode": "gradient", "ambientColor": [0.55, 0.58, 0.65, 1],
                     "lightDirection": [-0.4, -1.0, 0.5]},
        "objects": objects,
    }
    write("scenes/GamePlay.json", scene)


if __name__ == "__main__":
    write_vehicles()
    write_props()
    write_levels()
    write_scene()
