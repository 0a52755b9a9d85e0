"""Level sources: a good one expands into the level the game loads, and each
kind of mistake a designer makes gets one message naming the file and the
entry instead of a traceback."""
import copy
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools"))

from gen import kit  # noqa: E402
from gen.frontend import write_frontend  # noqa: E402
from gen.kit import SourceError  # noqa: E402
from gen.mission_levels import build_level, write_levels  # noqa: E402
from gen.mission_scene import write_scene  # noqa: E402

LABEL = "assets/levels/mission/source/level07.json"

GOOD = {
    "title": "a short drive",
    "start": [0, 0, 0],
    "layout": [
        {"road": [-4, -10, 4, 33]},
        {"road": [-9.6, 33, 9.6, 39.8]},
        {"bayRow": [0, 36.5, 0], "parked": {"-2": 1, "2": 3}},
        {"checkpoint": [0, 8, 0], "width": 8, "comment": "notes are allowed on any piece"},
    ],
    "route": [[0, 3, 14], [0, 38.2, 3]],
}


def with_changes(**changes):
    data = copy.deepcopy(GOOD)
    data.update(changes)
    return data


def with_piece(piece):
    return with_changes(layout=GOOD["layout"] + [piece])


def children(level):
    return {c["name"]: c for c in level["children"]}


class GoodSourceTest(unittest.TestCase):
    def test_pieces_expand_into_the_level_the_game_loads(self):
        lv = build_level(7, GOOD, LABEL)
        level = lv.build()
        self.assertEqual(level["name"], "Level07")
        kids = children(level)
        self.assertEqual(kids["Finish"]["position"], [0, 0, 36.5])
        self.assertEqual(kids["Checkpoint1"]["components"][0]["size"], [8, 3, 1.2])
        # the two parked neighbours, in the models the source names
        parked = [c["prefab"] for c in level["children"] if c["name"].startswith("ParkedCar")]
        self.assertEqual(parked, ["prefabs/mission/parked_car1", "prefabs/mission/parked_car3"])
        # the road outline is edged without being listed in the source
        self.assertTrue(any(name.startswith("Edge") for name in kids))
        self.assertEqual(lv.route[0], {"x": 0, "z": 3, "speed": 14, "gear": "D"})

    def test_a_manoeuvre_expands_into_reverse_waypoints(self):
        data = with_changes(route=[[0, 3, 12], {"reverseArc": [-1.5, 24], "mouth": 4, "side": 1, "radius": 5.0}])
        lv = build_level(7, data, LABEL)
        gears = [w["gear"] for w in lv.route]
        self.assertEqual(gears[:4], ["D"] * 4)
        self.assertEqual(gears[-1], "R")
        self.assertEqual(lv.route[3]["speed"], 0, "the car stops before it changes to reverse")


BROKEN = [
    ("not an object", [], "one JSON object"),
    ("misspelt key", with_changes(titel="x"), 'unknown key "titel"'),
    ("no title", with_changes(title=""), '"title"'),
    ("start without yaw", with_changes(start=[0, 0]), '"start" [x, z, yaw] expects 3 numbers'),
    ("unknown edge style", with_changes(edges="fence"), '"edges": expected "barrier" or "wall"'),
    ("unknown theme", with_changes(theme="beach"), "\"theme\" must be one of \"city\""),
    ("unknown way to park", with_changes(park="sideways"), '"park" must be one of "nose-in", "reverse-in", "either"'),
    ("restart point short of a yaw", with_piece({"checkpoint": [0, 16, 0], "width": 8, "restart": [0, 18]}),
     'option "restart": expected three numbers [x, z, yaw]'),
    ("layout not a list", with_changes(layout={"road": [0, 0, 1, 1]}), '"layout" must be a list'),
    ("unknown piece", with_piece({"rood": [0, 0, 1, 1]}), 'layout[4]: unknown piece "rood"'),
    ("piece as a bare list", with_piece([0, 0, 1, 1]), "layout[4]: expected an object"),
    ("road short of a number", with_piece({"road": [0, 0, 1]}), 'layout[4]: "road" expects 4 numbers'),
    ("road with text", with_piece({"road": [0, 0, 1, "far"]}), '"road" expects 4 numbers'),
    ("misspelt option", with_piece({"cone": [1, 2], "hieght": 1}), '"cone" has no option "hieght"'),
    ("missing option", with_piece({"checkpoint": [0, 16, 0]}), '"checkpoint" needs "width"'),
    ("option of the wrong kind", with_piece({"cones": [0, 0, 3, 0], "step": "wide"}), 'option "step": expected a number'),
    ("no such car", with_piece({"parked": [0, 0, 0], "model": 9}), "expected a vehicle model 0 to 5"),
    ("car parked in the target bay", with_piece({"bayRow": [0, 50, 0], "parked": {"0": 1}}), "offset 0 is the target bay"),
    ("bay offset not a number", with_piece({"bayRow": [0, 50, 0], "parked": {"left": 1}}), "'left' is not a whole number"),
    ("side bays without a side", with_piece({"sideBays": [4, 24], "side": 0}), "expected 1 (towards +X) or -1"),
    ("no road", with_changes(layout=[{"finish": [0, 10, 0]}]), "no road"),
    ("no finish", with_changes(layout=GOOD["layout"][:2]), "no finish"),
    ("two finishes", with_piece({"finish": [0, 20, 0]}), "2 finishes; a level has one"),
    ("four checkpoints", with_changes(layout=GOOD["layout"] + [{"checkpoint": [0, z, 0], "width": 8} for z in (12, 16, 20)]),
     "4 checkpoints; a level has at most 3"),
    ("empty route", with_changes(route=[]), "no waypoints"),
    ("waypoint gear", with_changes(route=[[0, 3, 14, "N"]]), 'route[0]: gear must be "D" or "R"'),
    ("waypoint speed", with_changes(route=[[0, 3, -2]]), "route[0]: expected a speed of 0 km/h or more"),
    ("waypoint short", with_changes(route=[[0, 3]]), "route[0]: a waypoint is [x, z, kmh]"),
    ("unknown manoeuvre", with_changes(route=[[0, 3, 14], {"reverse": [0, 20]}]), 'route[1]: unknown piece "reverse"'),
    ("corner off the grid", with_changes(route=[{"corner": [3, 17.5], "from": [0, 1], "to": [1, 1], "speed": 5}]),
     'option "to": expected a heading along X or Z'),
]


class BrokenSourceTest(unittest.TestCase):
    def test_each_mistake_is_named(self):
        for name, data, fragment in BROKEN:
            with self.subTest(name):
                with self.assertRaises(SourceError) as caught:
                    build_level(7, data, LABEL)
                message = str(caught.exception)
                self.assertTrue(message.startswith(LABEL + ": "), message)
                self.assertIn(fragment, message)


class LevelCountTest(unittest.TestCase):
    """The number of parking levels is "GamePlay" in settings/levels.json:
    the level files, the scene's level list and the level buttons follow it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="curbside-levels-")
        self.inputs = os.path.join(self.dir, "in")
        self.outputs = os.path.join(self.dir, "out")
        shutil.copytree(os.path.join(kit.ASSETS, "settings"), os.path.join(self.inputs, "settings"))
        sources = os.path.join(self.inputs, "levels", "mission", "source")
        os.makedirs(sources)
        for n in (1, 2):
            shutil.copy(os.path.join(kit.ASSETS, "levels", "mission", "source", "level%02d.json" % n), sources)
        kit.set_input(self.inputs)
        kit.set_output(self.outputs)

    def tearDown(self):
        kit.set_input(kit.ASSETS)
        kit.set_output(kit.ASSETS)
        shutil.rmtree(self.dir)

    def ask_for(self, count):
        path = os.path.join(self.inputs, "settings", "levels.json")
        with open(path) as f:
            counts = json.load(f)
        counts["GamePlay"] = count
        with open(path, "w") as f:
            json.dump(counts, f)

    def output(self, rel):
        with open(os.path.join(self.outputs, rel)) as f:
            return json.load(f)

    def test_levels_scene_and_buttons_follow_the_count(self):
        self.ask_for(2)
        write_levels()
        write_scene()
        write_frontend()
        made = sorted(os.listdir(os.path.join(self.outputs, "levels", "mission")))
        self.assertEqual(made, ["level01.json", "level02.json", "routes"])
        game = next(o for o in self.output("scenes/GamePlay.json")["objects"] if o["name"] == "GameController")
        self.assertEqual(game["components"][0]["Allevels"][-1], "GameData/Levels/Level02")
        canvas = next(o for o in self.output("scenes/LevelSelection.json")["objects"] if o["name"] == "Canvas")
        parking = next(c for c in canvas["children"] if c["name"] == "ParkingList")
        self.assertEqual([b["name"] for b in parking["children"]], ["Level1", "Level2"])

    def test_a_count_beyond_the_sources_names_the_missing_one(self):
        self.ask_for(3)
        with self.assertRaises(SourceError) as caught:
            write_levels()
        message = str(caught.exception)
        self.assertIn("assets/levels/mission/source/level03.json: missing", message)
        self.assertIn("asks for 3 levels", message)

    def test_a_count_that_is_not_a_number_is_named(self):
        self.ask_for("twenty")
        with self.assertRaises(SourceError) as caught:
            write_levels()
        self.assertIn('assets/settings/levels.json: "GamePlay" must be a whole number', str(caught.exception))


if __name__ == "__main__":
    unittest.main()
