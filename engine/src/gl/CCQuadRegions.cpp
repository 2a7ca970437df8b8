/*
 * Turns quad corners into window pixels and cuts an upright, evenly textured quad into
 * tile-aligned boxes, opaque or blended, so that its clear parts need not be drawn. The splitting
 * function first rejects quads for which texture coordinates are not affine in the window. It then
 * finds which texels each tile may read, asks the coverage for their kind and lets CCTileBoxes
 * pick the cheapest boxes. A false result means no split, with both output lists left empty. The
 * working buffers are thread_local, so threads do not share them.
 */
#include "gl/CCQuadRegions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gl/CCTileBoxes.h"
#include "textures/CCTextureCoverage.h"

namespace cocos2d {

namespace {

using Kind = CCTextureCoverage::Kind;

// Window position (GL's, y up) and texture coordinates of one corner.
struct WindowCorner {
  double x = 0, y = 0, u = 0, v = 0;
};

// Multiplies by the column-major matrix, divides by w and maps the -1 to 1 range onto the
// viewport. With a viewport at x 0 that is 800 wide, cx / w = 0.5 gives (0.5 + 1) * 0.5 * 800 =
// 600. w is written even when the result is false, so callers must check the result first.
bool cornerInWindow(const ccV3F_C4B_T2F& corner, const kmMat4& projection, const GLint viewport[4],
                    WindowCorner& out, double& w) {
  const float* m = projection.mat;
  const double x = corner.vertices.x, y = corner.vertices.y, z = corner.vertices.z;
  const double cx = m[0] * x + m[4] * y + m[8] * z + m[12];
  const double cy = m[1] * x + m[5] * y + m[9] * z + m[13];
  w = m[3] * x + m[7] * y + m[11] * z + m[15];
  // The negated test also rejects a NaN w, which a plain w <= 0 would let through. A corner at or
  // behind the eye has no usable window position.
  if (!(w > 0.0) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
  out.x = viewport[0] + (cx / w + 1.0) * 0.5 * viewport[2];
  out.y = viewport[1] + (cy / w + 1.0) * 0.5 * viewport[3];
  out.u = corner.texCoords.u;
  out.v = corner.texCoords.v;
  return std::isfinite(out.u) && std::isfinite(out.v);
}

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Inclusive texel ranges along one axis (at most two after wrapping).
struct TexelRanges {
  unsigned int first[2]{};
  unsigned int last[2]{};
  int count = 0;
};

// The texels a filter may read for coordinates in [lo, hi] (normalised),
// with one texel to spare on each side for the rasteriser's rounding.
bool texelsRead(double lo, double hi, unsigned int size, GLuint filter, GLuint wrap, TexelRanges& out) {
  const double a = lo * size, b = hi * size;
  // Written so that NaN fails too. The bound keeps the casts to long long below in range.
  if (!(std::fabs(a) < 1e7 && std::fabs(b) < 1e7)) return false;
  long long first = 0, last = 0;
  if (filter == GL_LINEAR) {
    // Linear filtering blends the texel at floor(a - 0.5) with the next one. For size 64 and a
    // coordinate of 0.5, a is 32, the filter reads texels 31 and 32, and the spare texel on each
    // side makes the range 30 to 33.
    first = static_cast<long long>(std::floor(a - 0.5)) - 1;
    last = static_cast<long long>(std::floor(b - 0.5)) + 2;
  } else {
    // Nearest filtering reads the single texel floor(a), so the same coordinate gives 31 to 33.
    first = static_cast<long long>(std::floor(a)) - 1;
    last = static_cast<long long>(std::floor(b)) + 1;
  }
  const long long n = size;
  out.count = 1;
  if (wrap == GL_CLAMP_TO_EDGE) {
    // Coordinates beyond the edge read the edge texel, so both ends are clamped rather than
    // dropped. A range wholly outside the texture becomes that one texel.
    out.first[0] = static_cast<unsigned int>(std::clamp(first, 0LL, n - 1));
    out.last[0] = static_cast<unsigned int>(std::clamp(last, 0LL, n - 1));
  } else if (wrap == GL_REPEAT && last - first + 1 < n) {
    // The C++ remainder keeps the sign of first, hence the added n. With n = 64 and a range of -2
    // to 3, start is 62 and end is 67, which gives the two ranges 62 to 63 and 0 to 3.
    const long long start = ((first % n) + n) % n;
    const long long end = start + (last - first);
    out.first[0] = static_cast<unsigned int>(start);
    out.last[0] = static_cast<unsigned int>(std::min(end, n - 1));
    if (end >= n) {
      out.first[1] = 0;
      out.last[1] = static_cast<unsigned int>(end - n);
      out.count = 2;
    }
  } else {
    // Repeats long enough to span the texture end here, and so does every other wrap mode, such as
    // mirrored repeat.
    out.first[0] = 0;  // the whole axis: every texel may be read
    out.last[0] = static_cast<unsigned int>(n - 1);
  }
  return true;
}

// Mixed absorbs everything: once two parts of a tile differ, no later part can make it uniform
// again.
Kind combine(Kind a, Kind b) { return a == b ? a : Kind::Mixed; }

// Texture coordinates as an affine function of the window position.
struct TexelMap {
  WindowCorner origin;  // one corner
  double dudx = 0, dvdx = 0, dudy = 0, dvdy = 0;
  double u(double x, double y) const { return origin.u + (x - origin.x) * dudx + (y - origin.y) * dudy; }
  double v(double x, double y) const { return origin.v + (x - origin.x) * dvdx + (y - origin.y) * dvdy; }
};

}  // namespace

// On failure x and y keep their old values, but w may already have been overwritten.
bool ccCornerWindowPosition(const ccV3F_C4B_T2F& corner, const kmMat4& projection, const GLint viewport[4],
                            double& x, double& y, double& w) {
  WindowCorner at;
  if (!cornerInWindow(corner, projection, viewport, at, w)) return false;
  x = at.x;
  y = at.y;
  return true;
}

// Gives whole-pixel bounds with a spare pixel on each side: corners from x 10.3 to 20.6 yield 9
// and 22. One unusable corner fails the whole quad and leaves the outputs untouched.
bool ccQuadWindowBounds(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& projection, const GLint viewport[4],
                        long long& x0, long long& y0, long long& x1, long long& y1) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (const ccV3F_C4B_T2F* c : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
    WindowCorner corner;
    double w = 0;
    if (!cornerInWindow(*c, projection, viewport, corner, w)) return false;
    // Keeps the later casts to long long in range, and rejects infinities as well.
    if (!(std::fabs(corner.x) < 1e9 && std::fabs(corner.y) < 1e9)) return false;
    minX = first ? corner.x : std::min(minX, corner.x);
    maxX = first ? corner.x : std::max(maxX, corner.x);
    minY = first ? corner.y : std::min(minY, corner.y);
    maxY = first ? corner.y : std::max(maxY, corner.y);
    first = false;
  }
  x0 = static_cast<long long>(std::floor(minX)) - 1;
  y0 = static_cast<long long>(std::floor(minY)) - 1;
  x1 = static_cast<long long>(std::ceil(maxX)) + 1;
  y1 = static_cast<long long>(std::ceil(maxY)) + 1;
  return true;
}

// True means the boxes replace the whole draw. If both lists are then empty, every tile was clear
// and there is nothing to draw. Without mayDrawOpaque, opaque tiles are put among the blended
// ones.
bool ccSplitQuadByCoverage(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& projection, const GLint viewport[4],
                           const CCTextureCoverage& coverage, const ccTexParams& params, bool mayDrawOpaque,
                           CCQuadRegions& out) {
  // Cleared ahead of the early returns, so a refusal cannot leave boxes from an earlier call.
  out.opaque.clear();
  out.blended.clear();
  if (!coverage.known()) return false;
  // Only level 0 is known; a mipmapping minification filter reads the others.
  const bool plainMin = params.minFilter == GL_LINEAR || params.minFilter == GL_NEAREST;
  const bool plainMag = params.magFilter == GL_LINEAR || params.magFilter == GL_NEAREST;
  if (!plainMin || !plainMag) return false;
  // Either filter may apply: judge by the one that reads more.
  const GLuint filter = params.minFilter == GL_LINEAR || params.magFilter == GL_LINEAR ? GL_LINEAR : GL_NEAREST;

  WindowCorner tl, bl, tr, br;
  double wtl = 0, wbl = 0, wtr = 0, wbr = 0;
  if (!cornerInWindow(quad.tl, projection, viewport, tl, wtl) || !cornerInWindow(quad.bl, projection, viewport, bl, wbl) ||
      !cornerInWindow(quad.tr, projection, viewport, tr, wtr) || !cornerInWindow(quad.br, projection, viewport, br, wbr)) {
    return false;
  }
  // Interpolation is affine in the window only when every corner has one w.
  const double wTolerance = 1e-6 * wtl;
  // The tolerance is relative to wtl, which cornerInWindow has already shown to be positive.
  if (!near(wtl, wbl, wTolerance) || !near(wtl, wtr, wTolerance) || !near(wtl, wbr, wTolerance)) return false;
  // An upright rectangle: tl above bl, tr above br, and the sides level.
  constexpr double kPixelTolerance = 1e-3;
  if (!near(tl.x, bl.x, kPixelTolerance) || !near(tr.x, br.x, kPixelTolerance) || !near(tl.y, tr.y, kPixelTolerance) ||
      !near(bl.y, br.y, kPixelTolerance)) {
    return false;
  }
  // The spans are signed: a mirrored quad has a negative one. The checks below therefore use
  // absolute values, while the gradients need the sign.
  const double spanX = br.x - bl.x, spanY = tl.y - bl.y;
  if (std::fabs(spanX) < 1.0 || std::fabs(spanY) < 1.0) return false;
  if (std::fabs(spanX * spanY) < kQuadRegionMinPixels) return false;
  // Texture coordinates must be affine over the quad too.
  constexpr double kTexTolerance = 1e-6;
  // Four corners fit one affine map when the sums along both diagonals agree. With u 0 on the left
  // and 1 on the right, both sums are 1; a quad with one corner's coordinate moved fails.
  if (!near(tl.u + br.u, bl.u + tr.u, kTexTolerance) || !near(tl.v + br.v, bl.v + tr.v, kTexTolerance)) return false;

  TexelMap map;
  map.origin = bl;
  // Both spans are at least one pixel in size here, so the divisions cannot blow up. A negative
  // span gives the gradient the direction that a mirrored quad needs.
  map.dudx = (br.u - bl.u) / spanX;
  map.dvdx = (br.v - bl.v) / spanX;
  map.dudy = (tl.u - bl.u) / spanY;
  map.dvdy = (tl.v - bl.v) / spanY;

  const double left = std::min(bl.x, br.x), right = std::max(bl.x, br.x);
  const double bottom = std::min(bl.y, tl.y), top = std::max(bl.y, tl.y);
  const long long vx0 = viewport[0], vy0 = viewport[1];
  const long long vx1 = vx0 + viewport[2], vy1 = vy0 + viewport[3];
  // Pixels whose centres can fall inside, with a margin for the rasteriser's
  // snapping of corners (a fraction of this).
  constexpr double kSnapMargin = 0.25;
  // Upper limits are exclusive. With left at 10.6, ceil(9.85) gives pixel 10, whose centre at 10.5
  // is just outside but within the margin. With right at 20.4, floor(20.15) + 1 gives 21, so pixel
  // 20 is the last one.
  const long long px0 = std::max(vx0, static_cast<long long>(std::ceil(left - 0.5 - kSnapMargin)));
  const long long px1 = std::min(vx1, static_cast<long long>(std::floor(right - 0.5 + kSnapMargin)) + 1);
  const long long py0 = std::max(vy0, static_cast<long long>(std::ceil(bottom - 0.5 - kSnapMargin)));
  const long long py1 = std::min(vy1, static_cast<long long>(std::floor(top - 0.5 + kSnapMargin)) + 1);
  // A quad with no pixel in the viewport is refused, not reported as an empty split.
  if (px0 >= px1 || py0 >= py1) return false;

  const unsigned int texWidth = coverage.width(), texHeight = coverage.height();

  // One kind per tile, then the cheapest set of boxes for them.
  const long long gridX = ccTileStart(px0), gridY = ccTileStart(py0);
  // Rounds up, so a last tile that the quad only partly fills still gets a column.
  const int columns = static_cast<int>((px1 - gridX + kQuadRegionTile - 1) / kQuadRegionTile);
  const int rows = static_cast<int>((py1 - gridY + kQuadRegionTile - 1) / kQuadRegionTile);
  thread_local std::vector<std::uint8_t> kinds;
  // Every tile starts as clear; the loop relies on this when it skips clear tiles without writing
  // them.
  kinds.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), kTileClear);
  for (int row = 0; row < rows; ++row) {
    const long long ty = gridY + static_cast<long long>(row) * kQuadRegionTile;
    const long long y0 = std::max(ty, py0), y1 = std::min(ty + kQuadRegionTile, py1);
    // Pixel centres of this tile row that can lie in the quad.
    const double sy0 = std::clamp(y0 + 0.5, bottom, top), sy1 = std::clamp(y1 - 0.5, bottom, top);
    for (int column = 0; column < columns; ++column) {
      const long long tx = gridX + static_cast<long long>(column) * kQuadRegionTile;
      const long long x0 = std::max(tx, px0), x1 = std::min(tx + kQuadRegionTile, px1);
      // x1 is exclusive, so x1 - 0.5 is the last pixel centre. Pixels admitted by the snap margin
      // may have centres outside the quad, and clamping keeps the sampled coordinates within its
      // own range.
      const double sx0 = std::clamp(x0 + 0.5, left, right), sx1 = std::clamp(x1 - 0.5, left, right);
      // An affine function takes its extremes over a rectangle at the corners, so four samples
      // bound every pixel centre in the tile, whatever way the texture is turned or mirrored.
      const double us[4] = {map.u(sx0, sy0), map.u(sx1, sy0), map.u(sx0, sy1), map.u(sx1, sy1)};
      const double vs[4] = {map.v(sx0, sy0), map.v(sx1, sy0), map.v(sx0, sy1), map.v(sx1, sy1)};
      TexelRanges texColumns, texRows;
      if (!texelsRead(*std::min_element(us, us + 4), *std::max_element(us, us + 4), texWidth, filter, params.wrapS,
                      texColumns) ||
          !texelsRead(*std::min_element(vs, vs + 4), *std::max_element(vs, vs + 4), texHeight, filter, params.wrapT,
                      texRows)) {
        return false;
      }
      // Seeds the result with the first pair of ranges. If both axes wrap, the loop joins up to
      // four texel rectangles; it meets the first pair again, which cannot change the kind.
      Kind kind = coverage.kindOf(texColumns.first[0], texRows.first[0], texColumns.last[0], texRows.last[0]);
      for (int i = 0; i < texColumns.count && kind != Kind::Mixed; ++i) {
        for (int j = 0; j < texRows.count && kind != Kind::Mixed; ++j) {
          kind = combine(kind,
                         coverage.kindOf(texColumns.first[i], texRows.first[j], texColumns.last[i], texRows.last[j]));
        }
      }
      // Mixed is the kind that ends up blended below, so the tile is still drawn, just not without
      // blending.
      if (kind == Kind::Opaque && !mayDrawOpaque) kind = Kind::Mixed;
      if (kind == Kind::Clear) continue;
      kinds[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] =
          kind == Kind::Opaque ? kTileOpaque : kTileBlended;
    }
  }
  thread_local CCTileBoxes boxes;
  thread_local CCTilePlan plan;
  boxes.plan(kinds.data(), columns, CCTileRect{0, 0, columns, rows}, plan);
  // Drawn whole, every tile is blended in one draw.
  const double wholeCost = static_cast<double>(kinds.size()) + CCTileBoxes::kDrawCost;
  // A tie keeps the single whole draw. Twelve blended tiles merge into one box costing 12 +
  // kDrawCost, exactly the whole cost, so such a quad is not split.
  if (plan.cost >= wholeCost) return false;
  const auto toBoxes = [&](const std::vector<CCTileRect>& rects, std::vector<CCScissorBox>& into) {
    for (const CCTileRect& r : rects) {
      // Tiles at the rim reach past the quad or the viewport, so each box is cut back to the pixel
      // range found above. c1 and r1 are exclusive, which makes the differences below the width
      // and height.
      const long long x0 = std::max(gridX + static_cast<long long>(r.c0) * kQuadRegionTile, px0);
      const long long y0 = std::max(gridY + static_cast<long long>(r.r0) * kQuadRegionTile, py0);
      const long long x1 = std::min(gridX + static_cast<long long>(r.c1) * kQuadRegionTile, px1);
      const long long y1 = std::min(gridY + static_cast<long long>(r.r1) * kQuadRegionTile, py1);
      into.push_back(CCScissorBox{static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
                                  static_cast<GLsizei>(y1 - y0)});
    }
  };
  // The output is filled only after the last possible refusal.
  toBoxes(plan.opaque, out.opaque);
  toBoxes(plan.blended, out.blended);
  return true;
}

}  // namespace cocos2d
