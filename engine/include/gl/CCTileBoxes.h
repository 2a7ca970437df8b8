#pragma once
// Turns the tiles of a grid into few scissor rectangles. Every rectangle is
// one draw call, and the software rasteriser pays for each call that
// changes state (a copy of its whole draw state, about 64 KiB of memory per
// call until the frame is done, plus the set-up time) whatever its size, so
// fewer, larger rectangles are often cheaper than drawing only the exact
// tiles.
#include <cstdint>
#include <vector>

namespace cocos2d {

// What a tile of a split quad (or of a waiting draw) gets.
constexpr std::uint8_t kTileSkipped = 0;  // must not be drawn (done, hidden, or elsewhere)
constexpr std::uint8_t kTileOpaque = 1;   // opaque texels: drawn once, blending optional
constexpr std::uint8_t kTileBlended = 2;  // drawn once, blended
constexpr std::uint8_t kTileClear = 3;    // clear texels: need no drawing, a blended draw there changes nothing

// Columns [c0, c1) x rows [r0, r1) of a tile grid.
struct CCTileRect {
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
};

struct CCTilePlan {
  std::vector<CCTileRect> opaque;   // drawn without blending
  std::vector<CCTileRect> blended;  // drawn blended, after the opaque ones
  double cost = 0;                  // in tiles' worth of blended pixels
};

class CCTileBoxes {
 public:
  // Costs, in tiles' worth of blended pixels.
  static constexpr double kDrawCost = 2.0;        // one more draw call
  static constexpr double kOpaqueTileCost = 0.6;  // a tile drawn without blending

  // `kinds` holds one kind per tile of a grid `columns` wide, row by row.
  // Rectangles that cover exactly the tiles of `kind` within `area`, none
  // overlapping: the fewer of two sweeps, one growing runs along the rows
  // into rectangles, the other along the columns. Valid until the next call.
  const std::vector<CCTileRect>& merge(const std::uint8_t* kinds, int columns, const CCTileRect& area,
                                       std::uint8_t kind);

  // The cheapest way found to draw the opaque and blended tiles of `area`:
  // every blended tile in exactly one blended rectangle, every opaque tile
  // in one opaque rectangle or in blended ones (drawn over itself it stays
  // the same), blended rectangles widened over clear tiles where that saves
  // draws. Never a skipped tile.
  void plan(const std::uint8_t* kinds, int columns, const CCTileRect& area, CCTilePlan& out);

 private:
  // Runs along one axis, each grown over the next line where a run of the
  // same span follows.
  void sweep(const std::uint8_t* kinds, int columns, const CCTileRect& area, std::uint8_t kind, bool alongRows,
             std::vector<CCTileRect>& out);
  // Blended rectangles over the tiles `m_need` marks, allowed to take in the
  // tiles `m_may` marks; the cheapest of exact, row bands and one box.
  double cover(int columns, const CCTileRect& area, std::vector<CCTileRect>& out);

  std::vector<CCTileRect> m_alongRows;
  std::vector<CCTileRect> m_alongColumns;
  std::vector<CCTileRect> m_open;
  std::vector<CCTileRect> m_next;
  std::vector<std::uint8_t> m_need;   // 1 where a tile must be in a blended rectangle
  std::vector<std::uint8_t> m_may;    // 1 where it may be
  std::vector<std::uint8_t> m_bands;  // scratch for the row bands
  CCTilePlan m_candidate;
};

}  // namespace cocos2d
