"""Turns Blocks and scene bodies into the scene editor's JSON layout."""
import json

from shapes import RUN_IN, r3


def params_text(params):
    return "" if params is None else json.dumps(params, sort_keys=True, separators=(",", ":"))


def vertex_list(points):
    return {"x": [r3(p[0]) for p in points], "y": [r3(p[1]) for p in points]}


def point(x, y):
    return {"x": r3(x), "y": r3(y)}


def prop(name, kind, value):
    return {"name": name, kind: value}


def _placed_props(item, script=None):
    props = []
    if script is not None:
        props.append(prop("script", "string", script))
    if item.get("params") is not None:
        props.append(prop("params", "string", params_text(item["params"])))
    if item.get("z"):
        props.append(prop("zOrder", "int", item["z"]))
    if item.get("world"):
        props.append(prop("useGameContentNode", "bool", True))
    return props


def _ground_pieces(block):
    """Entry piece, middle pieces (one per run, cut at the run-in and run-out)
    and exit piece; neighbours share their end points."""
    runs = [list(r) for r in block.runs]
    first, last = runs[0], runs[-1]
    assert first[1][0] == RUN_IN and len(first) > 2, block.name
    entry = first[:2]
    runs[0] = first[1:]
    exit_ = last[-2:]
    runs[-1] = runs[-1][:-1]
    pieces = [(entry, [prop("entry", "bool", True)])]
    for k, run in enumerate(runs):
        props = [prop("coins", "bool", False)] if k in block.no_coins else []
        if len(run) >= 2:
            pieces.append((run, props))
    pieces.append((exit_, [prop("exit", "bool", True)]))
    return pieces


def _roof(block, joins):
    """Chains over the ground at the block's ceiling height, following the
    highest ground within five units, with gaps where the block is open."""
    pts = block.points()
    w = block.width
    xs = [0.0]
    x = 2.0
    while x < w - 1.0:
        xs.append(x)
        x += 2.0
    xs.append(w)

    def top(x):
        if x <= 0.0:
            return block.ceiling
        if x >= w:
            return block.height + block.ceiling
        near = [p[1] for p in pts if abs(p[0] - x) <= 5.0] + [block.ground_at(x)]
        return max(near) + block.ceiling

    chains, current = [], []
    for x in xs:
        if any(a <= x <= b for a, b in block.roof_gaps):
            if len(current) >= 2:
                chains.append(current)
            current = []
            continue
        current.append((x, top(x)))
    if len(current) >= 2:
        chains.append(current)
    pieces = []
    for k, chain in enumerate(chains):
        props = [prop("ceiling", "bool", True)]
        if joins and k == 0 and chain[0][0] == 0.0:
            props.append(prop("entry", "bool", True))
        if joins and k == len(chains) - 1 and chain[-1][0] == w:
            props.append(prop("exit", "bool", True))
        pieces.append((chain, props))
    return pieces


def block_body(block, roof_joins):
    fixtures = []
    for k, (chain, props) in enumerate(_ground_pieces(block)):
        fixtures.append({"name": "ground%d" % k, "chain": {"vertices": vertex_list(chain)},
                         "customProperties": props})
    if block.ceiling is not None:
        for k, (chain, props) in enumerate(_roof(block, roof_joins)):
            fixtures.append({"name": "roof%d" % k, "chain": {"vertices": vertex_list(chain)},
                             "customProperties": props})
    for pit in block.pits:
        fixtures.append({"name": "pit", "polygon": {"vertices": vertex_list(pit["vertices"])},
                         "customProperties": [prop("type", "int", pit["type"])]})
    for s in block.secrets:
        fixtures.append({"name": "secret", "polygon": {"vertices": vertex_list(s)}})
    for k, ref in enumerate(block.refs):
        props = [prop("motorSpeed", "float", ref["motor"])] if ref["motor"] else []
        fixtures.append({"name": ref["name"], "circle": {"center": point(ref["x"], ref["y"]),
                                                         "radius": r3(ref["radius"])},
                         "customProperties": props + _placed_props(ref)})
    for k, o in enumerate(block.objects):
        name = o["name"] or "s_%s%d" % (o["script"].lower(), k)
        shape = ({"polygon": {"vertices": vertex_list(o["polygon"])}} if o["polygon"] else
                 {"circle": {"center": point(o["x"], o["y"]), "radius": 0.5}})
        fixture = {"name": name}
        fixture.update(shape)
        fixture["customProperties"] = _placed_props(o, o["script"])
        fixtures.append(fixture)
    for k, e in enumerate(block.embedded):
        fixtures.append({"name": "e_%d" % k, "polygon": {"vertices": vertex_list(e["vertices"])},
                         "customProperties": _placed_props(e)})
    props = [prop("row", "int", block.row), prop("type", "int", block.kind)]
    if block.surface is not None:
        props.append(prop("surfaceTextureId", "int", block.surface))
    return {"name": block.name, "type": 0, "position": point(block.x, 0.0), "customProperties": props,
            "fixture": fixtures}


def block_file(blocks, roof_joins):
    return {"gravity": point(0.0, -10.0), "body": [block_body(b, roof_joins) for b in blocks]}


def dump(obj):
    return json.dumps(obj, indent=1, sort_keys=False) + "\n"
