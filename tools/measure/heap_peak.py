#!/usr/bin/env python3
"""The game's peak heap while a car drives through level 9 of "GamePlay"
(its heaviest parking level), headless and in a window under Xvfb with
Mesa's software renderer, measured with heaptrack.

    tools/measure/heap_peak.py [--runs 3] [--frames 300] [--only headless|windowed] [--first-start]
                               [--sound] [--cores 0,1] [--binary build/curbside] [--breakdown] [--keep DIR]

Each run starts the game on the level, lets it settle for 30 frames, holds
the gas for --frames frames and quits. The figure printed is heaptrack's
peak heap (megabytes of 10^6 bytes), the median of --runs runs with the
lowest and highest beside it. A machine under Xvfb usually has no sound
device, so the windowed game runs silent; --sound gives it SDL's dummy
device, so that the sounds are made and kept as on a player's machine.
--cores pins the game to those cores (as `taskset -c`): the software
renderer starts as many workers as the game may use, and a loaded machine
makes it draw the view smaller through a target of its own, which holds
megabytes more; CURBSIDE_RENDER_SCALE=1 in the environment rules that
out when comparing two builds. The runs share one folder for the saved progress, so the first windowed
run compiles its shader programs and the later ones load those it kept
(as a player's second start does): the median of three is a later run's.
--first-start gives each run a folder of its own instead, so that every run
is a player's first: no kept programs, no record of checked levels.
--breakdown adds, for the last run of each
kind, what was alive at the peak, grouped by the part of the game that
asked for it. Needs heaptrack, xvfb-run and a built game (`tools/setup.sh
heap` installs heaptrack and runs this)."""
import argparse
import collections
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PEAK = re.compile(r"^peak heap memory consumption: ([0-9.]+)([KMG]?)$", re.MULTILINE)
UNITS = {"": 1e-6, "K": 1e-3, "M": 1.0, "G": 1e3}


def commands(frames):
    lines = [{"cmd": "frames", "n": 30},
             {"cmd": "drive", "gas": 1, "brake": 0, "steer": 0},
             {"cmd": "frames", "n": frames},
             {"cmd": "vehicle"},
             {"cmd": "quit"}]
    return "".join(json.dumps(line) + "\n" for line in lines)


def game_command(binary, kind, prefs):
    game = [binary, "--automate", "--prefs", prefs, "--scene", "GamePlay", "--level", "9"]
    if kind == "headless":
        return game[:1] + ["--headless"] + game[1:]
    return game


def run_once(binary, kind, frames, work, index, sound, cores, first_start):
    """One measured run; returns the heaptrack data file."""
    out = os.path.join(work, "%s-%d" % (kind, index))
    prefs_dir = os.path.join(work, "first-%s-%d" % (kind, index)) if first_start else work
    os.makedirs(prefs_dir, exist_ok=True)
    prefs = os.path.join(prefs_dir, "prefs-%s-%d.sqlite" % (kind, index))
    cmd = ["heaptrack", "-o", out] + game_command(binary, kind, prefs)
    if cores:
        cmd = ["taskset", "-c", cores] + cmd
    env = dict(os.environ)
    if kind == "windowed":
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + cmd
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        if sound:
            env["SDL_AUDIODRIVER"] = "dummy"
    result = subprocess.run(cmd, input=commands(frames), capture_output=True, text=True, env=env, timeout=600)
    answers = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
    if result.returncode != 0 or len(answers) != 5 or not all(a.get("ok") for a in answers):
        sys.exit("%s run failed (exit %d):\n%s%s" % (kind, result.returncode, result.stdout[-2000:], result.stderr[-2000:]))
    return out + ".zst"


def peak_megabytes(data):
    text = subprocess.run(["heaptrack_print", "-f", data, "--print-peaks=0", "--print-allocators=0",
                           "--print-temporary=0", "--print-leaks=0"], capture_output=True, text=True).stdout
    match = PEAK.search(text)
    if not match:
        sys.exit("heaptrack_print gave no peak for " + data)
    return float(match.group(1)) * UNITS[match.group(2)]


def owner(stack):
    """Who asked for it: the innermost two of the game's own frames
    ("caller > callee"), or the library frame when none is ours."""
    frames = [re.sub(r"\(.*$", "", f.replace("(anonymous namespace)", "{anon}")) for f in stack.split(";") if f]
    ours = [f for f in frames if f.startswith("cs::")]
    if not ours:
        return frames[-1] if frames else "?"
    return " > ".join(ours[-2:])


def breakdown(data, work, limit=25):
    stacks = os.path.join(work, "peak.stacks")
    subprocess.run(["heaptrack_print", "-f", data, "--print-peaks=0", "--print-allocators=0", "--print-temporary=0",
                    "--flamegraph-cost-type", "peak", "-F", stacks], capture_output=True, text=True)
    totals = collections.Counter()
    with open(stacks) as lines:
        for line in lines:
            stack, _, count = line.rstrip("\n").rpartition(" ")
            if stack:
                totals[owner(stack)] += int(count)
    for name, count in totals.most_common(limit):
        print("    %7.2f  %s" % (count / 1e6, name[:100]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "curbside"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--only", choices=["headless", "windowed"])
    parser.add_argument("--sound", action="store_true", help="windowed runs open a (dummy) sound device")
    parser.add_argument("--first-start", action="store_true",
                        help="each run starts with nothing kept: no programs, no record of checked levels")
    parser.add_argument("--cores", help="pin the game to these cores, as taskset -c takes them (0,1)")
    parser.add_argument("--breakdown", action="store_true")
    parser.add_argument("--keep", help="keep heaptrack's data files in this folder")
    args = parser.parse_args()
    for tool in ("heaptrack", "heaptrack_print", "xvfb-run") + (("taskset",) if args.cores else ()):
        if not shutil.which(tool):
            sys.exit("%s is missing: apt-get install -y heaptrack xvfb xauth" % tool)
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game at %s: build it first" % args.binary)
    work = args.keep or tempfile.mkdtemp(prefix="curbside-heap-")
    os.makedirs(work, exist_ok=True)
    try:
        for kind in [args.only] if args.only else ["headless", "windowed"]:
            peaks = []
            for i in range(max(1, args.runs)):
                data = run_once(args.binary, kind, args.frames, work, i, args.sound, args.cores, args.first_start)
                peaks.append(peak_megabytes(data))
            label = kind + (" with sound" if kind == "windowed" and args.sound else "") + \
                (" first start" if args.first_start else "")
            print("%-20s peak heap %.2f MB (%d runs: %.2f to %.2f)" %
                  (label, statistics.median(peaks), len(peaks), min(peaks), max(peaks)), flush=True)
            if args.breakdown:
                breakdown(data, work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
