"""The road of a route level as a line: the centre line through the source's
corners with its turns rounded (or driven round a roundabout), sampled
about every metre, and the places along it by distance from the start.

A sample is (x, z, yaw, radius): yaw in degrees from +Z towards +X, radius
of the turn the sample is on (None on a straight). The driver's left is +X
when facing +Z, so left(yaw) = (cos yaw, -sin yaw).
"""
import bisect
import math

STEP = 1.0            # metres between samples
RUN_OUT = 14.0        # road beyond the last corner, past the finish


def unit(dx, dz):
    n = math.hypot(dx, dz)
    return (dx / n, dz / n)


def left(d):
    return (d[1], -d[0])


def right(d):
    return (-d[1], d[0])


def add(p, d, k=1.0):
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))


def arc_points(centre, a, b, increasing, radius):
    """Points on a circle from a (excluded) to b (included), the angle rising
    or falling, about STEP apart."""
    r = math.hypot(a[0] - centre[0], a[1] - centre[1])
    pa = math.atan2(a[1] - centre[1], a[0] - centre[0])
    pb = math.atan2(b[1] - centre[1], b[0] - centre[0])
    sweep = (pb - pa) % (2 * math.pi) if increasing else (pa - pb) % (2 * math.pi)
    n = max(2, int(math.ceil(r * sweep / STEP)))
    sign = 1 if increasing else -1
    out = []
    for k in range(1, n + 1):
        p = pa + sign * sweep * k / n
        out.append(((centre[0] + r * math.cos(p), centre[1] + r * math.sin(p)), radius))
    return out


class Centreline:
    """The rounded centre line of a level's road."""

    def __init__(self, corners, radii, roundabouts, ring_radius):
        self.corners = [tuple(c) for c in corners]
        self.ring_radius = ring_radius
        self.roundabouts = set(roundabouts)
        self.straights = []          # (from point, to point): the straight stretches
        pts = [(self.corners[0], None)]
        cur = self.corners[0]
        for i in range(1, len(self.corners) - 1):
            d1 = unit(self.corners[i][0] - self.corners[i - 1][0], self.corners[i][1] - self.corners[i - 1][1])
            d2 = unit(self.corners[i + 1][0] - self.corners[i][0], self.corners[i + 1][1] - self.corners[i][1])
            if i in self.roundabouts:
                turn = self.roundabout(self.corners[i], d1, d2)
            else:
                turn = self.rounded(self.corners[i], d1, d2, radii.get(i, 10.0))
            entry = turn[0]
            pts += self.straight(cur, entry)
            self.straights.append((cur, entry))
            pts += turn[1]
            cur = turn[1][-1][0]
        a, b = self.corners[-2], self.corners[-1]
        end = add(b, unit(b[0] - a[0], b[1] - a[1]), RUN_OUT)
        pts += self.straight(cur, end)
        self.straights.append((cur, end))
        self.finish_s = None
        self.samples = []
        self.s = []
        total = 0.0
        for k, (p, radius) in enumerate(pts):
            if k:
                total += math.hypot(p[0] - pts[k - 1][0][0], p[1] - pts[k - 1][0][1])
            nxt = pts[min(k + 1, len(pts) - 1)][0]
            prv = pts[max(k - 1, 0)][0]
            self.samples.append((p[0], p[1], yaw_of(unit(nxt[0] - prv[0], nxt[1] - prv[1])), radius))
            self.s.append(total)
        self.length = total
        self.finish_s = total - RUN_OUT

    @staticmethod
    def straight(a, b):
        n = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / STEP)))
        return [((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n), None) for k in range(1, n + 1)]

    @staticmethod
    def rounded(p, d1, d2, radius):
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        theta = math.acos(max(-1.0, min(1.0, d1[0] * d2[0] + d1[1] * d2[1])))
        t = radius * math.tan(theta / 2)
        a, b = add(p, d1, -t), add(p, d2, t)
        turning_left = -cross > 0
        centre = add(a, left(d1) if turning_left else right(d1), radius)
        return a, arc_points(centre, a, b, not turning_left, radius)

    def roundabout(self, c, d1, d2):
        """Veer right onto the ring, round it with the island on the left,
        veer right off it: fillets of radius rf either side of the ring."""
        rc, rf = self.ring_radius, 8.0
        u = math.sqrt((rc + rf) ** 2 - rf ** 2)
        f1 = add(add(c, d1, -u), right(d1), rf)
        a = add(c, d1, -u)
        on1 = add(c, unit(f1[0] - c[0], f1[1] - c[1]), rc)
        f2 = add(add(c, d2, u), right(d2), rf)
        on2 = add(c, unit(f2[0] - c[0], f2[1] - c[1]), rc)
        b = add(c, d2, u)
        pts = arc_points(f1, a, on1, True, rf)
        pts += arc_points(c, on1, on2, False, rc)
        pts += arc_points(f2, on2, b, True, rf)
        return a, pts

    # -- places along the line ---------------------------------------------
    def at(self, s):
        """(x, z, yaw) at distance s, between samples."""
        s = max(0.0, min(self.length, s))
        k = max(1, bisect.bisect_left(self.s, s))
        s0, s1 = self.s[k - 1], self.s[k]
        t = 0.0 if s1 <= s0 else (s - s0) / (s1 - s0)
        a, b = self.samples[k - 1], self.samples[k]
        yaw = yaw_of(unit(b[0] - a[0], b[1] - a[1]))
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, yaw)

    def radius_near(self, s, ahead=0.0):
        k = bisect.bisect_left(self.s, s)
        r = None
        for j in range(max(0, k - 1), len(self.s)):
            if self.s[j] > s + ahead + STEP:
                break
            rj = self.samples[j][3]
            if rj is not None and (r is None or rj < r):
                r = rj
        return r

    def offset_point(self, s, offset, extra=0.0):
        """The point `offset` metres to the driver's left of the line at s."""
        x, z, yaw = self.at(s)
        lx, lz = math.cos(math.radians(yaw)), -math.sin(math.radians(yaw))
        return (x + lx * offset, z + lz * offset, yaw)

    def distance_to(self, x, z):
        best = 1e9
        for (px, pz, _, _) in self.samples:
            d = (px - x) ** 2 + (pz - z) ** 2
            if d < best:
                best = d
        return math.sqrt(best)


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


class CleanLine:
    """The lateral offset of the line a careful driver takes: the source's
    [distance, offset] entries, eased from one to the next; 0 before the
    first entry's lead-in and the last entry's offset after it."""

    def __init__(self, entries):
        self.entries = sorted((float(s), float(o)) for s, o in entries)

    def offset(self, s):
        pts = [(0.0, 0.0)] + self.entries if not self.entries or self.entries[0][0] > 0 else self.entries
        if s >= pts[-1][0]:
            return pts[-1][1]
        for (s0, o0), (s1, o1) in zip(pts, pts[1:]):
            if s0 <= s <= s1:
                return o0 + (o1 - o0) * smooth((s - s0) / (s1 - s0))
        return pts[0][1]
