"""The props list of a level source: what it lays in the level the game
loads, and one message naming the file and the entry for each mistake."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools"))

from gen.kit import SourceError  # noqa: E402
from gen.mission_levels import build_level  # noqa: E402
from gen.route_levels import build as build_route  # noqa: E402

LABEL = "assets/levels/mission/source/level07.json"

GOOD = {
    "title": "a short drive",
    "start": [0, 0, 0],
    "layout": [{"road": [-4, -10, 4, 33]}, {"road": [-9.6, 33, 9.6, 39.8]}, {"bayRow": [0, 36.5, 0]}],
    "route": [[0, 3, 14], [0, 38.2, 3]],
}


def with_props(*props):
    data = copy.deepcopy(GOOD)
    data["props"] = list(props)
    return data


def laid(data):
    lv = build_level(7, data, LABEL)
    return lv.dress(lv.build())


def named(level, prefix):
    return [c for c in level["children"] if c["name"].startswith(prefix)]


def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


class PropsTest(unittest.TestCase):
    def test_a_crossing_has_pedestrians_each_walking_four_waypoints_of_its_own_side(self):
        level = laid(with_props({"crossing": [-4, 12, 4, 12], "walkers": 3}))
        paths = {p["name"]: p for p in named(level, "Crossing")}
        self.assertEqual(len(paths), 2, "one path each way")
        for path in paths.values():
            self.assertEqual([w["tag"] for w in path["children"]], ["way"] * 4)
        walkers = named(level, "Pedestrian")
        self.assertEqual(len(walkers), 3)
        for w in walkers:
            self.assertEqual(w["tag"], "people")
            ways = component(w, "PediMove")["targetPosition"]
            self.assertEqual(len(ways), 4)
            self.assertEqual(len({way.split("/")[1] for way in ways}), 1, "all on one side's path")
            self.assertTrue(component(w, "BoxCollider")["trigger"], "a car passes through a pedestrian")

    def test_an_action_shot_cuts_to_its_own_camera(self):
        level = laid(with_props({"actionShot": [0, 22, 90], "camera": [-7.5, 3.6, 29]}))
        shot = named(level, "ActionShot")[0]
        self.assertEqual(component(shot, "ActionCamSideScript")["staticcam"], "./%s/SideCamera" % shot["name"])
        self.assertFalse(shot["children"][0].get("active", True), "the side camera waits for the car")

    def test_a_winter_level_snows_on_the_ground_and_its_trees(self):
        level = laid(with_props({"winter": []}, {"trees": [-9, 0, -9, 12], "step": 6}))
        ground = named(level, "Ground")[0]
        self.assertEqual(component(ground, "MeshRenderer")["material"], "Snow")
        self.assertIn("SnowOverTime", [c["type"] for c in ground["components"]])
        crowns = [t["children"][0] for t in named(level, "Tree")]
        self.assertEqual(len(crowns), 3)
        self.assertTrue(all(component(c, "SnowOverTime") for c in crowns))
        self.assertNotIn("SnowOverTime", [c["type"] for c in laid(with_props())["children"][0]["components"]])

    def test_route_props_stand_by_the_road(self):
        _, _, root = build_route(1)
        blinkers = named(root, "Beacon")
        self.assertTrue(blinkers, "route level 1 lists blinkers")
        for b in blinkers:
            x, _, z = b["position"]
            self.assertGreater(abs(x), 5.0, "beside a 10 m road, not on it")


BROKEN = [
    ("props not a list", {"blinker": [0, 0, 0]}, '"props" must be a list'),
    ("unknown prop", [{"lamp": [0, 0]}], 'props[0]: unknown piece "lamp"'),
    ("misspelt option", [{"drone": [0, 0], "radious": 3}], '"drone" has no option "radious"'),
    ("action shot without a camera", [{"actionShot": [0, 20, 0]}], '"actionShot" needs "camera"'),
    ("camera short of a height", [{"actionShot": [0, 20, 0], "camera": [1, 2]}],
     'option "camera": expected three numbers [x, y, z]'),
    ("no walkers", [{"crossing": [-4, 12, 4, 12], "walkers": 0}], "expected a whole number of 1 or more"),
    ("walkers standing still", [{"crossing": [-4, 12, 4, 12], "speed": 0}], "1 or more"),
    ("stripes as text", [{"crossing": [-4, 12, 4, 12], "paint": "no"}], "expected true or false"),
    ("a stabiliser of no width", [{"stabiliser": [0, 10, 0], "width": -1}], "expected a number above 0"),
    ("a blinker short of its yaw", [{"blinker": [0, 10]}], '"blinker" expects 3 numbers'),
]


class BrokenPropsTest(unittest.TestCase):
    def test_each_mistake_is_named(self):
        for name, props, fragment in BROKEN:
            data = with_props()
            data["props"] = props
            with self.subTest(name):
                with self.assertRaises(SourceError) as caught:
                    build_level(7, data, LABEL)
                message = str(caught.exception)
                self.assertTrue(message.startswith(LABEL + ": "), message)
                self.assertIn(fragment, message)


if __name__ == "__main__":
    unittest.main()
