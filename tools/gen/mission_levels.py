"""The 20 parking levels and their reference routes."""
import math

from .kit import write
from .level_kit import Level
from .props import BAY_L

def row_forward(lv, cx, zb, yaw, parked, y=0.0, spacing=3.2, count=2):
    """A row of bays across the end of a road; the target bay in the middle.
    parked: {offset index: model} for the neighbours that hold a car."""
    ux, uz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))   # along the row
    for k in range(-count, count + 1):
        if k == 0:
            continue
        x, z = cx + ux * spacing * k, zb + uz * spacing * k
        lv.bay(x, z, yaw, y)
        if k in parked:
            lv.parked(parked[k], x, z, yaw + (180 if k % 2 else 0), y)
    lv.finish(cx, zb, yaw, y)


def reverse_arc(lv, lane, zb, xm, side, R, y=0.0, n=6):
    """Drive up a +Z lane at x=lane, stop, then reverse on an arc of radius R
    into the bay whose mouth is at x=xm on the given side (+1: +X). The arc
    may end a little inside the mouth; the car then backs in straight."""
    lv.wp(lane, zb + R - 3.0, 7)
    lv.wp(lane, zb + R + 0.6, 3)
    lv.wp(lane, zb + R + 0.8, 0)
    cx, cz = lane + side * R, zb + R
    for k in range(0, n + 1):
        th = math.radians(90.0 * k / n)
        lv.wp(cx - side * R * math.cos(th), cz - R * math.sin(th), 4, "R")
    if side * (xm + side * 1.0 - cx) > 0.3:
        lv.wp(xm + side * 1.0, zb, 3, "R")
    lv.wp(xm + side * 5.6, zb, 3, "R")


def parallel_reverse(lv, lane, zs, xs, R=5.5, end=0.0):
    """Pass the gap, stop, and reverse into the slot at (xs, zs) on two arcs of
    radius R (out of the lane, then straight again); the rear axle comes off
    the second arc at zs + end and backs on straight into the spot."""
    d = abs(lane - xs)
    side = 1 if xs > lane else -1
    th = math.acos(1 - d / (2 * R))
    z0 = zs + end + 2 * R * math.sin(th)          # where the reverse begins
    lv.wp(lane, z0 - 3.0, 7)
    lv.wp(lane, z0 - 0.4, 3)
    lv.wp(lane, z0, 0)
    n = 5
    for k in range(1, n + 1):                      # first arc, away from the lane
        a = th * k / n
        lv.wp(lane + side * R * (1 - math.cos(a)), z0 - R * math.sin(a), 4, "R")
    for k in range(1, n + 1):                      # second arc, straightening up in the slot
        a = th * (1 - k / n)
        lv.wp(xs - side * R * (1 - math.cos(a)), zs + end + R * math.sin(a), 3, "R")
    lv.wp(xs, zs - 3.0, 3, "R")


def corner(lv, px, pz, u, v, kmh, R=6.0, t=2.6, n=6):
    """Round a right-angle corner from heading u to heading v (unit vectors
    along X or Z) whose inner kerb corner is (px, pz): the rear axle on an arc
    of radius R about a point t metres inside the inner corner. On a 6.5 m
    road this keeps the van clear of the inner corner and of the outer kerb
    by about 0.75 m."""
    cx, cz = px + t * (v[0] - u[0]), pz + t * (v[1] - u[1])
    for k in range(n + 1):
        th = math.radians(90.0 * k / n)
        lv.wp(cx - R * v[0] * math.cos(th) + R * u[0] * math.sin(th),
              cz - R * v[1] * math.cos(th) + R * u[1] * math.sin(th), kmh)


def side_bays(lv, xm, zb, side, parked, y=0.0, spacing=3.2, count=2):
    """Bays opening onto a +Z lane at x=xm (side +1: bays towards +X)."""
    yaw = 90 if side > 0 else -90
    cx = xm + side * BAY_L / 2
    for k in range(-count, count + 1):
        if k == 0:
            continue
        lv.bay(cx, zb + spacing * k, yaw, y)
        if k in parked:
            lv.parked(parked[k], cx, zb + spacing * k, yaw, y)
    lv.finish(cx, zb, yaw, y)
    lv.road(xm, zb - spacing * count - 1.5, xm + side * (BAY_L + 0.3), zb + spacing * count + 1.5) if y == 0 else \
        lv.road(xm, zb - spacing * count - 1.5, xm + side * (BAY_L + 0.3), zb + spacing * count + 1.5, y)


def level_defs():
    L = []

    lv = Level(1, "straight drive into a bay", (0, 0, 0))
    lv.road(-4, -10, 4, 33); lv.road(-9.6, 33, 9.6, 39.8)
    row_forward(lv, 0, 36.5, 0, {-2: 1, 2: 3})
    for z in (8, 16, 24):
        lv.checkpoint(0, z, 0, 8)
    for p in ((0, 3, 14), (0, 27, 14), (0, 32, 8), (0, 35, 5), (0, 38.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(2, "cone slalom to a bay between two cars", (0, 0, 0))
    lv.road(-4, -10, 4, 49); lv.road(-9.6, 49, 9.6, 55.8)
    # each cone line leaves a 4.5 m gap; the gaps alternate sides 12 m apart
    slalom = ((14, -1.5), (26, 1.5), (38, -1.5))
    for z, gx in slalom:
        lv.cones(-4.0 * gx / 1.5, z, -1.2 * gx / 1.5, z, 1.1)
    row_forward(lv, 0, 52.5, 0, {-1: 2, 1: 4, 2: 0})
    for z in (8, 20, 32):
        lv.checkpoint(0, z, 0, 8)
    lv.wp(0, 3, 12)
    for z, gx in slalom:      # straight through each gap, an easy S between
        lv.wp(gx, z - 2.0, 10); lv.wp(gx, z + 1.0, 10)
    for p in ((0, 48, 6), (0, 51, 4), (0, 54.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(3, "the first turn, to the right", (0, 0, 0))
    lv.road(-4, -10, 4, 30); lv.road(-30, 22, 4, 30); lv.road(-37.8, 17.5, -30, 34.5)
    row_forward(lv, -34.5, 26, -90, {-1: 5, 2: 1})
    lv.checkpoint(0, 10, 0, 8); lv.checkpoint(-10, 26, -90, 8); lv.checkpoint(-20, 26, -90, 8)
    for p in ((0, 3, 14), (0, 15, 12), (0, 20, 8), (-1.5, 24, 7), (-6, 26, 9), (-20, 26, 12), (-28, 26, 8),
              (-32, 26, 5), (-36.2, 26, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(4, "left turn into a full row", (0, 0, 0))
    lv.road(-4, -10, 4, 34); lv.road(-4, 26, 30, 34); lv.road(30, 21, 37.8, 39)
    row_forward(lv, 34.5, 30, 90, {-2: 0, -1: 1, 1: 3, 2: 4})
    lv.checkpoint(0, 12, 0, 8); lv.checkpoint(8, 30, 90, 8); lv.checkpoint(20, 30, 90, 8)
    for p in ((0, 3, 14), (0, 19, 12), (0, 24, 8), (1.5, 28, 7), (6, 30, 9), (24, 30, 12), (29, 30, 8),
              (32, 30, 5), (36.2, 30, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(5, "S-bend past the cones", (0, 0, 0))
    lv.road(-4, -10, 4, 26); lv.road(-24, 18, 4, 26); lv.road(-24, 18, -16, 51); lv.road(-29.6, 51, -10.4, 57.8)
    lv.cones(-24, 40, -22.3, 40, 0.85); lv.cones(-17.7, 40, -16, 40, 0.85)
    row_forward(lv, -20, 54.5, 0, {-1: 3, 1: 2, -2: 1})
    lv.checkpoint(0, 10, 0, 8); lv.checkpoint(-10, 22, -90, 8); lv.checkpoint(-20, 32, 0, 8)
    for p in ((0, 3, 14), (0, 12, 12), (0, 16, 8), (-2, 20.5, 7), (-7, 22, 9), (-15, 22, 9), (-18.5, 25, 7),
              (-20, 30, 10), (-20, 45, 10), (-20, 50, 6), (-20, 53, 4), (-20, 56.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(6, "the first reverse into a bay", (-1.5, 0, 0))
    lv.road(-4, -10, 4, 40)
    side_bays(lv, 4, 24, 1, {-2: 2, 2: 4})
    lv.checkpoint(0, 6, 0, 8); lv.checkpoint(0, 12, 0, 8); lv.checkpoint(0, 17, 0, 8)
    lv.wp(-1.5, 3, 12); lv.wp(-1.5, 18, 10)
    reverse_arc(lv, -1.5, 24, 4, 1, 5.0)
    L.append(lv)

    # The lane leaves room for the front of the van to swing out while it
    # backs round into the bay between the two parked cars.
    lv = Level(7, "reverse between parked cars", (1.4, 0, 0))
    lv.road(-3.6, -10, 4.4, 42)
    side_bays(lv, -3.6, 26, -1, {-1: 1, 1: 3, 2: 5})
    lv.cones(3.9, 36, 3.9, 41, 1.2)
    lv.checkpoint(0.4, 6, 0, 8.0); lv.checkpoint(0.4, 12, 0, 8.0); lv.checkpoint(0.4, 18, 0, 8.0)
    lv.wp(1.4, 3, 12); lv.wp(1.4, 20, 10)
    reverse_arc(lv, 1.4, 26, -3.6, -1, 5.8)
    L.append(lv)

    lv = Level(8, "parallel parking between cars, nose first", (-0.5, 0, 0))
    lv.road(-6.2, -10, 4, 62)
    for z, m in ((6, 1), (12, 4), (28.5, 3), (45.3, 1), (51.5, 0)):
        lv.parked(m, -3.8, z, 0)
    lv.finish(-3.8, 36.0, 0)
    lv.cone(3.3, 20); lv.cone(3.3, 50)
    lv.checkpoint(0, 4, 0, 10.2); lv.checkpoint(0, 16, 0, 10.2); lv.checkpoint(0.2, 26.5, 0, 7.6)
    lv.wp(-0.5, 3, 12); lv.wp(-0.5, 24, 10); lv.wp(-0.5, 28, 6)
    # past the SUV, then two arcs into the gap, straight again in the bay
    R, d, ze = 5.5, 3.3, 38.35
    th = math.acos(1 - d / (2 * R))
    z1 = ze - 2 * R * math.sin(th)
    lv.wp(-0.5, z1, 4)
    for k in range(1, 5):
        a = th * k / 4
        lv.wp(-0.5 - R * (1 - math.cos(a)), z1 + R * math.sin(a), 4)
    for k in range(1, 5):
        a = th * (1 - k / 4)
        lv.wp(-3.8 + R * (1 - math.cos(a)), ze - R * math.sin(a), 3)
    lv.wp(-3.8, 41.0, 3)
    L.append(lv)

    lv = Level(9, "cone gates", (0, 0, 0))
    lv.road(-3.5, -10, 3.5, 59); lv.road(-9.6, 59, 9.6, 66.8)
    gates = ((15, 1.0), (27, -1.0), (39, 1.0), (51, 0.0))
    for z, gx in gates:
        lv.cones(3.5, z, gx + 2.0, z, 0.75); lv.cones(-3.5, z, gx - 2.0, z, 0.75)
    row_forward(lv, 0, 63.5, 0, {-1: 4, 1: 1, 2: 2})
    lv.checkpoint(0, 9, 0, 7); lv.checkpoint(0, 21, 0, 7); lv.checkpoint(0, 45, 0, 7)
    # through each gate straight (the rear axle 4.5 m before to 1.5 m past it)
    lv.wp(0, 3, 10)
    for z, gx in gates:
        lv.wp(gx, z - 4.5, 7); lv.wp(gx, z + 1.5, 7)
    lv.wp(0, 59, 5); lv.wp(0, 62, 4); lv.wp(0, 65.2, 3)
    L.append(lv)

    lv = Level(10, "turn, then reverse into the row", (0, 0, 0))
    lv.road(-3.5, -10, 3.5, 27); lv.road(-40, 20, 3.5, 27)
    # after the right turn the road runs towards -X; bays open onto its +Z side
    for k, m in ((-1, 0), (1, 5), (2, 3)):
        lv.bay(-28 + 3.2 * k * -1, 27 + 3.1, 0)
        lv.parked(m, -28 + 3.2 * k * -1, 27 + 3.1, 0)
    lv.bay(-28 + 6.4, 27 + 3.1, 0)
    lv.road(-36, 27, -18.5, 33.4)
    lv.finish(-28, 30.1, 0)
    lv.checkpoint(0, 10, 0, 7); lv.checkpoint(-8, 23.5, -90, 7); lv.checkpoint(-16, 23.5, -90, 7)
    for p in ((0, 3, 12), (0, 14, 10), (0, 18, 7), (-1.5, 22, 6), (-5, 23.2, 8), (-18, 23.2, 9)):
        lv.wp(*p)
    # rotate the reverse manoeuvre: the lane runs towards -X at z=23.2, bay mouth at z=27
    R = 4.6
    lv.wp(-28 - R + 3.0, 23.2, 6); lv.wp(-28 - R - 0.6, 23.2, 3); lv.wp(-28 - R - 0.8, 23.2, 0)
    for k in range(0, 7):
        th = math.radians(15 * k)
        lv.wp(-28 - R + R * math.sin(th), 23.2 + R * (1 - math.cos(th)), 4, "R")
    lv.wp(-28, 28.2, 3, "R"); lv.wp(-28, 32.8, 3, "R")
    L.append(lv)

    lv = Level(11, "U-turn to a bay", (0, 0, 0))
    lv.road(-3.2, -10, 3.2, 40); lv.road(-24, 33.6, 3.2, 40); lv.road(-24, 8, -17.6, 40); lv.road(-30.4, 0.2, -11.2, 8)
    lv.cones(-17.9, 14, -17.9, 28, 3.5)
    row_forward(lv, -20.8, 4.9, 180, {-1: 4, 1: 2, -2: 0, 2: 3})
    lv.checkpoint(0, 12, 0, 6.4); lv.checkpoint(-10, 36.8, -90, 6.4); lv.checkpoint(-20.8, 26, 180, 6.4)
    for p in ((0, 3, 12), (0, 26, 11), (0, 31, 7), (-2, 35.5, 6), (-6, 36.8, 8), (-14, 36.8, 8), (-18.8, 35, 6),
              (-20.8, 31, 8), (-20.8, 15, 9), (-20.8, 10, 6), (-20.8, 7, 4), (-20.8, 3.0, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(12, "parallel parking in reverse", (-0.5, 0, 0))
    lv.road(-6.2, -10, 4, 64)
    zs = 34.0
    for z, m in ((8, 2), (16, 3), (zs - 5.0 - 2.35, 1), (zs + 5.0 + 2.45, 4), (zs + 14, 0)):
        lv.parked(m, -3.8, z, 0)
    lv.finish(-3.8, zs, 180)
    lv.checkpoint(0, 5, 0, 9.4); lv.checkpoint(0.6, 21, 0, 6.8); lv.checkpoint(0.6, 27, 0, 6.8)
    lv.wp(-0.5, 3, 12); lv.wp(-0.5, 30, 9)
    parallel_reverse(lv, -0.5, zs, -3.8, R=5.5, end=-3.0)
    L.append(lv)

    lv = Level(13, "barrier chicane", (-0.9, 0, 0))
    lv.road(-3.75, -10, 3.75, 74); lv.road(-9.6, 74, 9.6, 81.8)
    gates = ((14, 1), (30, -1), (46, 1), (62, -1))
    for z, side in gates:
        lv.barrier_run(side * 3.75, z, 0.0, z)
    row_forward(lv, 0, 78.5, 0, {-1: 3, 1: 5, -2: 2, 2: 1})
    lv.checkpoint(0, 22, 0, 7.5); lv.checkpoint(0, 38, 0, 7.5); lv.checkpoint(0, 54, 0, 7.5)
    # through each gap straight (the rear axle 4.5 m before to 1.5 m past it), an S between;
    # the car starts on the side of the first gap
    lv.wp(-0.9, 3, 9)
    for z, side in gates:
        gx = -side * 1.875
        lv.wp(gx, z - 4.5, 6); lv.wp(gx, z + 1.5, 6)
    lv.wp(0, 71, 6); lv.wp(0, 75, 4); lv.wp(0, 80.2, 3)
    L.append(lv)

    lv = Level(14, "tight corner, then reverse between cars", (-0.25, 0, 0))
    lv.road(-3.5, -10, 3.0, 24); lv.road(-3.5, 17.5, 30.5, 24); lv.road(24, 17.5, 30.5, 34)
    # up the second straight (+Z) with bays on its -X side, where the aisle
    # widens to leave the front of a long car room to swing while it backs in
    lv.road(24, 34, 32, 60)
    for k, m in ((-1, 1), (1, 4), (-2, 5), (2, 0)):
        lv.parked(m, 24 - BAY_L / 2, 42 + 3.2 * k, -90)
    side_bays(lv, 24, 42, -1, {})
    lv.checkpoint(-0.25, 10, 0, 6.5); lv.checkpoint(12, 20.75, 90, 6.5); lv.checkpoint(27.25, 31, 0, 6.5)
    lv.wp(-0.4, 3, 11); lv.wp(-0.4, 10, 8)
    corner(lv, 3.0, 17.5, (0, 1), (1, 0), 5)
    lv.wp(14, 20.8, 8)
    corner(lv, 24, 24, (1, 0), (0, 1), 5)
    lv.wp(27.4, 31, 7)
    reverse_arc(lv, 29.0, 42, 24, -1, 5.8)
    L.append(lv)

    lv = Level(15, "up the ramp of the car park", (0, 0, 0), style="wall")
    lv.road(-3.5, -10, 3.5, 20)
    lv.ramp(-3.5, 3.5, 20, 38, 0.0, 3.0)
    lv.road(-3.5, 38, 3.5, 50, 3.0); lv.road(-9.6, 50, 9.6, 57.8, 3.0)
    lv.pillar(-4.6, 45, 3.0); lv.pillar(4.6, 45, 3.0)
    row_forward(lv, 0, 54.5, 0, {-1: 1, 1: 3, 2: 4}, y=3.0)
    lv.checkpoint(0, 8, 0, 7); lv.checkpoint(0, 16, 0, 7); lv.checkpoint(0, 42, 0, 7, y=3.0)
    for p in ((0, 3, 12), (0, 18, 12), (0, 30, 12), (0, 40, 10), (0, 48, 7), (0, 52, 4), (0, 56.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(16, "tight parallel parking in reverse", (-0.3, 0, 0))
    lv.road(-6.2, -10, 3.4, 66)
    zs = 40.0
    for z, m in ((8, 5), (15, 2), (22, 4), (zs - 4.6 - 2.35, 3), (zs + 4.6 + 2.3, 1), (zs + 13, 0)):
        lv.parked(m, -3.8, z, 0)
    lv.cones(2.9, 10, 2.9, 30, 2.5)
    lv.finish(-3.8, zs, 180)
    lv.checkpoint(0, 5, 0, 8.8); lv.checkpoint(0.4, 26, 0, 6.2); lv.checkpoint(0.4, 31, 0, 6.2)
    lv.wp(-0.3, 3, 11); lv.wp(-0.3, 36, 8)
    parallel_reverse(lv, -0.3, zs, -3.8, R=5.2, end=-3.0)
    L.append(lv)

    lv = Level(17, "narrow gates and S-bends", (-0.65, 0, 0))
    lv.road(-3.3, -10, 3.3, 30); lv.road(-3.3, 24, 22, 30.6); lv.road(15.4, 24, 22, 70); lv.road(9.2, 70, 28.2, 77.8)
    lv.barrier_run(3.3, 12, 0.9 + 0.26, 12); lv.barrier_run(-3.3, 12, -2.5 + 0.26 - 0.26, 12)
    lv.barrier_run(15.4, 44, 16.9, 44); lv.barrier_run(22, 44, 20.4, 44)
    lv.barrier_run(15.4, 56, 17.6, 56); lv.barrier_run(22, 56, 21.1, 56)
    lv.cone(-3.7, 30.9); lv.cone(15.0, 23.6)
    row_forward(lv, 18.7, 74.5, 0, {-1: 2, 1: 0}, spacing=3.1)
    lv.checkpoint(0, 6, 0, 6.6); lv.checkpoint(8, 27.3, 90, 6.6); lv.checkpoint(18.7, 36, 0, 6.6)
    for p in ((-0.65, 3, 9), (-0.65, 13.5, 7), (0, 21, 7), (2, 26, 6), (6, 27.3, 7), (14, 27.3, 7),
              (17.6, 30, 6), (18.65, 35, 7), (18.65, 39.5, 6), (18.65, 45.5, 6), (19.35, 51.5, 6), (19.35, 57.5, 6),
              (18.7, 66, 6), (18.7, 72, 4), (18.7, 76.2, 3)):
        lv.wp(*p)
    L.append(lv)

    lv = Level(18, "car park: up the ramp, reverse on the deck", (0, 0, 0), style="wall")
    lv.road(-3.5, -10, 3.5, 16)
    lv.ramp(-3.5, 3.5, 16, 34, 0.0, 3.0)
    lv.road(-4.5, 34, 3.5, 66, 3.0)
    side_bays(lv, 3.5, 54, 1, {-1: 3, 1: 2, 2: 5}, y=3.0)
    lv.pillar(-5.2, 44, 3.0); lv.pillar(-5.2, 56, 3.0)
    lv.checkpoint(0, 8, 0, 7); lv.checkpoint(0, 38, 0, 7, y=3.0); lv.checkpoint(0, 45, 0, 7, y=3.0)
    lv.wp(-1.2, 3, 12); lv.wp(-1.2, 26, 12); lv.wp(-1.5, 44, 9)
    reverse_arc(lv, -1.5, 54, 3.5, 1, 5.8, y=3.0)
    L.append(lv)

    lv = Level(19, "the long way round", (0.25, 0, 0))
    lv.road(-3.0, -10, 3.5, 26); lv.road(-26.5, 19.5, 3.5, 26); lv.road(-26.5, 19.5, -20, 56); lv.road(-26.5, 48, 11, 56)
    lv.barrier_run(-26.5, 36, -25.05, 36); lv.barrier_run(-20, 36, -21.45, 36)
    for k, m in ((-1, 4), (1, 1), (2, 3)):
        lv.parked(m, -2 + 3.2 * k, 56 + BAY_L / 2, 0)
    lv.road(-9.5, 56, 6.0, 62.3)
    for k in (-1, 1, 2):
        lv.bay(-2 + 3.2 * k, 56 + BAY_L / 2, 0)
    lv.finish(-2, 56 + BAY_L / 2, 0)
    lv.checkpoint(0.25, 10, 0, 6.5); lv.checkpoint(-23.25, 30, 0, 6.5); lv.checkpoint(-16, 52, 90, 8)
    # round the corners, straight through the gate, then back into the bay
    # from the lane along the top (z = 51), the arc ending inside the mouth
    lv.wp(0.4, 3, 11); lv.wp(0.4, 10, 8)
    corner(lv, -3.0, 19.5, (0, 1), (-1, 0), 5)
    lv.wp(-12, 22.75, 8)
    corner(lv, -20, 26, (-1, 0), (0, 1), 5)
    lv.wp(-23.25, 32, 5); lv.wp(-23.25, 38, 5); lv.wp(-23.3, 42, 7)
    corner(lv, -20, 48, (0, 1), (1, 0), 5)
    R, lane = 5.8, 51.0
    lv.wp(-6, lane, 7); lv.wp(-2 + R - 3.0, lane, 6); lv.wp(-2 + R + 0.6, lane, 3); lv.wp(-2 + R + 0.8, lane, 0)
    for k in range(0, 7):
        th = math.radians(15 * k)
        lv.wp(-2 + R - R * math.sin(th), lane + R * (1 - math.cos(th)), 4, "R")
    lv.wp(-2, 61.5, 3, "R")
    L.append(lv)

    lv = Level(20, "the finale: ramp, gates and a tight reverse", (0, 0, 0), style="wall")
    lv.road(-3.3, -10, 3.3, 14)
    lv.ramp(-3.3, 3.3, 14, 32, 0.0, 3.0)
    lv.road(-3.3, 32, 3.3, 50, 3.0); lv.road(-3.3, 50, 4.5, 72, 3.0)
    lv.barrier_run(3.3, 40, 1.25, 40, y=3.0, style="barrier"); lv.barrier_run(-3.3, 40, -2.15, 40, y=3.0, style="barrier")
    lv.barrier_run(-3.3, 49, -1.25, 49, y=3.0, style="barrier"); lv.barrier_run(3.3, 49, 2.15, 49, y=3.0, style="barrier")
    side_bays(lv, -3.3, 60, -1, {-1: 5, 1: 4, -2: 1, 2: 2}, y=3.0, spacing=3.1)
    lv.checkpoint(0, 7, 0, 6.6); lv.checkpoint(0, 36, 0, 6.6, y=3.0); lv.checkpoint(0, 51, 0, 6.6, y=3.0)
    lv.wp(0, 3, 11); lv.wp(0, 24, 11); lv.wp(-0.9, 31, 8)
    # the gap of the first gate is 0.9 m left of the second's, 9 m on: one straight line through both
    for z in (34.0, 40.0, 49.0, 52.0):
        lv.wp(-0.45 + 0.9 * (z - 40.0) / 9.0, z, 5)
    lv.wp(1.6, 55, 6)
    reverse_arc(lv, 1.6, 60, -3.3, -1, 4.6, y=3.0)
    L.append(lv)
    return L


def write_levels():
    for lv in level_defs():
        write("levels/mission/level%02d.json" % lv.n, lv.build())
        fx, fz, fyaw, fy = lv.finish_pose
        write("levels/mission/routes/level%02d.json" % lv.n, {
            "level": lv.n, "title": lv.title,
            "comment": "reference drive: waypoints of the middle of the rear axle (x, z in level metres), gear D or R, target speed km/h; speed 0 is a stop",
            "start": {"x": lv.start[0], "z": lv.start[1], "yaw": lv.start[2]},
            "bay": {"x": fx, "z": fz, "yaw": fyaw, "y": fy},
            "waypoints": lv.route})
