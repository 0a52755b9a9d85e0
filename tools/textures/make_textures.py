#!/usr/bin/env python3
"""Writes the small tileable ground textures under assets/textures/: asphalt
for roads and car-park surfaces, paving slabs for pavements, concrete for
decks and gravel for the loose ground of yards. Each is a pale detail pattern (a shade near white) that the
surface's own colour tints, so one asphalt serves every road colour.

    python3 tools/textures/make_textures.py            (rewrites assets/textures/)
    python3 tools/textures/make_textures.py --out DIR  (writes them under DIR)

Standard-library Python only; the output is the same on every run, and the
PNGs are committed so that building or playing never runs this.
"""
import argparse
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "textures")

# Small on purpose: a software rasteriser pays per texel fetched, and the
# renderer builds the mipmaps.
SIZE = 128


def write_png(path, size, pixels):
    """pixels: rows from the top of (r, g, b) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b in row:
            raw += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


class Noise:
    """Value noise that wraps at the texture's edge, so the pattern tiles."""

    def __init__(self, seed):
        self.seed = seed

    def lattice(self, x, y, period):
        x, y = x % period, y % period
        return random.Random(self.seed * 1000003 + period * 7919 + y * 104729 + x).random()

    def smooth(self, u, v, period):
        """u, v in 0..1 of the tile; period lattice cells across it."""
        x, y = u * period, v * period
        ix, iy = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = self.lattice(ix, iy, period), self.lattice(ix + 1, iy, period)
        c, d = self.lattice(ix, iy + 1, period), self.lattice(ix + 1, iy + 1, period)
        top = a + (b - a) * sx
        return top + (c + (d - c) * sx - top) * sy

    def octaves(self, u, v, first, count):
        total, weight, amplitude = 0.0, 0.0, 1.0
        for k in range(count):
            total += self.smooth(u, v, first << k) * amplitude
            weight += amplitude
            amplitude *= 0.5
        return total / weight


def grey(value, warmth=0.0):
    return (value * (1 + warmth), value, value * (1 - warmth))


def image(size, shade):
    """Rows from the top of shade(x, y, u, v), u and v the place in the tile
    from 0 to 1."""
    return [[shade(x, y, x / size, y / size) for x in range(size)] for y in range(size)]


def asphalt(size):
    """Fine grain with light and dark stones and a few darker patches of wear."""
    noise, rng = Noise(11), random.Random(11)
    stones = {}
    for _ in range(size * size // 9):
        stones[(rng.randrange(size), rng.randrange(size))] = rng.choice((0.14, -0.12, 0.1, -0.08))

    def shade(x, y, u, v):
        wear = noise.octaves(u, v, 2, 2)
        grain = noise.octaves(u, v, 32, 2)
        return grey(0.86 + (grain - 0.5) * 0.12 - max(wear - 0.6, 0) * 0.25 + stones.get((x, y), 0.0))
    return image(size, shade)


def pavement(size, slabs=4, joint=2):
    """Square slabs, each of its own shade, with dark joints between them."""
    noise, rng = Noise(23), random.Random(23)
    cell = size // slabs
    shades = [[0.86 + rng.uniform(-0.06, 0.06) for _ in range(slabs)] for _ in range(slabs)]

    def shade(x, y, u, v):
        if x % cell < joint or y % cell < joint:
            return grey(0.6, 0.015)
        return grey(shades[y // cell][x // cell] + (noise.octaves(u, v, 32, 2) - 0.5) * 0.1, 0.015)
    return image(size, shade)


def concrete(size):
    """Cloudy poured concrete with one expansion joint across each way."""
    noise = Noise(37)

    def shade(x, y, u, v):
        if x < 1 or y < 1:
            return grey(0.62, 0.01)
        cloud = noise.octaves(u, v, 4, 3)
        grain = noise.octaves(u, v, 32, 1)
        return grey(0.84 + (cloud - 0.5) * 0.14 + (grain - 0.5) * 0.06, 0.01)
    return image(size, shade)


def gravel(size):
    """Loose stones of every shade, packed close, over a darker bed: busier
    and coarser than asphalt, so that it reads as loose ground at a glance."""
    noise, rng = Noise(53), random.Random(53)
    stones = {}
    for _ in range(size * size // 5):
        cx, cy = rng.randrange(size), rng.randrange(size)
        radius = rng.choice((0.8, 1.2, 1.6, 2.2))
        tone = rng.uniform(-0.09, 0.07)
        warmth = rng.uniform(0.0, 0.05)
        r = int(math.ceil(radius))
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= radius * radius:
                    # lit from the top left: each stone's upper side is paler
                    lit = 0.03 if dx + dy < 0 else -0.02
                    stones[((cx + dx) % size, (cy + dy) % size)] = (tone + lit, warmth)

    def shade(x, y, u, v):
        patch = noise.octaves(u, v, 4, 2)
        tone, warmth = stones.get((x, y), (-0.12, 0.02))
        return grey(0.86 + tone + (patch - 0.5) * 0.08, warmth)
    return image(size, shade)


TEXTURES = {"asphalt": asphalt, "pavement": pavement, "concrete": concrete, "gravel": gravel}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT, help="folder to write into instead of assets/textures/")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, make in TEXTURES.items():
        write_png(os.path.join(args.out, name + ".png"), SIZE, make(SIZE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
