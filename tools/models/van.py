"""The van of the garage: run `blender -b --factory-startup -P tools/models/van.py`
to write assets/models/van.glb. Its shape lines are in carkit.SHAPES["Van"]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import carkit  # noqa: E402

carkit.main("Van")
