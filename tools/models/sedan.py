"""The sedan of the garage: run `blender -b --factory-startup -P tools/models/sedan.py`
to write assets/models/sedan.glb. Its shape lines are in carkit.SHAPES["Sedan"]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import carkit  # noqa: E402

carkit.main("Sedan")
