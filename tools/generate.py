#!/usr/bin/env python3
"""Writes every generated asset of Curbside: the vehicles, the mission props,
the parking levels with their reference routes, the scene "GamePlay", the
mode-two levels, routes and scene "ModeTwo", the route levels with their
reference drives and the scene "GamePlayNewP", and the front-end scenes.

    python3 tools/generate.py              (rewrites the files under assets/)
    python3 tools/generate.py --out DIR    (writes them under DIR instead)

Only the Python standard library is needed.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gen import kit  # noqa: E402
from gen.frontend import write_frontend  # noqa: E402
from gen.mission_levels import write_levels  # noqa: E402
from gen.mission_scene import write_scene  # noqa: E402
from gen.modetwo_levels import write_modetwo_levels  # noqa: E402
from gen.modetwo_scene import write_modetwo_scene  # noqa: E402
from gen.props import write_props  # noqa: E402
from gen.route_levels import write_route_levels  # noqa: E402
from gen.route_scene import write_route_scene  # noqa: E402
from gen.scenery import write_scenery  # noqa: E402
from gen.vehicles import write_vehicles  # noqa: E402


# Every generator, in the order they run; a new module adds its writer here.
WRITERS = [write_vehicles, write_props, write_scenery, write_levels, write_scene, write_modetwo_levels,
           write_modetwo_scene, write_route_levels, write_route_scene, write_frontend]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="folder to write into instead of assets/")
    args = parser.parse_args(argv)
    if args.out:
        kit.set_output(os.path.abspath(args.out))
    try:
        for writer in WRITERS:
            writer()
    except kit.SourceError as e:
        print("generate.py: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
