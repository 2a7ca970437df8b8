#!/usr/bin/env python3
"""Writes the boundary seeds of the fuzz corpora (tests/fuzz/corpus/<target>/).

Run from the repository root after building once (a few real files are
copied from the built resources). Seeds already there are overwritten; crash
inputs kept in the corpora are left alone. The output is checked in.
"""
import json
import lzma
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
BUILT = os.path.join(ROOT, "build", "bin", "Resources")

DEEP = 1000
EXTREMES = [0, -1, 2147483647, -2147483648, 4294967296, 9223372036854775807, 1e300, -1e300, 1e-300]


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def copy_built(target, name, relative):
    source = os.path.join(BUILT, relative)
    if not os.path.exists(source):
        sys.exit(f"build first: {source} is missing")
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(source, os.path.join(folder, name))


def deep_arrays(depth=DEEP):
    return "[" * depth + "]" * depth


def deep_objects(depth=DEEP):
    return '{"a":' * depth + "1" + "}" * depth


def raw_number(value):
    return value if isinstance(value, str) else json.dumps(value)


def json_common(target):
    write(target, "deep-arrays.json", deep_arrays())
    write(target, "deep-objects.json", deep_objects())
    write(target, "empty", "")
    write(target, "not-json.txt", "<html>busy</html>")
    write(target, "cut-off.json", '{"a": [1, 2, {"b": "')
    write(target, "overflow.json", '{"a": 1e999, "b": -1e999}')


def save_documents():
    document = {
        "adfree": False, "purchaseadfree": False, "nitro": 3,
        "stages": {"countryside": {"level": 2, "unlocked": True, "highscore_best": 500,
                                   "highscore": {"jeep": 500, "bike": 120}}},
        "cars": {"jeep": {"unlocked": True, "jeep_engine": 3, "jeep_engineH": 4, "jeep_tires": 1,
                          "jeep_tiresH": 1}},
    }
    plain = json.dumps(document, separators=(",", ":"), sort_keys=True) + "\n"
    write("save_import", "real.json", plain)
    extremes = {"nitro": 2147483647, "adfree": "yes",
                "stages": {"countryside": {"level": 1e300, "unlocked": 1, "highscore_best": -2147483648,
                                           "highscore": {"jeep": 9223372036854775807}}},
                "cars": {"jeep": {"unlocked": True, "jeep_engine": 2147483647, "jeep_engineH": -1}}}
    write("save_import", "extremes.json", json.dumps(extremes))
    write("save_import", "wrong-types.json", '{"stages": [], "cars": {"jeep": []}, "nitro": {}}')
    json_common("save_import")
    packed = lzma.compress(plain.encode(), format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC64)
    write("save_codec", "real.data", packed)
    write("save_codec", "cut-off.data", packed[: len(packed) // 2])
    write("save_codec", "raw-lzma.data", lzma.compress(b"{}", format=lzma.FORMAT_ALONE))
    write("save_codec", "empty", "")
    # A small stream that claims a huge size: the decode cap must hold.
    write("save_codec", "bomb.data", lzma.compress(b"\0" * (8 << 20), format=lzma.FORMAT_XZ))


def user_default():
    entries = "".join(
        f'<entry key="k{i}" type="int" value="{v}"/>' for i, v in enumerate(
            ["0", "-1", "2147483647", "-2147483648", "2147483648", "99999999999999999999", "1e3", " 7", ""]))
    write("user_default", "real.xml", '<?xml version="1.0" encoding="utf-8"?>\n<settings version="1">\n'
          '  <entry key="coins" type="int" value="1500"/>\n  <entry key="sound" type="bool" value="true"/>\n'
          '  <entry key="language" type="string" value="german.po"/>\n</settings>\n')
    write("user_default", "extremes.xml", f'<?xml version="1.0"?><settings>{entries}</settings>')
    write("user_default", "deep.xml", "<settings>" + "<a>" * DEEP + "</a>" * DEEP + "</settings>")
    write("user_default", "cut-off.xml", '<?xml version="1.0"?><settings><entry key="coins" type="int" va')
    write("user_default", "other-root.xml", "<html/>")
    write("user_default", "empty", "")
    # Files that parse but give nothing usable: the last good copy must win.
    keys = ["coins", "gems", "jeep_unlocked", "countryside_highscore"]
    write("user_default", "every-int-out-of-range.xml", "<settings>" + "".join(
        f'<entry key="{k}" type="int" value="{v}"/>' for k, v in zip(keys, ["2147483648", "-2147483649",
                                                                          "99999999999999999999", "1e999"])) +
          "</settings>")
    write("user_default", "wrong-types.xml", "<settings>" + "".join(
        f'<entry key="{k}" type="{t}" value="1"/>' for k, t in zip(keys, ["float", "", "INT", "double"])) +
          '<entry key="nameless"/><entry type="int" value="3"/></settings>')
    write("user_default", "entries-deep.xml", "<settings>" + "<n>" * DEEP +
          '<entry key="coins" type="int" value="1"/>' + "</n>" * DEEP + "</settings>")
    write("user_default", "many-entries.xml", "<settings>" + "".join(
        f'<entry key="k{i}" type="int" value="{i}"/>' for i in range(3000)) + "</settings>")


def local_settings():
    def value(kind, payload):
        return {"type": kind, "value": payload}
    tree = {"format": 1, "root": {"values": {
        "i": value("int32", -2147483648), "l": value("int64", 9223372036854775807), "b": value("bool", True),
        "d": value("double", "NaN"), "s": value("string", "text"), "ss": value("strings", ["a", "b"]),
        "g": value("guids", ["0123abcd-89ab-cdef-0123-456789abcdef"]), "t": value("datetime", 0),
        "c": value("composite", {"x": value("int32", 1)})},
        "containers": {"Ads": {"values": {}, "containers": {}}}}}
    write("local_settings", "real.json", json.dumps(tree))
    nested = {"values": {}, "containers": {}}
    for _ in range(40):
        nested = {"values": {}, "containers": {"c": nested}}
    write("local_settings", "deep-containers.json", json.dumps({"format": 1, "root": nested}))
    json_common("local_settings")


def host_config():
    write("host_config", "real.json", json.dumps({
        "device_family": "Windows.Mobile", "network": "offline", "launcher": "record",
        "http_connect_timeout_ms": 250, "server_time_url": "http://127.0.0.1:8470/time"}))
    write("host_config", "extremes.json", "{" + ",".join(
        f'"http_read_timeout_ms{i}": {raw_number(v)}' for i, v in enumerate(EXTREMES)) +
        ', "http_read_timeout_ms": -9223372036854775808, "http_write_timeout_ms": 18446744073709551615}')
    write("host_config", "comments.json", '// hand-edited\n{"network": "online" /* here */}')
    json_common("host_config")


def po_files():
    write("po", "small.po", 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
          'msgid "Yes"\nmsgstr "Ja"\n\nmsgid "You have been rewarded %s coins. "\n'
          'msgstr "Du hast %s M\u00fcnzen erhalten. "\n\nmsgid "%d of %s"\nmsgstr "%2$s: %1$d"\n\n')
    write("po", "numbered-mismatch.po", 'msgid "You have been rewarded %s coins. "\nmsgstr "%2$s"\n\n'
          'msgid "%d of %s"\nmsgstr "%1$s %2$d"\n\nmsgid "Level %d"\nmsgstr "%1$d %d"\n\n')
    write("po", "long-entry.po", 'msgid "Yes"\nmsgstr "' + "x" * 9000 + '"\n\n')
    write("po", "broken-utf8.po", b'msgid "A"\nmsgstr "\xe6\x97"\n\nmsgid "\xff\xfe"\nmsgstr "B\xc0\x80"\n')
    write("po", "short-lines.po", 'msgid\nmsgstr\n\nmsgid "\nmsgstr "\n"\n')
    for name, text in [("plain", "You have been rewarded %s coins. "), ("numbered", "%2$s: %1$d"),
                       ("swapped", "%s von %d"), ("star", "%*d %.*s"), ("percent", "100% done"),
                       ("mixed", "%1$s %d"), ("repeat", "%1$d %1$d m"), ("unknown-arg", "%2$s")]:
        write("printf_check", name + ".txt", text)


def plists():
    copy_built("particle", "smoke.plist", "smoke.plist")
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
    keys = ["maxParticles", "emitterType", "blendFuncSource", "speed", "angle", "duration", "particleLifespan"]
    body = "".join(f"<key>{k}</key><real>{raw_number(v)}</real>\n"
                   for k in keys for v in [EXTREMES[keys.index(k) % len(EXTREMES)]])
    write("particle", "extremes.plist", head + body + "</dict>\n</plist>\n")
    write("particle", "huge-count.plist", head + "<key>maxParticles</key><integer>4294967295</integer>\n"
          "<key>emitterType</key><real>-1e30</real></dict></plist>\n")
    write("particle", "deep.plist", head + "<dict>" * DEEP + "</dict>" * DEEP + "</dict></plist>\n")
    copy_built("sheet_plist", "coins.plist", "atlas/coins.plist")
    write("sheet_plist", "extremes.plist", head + "<key>frames</key><dict><key>a.png</key><dict>"
          "<key>frame</key><string>{{2147483647,-2147483648},{1e300,-1}}</string>"
          "<key>offset</key><string>{nan,inf}</string><key>rotated</key><true/>"
          "<key>sourceSize</key><string>{{{{}}}}</string></dict></dict></dict></plist>\n")
    write("sheet_plist", "deep.plist", head + "<key>frames</key>" + "<dict>" * DEEP + "</dict>" * DEEP +
          "</dict></plist>\n")
    write("sheet_plist", "non-finite-size.plist", head + "<key>frames</key><dict><key>a.png</key><dict>"
          "<key>frame</key><string>{{0,0},{nan,inf}}</string><key>sourceSize</key><string>{NAN,1e39}</string>"
          "</dict></dict></dict></plist>\n")


def bmfont():
    with open(os.path.join(BUILT, "fonts", "gamefont.fnt"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    write("bmfont", "gamefont-head.fnt", "\n".join(lines[:40]) + "\nkernings count=1\n"
          "kerning first=65 second=86 amount=-2\n")
    write("bmfont", "extremes.fnt", "info face=\"x\" size=-2147483648\ncommon lineHeight=2147483647 base=-1 "
          "scaleW=0 scaleH=0 pages=4294967296\npage id=99999 file=\"../../etc/passwd\"\nchars count=2147483647\n"
          "char id=1114112 x=-1 y=-1 width=2147483647 height=-2147483648 xoffset=0 yoffset=0 xadvance=0 page=7\n"
          "char id=-5 x=1e300\nkernings count=-1\nkerning first=0 second=0 amount=2147483647\n")
    write("bmfont", "empty", "")


def images():
    png = os.path.join(BUILT, "antenna.png")
    if not os.path.exists(png):
        sys.exit(f"build first: {png} is missing")
    with open(png, "rb") as f:
        data = f.read()
    copy_built("image", "rgba8.png", "antenna.png")
    write("image", "cut-in-picture.png", data[: len(data) * 2 // 3])
    damaged = bytearray(data)
    damaged[len(data) // 2] ^= 0xFF
    write("image", "damaged-picture.png", bytes(damaged))
    # A header naming a picture far larger than the file.
    import struct
    import zlib
    ihdr = struct.pack(">IIBBBBB", 65535, 65535, 8, 6, 0, 0, 0)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    write("image", "huge-header.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
          chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + chunk(b"IEND", b""))
    # Palette, grey and 16-bit kinds take the other decoder.
    grey16 = struct.pack(">IIBBBBB", 3, 2, 16, 0, 0, 0, 0)
    write("image", "grey16.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", grey16) +
          chunk(b"IDAT", zlib.compress(b"\x00" + b"\x12\x34" * 3 + b"\x01" + b"\xff\x00" * 3)) +
          chunk(b"IEND", b""))
    write("image", "empty", "")


def stage_files():
    layer = {"texture": "hills", "count": 3, "scale_x": 1.5, "speed_x": 0.2, "zorder": -2, "alpha": 200,
             "color_r": 120, "oneshot": False, "use_vehicle_color": False}
    write("background", "real.json", json.dumps({"terrain": "t", "parallax_layers": [layer]}))
    write("background", "extremes.json", '{"parallax_layers": [' + ",".join(
        f'{{"count": {raw_number(v)}, "scale_x": {raw_number(v)}, "zorder": {raw_number(v)}, '
        f'"color_r": {raw_number(v)}}}' for v in EXTREMES) + "]}")
    write("background", "huge-count.json", '{"parallax_layers": [{"texture": "a", "count": 2147483647}]}')
    json_common("background")

    fixture = {"name": "ground", "polygon": {"vertices": {"x": [0, 10, 10, 0], "y": [0, 0, 2, 2]}}}
    block = {"name": "start", "position": {"x": 0, "y": 0}, "fixture": [fixture, {
        "name": "o_rock", "circle": {"radius": 1.5, "center": {"x": 3, "y": 2}}}],
        "customProperties": [{"name": "row", "int": 0}, {"name": "width", "float": 40}]}
    write("block_file", "real.json", json.dumps({"body": [block]}))
    write("block_file", "extremes.json", json.dumps({"body": [{
        "name": "x", "position": {"x": 1e300, "y": -1e300},
        "fixture": [{"name": "ground", "polygon": {"vertices": {"x": [1e300, -1e300, 0], "y": [0]}}},
                    {"name": "o_a", "circle": {"radius": -1e300, "center": 0}}],
        "customProperties": [{"name": "row", "int": 2147483647}]}]}).replace("1e+300", "1e300"))
    json_common("block_file")

    body = {"name": "crate", "type": 2, "angle": 0.5, "allowSleep": True, "gravityScale": 1,
            "fixture": [{"density": 1, "friction": 0.5, "polygon": {"vertices": {"x": [0, 1, 1, 0],
                                                                                 "y": [0, 0, 1, 1]}}},
                        {"density": 1, "circle": {"radius": 0.5, "center": {"x": 0.5, "y": 1.5}}},
                        {"chain": {"vertices": {"x": [0, 2, 4], "y": [0, 1, 0]}}}],
            "customProperties": [{"name": "pinned", "bool": True}, {"name": "motorTorque", "float": 40}]}
    image = {"body": 0, "file": "images/crate.png", "center": {"x": 0, "y": 0}, "scale": 1, "aspectScale": 1}
    write("scene_file", "real.json", json.dumps({"body": [body], "image": [image]}))
    write("scene_file", "angle-1e300.json", '{"body": [{"name": "a", "type": 2, "angle": 1e300, "fixture": '
          '[{"density": 1e300, "circle": {"radius": 1e300, "center": {"x": 1e300, "y": -1e300}}}]}]}')
    write("scene_file", "so_degenerate.json", '{"body": [{"name": "d", "type": 2, "fixture": [{"density": 1, '
          '"polygon": {"vertices": {"x": [0, 0, 0, 0], "y": [0, 0, 0, 0]}}}, {"chain": {"vertices": '
          '{"x": [1, 1], "y": [1, 1]}}}, {"circle": {"radius": -1}}]}]}')
    json_common("scene_file")


def factory_obstacles():
    target = "factory_obstacles"
    write(target, "sandbag-real.json", '{"bagRows":3,"bagColumns":2,"isRandomPile":true,"textureFilename":"package"}')
    write(target, "sandbag-tint.json", json.dumps({"hasTintColor": True, "colorTintR": 0.5, "colorVarR": 0.2,
                                                   "addRows": 1, "maxAddRows": 6, "isEmitter": True,
                                                   "emissionRate": 0.5}))
    write(target, "sandbag-bad-sizes.json", '{"bagWidth":0,"bagHeight":-1,"density":0,"friction":-2,"restitution":-1}')
    write(target, "barrels-real.json", '{"numberOfBarrels":0,"barrelType":1,"isEmitter":false,"emissionRate":1.0,'
                                       '"barrelLifeTime":10.0}')
    write(target, "logs-real.json", '{"obstacleWidth":40,"obstacleHeight":1.5,"logWidth":1.5,"baseDifficulty":0.1}')
    write(target, "logs-thin.json", '{"logWidth":0.5}')
    write(target, "belt-real.json", '{"beltSpeed":4.0,"increaseSpeed":true}')
    write(target, "belt-still.json", '{"beltSpeed":0,"friction":"grip"}')
    write(target, "extremes.json", "{" + ",".join(
        f'"{key}": {raw_number(v)}' for key, v in zip(
            ["bagRows", "bagWidth", "numberOfBarrels", "emissionRate", "obstacleWidth", "logWidth", "beltSpeed",
             "density", "colorVarA"], EXTREMES)) + "}")
    write(target, "wrong-types.json", json.dumps({"bagRows": "4", "isEmitter": 1, "logWidth": [1], "beltSpeed": None,
                                                  "increaseSpeed": "yes", "textureFilename": 7}))
    json_common(target)


def ad_startup():
    answer = {"application": {"providers": "smaato,pubcenter", "interstitial_providers": "pubcenter",
                              "video_providers": "vungle"},
              "settings": [{"nitro_price": "45"}, {"kv_value": "1"}],
              "news": {"new": 2}, "popups": ["Hello", {"id": 3}],
              "promotions": [{"guid": "0123abcd-89ab-cdef-0123-456789abcdef", "click_url": "https://example.test/x",
                              "type": "banner", "position": 1, "promo_placement": "2", "reshow": "3"}]}
    write("ad_startup", "real.json", json.dumps(answer))
    write("ad_startup", "extremes.json", json.dumps({"application": {}, "news": {"new": 4294967296},
                                                     "settings": [{"a": "2147483648"}, {"b": "-2147483649"},
                                                                  {"c": "+-1"}, {"": "1"}]}))
    write("ad_startup", "duplicate-keys.json", '{"application": {}, "application": {}}')
    # Settings keys become names in the settings file: broken UTF-8 there
    # once came back as two equal names.
    write("ad_startup", "broken-utf8-keys.json", b'{"application": {}, "settings": [{"a\xff": "1"}, {"a\xfe": "2"}]}')
    write("ad_startup", "many-settings.json", json.dumps({"application": {}, "settings": [
        {f"key{i}": str(i)} for i in range(5000)]}))
    write("ad_startup", "wrong-types.json", json.dumps({"application": {"providers": 1}, "settings": [
        {"a": 1}, {"b": None}, {"c": ["x"]}, "d", 7, {}], "news": {"new": "4", "popup": {}}, "promotions": {}}))
    write("ad_startup", "huge-numbers.json", '{"application": {}, "news": {"new": 9223372036854775808}, '
          '"promotions": [{"position": 1e300}], "settings": [{"a": "9223372036854775808"}]}')
    json_common("ad_startup")


def granted_transactions():
    """The record of granted store transactions ("iap_granted_tx")."""
    target = "granted_transactions"
    ids = [f"tx-{i:04d}" for i in range(1000)]
    write(target, "at-the-limit.json", json.dumps(ids))
    write(target, "one-over-the-limit.json", json.dumps(ids + ["tx-1000"]))
    write(target, "confirmed-mix.json", json.dumps(
        ["a", {"id": "b", "confirmed": True}, {"id": "a", "confirmed": True}, {"id": "c", "confirmed": False}]))
    write(target, "wrong-types.json", json.dumps([{"id": 1, "confirmed": True}, {"id": "x", "confirmed": "yes"},
                                                  {"id": "y"}, None, True, ["z"]]))
    write(target, "huge-numbers.json", "[9223372036854775808, -1e300, 1e999]")
    write(target, "long-and-control-ids.json", json.dumps(["x" * 201, "a\nb", "\u007f", ""]))
    json_common(target)


def ad_scenario():
    """The ad kits' scenario file."""
    target = "ad_scenario"
    write(target, "huge-numbers.json", '{"networks": {"smaato": {"fill_delay_ms": 9223372036854775808, '
          '"video_ms": 18446744073709551615}, "vungle": {"playable": [{"after_ms": 1e300, "value": true}]}}}')
    write(target, "wrong-types.json", json.dumps({"networks": {
        "smaato": {"fill": [{"error": "3"}, 7, None], "fill_delay_ms": "250", "video_ms": True, "videos": [1]},
        "vungle": {"playable": [{"after_ms": [], "value": "true"}]}}}))
    write(target, "many-steps.json", json.dumps({"networks": {"microsoft": {"fill": ["fill"] * 10001}}}))
    json_common(target)


def server_time():
    for name, text in [("real", "1765987200000"), ("max", "9223372036854775807"), ("over", "99999999999999999999"),
                       ("negative", "-1"), ("json", '{"time": 1765987200000}'), ("empty", ""),
                       ("spaces", "  42  \n")]:
        write("server_time", name + ".txt", text)


def sensor_settings():
    """The settings of the level's sensor areas, as the block files write them."""
    target = "sensor_settings"
    write(target, "shipped-flame.json", '{"startDelay":0.5,"timePause":2.409090909090909,"timePlay":1.5}')
    write(target, "shipped-camera.json", '{"wideZoomArea":true,"yScale":1.2}')
    write(target, "shipped-nitro.json", '{"enableNitro":true}')
    write(target, "trap-force.json", '{"force":35}')
    write(target, "extremes.json", json.dumps({"force": 1e6, "startDelay": 0, "timePause": -1, "timePlay": 1e6,
                                               "yScale": -1e6, "enableNitro": True, "wideZoomArea": False}))
    write(target, "zero-scale.json", '{"yScale":0,"timePause":0,"timePlay":0,"startDelay":0}')
    write(target, "wrong-types.json", '{"force":"x","yScale":[1],"enableNitro":1,"wideZoomArea":"yes",'
                                      '"timePlay":null,"startDelay":{}}')
    write(target, "huge.json", '{"force":1e300,"yScale":1e300,"timePause":-1e300}')
    write(target, "array.json", "[1, 2, 3]")
    json_common(target)


def main():
    save_documents()
    user_default()
    local_settings()
    host_config()
    po_files()
    plists()
    bmfont()
    images()
    stage_files()
    factory_obstacles()
    ad_startup()
    granted_transactions()
    ad_scenario()
    server_time()
    sensor_settings()


if __name__ == "__main__":
    main()
