"""The game's bitmap font for high-resolution screens: twice the size."""
import os

import vxfont
import vxgen


@vxgen.asset("fonts/gamefont-hd.fnt", "fonts/gamefont-hd_0.png")
def gamefont_hd(out_dir):
    vxfont.build(os.environ["VX_FONT_FILE"], out_dir, "gamefont-hd", 96)


if __name__ == "__main__":
    vxgen.run()
