#pragma once
// Splits the pixels a large textured quad covers by what its texels are:
// where every texel the filter can read is clear, drawing changes nothing
// (zero colour over the target under the standard blend functions); where
// every one is opaque, the blended result is the source colour, so it can be
// drawn without blending. The rest is drawn as before. Each part is the same
// quad drawn with a scissor box, so the rasteriser interpolates exactly as
// for the whole quad and every pixel comes out the same.
#include <GLES2/gl2.h>

#include <vector>

#include "base/ccTypes.h"
#include "gl/kmMat4.h"

namespace cocos2d {

class CCTextureCoverage;

struct CCScissorBox {
  GLint x = 0;
  GLint y = 0;
  GLsizei width = 0;
  GLsizei height = 0;
};

struct CCQuadRegions {
  std::vector<CCScissorBox> opaque;   // drawn without blending
  std::vector<CCScissorBox> blended;  // drawn as before, after the opaque ones (may take in opaque tiles too)
};

// Window pixels per side of the squares the quad is judged in.
constexpr int kQuadRegionTile = 64;
// The window position of the tile holding pixel column (or row) p.
constexpr long long ccTileStart(long long p) {
  return (p >= 0 ? p / kQuadRegionTile : (p - kQuadRegionTile + 1) / kQuadRegionTile) * kQuadRegionTile;
}
// Quads smaller than this many window pixels are drawn whole.
constexpr double kQuadRegionMinPixels = 64.0 * 64.0;

// `quad` is in eye space (model-view applied), `viewport` is GL_VIEWPORT.
// False when the quad cannot be split exactly (not an upright rectangle on
// the screen, texture coordinates not a parallelogram, nothing known about
// the texture, a filter that reads other levels) or when drawing it whole
// costs no more than its parts would (`CCTileBoxes::plan`): draw it as one.
// `mayDrawOpaque`: the quad's colour leaves opaque texels opaque (every
// corner's alpha 255) and its blend function then gives the source colour.
bool ccSplitQuadByCoverage(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& projection, const GLint viewport[4],
                           const CCTextureCoverage& coverage, const ccTexParams& params, bool mayDrawOpaque,
                           CCQuadRegions& out);

// The window pixels [x0, x1) x [y0, y1) a quad can touch (a pixel to spare
// on each side); false when a corner lies behind the eye.
bool ccQuadWindowBounds(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& projection, const GLint viewport[4],
                        long long& x0, long long& y0, long long& x1, long long& y1);

// One corner's window position (GL's, y up) and its clip w; false when it
// lies behind the eye or is not a number.
bool ccCornerWindowPosition(const ccV3F_C4B_T2F& corner, const kmMat4& projection, const GLint viewport[4],
                            double& x, double& y, double& w);

}  // namespace cocos2d
