"""The hatchback of the garage: run `blender -b --factory-startup -P tools/models/hatchback.py`
to write assets/models/hatchback.glb. Its shape lines are in carkit.SHAPES["Hatchback"]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import carkit  # noqa: E402

carkit.main("Hatchback")
