"""The scenery around every shipped parking level: it stands clear of the
roads a car drives on, and a level's theme shows in its ground and pieces."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools"))

from gen import kit  # noqa: E402
from gen.mission_levels import build_level, load_source, source_name  # noqa: E402
from gen.scenery import THEMES  # noqa: E402

# The longest reach of a scenery piece past its origin towards a road: a lamp's
# arm, a tree's crown.
REACH = 1.2


def scenery_of(level):
    return next(c for c in level["children"] if c["name"] == "Scenery")["children"]


class SceneryTest(unittest.TestCase):
    def test_scenery_stands_clear_of_every_road(self):
        for n in range(1, kit.level_count("GamePlay") + 1):
            lv = build_level(n, load_source(n), "assets/" + source_name(n))
            rects = [r for rects in lv.roads.values() for r in rects]
            for piece in scenery_of(lv.build()):
                x, _, z = piece["position"]
                inside = [r for r in rects if r[0] - REACH < x < r[2] + REACH and r[1] - REACH < z < r[3] + REACH]
                self.assertEqual(inside, [], "level %d: %s at %s is on a road" % (n, piece["name"], [x, z]))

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
