"""The six vehicles: the display models (body, cabin, lights, wheels) and the
drivable prefabs built on them."""
import math

from .glb import parts
from .kit import r3, repo_path, write

HERE = repo_path(__file__)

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
         cabinZ=-0.55, r=0.36, track=1.72, axle=3.10, color=[0.84, 0.85, 0.86, 1], mass=2300,
         steer=32, fwd=34, rev=12, brake=11000),
    dict(name="Sports", desc="black sports car", W=1.90, L=4.40, body=0.55, cabin=0.45, cabinLen=1.90,
         cabinZ=-0.30, r=0.33, track=1.62, axle=2.62, color=[0.06, 0.06, 0.07, 1], mass=1300,
         steer=34, fwd=48, rev=15, brake=10000, extra="spoiler"),
]

ENGINE_TORQUE = 6000  # the same engine in every car; mass makes the difference


def handling_figures(v):
    """What the garage shows of a car: top speed (km/h), engine torque per
    tonne, and the turning circle (metres) of its axle distance and steering
    lock."""
    return {"topspeed": v["fwd"], "acceleration": round(ENGINE_TORQUE / (v["mass"] / 1000.0), 1),
            "turning": round(2 * v["axle"] / math.sin(math.radians(v["steer"])), 2)}


def model_file(i):
    """The car's model under assets/, built by tools/models/<name>.py."""
    return "models/%s.glb" % VEHICLES[i]["name"].lower()


# The lamps' colours while off; the game turns them to their glow while
# braking or reversing (their model material glows in the object's colour).
LAMPS_OFF = {"TaillightL": [0.55, 0.04, 0.04, 1], "TaillightR": [0.55, 0.04, 0.04, 1],
             "ReverseLightL": [0.55, 0.55, 0.55, 1], "ReverseLightR": [0.55, 0.55, 0.55, 1]}
WHEELS = ("WheelFL", "WheelFR", "WheelRL", "WheelRR")


def vehicle_model(i, paint=None):
    """The car as its model file has it: body, wheel pivots, steering wheel
    and lights, each a child object the game can turn or light; paint
    recolours the body."""
    v = VEHICLES[i]
    colors = dict(LAMPS_OFF, Body=paint or v["color"])
    nodes = parts(model_file(i), colors)
    # The body leans on its springs as one piece, lamps and steering wheel
    # with it; the wheels stay with the road.
    chassis = [o for o in nodes if o["name"] not in WHEELS]
    kids = [{"name": "Chassis", "children": chassis}] + [o for o in nodes if o["name"] in WHEELS]
    return {"name": "Model" + str(i), "comment": v["desc"] + ", facing +Z, wheels on the ground", "children": kids}


# Light dust, see-through so that it is drawn as soft puffs.
DUST = [0.70, 0.64, 0.55, 0.6]


def vehicle_prefab(i):
    v = VEHICLES[i]
    W, L, r = v["W"], v["L"], v["r"]
    clear = r * 0.55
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
            {"type": "CarController", "engineTorque": ENGINE_TORQUE, "maxBrakeTorque": v["brake"],
             "maxSteerAngle": v["steer"], "maxForwardKmh": v["fwd"], "maxReverseKmh": v["rev"],
             "wheelbase": r3([v["track"], 0, v["axle"]]), "wheelRadius": r, "suspensionRest": 0.22},
            # Where the shadow map is not drawn: a little larger than the footprint.
            {"type": "BlobShadow", "size": r3([v["track"] + 0.9, v["axle"] + 2.2])},
            {"type": "PlayerScript"},
            {"type": "EngineSoundscript", "engine": "./EngineSound", "collision": "./CollisionSound"},
            {"type": "WheelDust", "clouds": ["./DustL", "./DustR"]},
        ],
        "children": [
            {"name": "EngineSound", "components": [
                {"type": "AudioSource", "clip": "engine", "loop": True, "volume": 0.4, "pitch": 1.0}]},
            {"name": "CollisionSound", "components": [
                {"type": "AudioSource", "clip": "collision", "loop": False, "volume": 1.0}]},
            {"name": "Exhaust", "position": r3([W / 2 - 0.4, clear, -L / 2 - 0.1]),
             "components": [{"type": "ParticleEffect", "color": [0.55, 0.56, 0.58, 0.45], "count": 16,
                             "speed": 0.9, "lifetime": 1.4}]},
        ] + [
            # Behind each rear tyre, shown while the car skids (WheelDust).
            {"name": name, "active": False, "position": r3([side * v["track"] / 2, 0.1, -v["axle"] / 2 - r]),
             "components": [{"type": "ParticleEffect", "color": DUST, "count": 18, "speed": 2.4, "lifetime": 1.0}]}
            for name, side in (("DustL", 1), ("DustR", -1))
        ],
    }


def write_vehicles():
    for i in range(len(VEHICLES)):
        write("prefabs/vehicles/model%d.json" % i, vehicle_model(i), HERE)
        write("prefabs/vehicles/vehicle%d.json" % i, vehicle_prefab(i), HERE)

