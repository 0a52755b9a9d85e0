#!/usr/bin/env python3
"""Fails when the committed generated assets are not what tools/generate.py
makes now: a hand edit of a generated file, or a source or generator change
whose output was not regenerated and committed.

    python3 tests/tools/check_generated.py      (exit 0: all current)
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")


def files_under(folder):
    out = set()
    for base, _, names in os.walk(folder):
        for name in names:
            out.add(os.path.relpath(os.path.join(base, name), folder).replace(os.sep, "/"))
    return out


def says_generated(path):
    """A committed file that claims to be generated (its first entry is "generated")."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError):
        return False
    return isinstance(data, dict) and next(iter(data), None) == "generated"


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def main():
    with tempfile.TemporaryDirectory(prefix="curbside-gen-") as out:
        run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate.py"), "--out", out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print("tools/generate.py failed:\n" + run.stdout + run.stderr)
            return 1
        fresh = files_under(out)
        changed = sorted(rel for rel in fresh
                         if not os.path.exists(os.path.join(ASSETS, rel))
                         or not same_bytes(os.path.join(out, rel), os.path.join(ASSETS, rel)))
        stale = sorted(rel for rel in files_under(ASSETS) - fresh
                       if rel.endswith(".json") and says_generated(os.path.join(ASSETS, rel)))
    if not changed and not stale:
        print("all %d generated assets are current" % len(fresh))
        return 0
    for rel in changed:
        print("differs from what the generators make: assets/" + rel)
    for rel in stale:
        print("says it is generated, but no generator makes it: assets/" + rel)
    print("Edit the level sources or the generators, then run: python3 tools/generate.py")
    return 1


if __name__ == "__main__":
    sys.exit(main())
