"""Reading level sources: the checks that turn a mistyped piece, a missing
option or a wrong kind of value into one message naming the file and the
entry, instead of a traceback from deep inside the level builder."""

from .kit import SourceError

REQUIRED = object()


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def number(v):
    if not _is_number(v):
        raise ValueError("expected a number")
    return v


def speed(v):
    if not _is_number(v) or v < 0:
        raise ValueError("expected a speed of 0 km/h or more")
    return v


def count(v):
    if not isinstance(v, int) or isinstance(v, bool) or v < 1:
        raise ValueError("expected a whole number of 1 or more")
    return v


def side(v):
    if v not in (1, -1) or isinstance(v, bool):
        raise ValueError("expected 1 (towards +X) or -1 (towards -X)")
    return v


def style(v):
    if v not in ("barrier", "wall"):
        raise ValueError("expected \"barrier\" or \"wall\"")
    return v


def pair(v):
    if not isinstance(v, list) or len(v) != 2 or not all(_is_number(x) for x in v):
        raise ValueError("expected two numbers")
    return v


def triple(v):
    if not isinstance(v, list) or len(v) != 3 or not all(_is_number(x) for x in v):
        raise ValueError("expected three numbers [x, z, yaw]")
    return v


def axis(v):
    if v not in ([0, 1], [0, -1], [1, 0], [-1, 0]):
        raise ValueError("expected a heading along X or Z: [0, 1], [0, -1], [1, 0] or [-1, 0]")
    return v


def model_check(models):
    def check(v):
        if not isinstance(v, int) or isinstance(v, bool) or v not in models:
            raise ValueError("expected a vehicle model %d to %d" % (models[0], models[-1]))
        return v
    return check


def parked_check(models):
    """{"-1": 2}: the bay one place before the target holds model 2."""
    model = model_check(models)

    def check(v):
        if not isinstance(v, dict):
            raise ValueError("expected an object of bay offsets and models, like {\"-1\": 2}")
        out = {}
        for key, m in v.items():
            try:
                offset = int(key)
            except ValueError:
                raise ValueError("bay offset '%s' is not a whole number" % key) from None
            if offset == 0:
                raise ValueError("offset 0 is the target bay, which stays empty")
            out[offset] = model(m)
        return out
    return check


class Piece:
    """One kind of piece: how many numbers place it, its options as
    name -> (check, default or REQUIRED), and the call that lays it."""

    def __init__(self, places, options, lay):
        self.places = places
        self.options = options
        self.lay = lay

    def read(self, kind, entry, label, where):
        place = entry[kind]
        if not isinstance(place, list) or len(place) != self.places or not all(_is_number(x) for x in place):
            raise SourceError(label, "%s: \"%s\" expects %d numbers" % (where, kind, self.places))
        options = {}
        for name, value in entry.items():
            if name in (kind, "comment"):
                continue
            if name not in self.options:
                known = ", ".join('"%s"' % k for k in self.options) or "none"
                raise SourceError(label, "%s: \"%s\" has no option \"%s\" (options: %s)" % (where, kind, name, known))
        for name, (check, default) in self.options.items():
            if name not in entry:
                if default is REQUIRED:
                    raise SourceError(label, "%s: \"%s\" needs \"%s\"" % (where, kind, name))
                options[name] = default
                continue
            try:
                options[name] = check(entry[name])
            except ValueError as e:
                raise SourceError(label, "%s: \"%s\" option \"%s\": %s" % (where, kind, name, e)) from None
        return place, options


def read_piece(entry, table, label, where):
    """The first key of an entry names the piece and holds its place; the rest are its options."""
    if not isinstance(entry, dict) or not entry:
        raise SourceError(label, "%s: expected an object such as {\"%s\": [...]}" % (where, next(iter(table))))
    kind = next(iter(entry))
    if kind not in table:
        known = ", ".join('"%s"' % k for k in table)
        raise SourceError(label, "%s: unknown piece \"%s\" (known: %s)" % (where, kind, known))
    piece_kind = table[kind]
    place, options = piece_kind.read(kind, entry, label, where)
    return piece_kind, place, options


def read_waypoint(entry, label, where):
    """[x, z, kmh] or [x, z, kmh, "R"]."""
    if len(entry) not in (3, 4) or not all(_is_number(v) for v in entry[:2]):
        raise SourceError(label, "%s: a waypoint is [x, z, kmh] or [x, z, kmh, \"R\"]" % where)
    try:
        kmh = speed(entry[2])
    except ValueError as e:
        raise SourceError(label, "%s: %s" % (where, e)) from None
    gear = entry[3] if len(entry) == 4 else "D"
    if gear not in ("D", "R"):
        raise SourceError(label, "%s: gear must be \"D\" or \"R\"" % where)
    return entry[0], entry[1], kmh, gear


def array(data, key, label):
    value = data.get(key)
    if not isinstance(value, list):
        raise SourceError(label, "\"%s\" must be a list" % key)
    return value


def numbers(value, n, label, what):
    if not isinstance(value, list) or len(value) != n or not all(_is_number(x) for x in value):
        raise SourceError(label, "%s expects %d numbers" % (what, n))
    return value
