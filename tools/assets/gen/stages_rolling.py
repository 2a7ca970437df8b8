"""Grounds, surfaces and skies of the other formula stages: desert, arctic,
highway, forest, cave and the alien planet (CountrySide has its own file)."""
import vxbackdrop as bd
import vxgen
import vxterrain as vt

# Grounds (tileable, 10 m a repeat, with _HD twins).
vt.ground("desert-ground", 111, ("c9924a", "d9a65a", "e6b872", "f1cf86"), ["b98a5a", "d0a070", "a67850"], 26)
vt.ground("arctic-ground", 121, ("7fa8c8", "9cc3dc", "b5d4ea", "d0e6f5"), ["e8f4ff", "a8c8e0", "8ab0d0"], 22)
vt.ground("highway-ground", 131, ("6b5b4b", "7a6a58", "8a7a66", "9a8a74"), ["8d8478", "a39a8c", "6f665c"], 30,
          streak="4a3a2a")
vt.ground("terrain-forest-ground", 141, ("3e2a18", "553a22", "6b4a2a", "7d5a36"), ["6f665c", "8d8478", "5a5046"],
          34, streak="2e1e10")
vt.ground("terrain-alien", 151, ("2a1a40", "3a2458", "4a2e6a", "5c3a80"), ["8cf04a", "6ad0c0", "b070f0"], 30)


@vxgen.image("desert-surface", 512, 128, hd=True)
def desert_surface(ctx, w, h):
    vt.crust(ctx, w, h, 112, "f1cf86", "d9a65a", ["c9924a", "e6b872", "b98a5a"])


@vxgen.image("arctic-surface", 512, 128, hd=True)
def arctic_surface(ctx, w, h):
    vt.crust(ctx, w, h, 122, "ffffff", "b5d4ea", ["ffffff", "e8f4ff", "d0e6f5"], lump_size=(6, 14))


@vxgen.image("highway-surface", 512, 128, hd=True)
def highway_surface(ctx, w, h):
    vt.asphalt(ctx, w, h)


@vxgen.image("terrain-forest-surface", 512, 128, hd=True)
def forest_surface(ctx, w, h):
    vt.grass(ctx, w, h, 142, ["2f7a22", "3c9a28", "4a8a30", "5aa040"], "3c8a28", "553a22", flowers=3,
             rim="1e5a18")


@vxgen.image("terrain-cave-surface", 512, 128, hd=True)
def cave_surface(ctx, w, h):
    vt.crust(ctx, w, h, 162, "8a7a6a", "5e3b1f", ["6f665c", "8d8478", "a39a8c"], lump_size=(5, 13))


@vxgen.image("terrain-alien-surface", 512, 128, hd=True)
def alien_surface(ctx, w, h):
    vt.crust(ctx, w, h, 152, "8cf04a", "3a2458", ["b070f0", "6ad0c0", "8cf04a"])


# Gradient skies: one colour per row (the sky layer repeats about once per
# screen point across); the scenery is in the stages' background layers.
@vxgen.image("highway-sky-bg", 512, 512)
def highway_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "4a90d8"), (0.55, "a8d4f5"), (1, "e8f2fa")])


@vxgen.image("sky-bg-forest", 512, 512)
def forest_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "3a8ad0"), (0.55, "9ad0e8"), (1, "d8f0e0")])


@vxgen.image("sky-bg-cave", 512, 512)
def cave_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "1a1620"), (0.55, "2e2636"), (1, "4a3f50")])


if __name__ == "__main__":
    vxgen.run()
