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
        length = math.hypot(x1 - x0, z1 - z0)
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
        self.opening(x0, z0 - CELL, x1, z0 + CELL)
        self.opening(x0, z1 - CELL, x1, z1 + CELL)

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
