"""Parallax layers of the four block-built stages that read a background
file. Pictures are drawn by tools/assets/gen/stages_block_art.py."""


def far_near(far, near, far_speed=1.2, near_speed=3.5, extra=None, far_flashes=False):
    layers = [
        {"texture": far, "continuous_parallax": True, "zorder": 0, "speed_x": far_speed, "disable_fade": True},
        {"texture": near, "continuous_parallax": True, "zorder": 1, "speed_x": near_speed, "disable_fade": True},
    ]
    if far_flashes:
        layers[0]["enable_flash_effect"] = True  # camera flashes in the arena's stand
    return layers + (extra or [])


ALL = {
    "ragnarok": far_near("ragnarok-bg-far", "ragnarok-bg-near", 1.0, 3.0),
    "seasons": far_near("seasons-bg-far", "seasons-bg-near", 1.2, 3.5),
    "tricktrack": far_near("tricktrack-bg-far", "tricktrack-bg-near", 1.5, 4.0, far_flashes=True),
    "jungle": far_near("jungle-bg-far", "jungle-bg-near", 1.2, 3.5),
}
