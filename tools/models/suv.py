"""The suv of the garage: run `blender -b --factory-startup -P tools/models/suv.py`
to write assets/models/suv.glb. Its shape lines are in carkit.SHAPES["SUV"]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import carkit  # noqa: E402

carkit.main("SUV")
