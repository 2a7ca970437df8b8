"""The blocks of the eight block-built stages, easiest first.

Each stage is a list of Blocks drawn with the shapes of shapes.py. Section
lengths between blocks come from the stages themselves, so a block only has
to start flat at its origin and end flat at its exit."""
from shapes import Block, box, wedge

# Liquid kinds of the pits.
MUD, WATER, SLIME, ACID, OIL = 1, 3, 4, 7, 8

# Embedded-object looks.
METAL = {"hasTerrain": True, "terrainTextureName": "embedded-metal", "colorTintR": 1.0, "colorTintG": 1.0,
         "colorTintB": 1.0, "colorTintA": 1.0, "hasSurface": True, "surfaceTextureName": "embedded-rim",
         "surfaceHeight": 0.3, "surfaceOffset": 1.0}
STONE = dict(METAL, terrainTextureName="embedded-stone", surfaceTextureName="embedded-moss")
WOOD = dict(METAL, terrainTextureName="embedded-wood", surfaceTextureName="embedded-rim")
GLOW = {"hasTerrain": False, "colorTintR": 1.0, "colorTintG": 0.85, "colorTintB": 0.35, "colorTintA": 0.9,
        "hasSurface": True, "surfaceTextureName": "embedded-rim", "surfaceHeight": 0.25, "surfaceOffset": 0.0}


def press(look, cx, ground, width=4.0, lift=0.5, period=1.6, sound=True):
    """A slab in the road that rises and sinks: a moving bump."""
    params = dict(look, numberOfYRepeats=0, deltaY=lift, timeYUp=period, timeYDown=period, easingYUp=2,
                  easingYDown=2, increaseYSpeed=True)
    if sound:
        params.update(yUpAudio="audio/piston", yDownAudio="audio/piston-down")
    return box(cx, ground - 0.45, width, 0.9), params


def crusher(look, cx, roof, drop=2.2, period=1.2):
    """A lethal block that falls from the roof and climbs back; it stops
    well above a car's roof."""
    params = dict(look, numberOfYRepeats=0, deltaY=-drop, timeYUp=period, timeYDown=period * 1.5,
                  easingYUp=3, easingYDown=2, isLethal=True, startDelay=0.5, yUpAudio="audio/crusher")
    return box(cx, roof - 1.0, 2.0, 2.0), params


def sinking_lid(look, x0, x1, top):
    """A lid over a pit that sinks when the car comes close."""
    params = dict(look, isActive=False, hasTrigger=True, triggerXOffset=-(x1 - x0) / 2 - 3.0, triggerRadius=6.0,
                  numberOfYRepeats=1, yPingPong=False, deltaY=-1.0, timeYUp=1.2, easingYUp=2)
    return [(x0, top - 0.6), (x1, top - 0.6), (x1, top), (x0, top)], params


def slider(look, cx, y, travel=3.0, period=2.5):
    """A floating block that glides to and fro, out of the car's way."""
    params = dict(look, numberOfXRepeats=0, deltaX=travel, timeXUp=period, timeXDown=period, easingXUp=2,
                  easingXDown=2, noCollision=True, colorTintA=0.8)
    return box(cx, y, 2.0, 1.0), params


def place(blocks, spacing=200.0):
    for k, b in enumerate(blocks):
        b.x = (k + 1) * spacing
        b.finish()
    return blocks


# ---------------------------------------------------------------- nuclear

def nuclear():
    blocks = []
    for k in range(12):
        d = k / 11.0
        exit_block = k % 3 == 2
        name = "%s%02d" % (("reactor_exit", "cooling_exit", "vent_exit", "silo_exit")[k // 3] if exit_block else
                           ("hall", "pipes", "vats", "silo")[k % 4], k + 1)
        b = Block(name, ceiling=10.0)
        b.flat(6)
        b.obj("Carrot", dy=1.2)
        b.ref("o_warning_sign", radius=1.0, dy=1.1, params={"noCollision": True}, z=-1)
        b.ramp(10 + 2 * k, 1.5 + d * 2)
        b.flat(6)
        roof = b.height + 10.0
        x = b.width
        b.embed(*crusher(METAL, x - 3, roof, drop=2.0 + d * 0.8))
        b.flat(4)
        b.pit(6 + 3 * d, 1.2 + d, SLIME)
        b.flat(4)
        b.obj("NuclearBarrelStack", dy=0.0, params={"numberOfBarrels": 2 + k // 3, "barrelType": 0})
        b.flat(6)
        b.embed(*press(METAL, b.width - 3, b.height, lift=0.4 + 0.2 * d))
        b.bumps(2 + k // 4, 7, 0.8 + d)
        b.ref("o_nuclear_barrel", dy=0.8)
        b.ramp(12, -(1.0 + d * 2))
        b.flat(4)
        if k % 2 == 1:
            b.obj("FuelCanister", dy=1.2)
        b.ref("o_pipe", radius=1.0, x=b.width - 8, dy=7.5, params={"noCollision": True}, z=-1)
        b.steps(2 + k // 5, 3.0, 0.5)
        b.flat(6)
        blocks.append(b)
    return place(blocks)


# ---------------------------------------------------------------- factory

def factory():
    blocks = []
    for k in range(12):
        d = k / 11.0
        exit_block = k % 3 == 2
        name = "%s%02d" % ("loading_exit" if exit_block else ("assembly", "press", "belts", "paint")[k % 4], k + 1)
        b = Block(name, ceiling=10.0)
        b.flat(6)
        x0 = b.width
        b.flat(12)
        b.obj("FactoryBelt", polygon=[(x0, -0.6), (x0 + 12, -0.6), (x0 + 12, 0.0), (x0, 0.0)], dy=0.0,
              params={"beltSpeed": 4.0 + 2 * d, "increaseSpeed": True})
        b.ref("o_gear", radius=1.0, x=x0 + 6, dy=7.0, motor=1.5, z=-1)
        b.ramp(8, 1.5 + d)
        b.flat(5)
        b.embed(*press(METAL, b.width - 2.5, b.height, lift=0.5 + 0.3 * d))
        b.ref("o_crate", dy=0.8)
        b.pit(5 + 3 * d, 1.0 + d, OIL if k >= 4 else ACID)
        b.flat(4)
        b.embed(*crusher(METAL, b.width - 2, b.height + 10.0, drop=1.8 + d))
        b.bumps(2, 6, 0.6 + d * 0.6)
        b.ref("o_oil_barrel", dy=0.8)
        b.ramp(10, -(1.0 + d))
        if k % 2 == 0:
            b.obj("FuelCanister", dy=1.2)
        b.flat(5)
        b.obj("FlameTrap", dy=0.0, params={"timePlay": 1.5, "timePause": 2.5 - d, "startDelay": 0.5})
        b.steps(2, 3.5, 0.4 + 0.2 * d)
        b.ref("o_pipe", radius=1.0, x=b.width - 6, dy=7.5, params={"noCollision": True}, z=-1)
        b.flat(6)
        blocks.append(b)
    return place(blocks)


# ---------------------------------------------------------------- boot camp and seasons

def camp_block(name, k, d, closed, liquid, season_row=0, surface=None, objects=True):
    b = Block(name, row=season_row, kind=0 if closed else 4, surface=surface, ceiling=7.5 if closed else None)
    b.flat(5)
    if objects:
        b.ref("o_flag", radius=1.0, dy=1.5, params={"noCollision": True}, z=-1)
    if k % 3 == 0:
        b.hill(12, 1.5 + d * 1.5)
        b.pit(6 + 4 * d, 1.0 + 0.6 * d, liquid)
        b.flat(3)
        if objects:
            b.obj("SandbagStack", dy=0.0, params={"bagRows": 2 + k // 4, "bagColumns": 2})
        b.flat(4)
        b.bumps(2, 6, 0.7 + d)
    elif k % 3 == 1:
        b.steps(3, 3.0, 0.5 + 0.2 * d)
        b.flat(4)
        if objects:
            b.ref("o_ball", dy=1.2, params={"noCollision": False})
            b.ref("o_tyre", dy=0.9)
        b.ramp(8, -(1.5 + 0.6 * d))
        b.flat(4)
        if objects:
            # The row stands sunk in the road: its first log top shows 0.2 over
            # the ground, low enough for a 0.4-radius wheel to roll onto, and
            # the row climbs and waves from there.
            b.obj("LogObstacle", dy=-0.8, params={"obstacleWidth": 8.0, "obstacleHeight": 1.0, "logWidth": 1.0,
                                                  "baseDifficulty": 0.1 + 0.2 * d})
        b.flat(10)
        b.hill(10, 1.0 + d)
    else:
        b.ramp(10, 2.0 + d)
        b.flat(4)
        if objects:
            b.ref("o_crate", dy=0.8)
            b.ref("o_barrier", x=b.width + 2, dy=0.6)
        b.flat(3)
        if not closed:
            b.gap(2.0 + 1.5 * d, drop=1.5)
            if objects:
                b.obj("CameraControlSensor", polygon=box(b.width - 10, b.height + 3, 14, 8),
                      params={"wideZoomArea": True, "yScale": 1.0})
        else:
            b.ramp(8, -(1.5 + d))
        b.bumps(2, 5, 0.5 + d * 0.5)
    b.flat(4)
    if objects and k % 2 == 0:
        b.obj("FuelCanister", dy=1.2)
    b.flat(5)
    if objects and k % 4 == 3:
        b.obj("Gem", dy=1.5, params={"value": 1 + k // 4})
    if not closed and k >= 4:
        b.secret(b.width - 6, 6.0)
    b.flat(4)
    return b


def bootcamp():
    names = ("bunker", "trench", "drill", "obstacle", "range", "mudrun")
    blocks = []
    for k in range(12):
        closed = k % 2 == 0 and k != 0
        blocks.append(camp_block("%s%02d" % (names[k % len(names)], k + 1), k, k / 11.0, closed, MUD))
    return place(blocks)


def seasons():
    names = ("meadow", "orchard", "harvest", "frost")
    blocks = []
    for row in range(20):
        closed = row % 3 == 1
        b = camp_block("%s%02d" % (names[row % 4], row + 1), row % 12, row / 19.0, closed, WATER, season_row=row)
        blocks.append(b)
    return place(blocks)


# ---------------------------------------------------------------- ragnarok

def ragnarok():
    surfaces = [0, 1, 2, 3, 4, 5, 1000, 1, 5, 0, 1000, 2]
    blocks = []
    for k in range(12):
        d = k / 11.0
        name = "levelStart_valhalla%02d" % (k + 1) if k == 5 else ("fjord", "runes", "longhouse", "crag")[k % 4] + \
            "%02d" % (k + 1)
        closed = k % 3 == 2
        b = Block(name, kind=0 if closed else 5, surface=surfaces[k], ceiling=8.0 if closed else None)
        b.flat(6)
        # Under a roof the hill is longer, so a fast car is not thrown into it.
        b.hill(22 if closed else 14, 2.0 + 2 * d)
        b.flat(3)
        b.pit(6 + 3 * d, 1.2 + d, WATER)
        b.flat(4)
        x = b.width
        b.ramp(12, 3.0 + 2 * d)
        b.embed(*press(STONE, x + 16, b.height, width=3.0, lift=0.4, sound=False))
        # A fast car leaves the ramp's crest: it lands here, not on the kicker.
        b.flat(14)
        if not closed:
            b.embed(*slider(STONE, b.width - 3, b.height + 6.0, travel=4.0))
            b.gap(2.5 + d, drop=2.0)
            # Room to land before the bumps: a nose that lands on a bump trips the car.
            b.flat(6)
        else:
            b.ramp(10, -2.0)
            b.obj("FlameTrap", dy=0.0, params={"timePlay": 1.0, "timePause": 2.0, "startDelay": 0.0})
        b.bumps(2 + k // 5, 6, 0.8 + d)
        b.ramp(12, -(2.0 + d))
        b.flat(8)
        blocks.append(b)
    return place(blocks)


# ---------------------------------------------------------------- trick track

def tricktrack():
    names = ("kicker", "tabletop", "whoops", "double", "stepup", "bigair")
    blocks = []
    for k in range(12):
        d = k / 11.0
        closed = k % 4 == 3
        b = Block("%s%02d" % (names[k % len(names)], k + 1), kind=0 if closed else 4,
                  ceiling=9.0 if closed else None)
        b.flat(5)
        b.ref("o_cone", dy=0.45)
        b.flat(4)
        if k % 2 == 0:
            b.ref("o_scoreboard", radius=1.0, dy=4.5, z=-1)
        b.kicker(10, 2.0 + 1.5 * d)
        b.flat(3)
        b.ramp(10, -(2.0 + 1.5 * d))
        b.obj("JumpDistanceSensor", polygon=box(b.width - 16, b.height + 4, 30, 10))
        b.flat(4)
        if names[k % len(names)] == "whoops":
            # A girder swinging from a crane hook high over the whoops.
            b.obj("Girder", x=b.width + 7.0, dy=6.0, params={"length": 10.0}, z=-1)
        b.bumps(3 + k // 4, 4.5, 0.5 + 0.4 * d)
        b.flat(4)
        if not closed:
            b.obj("CameraControlSensor", polygon=box(b.width + 5, b.height + 4, 16, 10),
                  params={"wideZoomArea": True, "yScale": 1.2})
            b.gap(2.0 + 2.0 * d, drop=0.5)
            b.embed(*slider(GLOW, b.width + 2, b.height + 7.0, travel=5.0, period=2.0))
        else:
            b.steps(3, 2.5, 0.4)
            b.obj("NitroControlSensor", polygon=box(b.width, b.height + 2, 6, 4), params={"enableNitro": True})
        b.flat(4)
        b.ref("o_tyre", dy=0.8)
        if k % 2 == 1:
            b.obj("FuelCanister", dy=1.2)
        b.flat(6)
        blocks.append(b)
    return place(blocks)


# ---------------------------------------------------------------- jungle

def jungle():
    names = ("canopy", "riverbank", "ruins", "swamp", "vines", "temple")
    blocks = []
    idol = 0
    for k in range(12):
        d = k / 11.0
        closed = k % 3 == 2
        name = "levelStart_temple%02d" % (k + 1) if k == 5 else "%s%02d" % (names[k % len(names)], k + 1)
        b = Block(name, kind=0 if closed else 4, ceiling=8.0 if closed else None)
        b.flat(5)
        b.hill(20 if closed else 12, 1.5 + 1.5 * d)
        b.flat(3)
        x = b.width
        b.pit(7 + 2 * d, 1.5, WATER)
        b.ref("o_crocodile", radius=1.0, x=x + 6.5, dy=-1.2, params={"time": 3.0, "delay": 0.5 * (k % 3), "dutyCycle": 0.5})
        b.flat(4)
        if k < 10:
            idol += 1
            b.obj("Idol", dy=2.5, params={"numIdols": 10}, name="s_idol%02d" % idol)
        if closed:
            b.ref("o_spider", radius=1.0, dy=5.5, params={"delay": 1.0, "speed": 1.5})
        else:
            # The snake hangs from the canopy: its base well above the road, so
            # its head sweeps over the car rather than its base blocking it.
            b.ref("o_snake", radius=1.0, dy=11.0, params={"delay": 1.0, "segments": 8, "speed": 1.0})
        b.ramp(8, 1.5 + d)
        b.flat(3)
        x = b.width
        # The ravine under the vine bridge. Where a scrapped car lies in it,
        # it is deep enough for the tallest wreck (the tractor, its exhaust
        # 3 m up) to stay clear of the sagging bridge.
        wreck = k % 3 == 1
        depth = 6.5 if wreck else 2.0
        b.ramp(6, -depth)
        if wreck:
            b.obj("WreckedCar", x=b.width + 2.5, dy=0.05)
        b.flat(6)
        b.ramp(6, depth)
        b.ref("o_vinebridge", radius=1.0, x=x, dy=0.0, params={"endOffsetX": 18.0, "endOffsetY": 0.0, "bridgeSegments": 12,
                                                    "bridgeSegmentLength": 1.5, "curvature": 8.0})
        b.flat(4)
        b.embed(*sinking_lid(WOOD, b.width, b.width + 12, b.height))
        b.pit(6, 1.2, WATER, wall=3.0)
        b.bumps(2, 6, 0.6 + d)
        if k % 2 == 0:
            b.obj("FuelCanister", dy=1.2)
        b.ramp(10, -(1.0 + d))
        b.flat(6)
        blocks.append(b)
    return place(blocks)


# ---------------------------------------------------------------- rainbow

RAINBOW_NAMES = ["easy01", "up01", "hills01", "choice01", "easy02", "up02", "hills02", "roof01", "choice02",
                 "hills03", "up03", "flip01", "up04", "drop01", "up05", "drop02", "flip02", "up06", "drop03"]


def rainbow():
    blocks = []
    for k, name in enumerate(RAINBOW_NAMES):
        d = k / 18.0
        b = Block(name, ceiling=9.0 if name.startswith("roof") else None)
        b.flat(6)
        kind = name[:-2]
        if kind == "easy":
            b.hill(16, 1.5)
            b.flat(4)
        elif kind == "up":
            b.ramp(14, 3.0 + 2 * d)
            b.flat(4)
            b.ramp(10, 1.5)
        elif kind == "hills":
            b.bumps(3, 8, 1.2 + d)
        elif kind == "choice":
            b.hill(10, 2.0)
            b.flat(4)
            b.hill(10, 2.5)
        elif kind == "roof":
            b.bumps(2, 8, 1.0)
            b.flat(8)
        elif kind == "flip":
            b.kicker(10, 2.5 + d)
            b.ramp(14, -(2.5 + d))
        else:  # drop
            b.ramp(12, -(3.0 + 2 * d))
            b.flat(4)
        b.obj("Gem", dy=2.0, params={"value": 1})
        b.flat(6)
        b.obj("FuelCanister", dy=1.2)
        b.flat(4)
        blocks.append(b)
    return place(blocks)


# Block lists by file name, and whether their roofs meet the roofs of the
# stage's indoor stretches ("entry"/"exit" roof pieces: the stages with a
# ceiling over their procedural halls).
ALL = {
    "nuclear": (nuclear(), True),
    "factory": (factory(), True),
    "bootcamp": (bootcamp(), False),
    "seasons": (seasons(), False),
    "ragnarok": (ragnarok(), False),
    "tricktrack": (tricktrack(), False),
    "jungle": (jungle(), False),
    "rainbow": (rainbow(), False),
}
