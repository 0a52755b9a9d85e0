"""Mode-two level sources: the bay's four cubes frame a car parked in it, the
route's bay points lie on the bay's entry line, and each kind of mistake in a
source gets one message naming the file and the entry."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools"))

from gen.kit import SourceError  # noqa: E402
from gen.modetwo_levels import build_level  # noqa: E402
from gen.vehicles import VEHICLES  # noqa: E402

LABEL = "assets/levels/modetwo/source/level05.json"

GOOD = {
    "title": "a short drive",
    "vehicle": 1,
    "start": [0, 0, 0],
    "paved": [[-5, -6, 5, 34]],
    "bay": {"x": 0, "z": 28, "yaw": 0, "room": [0.5, 0.6], "entry": "forward", "neighbours": [[1, 2]]},
    "hurdles": [[1.6, 10]],
    "obstacles": [[-2, 20, 0, 1.2, 0.8]],
    "checkpoints": [[0, 8, 0, 9], [0, 16, 0, 9]],
    "route": [[0, 4, 12, "D"], {"bay": 3, "speed": 5}, {"bay": 0, "speed": 0}],
}


def with_changes(**changes):
    data = copy.deepcopy(GOOD)
    data.update(changes)
    return data


def with_bay(**changes):
    bay = dict(GOOD["bay"], **changes)
    return with_changes(bay=bay)


def child(obj, name):
    return next(c for c in obj["children"] if c["name"] == name)


def trigger_span(cube):
    """The cube's trigger volume in bay-local (x0, x1, z0, z1)."""
    collider = next(c for c in cube["components"] if c["type"] == "BoxCollider")
    x, _, z = cube["position"]
    (sx, _, sz), (cx, _, cz) = collider["size"], collider["center"]
    return x + cx - sx / 2, x + cx + sx / 2, z + cz - sz / 2, z + cz + sz / 2


class GoodSourceTest(unittest.TestCase):
    def test_a_centred_car_overlaps_every_cube_and_each_cube_sits_on_its_side(self):
        for entry in ("forward", "reverse"):
            level, _ = build_level(5, with_bay(entry=entry), LABEL)
            bay = child(level, "Bay")
            v = VEHICLES[GOOD["vehicle"]]
            half_w, half_l = v["W"] / 2, v["L"] / 2
            sides = {"CubeUp": (0, 1), "CubeDown": (0, -1), "CubeLeft": (1, 0), "CubeRight": (-1, 0)}
            for name, (sx, sz) in sides.items():
                cube = child(bay, name)
                x0, x1, z0, z1 = trigger_span(cube)
                with self.subTest(entry=entry, cube=name):
                    self.assertTrue(x0 < half_w and x1 > -half_w and z0 < half_l and z1 > -half_l)
                    # up is at the nose, left at the car's left (+X)
                    self.assertGreater(cube["position"][0] * sx + cube["position"][2] * sz, 0)
                    self.assertEqual(cube["tag"], name.lower())

    def test_bay_points_of_the_route_lie_on_the_entry_line(self):
        axle = VEHICLES[GOOD["vehicle"]]["axle"]
        for entry, out in (("forward", -1), ("reverse", 1)):
            _, route = build_level(5, with_bay(entry=entry), LABEL)
            approach, parked = route["waypoints"][1], route["waypoints"][2]
            with self.subTest(entry=entry):
                self.assertAlmostEqual(parked["z"], 28 - axle / 2, places=2)
                self.assertAlmostEqual(approach["z"], parked["z"] + out * 3, places=2)
                self.assertEqual(parked["gear"], "D" if entry == "forward" else "R")

    def test_the_guide_chain_shows_only_its_first_checkpoint(self):
        level, _ = build_level(5, GOOD, LABEL)
        first, second = child(level, "Guide01"), child(level, "Guide02")
        self.assertNotIn("active", first)
        self.assertFalse(second["active"])
        script = next(c for c in first["components"] if c["type"] == "checkpointMosde2")
        self.assertEqual(script["NextCP"], "GameData/Levels/Level05/Guide02")
        self.assertNotIn("NextCP", next(c for c in second["components"] if c["type"] == "checkpointMosde2"))


class BadSourceTest(unittest.TestCase):
    CASES = [
        ("unknown key", with_changes(hurdle=[[0, 1]]), 'unknown key "hurdle"'),
        ("no title", with_changes(title=""), '"title"'),
        ("vehicle out of the garage", with_changes(vehicle=6), '"vehicle": expected a vehicle 0 to 5'),
        ("short start", with_changes(start=[0, 0]), '"start" [x, z, yaw] expects 3 numbers'),
        ("no paving", with_changes(paved=[]), '"paved" must list'),
        ("bay without room", with_bay(room=None), 'bay "room" [side, end] expects 2 numbers'),
        ("negative room", with_bay(room=[-0.1, 0.5]), "cannot be negative"),
        ("unknown entry", with_bay(entry="sideways"), 'bay "entry"'),
        ("neighbour side", with_bay(neighbours=[[2, 1]]), "bay neighbours[0]: expected [side, model]"),
        ("hurdle with one number", with_changes(hurdles=[[1]]), "hurdles[0] [x, z] expects 2 numbers"),
        ("obstacle without size", with_changes(obstacles=[[0, 1, 0]]), "obstacles[0]"),
        ("route point", with_changes(route=[{"park": 1}]), "route[0]: expected"),
        ("arc gear", with_changes(route=[{"arc": [0, 0, 5, 0, 90], "speed": 4, "gear": "N"}]), 'gear must be "D" or "R"'),
        ("empty route", with_changes(route=[]), "the route has no waypoints"),
    ]

    def test_each_mistake_is_named_with_the_file(self):
        for what, source, message in self.CASES:
            with self.subTest(what):
                with self.assertRaises(SourceError) as raised:
                    build_level(5, source, LABEL)
                self.assertIn(LABEL, str(raised.exception))
                self.assertIn(message, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
