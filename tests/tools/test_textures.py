"""The ground textures: the committed PNGs are what tools/textures/make_textures.py
makes now, and their patterns run on across the edges so that a road laid with
them shows no seam every few metres."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "textures"))

import make_textures  # noqa: E402


class TexturesTest(unittest.TestCase):
    def test_committed_textures_are_current(self):
        with tempfile.TemporaryDirectory() as out:
            make_textures.main(["--out", out])
            for name in sorted(make_textures.TEXTURES):
                with self.subTest(texture=name):
                    with open(os.path.join(out, name + ".png"), "rb") as fresh, \
                            open(os.path.join(make_textures.OUT, name + ".png"), "rb") as committed:
                        self.assertEqual(fresh.read(), committed.read(),
                                         "assets/textures/%s.png is stale: run tools/textures/make_textures.py" % name)

    def test_noise_runs_on_across_the_edges(self):
        noise = make_textures.Noise(5)
        for v in (0.0, 0.3, 0.77):
            with self.subTest(v=v):
                self.assertAlmostEqual(noise.octaves(1.0 - 1e-9, v, 4, 4), noise.octaves(0.0, v, 4, 4), places=5)
                self.assertAlmostEqual(noise.octaves(v, 1.0 - 1e-9, 4, 4), noise.octaves(v, 0.0, 4, 4), places=5)


if __name__ == "__main__":
    unittest.main()
