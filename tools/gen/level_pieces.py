"""The named pieces a level source may use besides the plain ones: rows of
bays with the target in the middle, and the manoeuvres of a reference route
(backing round into a bay, parallel parking in reverse, rounding a corner)."""
import math

from .props import BAY_L

# Half the axle distance of a middling car: where its rear axle stands when
# the car stands in the middle of a bay.
PARKED_HALF_AXLE = 1.4


def stop(lv, x, z, heading, gear):
    """Creep the last few centimetres at a walk and stand at (x, z); heading is
    the unit direction of travel."""
    lv.wp(x - heading[0] * 0.3, z - heading[1] * 0.3, 3, gear)
    lv.wp(x, z, 0, gear)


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


def reverse_arc(lv, lane, zb, xm, side, R, n=6):
    """Drive up a +Z lane at x=lane, stop, then reverse on an arc of radius R
    into the bay whose mouth is at x=xm on the given side (+1: +X). The arc
    may end a little inside the mouth; the car then backs in straight and
    stops in the middle of the bay."""
    lv.wp(lane, zb + R - 3.0, 7)
    lv.wp(lane, zb + R + 0.6, 3)
    lv.wp(lane, zb + R + 0.8, 0)
    cx, cz = lane + side * R, zb + R
    for k in range(0, n + 1):
        th = math.radians(90.0 * k / n)
        lv.wp(cx - side * R * math.cos(th), cz - R * math.sin(th), 4, "R")
    if side * (xm + side * 1.0 - cx) > 0.3:
        lv.wp(xm + side * 1.0, zb, 3, "R")
    stop(lv, xm + side * (BAY_L / 2 + PARKED_HALF_AXLE), zb, (side, 0), "R")


def parallel_reverse(lv, lane, zs, xs, R=5.5, end=0.0):
    """Pass the gap, stop, and reverse into the slot at (xs, zs) on two arcs of
    radius R (out of the lane, then straight again); the rear axle comes off
    the second arc at zs + end and stops 0.4 m further back: put the bay's
    middle PARKED_HALF_AXLE beyond that."""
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
        a = th * (1 - k / n)                       # and standing where it ends
        lv.wp(xs - side * R * (1 - math.cos(a)), zs + end + R * math.sin(a), 3, "R")
    stop(lv, xs, zs + end - 0.4, (0, -1), "R")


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
    lv.road(xm, zb - spacing * count - 1.5, xm + side * (BAY_L + 0.3), zb + spacing * count + 1.5, y)


