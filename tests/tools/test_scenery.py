"""The scenery around every shipped parking and mode-two level: it stands
clear of the roads a car drives on, and a level's theme shows in its ground
and pieces."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools"))

import math  # noqa: E402

from gen import kit  # noqa: E402
from gen import modetwo_levels  # noqa: E402
from gen import route_levels  # noqa: E402
from gen.kit import SourceError  # noqa: E402
from gen.mission_levels import build_level, load_source, source_name  # noqa: E402
from gen.scenery import FOOTPRINT, THEMES  # noqa: E402

# The longest reach of a scenery piece past its origin towards a road: a lamp's
# arm, a tree's crown.
REACH = 1.2


def walk(node):
    for child in node.get("children", []):
        yield child
        yield from walk(child)


def scenery_of(level):
    return next(c for c in level["children"] if c["name"] == "Scenery")["children"]


class SceneryTest(unittest.TestCase):
    def assert_clear(self, where, level, rects):
        for piece in scenery_of(level):
            x, _, z = piece["position"]
            inside = [r for r in rects if r[0] - REACH < x < r[2] + REACH and r[1] - REACH < z < r[3] + REACH]
            self.assertEqual(inside, [], "%s: %s at %s is on a road" % (where, piece["name"], [x, z]))

    def test_scenery_stands_clear_of_every_road(self):
        for n in range(1, kit.level_count("GamePlay") + 1):
            lv = build_level(n, load_source(n), "assets/" + source_name(n))
            self.assert_clear("parking level %d" % n, lv.build(), [r for rects in lv.roads.values() for r in rects])

    def test_every_mode_two_level_has_a_setting_clear_of_its_paving(self):
        themes = set()
        for n in range(1, kit.level_count("ModeTwo") + 1):
            src = modetwo_levels.read_source(n)
            level, _ = modetwo_levels.build_level(n, src, "level%02d" % n)
            self.assertTrue(scenery_of(level), "mode-two level %d has no scenery" % n)
            self.assert_clear("mode-two level %d" % n, level, src["paved"])
            themes.add(next(c for c in level["children"] if c["name"] == "Ground")["components"][0]["color"][0])
        self.assertGreater(len(themes), 2, "the mode-two levels all look alike")

    def test_no_building_stands_beside_one_of_its_colour_and_car_parks_run_on(self):
        """Walls of one colour side by side read as one long block; a car
        park's slices with gaps read as a row of scaffolds."""
        for n in range(1, kit.level_count("GamePlay") + 1):
            lv = build_level(n, load_source(n), "assets/" + source_name(n))
            before = None
            for piece in scenery_of(lv.build()):
                kind = piece["prefab"].rsplit("/", 1)[1]
                if kind not in FOOTPRINT:
                    continue
                colour = piece["components"][0]["color"]
                if kind == "deck" and before and before[0] == "deck" and before[1] == colour:
                    gap = math.dist(before[2], piece["position"])
                    if gap < 3 * FOOTPRINT["deck"][0]:   # the next slice of the same run
                        self.assertAlmostEqual(gap, FOOTPRINT["deck"][0], 3, "level %d: %s" % (n, piece["name"]))
                elif before:
                    self.assertNotEqual(colour, before[1], "level %d: %s" % (n, piece["name"]))
                before = (kind, colour, piece["position"])

    def test_route_buildings_face_the_road_they_line(self):
        for n in range(1, kit.level_count("GamePlayNewP") + 1):
            lv, _, root = route_levels.build(n)
            houses = [c for c in walk(root) if c.get("name", "").startswith(("House", "Shed"))]
            self.assertTrue(houses, "route level %d has no buildings" % n)
            for house in houses:
                x, _, z = house["position"]
                yaw = math.radians(house["rotation"][1])
                ahead = lv.line.distance_to(x + math.sin(yaw), z + math.cos(yaw))
                self.assertLess(ahead, lv.line.distance_to(x, z), "route level %d: %s" % (n, house["name"]))

    def test_an_unknown_theme_is_named(self):
        source = dict(modetwo_levels.read_source(1), theme="moon")
        with self.assertRaisesRegex(SourceError, 'level01: "theme" must be one of "city"'):
            modetwo_levels.build_level(1, source, "level01")

    def test_a_chosen_theme_sets_ground_and_pieces(self):
        source = dict(load_source(1), theme="winter")
        level = build_level(1, source, "level01").build()
        ground = next(c for c in level["children"] if c["name"] == "Ground")
        self.assertEqual(ground["components"][0]["color"], THEMES["winter"]["ground"])
        prefabs = {p["prefab"] for p in scenery_of(level)}
        self.assertIn("prefabs/scenery/pine_snow", prefabs)
        self.assertNotIn("prefabs/scenery/tree", prefabs)


if __name__ == "__main__":
    unittest.main()
