"""Route level sources: a good one expands into a level with its stop
points, coins, hazards and finish, and each mistake a designer makes gets
one message naming the file and the entry."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools"))

from gen.kit import SourceError  # noqa: E402
from gen.route_levels import build, reference_drive  # noqa: E402

LABEL = "assets/levels/route/source/level07.json"

GOOD = {
    "title": "a short street",
    "width": 9,
    "path": [[0, 0], [0, 90], [60, 90]],
    "stops": [{"at": 40, "kind": "crossing"}],
    "coins": [[10, 30, 5]],
    "hazards": [{"at": 60, "offset": 2.9, "kind": "cones"}],
}


def with_changes(**changes):
    data = copy.deepcopy(GOOD)
    data.update(changes)
    return data


def tagged(root, tag):
    return [c for c in root["children"] if c.get("tag") == tag]


class GoodSourceTest(unittest.TestCase):
    def test_a_source_expands_into_what_the_route_car_meets(self):
        lv, src, root = build(7, GOOD)
        self.assertEqual(root["name"], "Route07")
        self.assertFalse(root["active"])
        self.assertEqual(len(tagged(root, "Finish")), 1)
        self.assertEqual(len(tagged(root, "coin")), 5)
        self.assertEqual(lv.coin_count, 5)
        self.assertEqual(len(tagged(root, "obstacles")), 3, "a group of three cones")
        finish = [c for c in root["children"] if c["name"] == "FinishLine"][0]
        self.assertEqual(sorted(k.get("tag") for k in finish["children"] if k.get("tag")), ["Complete", "complete"])

    def test_the_reference_drive_stops_at_each_stop_point_and_runs_past_the_finish(self):
        lv, src, _ = build(7, GOOD)
        drive = reference_drive(lv, src)
        stops = [w for w in drive if w["speed"] == 0]
        self.assertEqual(len(stops), 1)
        self.assertAlmostEqual(stops[0]["z"], 41.0, places=1)
        self.assertGreater(drive[-1]["x"], 60, "on past the finish line")

    def test_a_zone_brings_its_sub_level_hidden_and_its_coins_are_not_the_roads(self):
        lv, _, root = build(7, with_changes(zone={"n": 2, "at": 25, "side": 1}))
        names = {c["name"]: c for c in root["children"]}
        self.assertEqual(names["Zone2"]["tag"], "level2")
        self.assertFalse(names["SubLevel2"]["active"])
        self.assertEqual(lv.coin_count, 5)


BROKEN = [
    ("no title", with_changes(title=""), "title: a level needs a title"),
    ("start away from the car", with_changes(path=[[5, 0], [5, 90]]), "path: the road starts at [0, 0] heading +Z"),
    ("corners too close", with_changes(path=[[0, 0], [0, 90], [10, 90]]), "path[2]: corners closer than 20 m"),
    ("road crossing itself", with_changes(path=[[0, 0], [0, 120], [60, 120], [60, 40], [-40, 40]]),
     "path: the road comes back within"),
    ("unknown stop", with_changes(stops=[{"at": 40, "kind": "traffic light"}]), 'stops[0].kind: must be one of "gate"'),
    ("stop past the finish", with_changes(stops=[{"at": 150, "kind": "gate"}]), "stops[0]: at 150 m is past the finish"),
    ("hazard on the clean line", with_changes(hazards=[{"at": 60, "offset": 1.0, "kind": "roadworks"}]),
     "hazards[0]: the clean line passes"),
    ("hazard off the road", with_changes(width=8, hazards=[{"at": 60, "offset": 4.5, "kind": "crates"}]),
     "hazards[0]: stands off the road"),
    ("unknown hazard", with_changes(hazards=[{"at": 60, "offset": 3, "kind": "cows"}]), "hazards[0].kind: must be one of"),
    ("coin run backwards", with_changes(coins=[[30, 10, 5]]), "coins[0]: the run ends before it starts"),
    ("coin run short", with_changes(coins=[[10, 30]]), "coins[0]: a coin run is [from, to, step]"),
    ("bridge round a corner", with_changes(hazards=[], rises=[{"from": 60, "to": 120, "height": 2, "kind": "bridge"}]),
     "rises[0]: must lie on one straight stretch"),
    ("bridge too short", with_changes(rises=[{"from": 10, "to": 30, "height": 2, "kind": "bridge"}]),
     "rises[0]: too short for its ramps"),
    ("stop on a bridge", with_changes(rises=[{"from": 10, "to": 70, "height": 2, "kind": "bridge"}]),
     "stops[0]: at 40 m is on a bridge or a ramp"),
    ("line off the road", with_changes(hazards=[], line=[[20, 4]]), "line[0]: the clean line leaves the road"),
    ("line wide in a turn", with_changes(hazards=[], line=[[60, 2], [120, 2]]), "line: the clean line is 2.0 m off the centre in the turn"),
    ("width as text", with_changes(width="wide"), "width: expected a number, got str"),
    ("zone number", with_changes(zone={"n": 6, "at": 20}), "zone.n: 6 is out of range"),
]


class BrokenSourceTest(unittest.TestCase):
    def test_each_mistake_is_named(self):
        for name, data, fragment in BROKEN:
            with self.subTest(name):
                with self.assertRaises(SourceError) as caught:
                    build(7, data)
                message = str(caught.exception)
                self.assertTrue(message.startswith(LABEL + ": "), message)
                self.assertIn(fragment, message)


if __name__ == "__main__":
    unittest.main()
