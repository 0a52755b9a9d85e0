#!/usr/bin/env python3
"""Screenshots of every screen of the game at the screen shapes it runs on,
taken from a windowed run under Xvfb through the automation protocol.

    tools/screenshots.py OUT_DIR [--shapes 16x9,4x3,20x9] [--only NAME,...]

Each screen is reached the way a player would reach it (buttons pressed,
time run), with a fresh saved-progress file per screen, and written as
OUT_DIR/<screen>-<shape>.png. Needs xvfb-run and a built build/curbside."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHAPES = {"16x9": (1280, 720), "4x3": (1024, 768), "20x9": (1600, 720), "9x16": (720, 1280),
          "16x9-1080": (1920, 1080), "20x9-1080": (2400, 1080)}


class Game:
    """One windowed run of the game, driven line by line."""

    def __init__(self, size, scene, prefs, extra=()):
        w, h = size
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % (w, h), os.path.join(ROOT, "build", "curbside"),
               "--automate", "--prefs", prefs, "--window", "%dx%d" % (w, h), "--scene", scene] + list(extra)
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1"))

    def send(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError("%s: %s" % (command, answer.get("error")))
        return answer

    def close(self):
        try:
            self.send(cmd="quit")
        finally:
            self.proc.wait(timeout=30)


def step(g, seconds):
    g.send(cmd="step", seconds=seconds)


def press(g, path, wait=0.3):
    g.send(cmd="press", path=path)
    step(g, wait)


# Each screen: the scene to start on, saved keys to write first, and the
# steps that bring it up.
SCREENS = {
    "splash": ("Splash", {}, lambda g: step(g, 1.0)),
    "main-menu": ("Splash", {"permission": ("int", 1)}, lambda g: (step(g, 1.0), g.send(cmd="load", scene="MainMenu"),
                                                                   step(g, 0.5))),
    "settings": ("MainMenu", {"control": ("int", 1)}, lambda g: (step(g, 0.3), press(g, "Canvas/MainPanel/Settings"))),
    "daily-reward": ("MainMenu", {}, lambda g: (step(g, 0.3), press(g, "Canvas/MainPanel/Daily"),
                                                press(g, "Canvas/DailyPanel/Card/Day1"))),
    "free-cash": ("MainMenu", {"fb": ("int", 1)}, lambda g: (step(g, 0.3), press(g, "Canvas/MainPanel/FreeCash"))),
    "modes": ("MainMenu", {}, lambda g: (step(g, 0.3), press(g, "Canvas/MainPanel/Modes"))),
    "exit": ("MainMenu", {}, lambda g: (step(g, 0.3), press(g, "Canvas/MainPanel/Exit"))),
    "garage": ("carselection", {"Total_Cash": ("int", 2147483647)}, lambda g: (step(g, 0.3),
                                                                               press(g, "Canvas/Right", 1.0))),
    "garage-bought": ("carselection", {"Total_Cash": ("int", 5000)},
                      lambda g: (step(g, 0.3), press(g, "Canvas/Right"), press(g, "Canvas/Buy", 1.0))),
    "garage-owned": ("carselection", {}, lambda g: step(g, 1.0)),
    "levels": ("LevelSelection", {"Lv1": ("int", 1), "Lv2": ("int", 1), "ModeOneLevelOpen": ("int", 3),
                                  "StarsLv1": ("int", 3), "StarsLv2": ("int", 2)}, lambda g: step(g, 0.5)),
    "route-levels": ("LevelSelection", {"Lv011": ("int", 1), "StarsRtLv1": ("int", 2), "ModetwoLevelOpen": ("int", 2),
                                        "StarsM2Lv1": ("int", 3)},
                     lambda g: (step(g, 0.5), press(g, "Canvas/RouteTab", 0.5))),
    "driving": ("GamePlay", {"CurrentLevel": ("int", 8)}, lambda g: step(g, 6.0)),
    "parking-15": ("GamePlay", {"CurrentLevel": ("int", 15)}, lambda g: step(g, 6.0)),
    "gravel-yard": ("GamePlay", {"CurrentLevel": ("int", 3)}, lambda g: (step(g, 4.5), drive_on(g, 0.7, 2.2))),
    "countdown": ("GamePlay", {"CurrentLevel": ("int", 2)}, lambda g: step(g, 0.5)),
    "pause": ("GamePlay", {"CurrentLevel": ("int", 3)}, lambda g: (step(g, 4.5), press(g, "DrivingUI/PauseButton", 2.0))),
    "complete": ("GamePlay", {"CurrentLevel": ("int", 5)}, lambda g: (step(g, 20.0), park_on(g, "complete"), step(g, 7.0))),
    "complete-confetti": ("GamePlay", {"CurrentLevel": ("int", 5)},
                          lambda g: (step(g, 20.0), park_on(g, "complete"), step(g, 2.0))),
    "fail": ("GamePlay", {"CurrentLevel": ("int", 4)},
             lambda g: (step(g, 4.5), press(g, "DrivingUI/PauseButton", 2.0), press(g, "Panels/PausePanel/Card/GiveUp", 3.0))),
    "precision": ("ModeTwo", {"ModeTwoLevel": ("int", 1)}, lambda g: step(g, 5.0)),
    "precision-pause": ("ModeTwo", {"ModeTwoLevel": ("int", 1)},
                        lambda g: (step(g, 5.0), press(g, "DrivingUI/PauseButton", 2.0))),
    "front-mirror": ("GamePlay", {"CurrentLevel": ("int", 2)}, lambda g: (step(g, 4.5), close_in(g))),
    "action-shot": ("GamePlay", {"CurrentLevel": ("int", 1)}, lambda g: (step(g, 4.5), action_shot(g))),
    "route": ("GamePlayNewP", {"CurrentLevelP": ("int", 1)}, lambda g: step(g, 5.0)),
    "route-pause": ("GamePlayNewP", {"CurrentLevelP": ("int", 1), "control": ("int", 1)},
                    lambda g: (step(g, 5.0), press(g, "DrivingUI/PauseButton", 2.0))),
    "precision-complete": ("ModeTwo", {"ModeTwoLevel": ("int", 1), "StarsM2Lv1": ("int", 1)},
                           lambda g: (step(g, 5.0), park_on(g, "cubeup"), step(g, 6.0))),
    "precision-confetti": ("ModeTwo", {"ModeTwoLevel": ("int", 1)},
                           lambda g: (step(g, 5.0), park_on(g, "cubeup"), step(g, 4.6))),
    "route-complete": ("GamePlayNewP", {"CurrentLevelP": ("int", 1)},
                       lambda g: (step(g, 12.0), park_on(g, "complete"), step(g, 2.0),
                                  press(g, "Panels/RouteComplete/Continue", 0.5))),
    "route-confetti": ("GamePlayNewP", {"CurrentLevelP": ("int", 1)},
                       lambda g: (step(g, 12.0), park_on(g, "complete"), step(g, 2.5))),
}


def close_in(g):
    """Creeps forward until the front mirror opens on what lies ahead, then
    stops short of it."""
    car = g.send(cmd="vehicle")["path"]
    g.send(cmd="drive", gas=0.5, brake=0, steer=0)
    for _ in range(60):
        step(g, 0.1)
        if g.send(cmd="object", path=car + "/FrontMirror")["activeInHierarchy"]:
            break
    g.send(cmd="drive", gas=0, brake=1, steer=0)
    step(g, 0.3)


def drive_on(g, gas, seconds):
    """Drives straight on at that much gas for a while, and keeps going."""
    g.send(cmd="drive", gas=gas, brake=0, steer=0)
    step(g, seconds)


def action_shot(g):
    """Moves the car onto the level's action-shot trigger and lets the slow
    cut begin."""
    car = g.send(cmd="vehicle")["path"]
    g.send(cmd="move", path=car, position=[0, 0.2, 22])
    step(g, 0.4)


def park_on(g, tag):
    """Sets the car down, braked, in the pose of the finish that holds the
    first trigger with the tag: the parking bay, the precision bay framed by
    its cubes, or a route's finish line. Set in place rather than dropped on
    a trigger, it touches no barrier, cone or parked car on the way, so the
    level is won as a player would win it."""
    paths = g.send(cmd="find", tag=tag)["paths"]
    finish = g.send(cmd="object", path=paths[0].rsplit("/", 1)[0])
    car = g.send(cmd="vehicle")["path"]
    x, y, z = finish["position"]
    g.send(cmd="move", path=car, position=[x, y + 0.3, z], rotation=finish["rotation"])
    g.send(cmd="drive", gas=0, brake=1, steer=0)


def shoot(name, shape, out):
    scene, keys, steps = SCREENS[name]
    with tempfile.TemporaryDirectory() as tmp:
        g = Game(SHAPES[shape], scene, os.path.join(tmp, "prefs.sqlite"))
        try:
            for key, (kind, value) in keys.items():
                g.send(cmd="setpref", key=key, type=kind, value=value)
            if keys:
                g.send(cmd="load", scene=scene)
            steps(g)
            g.send(cmd="screenshot", path=os.path.join(out, "%s-%s.png" % (name, shape)))
            step(g, 0.1)
        finally:
            g.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--shapes", default="16x9,4x3,20x9")
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    names = args.only.split(",") if args.only else list(SCREENS)
    failed = 0
    for name in names:
        for shape in args.shapes.split(","):
            try:
                shoot(name, shape, args.out)
                print("%s-%s.png" % (name, shape))
            except Exception as e:  # one screen failing still leaves the others
                failed += 1
                print("%s at %s: %s" % (name, shape, e), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
