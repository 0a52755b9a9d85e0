"""The shared props of the parking mission: barriers, walls, cones, pillars,
kerbs, slabs, painted lines, parked cars, the checkpoints and the finish bay."""
from .kit import comp, look_rot, r3, rect_ui, repo_path, write
from .vehicles import VEHICLES

HERE = repo_path(__file__)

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


def failzone(size, center=None, name="FailZone", pos=None, rot=None):
    o = {"prefab": "prefabs/mission/failzone", "name": name,
         "components": [comp("BoxCollider", size=r3(size), center=r3(center or [0, size[1] / 2, 0]), trigger=True)]}
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    return o


def confetti_emitter(name, position, active=True):
    """One emitter of a finish's confetti. White confetti is of mixed
    colours; a long life lets it drift down."""
    return dict({"name": name}, **({} if active else {"active": False}), position=position,
                components=[comp("ParticleEffect", color=[1, 1, 1, 1], count=70, speed=4.5, lifetime=3.5)])


def write_props():
    write("prefabs/mission/failzone.json", {
        "name": "FailZone", "tag": "fail",
        "comment": "A crash volume: touching it costs a try. Size it a little larger than its obstacle.",
        "components": [comp("BoxCollider", size=[1, 1, 1], center=[0, 0.5, 0], trigger=True)]}, HERE)
    for name, col, w, h in (("barrier_red", RED, 0.52, 0.82), ("barrier_white", WHITE, 0.50, 0.80)):
        write("prefabs/mission/%s.json" % name, {
            "name": "Barrier", "comment": "a 2 m road barrier piece, solid; its run carries the crash volume",
            "components": [comp("MeshRenderer", mesh="models/barrier.glb", color=col),
                           comp("BoxCollider", size=[w, h, 2.0], center=[0, h / 2, 0])]}, HERE)
    write("prefabs/mission/wall.json", {
        "name": "Wall", "comment": "a concrete wall; size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[0.4, 1.0, 2.0], offset=[0, 0.5, 0], color=CONCRETE),
                       comp("BoxCollider", size=[0.4, 1.0, 2.0], center=[0, 0.5, 0])],
        "children": [{"name": "Stripe", "position": [0, 0.9, 0],
                      "components": [comp("MeshRenderer", mesh="box", size=[0.42, 0.12, 2.0], color=YELLOW)]}]}, HERE)
    write("prefabs/mission/cone.json", {
        "name": "Cone", "tag": "hurdle", "comment": "a traffic cone with its crash volume; close by, it shows in the car's mirrors",
        "components": [comp("MeshRenderer", mesh="models/cone.glb"),
                       comp("BoxCollider", size=[0.4, 0.75, 0.4], center=[0, 0.375, 0])],
        "children": [failzone([0.9, 1.2, 0.9])]}, HERE)
    write("prefabs/mission/pillar.json", {
        "name": "Pillar", "tag": "hurdle", "comment": "a car-park column with its crash volume; close by, it shows in the car's mirrors",
        "components": [comp("MeshRenderer", mesh="box", size=[0.6, 3.0, 0.6], offset=[0, 1.5, 0], color=CONCRETE),
                       comp("BoxCollider", size=[0.6, 3.0, 0.6], center=[0, 1.5, 0])],
        "children": [{"name": "Stripe", "position": [0, 0.6, 0],
                      "components": [comp("MeshRenderer", mesh="box", size=[0.62, 0.3, 0.62], color=YELLOW)]},
                     failzone([1.1, 2.0, 1.1])]}, HERE)
    write("prefabs/mission/kerb.json", {
        "name": "Kerb", "comment": "a kerb stone run; size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[0.3, 0.15, 2.0], offset=[0, 0.075, 0], color=[0.8, 0.8, 0.78, 1]),
                       comp("BoxCollider", size=[0.3, 0.15, 2.0], center=[0, 0.075, 0])]}, HERE)
    write("prefabs/mission/slab.json", {
        "name": "Slab", "comment": "a driveable slab (ground, deck, ramp); size it with the MeshRenderer and BoxCollider",
        "components": [comp("MeshRenderer", mesh="box", size=[10, 0.4, 10], offset=[0, -0.2, 0], color=ASPHALT),
                       comp("BoxCollider", size=[10, 0.4, 10], center=[0, -0.2, 0])]}, HERE)
    write("prefabs/mission/paint.json", {
        "name": "Paint", "comment": "a painted area or line on the road, no collider",
        "components": [comp("MeshRenderer", mesh="box", size=[1, 0.02, 1], color=ASPHALT, castShadow=False)]}, HERE)
    write("prefabs/mission/bay_lines.json", {
        "name": "BayLines", "comment": "white lines of a plain parking bay (3 x 6.2 m), open towards -Z",
        "children": [
            {"prefab": "prefabs/mission/paint", "name": "Left", "position": [BAY_W / 2, 0.012, 0],
             "components": [comp("MeshRenderer", size=[0.12, 0.02, BAY_L], color=WHITE)]},
            {"prefab": "prefabs/mission/paint", "name": "Right", "position": [-BAY_W / 2, 0.012, 0],
             "components": [comp("MeshRenderer", size=[0.12, 0.02, BAY_L], color=WHITE)]},
            {"prefab": "prefabs/mission/paint", "name": "Back", "position": [0, 0.012, BAY_L / 2],
             "components": [comp("MeshRenderer", size=[BAY_W + 0.12, 0.02, 0.12], color=WHITE)]}]}, HERE)
    for i, v in enumerate(VEHICLES):
        W, L, r = v["W"], v["L"], v["r"]
        clear = r * 0.55
        h = v["body"] + v["cabin"]
        write("prefabs/mission/parked_car%d.json" % i, {
            "prefab": "prefabs/vehicles/model%d" % i, "name": "ParkedCar", "tag": "hurdle",
            "comment": "a parked " + v["desc"] + ": solid, with its crash volume",
            "components": [comp("BoxCollider", size=r3([W, h, L]), center=r3([0, clear + h / 2, 0]))],
            "children": [failzone([W + 0.5, 1.8, L + 0.5])]}, HERE)

    # The checkpoint: a trigger across the road, a floating marker, arrows
    # on the road and the "CHECKPOINT" banner shown for a second, in the top
    # band under the corner banners where no countdown or notice goes.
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
                           "components": [rect_ui([0.5, 1], [0.5, 1], [-230, -150], [230, -70]),
                                          comp("Image", color=[0.02, 0.25, 0.32, 0.85], cornerRadius=20)],
                           "children": [{"name": "Text", "components": [
                               rect_ui([0, 0], [1, 1], [0, 0], [0, 0]),
                               comp("Label", text="CHECKPOINT", fontSize=46, bold=True, color=CYAN)]}]}]},
            {"name": "Sound", "components": [comp("AudioSource", clip="checkpoint")]}]}, HERE)
    for n, type_, marker in ((1, "checkpoint1", "sphere"), (2, "checkpoint2", "shpere"), (3, "Checkpoint3", "shpere")):
        write("prefabs/mission/checkpoint%d.json" % n, {
            "prefab": "prefabs/mission/checkpoint_base", "name": "Checkpoint%d" % n,
            "components": [comp(type_, **{marker: "./Marker", "checkpointtext": "./CheckpointText",
                                         "canvascar": "./CanvasCar", "checkpoint": "./Sound"})],
            "patch": {"CheckpointText/Banner/Text": {"components": [comp("Label", text="CHECKPOINT %d" % n)]}}}, HERE)

    # The finish: the target bay, the approach volume, the parking spot
    # with its confetti, and the two finish cameras.
    confetti = [confetti_emitter("Confetti%d" % k, [x - 0.0, 1.6, z - SPOT_Z], active=False)
                for k, (x, z) in enumerate(((1.4, 2.8), (-1.4, 2.8), (1.4, -2.8), (-1.4, -2.8)), start=1)]
    confetti.append({"name": "ConfettiSound", "components": [comp("AudioSource", clip="confetti")]})
    static_pos, static_look = [-4.5, 7.0, -12.0], [0, 0, 0.5]
    # The orbit looks down over the neighbouring bays' cars, which from
    # lower down fill the view as it passes behind them.
    lens_pos, lens_look = [0, 7.5, -10.0], [0, 0.6, 0]
    write("prefabs/mission/finish.json", {
        "name": "Finish",
        "comment": "the target bay of a level (3 x 6.2 m, open towards -Z); place it at the bay centre",
        "components": [comp("FinishGameScript", staticcamra="./StaticCamera", rotatablecamera="./RotatableCamera"),
                       # The spot's trigger covers the bay and stays off until the car is parked in it.
                       comp("BayJudge", spot="./Spot", outline=["./Bay/Left", "./Bay/Right", "./Bay/Back", "./Bay/Front"],
                            direction="either", width=BAY_W, length=BAY_L, maxKmh=2.0, maxAngle=15.0, holdSeconds=0.5)],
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
             "components": [comp("BoxCollider", size=[BAY_W - 0.2, 1.2, BAY_L - 0.4], center=[0, 0.6, -SPOT_Z], trigger=True,
                                 enabled=False),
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
                           "components": [comp("Camera", fieldOfView=50, depth=8)]}]}]}, HERE)

