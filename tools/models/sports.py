"""The sports of the garage: run `blender -b --factory-startup -P tools/models/sports.py`
to write assets/models/sports.glb. Its shape lines are in carkit.SHAPES["Sports"]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import carkit  # noqa: E402

carkit.main("Sports")
