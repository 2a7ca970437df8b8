"""Readable track shapes for terrain blocks.

A Block is drawn left to right with a cursor: every shape function adds
ground points from where the last one ended, so a block reads as a list of
shapes ("flat 6, ramp up 3 over 10, pit 8 wide...") instead of vertices.
The ground is then cut into pieces: a short flat "entry" piece that meets
the previous section at the block origin, the middle pieces (a gap starts a
new one) and a short flat "exit" piece whose last point sets the block's
width and height."""
import math

RUN_IN = 4.0  # flat length of the entry and exit pieces
STEP = 1.0    # spacing of the points on curves
# Rises are drawn at this share of their nominal height: the stages are
# driven with the gas held, and steep rises tip a car over backwards.
RISE = 0.6


def r3(v):
    v = round(v, 3)
    return 0.0 if v == 0 else v


class Block:
    def __init__(self, name, row=0, kind=0, surface=None, ceiling=None, x=None):
        self.name = name
        self.row = row
        self.kind = kind              # "type": 4 or 5 opens the road after it
        self.surface = surface        # "surfaceTextureId"
        self.ceiling = ceiling        # height of a roof over the ground, or None
        self.x = x                    # "position" x (set by the stage writer)
        self.runs = [[(0.0, 0.0), (RUN_IN, 0.0)]]  # ground runs; a gap starts a new run
        self.no_coins = set()         # run indices where no coins go
        self.roof_gaps = []           # (x0, x1) stretches without a roof
        self.pits, self.objects, self.refs, self.embedded, self.secrets = [], [], [], [], []
        self.extra_props = []

    # --- cursor ---
    @property
    def at(self):
        return self.runs[-1][-1]

    def _add(self, x, y):
        run = self.runs[-1]
        if x - run[-1][0] > 0.05:
            run.append((x, y))

    # --- shapes ---
    def flat(self, length):
        x, y = self.at
        self._add(x + length, y)
        return self

    def curve(self, length, rise, fn):
        """Points along fn(t) in 0..1 (0 at t = 0, 1 at t = 1) times rise."""
        x0, y0 = self.at
        rise *= RISE
        n = max(2, int(math.ceil(length / STEP)))
        for k in range(1, n + 1):
            t = k / n
            self._add(x0 + t * length, y0 + rise * fn(t))
        return self

    def ramp(self, length, rise):
        """A smooth slope: gentle at both ends."""
        return self.curve(length, rise, lambda t: 0.5 - 0.5 * math.cos(math.pi * t))

    def kicker(self, length, rise):
        """A slope that gets steeper to its lip, for jumps."""
        return self.curve(length, rise, lambda t: t * t)

    def hill(self, length, height):
        return self.curve(length, height, lambda t: math.sin(math.pi * t) ** 2)

    def bumps(self, count, length, height):
        for _ in range(count):
            self.hill(length, height)
        return self

    def steps(self, count, tread, riser, slope=1.2):
        """A staircase with short sloped risers (the ground runs in x)."""
        for _ in range(count):
            self.flat(tread)
            x, y = self.at
            self._add(x + slope * 1.5, y + riser * RISE)
        return self

    def pit(self, width, depth, liquid, wall=3.0):
        """A basin with sloped sides and a liquid pool over it."""
        x0, y0 = self.at
        self.ramp(wall, -depth)
        self.flat(width)
        self.ramp(wall, depth)
        top = y0 - 0.25
        self.pits.append({"vertices": [(x0 + wall * 0.35, top), (x0 + 2 * wall + width - wall * 0.35, top),
                                       (x0 + 2 * wall + width - wall * 0.35, y0 - depth * RISE),
                                       (x0 + wall * 0.35, y0 - depth * RISE)],
                          "type": liquid})
        return self

    def gap(self, width, drop=0.0, lip=6.0, lift=1.2):
        """A kicker, a hole in the road and a landing."""
        self.kicker(lip, lift)
        x, y = self.at
        self.runs.append([(x + width, y - lift * RISE - drop * RISE)])
        self.ramp(4.0, 0.0)
        return self

    def no_roof(self, x0, x1):
        self.roof_gaps.append((x0, x1))
        return self

    # --- placed things, in block coordinates ---
    def obj(self, script, x=None, dy=1.0, params=None, z=0, world_node=False, polygon=None, name=None):
        px = self.at[0] if x is None else x
        self.objects.append({"script": script, "x": px, "y": self.ground_at(px) + dy, "params": params,
                             "z": z, "world": world_node, "polygon": polygon, "name": name})
        return self

    def ref(self, body, x=None, dy=1.0, params=None, radius=0.7, motor=0.0, z=0, world_node=False):
        """A scene-file body placed here; its radius is the scale it is made at."""
        px = self.at[0] if x is None else x
        self.refs.append({"name": body, "x": px, "y": self.ground_at(px) + dy, "params": params, "radius": radius,
                          "motor": motor, "z": z, "world": world_node})
        return self

    def embed(self, vertices, params, z=0, world_node=False):
        self.embedded.append({"vertices": vertices, "params": params, "z": z, "world": world_node})
        return self

    def secret(self, x, dy, size=1.5):
        y = self.ground_at(x) + dy
        self.secrets.append([(x - size, y - size), (x + size, y - size), (x + size, y + size), (x - size, y + size)])
        return self

    # --- reading the ground back ---
    def points(self):
        return [p for run in self.runs for p in run]

    def ground_at(self, x):
        pts = self.points()
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if ax <= x <= bx and bx > ax:
                return ay + (by - ay) * (x - ax) / (bx - ax)
        return pts[-1][1] if x > pts[-1][0] else pts[0][1]

    def finish(self):
        x, y = self.at
        self._add(x + RUN_IN, y)
        return self

    @property
    def width(self):
        return self.at[0]

    @property
    def height(self):
        return self.at[1]


def box(cx, cy, w, h):
    """A counter-clockwise rectangle around (cx, cy)."""
    return [(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]


def disc(cx, cy, r, n=12):
    """A counter-clockwise polygon of n corners around (cx, cy)."""
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n)]


def wedge(x0, y0, length, rise):
    """A counter-clockwise right triangle: a ramp lying on the ground."""
    return [(x0, y0), (x0 + length, y0), (x0 + length, y0 + rise)]
