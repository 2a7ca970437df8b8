"""The booster dialog's amount stepper: round minus and plus buttons and
their shared focus ring."""
import vxgen
import vxicons
import vxstyle as st


def _bar(ctx, cx, cy, r, vertical):
    """One thick white bar of a minus or plus sign, with a dark edge."""
    long, thick = r * 1.1, r * 0.3
    w, h = (thick, long) if vertical else (long, thick)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - w / 2, cy - h / 2, w, h, thick * 0.3),
                     st.WHITE, line=st.INK, width=r * 0.06)


def _minus(ctx, cx, cy, r):
    _bar(ctx, cx, cy, r, False)


def _plus(ctx, cx, cy, r):
    """A plus drawn as one outline, so no edge crosses its middle."""
    a, b = r * 0.55, r * 0.15
    pts = [(cx - b, cy - a), (cx + b, cy - a), (cx + b, cy - b), (cx + a, cy - b), (cx + a, cy + b), (cx + b, cy + b),
           (cx + b, cy + a), (cx - b, cy + a), (cx - b, cy + b), (cx - a, cy + b), (cx - a, cy - b), (cx - b, cy - b)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.WHITE, line=st.INK, width=r * 0.06)


@vxgen.image("garage/button-minus", 128, 128, hd=True)
def button_minus(ctx, w, h):
    vxicons.circle_button(ctx, w, st.RED, _minus)


@vxgen.image("garage/button-plus", 128, 128, hd=True)
def button_plus(ctx, w, h):
    vxicons.circle_button(ctx, w, st.GREEN, _plus)


@vxgen.image("garage/button-plus-minus_focus", 128, 128, hd=True)
def button_plus_minus_focus(ctx, w, h):
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.circle(ctx, w / 2, h / 2 - 2, w / 2 - 8)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


if __name__ == "__main__":
    vxgen.run()
