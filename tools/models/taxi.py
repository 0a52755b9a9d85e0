"""The taxi of the garage: run `blender -b --factory-startup -P tools/models/taxi.py`
to write assets/models/taxi.glb. Its shape lines are in carkit.SHAPES["Taxi"]."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import carkit  # noqa: E402

carkit.main("Taxi")
