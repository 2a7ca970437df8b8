"""The game's bitmap font at normal resolution."""
import os

import vxfont
import vxgen


@vxgen.asset("fonts/gamefont.fnt", "fonts/gamefont_0.png")
def gamefont(out_dir):
    vxfont.build(os.environ["VX_FONT_FILE"], out_dir, "gamefont", 48)


if __name__ == "__main__":
    vxgen.run()
