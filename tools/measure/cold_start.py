#!/usr/bin/env python3
"""Cold start: the wall time from starting the game to the end of the main
menu's first frame, in a window under Xvfb on Mesa's software renderer,
pinned to two cores.

    tools/measure/cold_start.py [--runs 5] [--cores 0,1] [--sound] [--scene MainMenu]
                                [BINARY ...]

Each run starts BINARY (default build/curbside) with `--automate --scene
MainMenu`, asks for one frame through the automation protocol and takes the
time its answer arrives: the process, the window and GL context, the
preferences, the scene's load and one drawn and presented frame, measured
from outside the game. Several binaries (a build of an older commit beside
this one) are run in turn, run by run, so that a machine whose speed drifts
slows them alike. Every binary keeps its own saved progress across its runs,
as a player's does; one run before the measured ones fills it and the disk
cache. One Xvfb server serves every run, so its start is not counted.
A machine under Xvfb usually has no sound device, so the game starts
silent; --sound gives it SDL's dummy device, so that the sounds are made
as on a player's machine. Prints each binary's median, lowest and highest
in milliseconds."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def start_xvfb():
    """A private Xvfb at 1280x720; returns the process and its display name."""
    if not shutil.which("Xvfb"):
        sys.exit("needs Xvfb (apt-get install xvfb)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def one_start(binary, scene, prefs, env, cores):
    """Milliseconds from the game's start to the answer after its first frame."""
    cmd = [binary, "--automate", "--prefs", prefs, "--scene", scene]
    if cores:
        cmd = ["taskset", "-c", cores] + cmd
    began = time.perf_counter()
    game = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            env=env, text=True, bufsize=1)
    game.stdin.write(json.dumps({"cmd": "frames", "n": 1}) + "\n")
    game.stdin.flush()
    answer = game.stdout.readline()
    elapsed = (time.perf_counter() - began) * 1000.0
    if not answered_ok(answer):
        # A game that died has closed its input: asking it to quit would
        # only hide why it stopped behind a broken pipe.
        game.kill()
        game.communicate()
        sys.exit("%s: no answer to its first frame (exit %s): %r" % (binary, game.returncode, answer))
    game.stdin.write(json.dumps({"cmd": "quit"}) + "\n")
    game.stdin.flush()
    try:
        game.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        game.kill()
        game.communicate()
        sys.exit("%s: did not quit within a minute of being asked" % binary)
    return elapsed


def answered_ok(answer):
    """Whether a protocol answer line says ok."""
    try:
        return bool(json.loads(answer).get("ok"))
    except (ValueError, AttributeError):
        return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binaries", nargs="*", default=[os.path.join(ROOT, "build", "curbside")])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cores", default="0,1", help="taskset's core list; empty for none")
    parser.add_argument("--scene", default="MainMenu")
    parser.add_argument("--sound", action="store_true", help="open SDL's dummy sound device")
    args = parser.parse_args()
    server, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="cold-start-")
    try:
        env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
        if args.sound:
            env["SDL_AUDIODRIVER"] = "dummy"
        prefs = {b: os.path.join(work, "prefs-%d" % i, "prefs.sqlite") for i, b in enumerate(args.binaries)}
        for binary in args.binaries:
            os.makedirs(os.path.dirname(prefs[binary]))
            one_start(binary, args.scene, prefs[binary], env, args.cores)
        times = {b: [] for b in args.binaries}
        for _ in range(args.runs):
            for binary in args.binaries:
                times[binary].append(one_start(binary, args.scene, prefs[binary], env, args.cores))
        sound = "with a dummy sound device" if args.sound else "silent"
        print("cold start to the first frame of %s, %s, cores %s, %d runs:" % (args.scene, sound, args.cores or "all", args.runs))
        for binary in args.binaries:
            t = times[binary]
            print("  %-50s median %6.1f ms  (%.1f to %.1f)  runs: %s" % (
                binary, statistics.median(t), min(t), max(t), " ".join("%.0f" % x for x in t)))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
