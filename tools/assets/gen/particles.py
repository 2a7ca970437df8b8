"""Particle effects: wheel dirt and dust of the stages, smoke, fire, nitro
flames, hazard fumes and the gem glow, with their small textures."""
import math

import numpy as np

import vxgen
import vxparticles as px
import vxstyle as st

TEXTURES = {}


def texture(name, size):
    def wrap(fn):
        TEXTURES[name] = fn
        return vxgen.image(name, size, size)(fn)
    return wrap


@texture("particle-dirt", 32)
def dirt_texture(ctx, w, h):
    rng = np.random.default_rng(501)
    pts = [(16 + math.cos(a) * r, 16 + math.sin(a) * r)
           for a, r in zip(np.linspace(0, 2 * math.pi, 9, endpoint=False), rng.uniform(9, 14, 9))]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(4, 28, st.rgb("7a5230")),
                     line=st.rgb("4a2e16"), width=2)


@texture("particle-rock", 32)
def rock_texture(ctx, w, h):
    pts = [(6, 18), (11, 7), (22, 5), (28, 15), (24, 27), (10, 27)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(5, 27, st.GREY), width=2)


@texture("particle-puff", 64)
def puff_texture(ctx, w, h):
    ctx.set_source(st.rgrad(32, 32, 0, 31, [(0, (1, 1, 1, 0.9)), (0.5, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0))]))
    ctx.paint()


@texture("particle-spark", 32)
def spark_texture(ctx, w, h):
    ctx.set_source(st.rgrad(16, 16, 0, 15, [(0, (1, 1, 1, 1)), (0.3, (1, 1, 1, 0.8)), (1, (1, 1, 1, 0))]))
    ctx.paint()


@texture("particle-snow", 32)
def snow_texture(ctx, w, h):
    st.circle(ctx, 16, 16, 10)
    ctx.set_source(st.rgrad(16, 16, 0, 10, [(0, st.WHITE), (0.7, st.rgb("e8f4ff")), (1, st.rgb("c6dff5", 0.6))]))
    ctx.fill()


@texture("particle-slime", 32)
def slime_texture(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 16, 16, 11), st.body_grad(5, 27, st.rgb("8cf04a")),
                     line=st.rgb("2f7a10"), width=2)


DIRT = dict(maxParticles=40, speed=1.0, speedVariance=0.6, angle=100.0, angleVariance=35.0,
            gravityy=-9.0, particleLifespan=0.75, startParticleSize=0.3, startParticleSizeVariance=0.12,
            finishParticleSize=0.18, finishParticleSizeVariance=0.05, finishColorAlpha=0.0)

EFFECTS = {
    "dirt.plist": ("particle-dirt.png", DIRT),
    "rocks.plist": ("particle-rock.png", dict(DIRT, startParticleSize=0.28)),
    "snow.plist": ("particle-snow.png", dict(DIRT, gravityy=-4.0, startParticleSize=0.35, finishParticleSize=0.6)),
    "alien-slime.plist": ("particle-slime.png", dict(DIRT, gravityy=-6.0)),
    "smoke.plist": ("particle-puff.png", dict(maxParticles=40, speed=0.6, speedVariance=0.3, gravityy=1.0,
                                               particleLifespan=0.9, startParticleSize=0.5, finishParticleSize=1.6,
                                               startColorRed=0.85, startColorGreen=0.85, startColorBlue=0.85,
                                               startColorAlpha=0.7, finishColorRed=0.6, finishColorGreen=0.6,
                                               finishColorBlue=0.6)),
    # Diesel exhaust: grey-brown puffs; the vehicle sets drift, size and
    # darkness every step.
    "dieselsmoke.plist": ("particle-puff.png", dict(maxParticles=60, speed=0.4, speedVariance=0.2, gravityy=1.0,
                                                     particleLifespan=0.75, particleLifespanVariance=0.15,
                                                     startParticleSize=0.35, finishParticleSize=1.75,
                                                     startColorRed=0.55, startColorGreen=0.5, startColorBlue=0.45,
                                                     startColorAlpha=0.5, finishColorRed=0.45, finishColorGreen=0.4,
                                                     finishColorBlue=0.36, finishColorAlpha=0.0)),
    "fire.plist": ("particle-spark.png", dict(maxParticles=50, speed=1.5, speedVariance=0.5, gravityy=3.0,
                                               particleLifespan=0.6, startParticleSize=0.6, finishParticleSize=0.15,
                                               startColorRed=1.0, startColorGreen=0.6, startColorBlue=0.1,
                                               finishColorRed=1.0, finishColorGreen=0.1, finishColorBlue=0.0,
                                               blendFuncDestination=1)),
    "nitro-particles-03.plist": ("particle-spark.png", dict(maxParticles=60, angle=180.0, angleVariance=8.0, speed=6.0,
                                                             speedVariance=1.5, gravityy=0.0, particleLifespan=0.3,
                                                             startParticleSize=0.6, finishParticleSize=0.1,
                                                             startColorRed=0.4, startColorGreen=0.8, startColorBlue=1.0,
                                                             finishColorRed=0.2, finishColorGreen=0.3,
                                                             finishColorBlue=1.0, blendFuncDestination=1)),
    "nitro-particles-04.plist": ("particle-puff.png", dict(maxParticles=40, angle=180.0, angleVariance=12.0, speed=3.0,
                                                            gravityy=0.5, particleLifespan=0.5, startParticleSize=0.4,
                                                            finishParticleSize=1.2, startColorAlpha=0.5,
                                                            startColorRed=0.8, startColorGreen=0.9,
                                                            startColorBlue=1.0)),
    # The moon lander's thruster flame: blue, additive; the car aims it every
    # step through the emitter's base velocity.
    "thruster.plist": ("particle-spark.png", dict(maxParticles=60, angle=270.0, angleVariance=10.0, speed=0.5,
                                                   speedVariance=0.3, gravityy=0.0, particleLifespan=0.3,
                                                   startParticleSize=1.0, finishParticleSize=0.1,
                                                   startColorRed=0.5, startColorGreen=0.5, startColorBlue=1.0,
                                                   finishColorRed=0.5, finishColorGreen=0.5, finishColorBlue=1.0,
                                                   finishColorAlpha=0.0, blendFuncDestination=1)),
    # The rocket car's exhaust: a hot additive core and a wider orange
    # flame behind it; the car aims both every step through the base velocity.
    "rocket.plist": ("particle-spark.png", dict(maxParticles=80, angle=180.0, angleVariance=6.0, speed=0.6,
                                                 speedVariance=0.3, gravityy=0.0, particleLifespan=0.45,
                                                 particleLifespanVariance=0.1, startParticleSize=1.2,
                                                 finishParticleSize=0.2, startColorRed=1.0, startColorGreen=0.9,
                                                 startColorBlue=0.55, finishColorRed=1.0, finishColorGreen=0.35,
                                                 finishColorBlue=0.05, finishColorAlpha=0.0,
                                                 blendFuncDestination=1)),
    "rocket2.plist": ("particle-puff.png", dict(maxParticles=80, angle=180.0, angleVariance=10.0, speed=0.8,
                                                 speedVariance=0.4, gravityy=0.0, particleLifespan=0.45,
                                                 particleLifespanVariance=0.1, startParticleSize=1.4,
                                                 finishParticleSize=0.5, startColorRed=1.0, startColorGreen=0.55,
                                                 startColorBlue=0.1, startColorAlpha=0.9, finishColorRed=0.9,
                                                 finishColorGreen=0.15, finishColorBlue=0.05,
                                                 finishColorAlpha=0.0)),
    # Airflow streaks over the rocket car while its lift acts.
    "wind.plist": ("particle-spark.png", dict(maxParticles=50, speed=0.2, speedVariance=0.1, gravityy=0.0,
                                               particleLifespan=0.8, particleLifespanVariance=0.2,
                                               startParticleSize=0.35, finishParticleSize=0.1,
                                               startColorRed=0.85, startColorGreen=0.95, startColorBlue=1.0,
                                               startColorAlpha=0.5, finishColorRed=0.85, finishColorGreen=0.95,
                                               finishColorBlue=1.0, finishColorAlpha=0.0,
                                               blendFuncDestination=1)),
    "toxic.plist": ("particle-puff.png", dict(maxParticles=30, speed=0.5, gravityy=0.8, particleLifespan=1.2,
                                               startParticleSize=0.4, finishParticleSize=1.2)),
    "acid-smoke.plist": ("particle-puff.png", dict(maxParticles=30, speed=0.5, gravityy=0.8, particleLifespan=1.2,
                                                    startParticleSize=0.4, finishParticleSize=1.2)),
    # The sleigh's reindeer sparkle near full power in the air.
    "stars.plist": ("particle-spark.png", dict(maxParticles=30, speed=1.5, speedVariance=1.0, angle=200.0,
                                                angleVariance=40.0, gravityy=-1.0, particleLifespan=0.8,
                                                startParticleSize=0.35, finishParticleSize=0.05,
                                                startColorRed=1.0, startColorGreen=0.95, startColorBlue=0.6,
                                                finishColorRed=1.0, finishColorGreen=0.8, finishColorBlue=0.3,
                                                blendFuncDestination=1)),
    "gem_glow.plist": ("particle-spark.png", dict(maxParticles=12, speed=6.0, speedVariance=3.0, angleVariance=180.0,
                                                   gravityy=0.0, particleLifespan=0.8, startParticleSize=28.0,
                                                   finishParticleSize=6.0, sourcePositionVariancex=10.0,
                                                   sourcePositionVariancey=10.0, startColorRed=1.0,
                                                   startColorGreen=0.6, startColorBlue=0.9,
                                                   blendFuncDestination=1)),
}


def _register(name, tex, props):
    @vxgen.asset(name)
    def write(out_dir):
        px.write(out_dir, name, tex, **props)


for _name, (_tex, _props) in EFFECTS.items():
    _register(_name, _tex, _props)




# Dust of the themed stages: Mars rock, pool mud and a grey grit the code
# tints to the ground it flies from.
@texture("particle-grit", 32)
def grit_texture(ctx, w, h):
    pts = [(5, 17), (10, 7), (21, 5), (28, 14), (23, 26), (9, 27)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(5, 27, st.rgb("b0b0b0")),
                     line=st.rgb("5a5a5a"), width=2)


THEMED_EFFECTS = {
    "rocks-mars.plist": ("particle-rock.png", dict(DIRT, startParticleSize=0.28, gravityy=-4.0, startColorRed=1.0,
                                                    startColorGreen=0.55, startColorBlue=0.4)),
    "dirt-mud.plist": ("particle-dirt.png", dict(DIRT, maxParticles=50, speed=1.4, startParticleSize=0.36,
                                                  startColorRed=0.75, startColorGreen=0.6, startColorBlue=0.45)),
}
# The block-built stages use the grit too.
THEMED_EFFECTS["dirt-grayscale.plist"] = ("particle-grit.png", dict(DIRT))

for _name, (_tex, _props) in THEMED_EFFECTS.items():
    _register(_name, _tex, _props)

# The mini bike's exhaust: small grey puffs (the bike sets size, rate and
# colour every step) and a short additive flame blown back along it.
MINI_BIKE_EFFECTS = {
    "minibikesmoke.plist": ("particle-puff.png", dict(maxParticles=40, angle=180.0, angleVariance=15.0, speed=0.8,
                                                       speedVariance=0.3, gravityy=0.0, particleLifespan=0.5,
                                                       startParticleSize=0.1, startParticleSizeVariance=0.05,
                                                       finishParticleSize=0.5, finishParticleSizeVariance=0.2,
                                                       startColorRed=0.8, startColorGreen=0.8, startColorBlue=0.8,
                                                       startColorAlpha=0.4, finishColorRed=0.6, finishColorGreen=0.6,
                                                       finishColorBlue=0.6, finishColorAlpha=0.0)),
    "minibikefire.plist": ("particle-spark.png", dict(maxParticles=30, angle=180.0, angleVariance=6.0, speed=5.0,
                                                       speedVariance=1.0, gravityy=0.0, particleLifespan=0.1,
                                                       particleLifespanVariance=0.04, startParticleSize=0.6,
                                                       finishParticleSize=0.35, startColorRed=1.0,
                                                       startColorGreen=0.6, startColorBlue=0.6, startColorAlpha=0.1,
                                                       finishColorRed=1.0, finishColorGreen=0.6, finishColorBlue=0.6,
                                                       finishColorAlpha=0.0, blendFuncDestination=1)),
}
for _name, (_tex, _props) in MINI_BIKE_EFFECTS.items():
    _register(_name, _tex, _props)

if __name__ == "__main__":
    vxgen.run()
