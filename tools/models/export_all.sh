#!/usr/bin/env bash
# Re-exports every model under assets/models/ from its Blender script. A
# content tool only: the game builds and plays from the committed .glb files.
#   apt-get install -y --no-install-recommends blender python3-numpy
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for car in hatchback sedan taxi suv van sports; do
  blender -b --factory-startup -P "$here/$car.py" >/dev/null
done
blender -b --factory-startup -P "$here/scenery.py" >/dev/null
ls -1 "$here/../../assets/models"
