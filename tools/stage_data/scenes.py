"""The scene files: body templates that the blocks place by name ("o_...").
Each template has one base image; the pictures are drawn by
tools/assets/gen/stages_block_props.py under the same names."""
import math

from writer import point, prop, vertex_list


def _rect(w, h):
    return [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]


def _octagon(r):
    return [(r * math.cos(math.pi / 8 + k * math.pi / 4), r * math.sin(math.pi / 8 + k * math.pi / 4))
            for k in range(8)]


def body(name, image, size, aspect=1.0, dynamic=False, shape="box", script=None, no_collision=False,
         pinned=False, torque=0.0, density=1.0, friction=0.6, extra_images=()):
    """One template: a box, octagon, circle or ground chain of the image's size."""
    w, h = size * aspect, size
    if shape == "circle":
        fixture = {"density": density, "friction": friction, "circle": {"center": 0, "radius": round(h / 2, 3)}}
    elif shape == "octagon":
        fixture = {"density": density, "friction": friction, "polygon": {"vertices": vertex_list(_octagon(h / 2))}}
    elif shape == "chain":
        fixture = {"density": density, "friction": friction,
                   "chain": {"vertices": vertex_list([(-w / 2, -h / 2), (w / 2, -h / 2)])}}
    else:
        fixture = {"density": density, "friction": friction, "polygon": {"vertices": vertex_list(_rect(w, h))}}
    props = []
    if script:
        props.append(prop("script", "string", script))
    if no_collision:
        props.append(prop("noCollision", "bool", True))
    if pinned:
        props.append(prop("pinned", "bool", True))
        props.append(prop("motorTorque", "float", torque))
    images = [(image, size, aspect, (0.0, 0.0), True)] + list(extra_images)
    return {"name": name, "angle": 0, "type": 2 if dynamic else 0, "customProperties": props,
            "fixture": [fixture]}, images


def scene(bodies):
    out_bodies, out_images = [], []
    for index, (b, images) in enumerate(bodies):
        out_bodies.append(b)
        for file, scale, aspect, centre, base in images:
            out_images.append({"body": index, "center": point(*centre) if centre != (0.0, 0.0) else 0, "angle": 0,
                               "scale": scale, "aspectScale": aspect, "file": "../images/%s.png" % file,
                               "customProperties": [prop("base", "bool", base)]})
    return {"body": out_bodies, "image": out_images}


# Shared by the boot camp and the four seasons.
BOOTCAMP = scene([
    body("o_crate", "scene-crate", 1.2, dynamic=True, density=0.4),
    body("o_ball", "scene-ball", 1.4, dynamic=True, shape="circle", script="BouncingBall", density=0.3),
    body("o_tyre", "scene-tyre", 1.2, dynamic=True, shape="octagon", density=0.5),
    body("o_flag", "scene-flag", 3.0, aspect=0.5, no_collision=True),
    body("o_barrier", "scene-barrier", 0.9, aspect=2.2, density=0.6, dynamic=True),
])

NUCLEAR = scene([
    body("o_nuclear_barrel", "scene-nuclear-barrel", 1.3, aspect=0.75, dynamic=True, density=0.5),
    body("o_warning_sign", "scene-warning-sign", 2.2, aspect=0.8, no_collision=True),
    body("o_pipe", "scene-pipe", 1.0, aspect=6.0, no_collision=True),
    body("o_crate", "scene-crate", 1.2, dynamic=True, density=0.4),
])

FACTORY = scene([
    body("o_crate", "scene-crate", 1.2, dynamic=True, density=0.4),
    body("o_gear", "scene-gear", 3.0, shape="circle", no_collision=True, pinned=True, torque=50.0),
    body("o_oil_barrel", "scene-oil-barrel", 1.3, aspect=0.75, dynamic=True, density=0.5),
    body("o_pipe", "scene-pipe", 1.0, aspect=6.0, no_collision=True),
])

JUNGLE = scene([
    body("o_crocodile", "scene-crocodile", 1.0, aspect=3.0, script="Crocodile"),
    body("o_snake", "scene-snake", 1.0, aspect=1.0, script="Snake", no_collision=True),
    body("o_spider", "scene-spider", 1.0, aspect=1.0, script="Spider", no_collision=True),
    body("o_vinebridge", "scene-vine-post", 2.0, aspect=0.3, script="VineBridge", no_collision=True),
    body("o_crate", "scene-crate", 1.2, dynamic=True, density=0.4),
])

TRICKTRACK = scene([
    body("o_scoreboard", "scene-scoreboard", 3.0, aspect=1.6, script="ScoreBoard", no_collision=True),
    body("o_cone", "scene-cone", 0.8, aspect=0.8, dynamic=True, density=0.2),
    body("o_tyre", "scene-tyre", 1.2, dynamic=True, shape="octagon", density=0.5),
])

ALL = {"bootcamp": BOOTCAMP, "nuclear": NUCLEAR, "factory": FACTORY, "jungle": JUNGLE, "tricktrack": TRICKTRACK}

# Every picture the scene files name (the art generator draws these).
IMAGES = sorted({img["file"][len("../images/"):-len(".png")] for s in ALL.values() for img in s["image"]})
