"""Pick-ups: the coin sheet, gems, fuel canisters and their HUD icons."""
import os

import vxgen
import vxicons
import vxsheet
import vxstyle as st

COINS = [("Coin5.png", "bronze", "5"), ("Coin25.png", "silver", "25"), ("Coin100.png", "gold", "100"),
         ("Coin500.png", "red", "500")]


@vxgen.asset("atlas/coins.png", "atlas/coins.plist")
def coin_sheet(out_dir):
    frames = []
    for name, metal, label in COINS:
        frames.append((name, vxsheet.render(96, 96, lambda c, w, h, m=metal, l=label:
                                            vxicons.coin(c, 48, 48, 44, m, l))))
        frames.append(("chocolate-" + name, vxsheet.render(96, 96, lambda c, w, h, l=label:
                                                           vxicons.coin(c, 48, 48, 44, "chocolate", l))))
    frames.append(("coin-troll.png", vxsheet.render(96, 96, lambda c, w, h: vxicons.coin(c, 48, 48, 44, "troll", star=True))))
    frames.append(("diamond.png", vxsheet.render(96, 96, lambda c, w, h: vxicons.gem(c, 48, 50, 42))))
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/coins", frames)


@vxgen.image("coin-icon", 64, 64, hd=True)
def coin_icon(ctx, w, h):
    vxicons.coin(ctx, 32, 32, 29, "gold", star=True)


@vxgen.image("diamond", 96, 96, hd=True)
def diamond(ctx, w, h):
    vxicons.gem(ctx, 48, 50, 42)


@vxgen.image("diamond_special", 96, 96, hd=True)
def diamond_special(ctx, w, h):
    vxicons.gem(ctx, 48, 50, 42, st.PINK)


@vxgen.image("fuel-canister-new", 96, 96, hd=True)
def fuel_canister_new(ctx, w, h):
    vxicons.canister(ctx, 48, 50, 40)


@vxgen.image("fuel-canister", 96, 96, hd=True)
def fuel_canister(ctx, w, h):
    vxicons.canister(ctx, 48, 50, 40)


@vxgen.image("fuel-battery", 96, 96, hd=True)
def fuel_battery(ctx, w, h):
    vxicons.battery(ctx, 48, 50, 40)


@vxgen.image("fuel-hay-bucket", 96, 96, hd=True)
def fuel_hay_bucket(ctx, w, h):
    vxicons.hay_bucket(ctx, 48, 52, 40)


@vxgen.image("fuel-icon", 64, 64, hd=True)
def fuel_icon(ctx, w, h):
    vxicons.canister(ctx, 32, 34, 26)


@vxgen.image("fuel-icon-battery", 64, 64, hd=True)
def fuel_icon_battery(ctx, w, h):
    vxicons.battery(ctx, 32, 34, 26)


@vxgen.image("fuel-warning", 128, 128, hd=True)
def fuel_warning(ctx, w, h):
    vxicons.warning_triangle(ctx, 64, 66, 54)
    vxicons.canister(ctx, 64, 80, 22)


@vxgen.image("carrot", 96, 96, hd=True)
def carrot(ctx, w, h):
    for k in range(3):
        ctx.move_to(22, 30)
        ctx.curve_to(10 - k * 4, 10 + k * 6, 18 + k * 6, 4, 28 + k * 8, 8 + k * 2)
        st.stroke(ctx, st.GREEN_DARK, 8)
        ctx.move_to(22, 30)
        ctx.curve_to(10 - k * 4, 10 + k * 6, 18 + k * 6, 4, 28 + k * 8, 8 + k * 2)
        st.stroke(ctx, st.LEAF, 4)
    body = lambda c: (c.move_to(14, 26), c.curve_to(34, 14, 54, 34, 58, 44), c.line_to(88, 90),
                      c.line_to(40, 54), c.curve_to(26, 48, 10, 40, 14, 26), c.close_path())
    st.fill_outlined(ctx, body, st.body_grad(14, 90, st.ORANGE), width=4)


if __name__ == "__main__":
    vxgen.run()
