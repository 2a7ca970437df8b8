"""Art of the level's sensor areas: the trap's elevator plank and its piston,
the factory's flame pipe with the flame's particles, and the road signs that
announce nitro on or off."""

import vxgen
import vxparticles as px
import vxstyle as st

HAZARD = st.GOLD
HAZARD_DARK = st.INK
STEEL_DARK = st.GREY_DARK
RUST = st.rgb("a2562c")


# Trap elevator -----------------------------------------------------------------

@vxgen.image("elevator_plank", 256, 40)
def elevator_plank(ctx, w, h):
    """The plank the trap shoots up: a steel deck with a hazard-striped edge
    (drawn at a fiftieth of a unit per pixel: 5 units wide)."""
    deck = lambda c: st.rounded_rect(c, 3, 4, w - 6, h - 10, 5)
    st.fill_outlined(ctx, deck, st.body_grad(4, h - 6, st.STEEL), line=STEEL_DARK, width=3)
    # Yellow and black stripes along the front edge.
    ctx.save()
    ctx.rectangle(6, h - 20, w - 12, 11)
    ctx.clip()
    ctx.set_source_rgba(*HAZARD)
    ctx.paint()
    for x in range(-20, w + 20, 22):
        st.polygon(ctx, [(x, h - 9), (x + 11, h - 20), (x + 22, h - 20), (x + 11, h - 9)])
        ctx.set_source_rgba(*HAZARD_DARK)
        ctx.fill()
    ctx.restore()
    # Rivets on the deck.
    for x in range(16, w - 8, 32):
        st.circle(ctx, x, 11, 2.5)
        ctx.set_source_rgba(*st.darker(st.STEEL, 0.35))
        ctx.fill()
    st.gloss(ctx, deck, 4, h / 2, 0.5)


@vxgen.image("elevator_pole", 16, 128)
def elevator_pole(ctx, w, h):
    """The chrome piston under the plank (its left edge sits under the
    plank's centre); the collar at the top holds the plank."""
    rod = lambda c: c.rectangle(2, 8, w - 4, h - 8)
    st.fill_outlined(ctx, rod, st.lgrad(2, 0, w - 2, 0, [(0, st.GREY), (0.35, st.WHITE), (1, st.GREY_DARK)]),
                     line=STEEL_DARK, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 0, 0, w, 10, 2), st.body_grad(0, 10, st.GREY),
                     line=STEEL_DARK, width=2)
    # Oil rings down the rod.
    for y in range(24, h, 26):
        ctx.rectangle(3, y, w - 6, 2)
        ctx.set_source_rgba(*st.alpha(STEEL_DARK, 0.5))
        ctx.fill()


# Flame trap --------------------------------------------------------------------

PIPE = st.rgb("6f7785")


def _pipe_end(ctx, w, h):
    """The pipe as seen in the game: a thick pipe rising out of the floor
    with a flanged, scorched nozzle on top."""
    body = lambda c: c.rectangle(w * 0.22, h * 0.22, w * 0.56, h * 0.78)
    st.fill_outlined(ctx, body, st.lgrad(w * 0.22, 0, w * 0.78, 0, [(0, st.lighter(PIPE, 0.2)),
                                                                      (0.3, st.lighter(PIPE, 0.45)),
                                                                      (1, st.darker(PIPE, 0.4))]),
                     line=st.INK, width=4)
    # Hazard band round the pipe.
    ctx.save()
    ctx.rectangle(w * 0.22, h * 0.55, w * 0.56, h * 0.12)
    ctx.clip()
    ctx.set_source_rgba(*HAZARD)
    ctx.paint()
    for x in range(-40, w + 40, 28):
        st.polygon(ctx, [(x, h * 0.67), (x + 14, h * 0.55), (x + 28, h * 0.55), (x + 14, h * 0.67)])
        ctx.set_source_rgba(*HAZARD_DARK)
        ctx.fill()
    ctx.restore()
    # The flange and the nozzle's dark mouth, soot above it.
    flange = lambda c: st.rounded_rect(c, w * 0.1, h * 0.08, w * 0.8, h * 0.16, 6)
    st.fill_outlined(ctx, flange, st.body_grad(h * 0.08, h * 0.24, PIPE), line=st.INK, width=4)
    for x in (0.18, 0.38, 0.62, 0.82):
        st.circle(ctx, w * x, h * 0.16, 4)
        ctx.set_source_rgba(*st.darker(PIPE, 0.45))
        ctx.fill()
    st.ellipse(ctx, w / 2, h * 0.09, w * 0.3, h * 0.045)
    ctx.set_source(st.rgrad(w / 2, h * 0.09, 0, w * 0.3, [(0, st.rgb("ffb347")), (0.4, st.rgb("3a1a0a")),
                                                          (1, st.INK)]))
    ctx.fill()
    ctx.rectangle(w * 0.1, h * 0.08, w * 0.8, h * 0.16)
    ctx.set_source(st.vgrad(h * 0.08, h * 0.24, [(0, st.alpha(st.INK, 0.45)), (1, st.alpha(st.INK, 0))]))
    ctx.fill()
    # A streak of rust down the pipe.
    ctx.move_to(w * 0.66, h * 0.26)
    ctx.curve_to(w * 0.7, h * 0.4, w * 0.62, h * 0.48, w * 0.68, h * 0.54)
    st.stroke(ctx, st.alpha(RUST, 0.7), 5)


@vxgen.image("factory-pipe-end", 240, 240)
def factory_pipe_end(ctx, w, h):
    """Stored upside down: the trap shows it flipped, nozzle up, hanging
    from the top of its solid block (3.5 units at 0.015 per pixel)."""
    ctx.translate(0, h)
    ctx.scale(1, -1)
    _pipe_end(ctx, w, h)


@vxgen.image("particle-flame", 64, 64)
def flame_particle(ctx, w, h):
    """A soft tongue of fire; the flame tints it grey and adds it up."""
    ctx.set_source(st.rgrad(32, 36, 0, 30, [(0, (1, 0.95, 0.7, 1)), (0.35, (1, 0.7, 0.2, 0.85)),
                                            (0.7, (0.95, 0.3, 0.05, 0.35)), (1, (0.8, 0.1, 0, 0))]))
    ctx.paint()


@vxgen.asset("fire2.plist")
def fire2(out_dir):
    """The flame jet, in world units: the trap adds an upward 8 units a
    second to every particle and sets their size, colour and life itself."""
    px.write(out_dir, "fire2.plist", "particle-flame.png", maxParticles=90, duration=-1.0, angle=90.0,
             angleVariance=12.0, speed=1.0, speedVariance=0.6, gravityx=0.0, gravityy=0.0,
             particleLifespan=1.2, particleLifespanVariance=0.25, startParticleSize=1.2,
             startParticleSizeVariance=0.3, finishParticleSize=2.6, finishParticleSizeVariance=0.6,
             sourcePositionVariancex=0.35, sourcePositionVariancey=0.1, rotationStart=0.0,
             rotationStartVariance=180.0, rotationEnd=90.0, rotationEndVariance=60.0, startColorRed=0.5,
             startColorGreen=0.5, startColorBlue=0.5, startColorAlpha=0.5, finishColorRed=0.0,
             finishColorGreen=0.0, finishColorBlue=0.0, finishColorAlpha=0.5, blendFuncDestination=1,
             emissionRate=70.0)


# Nitro signs -------------------------------------------------------------------

def _sign(ctx, w, h, ring, face, symbol):
    """A round road sign on a short post whose foot is the picture's bottom."""
    st.fill_outlined(ctx, lambda c: c.rectangle(w / 2 - 5, h * 0.55, 10, h * 0.45),
                     st.lgrad(w / 2 - 5, 0, w / 2 + 5, 0, [(0, st.STEEL), (1, st.GREY_DARK)]),
                     line=STEEL_DARK, width=2)
    r = w * 0.46
    cy = r + 4
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, cy, r), ring, line=st.INK, width=4)
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, cy, r * 0.78), face, width=0)
    symbol(ctx, w / 2, cy, r * 0.78)
    st.gloss(ctx, lambda c: st.circle(c, w / 2, cy, r), cy - r, cy, 0.35)


def _bottle(ctx, cx, cy, r, colour):
    """A nitro bottle with its flame."""
    flame = [(cx - r * 0.2, cy + r * 0.5), (cx, cy + r * 0.95), (cx + r * 0.2, cy + r * 0.5)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, flame), st.ORANGE, line=st.RED_DARK, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - r * 0.22, cy - r * 0.45, r * 0.44, r * 0.95, r * 0.2),
                     st.body_grad(cy - r * 0.45, cy + r * 0.5, colour), line=st.INK, width=3)
    st.fill_outlined(ctx, lambda c: c.rectangle(cx - r * 0.09, cy - r * 0.62, r * 0.18, r * 0.18),
                     st.GREY, line=st.INK, width=2)
    st.text(ctx, "N", cx, cy + r * 0.05, r * 0.42, fill=st.WHITE, outline=st.INK)


@vxgen.image("nitro-enabled-warning", 128, 176)
def nitro_enabled(ctx, w, h):
    """Nitro allowed from here on: a blue bottle in a green ring."""
    _sign(ctx, w, h, st.body_grad(0, w, st.GREEN), st.CREAM,
          lambda c, cx, cy, r: _bottle(c, cx, cy, r, st.BLUE))


@vxgen.image("nonitro-disabled-warning", 128, 176)
def nitro_disabled(ctx, w, h):
    """No nitro from here on: the bottle struck through in a red ring."""
    def symbol(c, cx, cy, r):
        _bottle(c, cx, cy, r, st.GREY)
        c.move_to(cx - r * 0.7, cy - r * 0.7)
        c.line_to(cx + r * 0.7, cy + r * 0.7)
        st.stroke(c, st.RED, r * 0.18, cap=st.BUTT)
    _sign(ctx, w, h, st.body_grad(0, w, st.RED), st.CREAM, symbol)


if __name__ == "__main__":
    vxgen.run()
