"""Vehicle pictures for every catalogue entry: the list cards ("car-icon-*"),
the menu icons and the large vehicle pictures ("caricons/*").

A vehicle that can be driven is drawn from its run sprites' own drawings in
the pose its run sets them up in (tools/assets/manifest/vehicle_poses.json,
kept equal to the code by tests/game/vehicles/vehicle_poses_test.cpp), so
the menu shows the vehicle that is driven. The others keep their parametric
recipes until they are built."""
import vxgen
import vxstyle as st
import vxvehicle as vv


CATALOGUE = vv.CATALOGUE
vv.use_run_poses()

# Cards are 512 x 256 (the list's lock overlay has that size); the menu icon
# sits inside a tab button above its caption, so it stays small.
CARDS = [(card, 512, 256, key) for key, card, _, _ in CATALOGUE]
CARDS.append(("car-icon-hippievan-brenfest", 512, 256, "hippievan-brenfest"))
MENU_ICONS = [(menu, 160, 80, key) for key, _, menu, _ in CATALOGUE]
PICTURES = [(pic, 512, 256, key) for key, _, _, pic in CATALOGUE]

vxgen.images(CARDS)(vv.card)
vxgen.images(MENU_ICONS, hd=True)(vv.plain)
vxgen.images(PICTURES)(vv.plain)


@vxgen.image("car-icon-focus", 512, 256)
def focus(ctx, w, h):
    for width, a in ((18, 0.25), (11, 0.5), (6, 1.0)):
        st.rounded_rect(ctx, 8, 8, w - 16, h - 16, 24)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


if __name__ == "__main__":
    vxgen.run()
