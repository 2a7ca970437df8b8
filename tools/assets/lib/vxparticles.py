"""Particle-system property lists in the engine's plist dictionary format.

Values are in the units of the node the emitter lives in: the vehicle and
stage effects live in the world layer, so sizes are metres and speeds m/s.
"""
import os

DEFAULTS = {
    "maxParticles": 60, "duration": -1.0, "emitterType": 0,
    "angle": 90.0, "angleVariance": 20.0,
    "speed": 2.0, "speedVariance": 1.0,
    "gravityx": 0.0, "gravityy": -5.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.1, "sourcePositionVariancey": 0.1,
    "particleLifespan": 0.75, "particleLifespanVariance": 0.2,
    "startParticleSize": 0.4, "startParticleSizeVariance": 0.15,
    "finishParticleSize": 0.8, "finishParticleSizeVariance": 0.2,
    "rotationStart": 0.0, "rotationStartVariance": 180.0,
    "rotationEnd": 90.0, "rotationEndVariance": 90.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": 770, "blendFuncDestination": 771,   # GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
}


def _value(v):
    if isinstance(v, str):
        return "<string>%s</string>" % v
    if isinstance(v, int) and not isinstance(v, bool):
        return "<integer>%d</integer>" % v
    return "<real>%s</real>" % repr(float(v))


def write(out_dir, name, texture, **overrides):
    props = dict(DEFAULTS)
    props.update(overrides)
    props["textureFileName"] = texture
    if "emissionRate" not in props:
        props["emissionRate"] = props["maxParticles"] / max(props["particleLifespan"], 0.01)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(props):
        lines.append("\t<key>%s</key>" % key)
        lines.append("\t" + _value(props[key]))
    lines += ["</dict>", "</plist>", ""]
    with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
