/*
 * Remembers for each square block of a picture whether it may still be wholly clear or wholly
 * opaque, so that kindOf can judge a rectangle without the pixels. begin grants every block both
 * flags, and addRgbaRows, fed from the top row down, only takes flags away. setOpaque fills in the
 * answer for pictures without alpha.
 */
#include "textures/CCTextureCoverage.h"

#include <algorithm>
#include <cstring>

namespace cocos2d {

void CCTextureCoverage::forget() {
  m_width = m_height = m_rowsSeen = m_blocksWide = 0;
  m_rowsUniform = false;
  std::vector<std::uint8_t>().swap(m_blocks);
}

void CCTextureCoverage::setOpaque(unsigned int width, unsigned int height) {
  begin(width, height);
  std::fill(m_blocks.begin(), m_blocks.end(), kMayBeOpaque);
  m_rowsSeen = height;
  m_rowsUniform = false;  // its colours are not seen
}

// Starts over for a new picture. A zero size leaves the forgotten state, in which rows are
// ignored.
void CCTextureCoverage::begin(unsigned int width, unsigned int height) {
  forget();
  if (width == 0 || height == 0) return;
  m_width = width;
  m_height = height;
  // Rounded up so that a partial block at the edge counts: if blocks were 8 wide, 20 texels would
  // need 3.
  m_blocksWide = (width + kBlockSize - 1) / kBlockSize;
  const unsigned int blocksHigh = (height + kBlockSize - 1) / kBlockSize;
  m_blocks.assign(static_cast<std::size_t>(m_blocksWide) * blocksHigh, kMayBeClear | kMayBeOpaque);
  m_rowsUniform = true;
}

namespace {

// Compares within the row only, so a vertical gradient still passes, as does a row one texel wide.
bool rowOfOneColour(const unsigned char* row, unsigned int width) {
  for (unsigned int x = 1; x < width; ++x) {
    if (std::memcmp(row, row + static_cast<std::size_t>(x) * 4, 4) != 0) return false;
  }
  return true;
}

}  // namespace

void CCTextureCoverage::addRgbaRows(const unsigned char* rows, unsigned int rowCount) {
  if (m_width == 0 || !rows) return;
  // Rows beyond the picture are dropped: with 8 of 10 seen, a strip of 4 adds 2.
  rowCount = std::min(rowCount, m_height - m_rowsSeen);
  const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
  // m_rowsSeen carries on between calls, so strips may end in the middle of a block.
  for (unsigned int r = 0; r < rowCount; ++r, ++m_rowsSeen) {
    const unsigned char* row = rows + r * rowBytes;
    if (m_rowsUniform && !rowOfOneColour(row, m_width)) m_rowsUniform = false;
    std::uint8_t* blockRow = &m_blocks[static_cast<std::size_t>(m_rowsSeen / kBlockSize) * m_blocksWide];
    for (unsigned int b = 0; b < m_blocksWide; ++b) {
      std::uint8_t flags = blockRow[b];
      if (flags == 0) continue;  // already mixed: nothing in this row can change that
      const unsigned int first = b * kBlockSize;
      const unsigned int end = std::min(first + kBlockSize, m_width);
      std::uint32_t anyBits = 0;
      unsigned int minAlpha = 255;
      for (unsigned int x = first; x < end; ++x) {
        std::uint32_t texel = 0;
        std::memcpy(&texel, row + static_cast<std::size_t>(x) * 4, 4);
        anyBits |= texel;
        minAlpha = std::min<unsigned int>(minAlpha, row[static_cast<std::size_t>(x) * 4 + 3]);
      }
      // Clear means all four bytes are zero in every texel, so colour left under alpha 0 counts
      // against it. A single alpha of 254 is enough to lose the opaque flag.
      if (anyBits != 0) flags &= static_cast<std::uint8_t>(~kMayBeClear);
      if (minAlpha != 255) flags &= static_cast<std::uint8_t>(~kMayBeOpaque);
      blockRow[b] = flags;
    }
  }
}

// Both corners are inclusive. Every block the rectangle touches counts in full, so Mixed may be
// answered for a rectangle whose own texels are all alike, but not the reverse. A clear block
// beside an opaque one leaves no common flag and gives Mixed.
CCTextureCoverage::Kind CCTextureCoverage::kindOf(unsigned int x0, unsigned int y0, unsigned int x1,
                                                  unsigned int y1) const {
  if (!known() || x0 > x1 || y0 > y1 || x1 >= m_width || y1 >= m_height) return Kind::Mixed;
  std::uint8_t all = kMayBeClear | kMayBeOpaque;
  for (unsigned int by = y0 / kBlockSize; by <= y1 / kBlockSize && all; ++by) {
    const std::uint8_t* blockRow = &m_blocks[static_cast<std::size_t>(by) * m_blocksWide];
    for (unsigned int bx = x0 / kBlockSize; bx <= x1 / kBlockSize && all; ++bx) all &= blockRow[bx];
  }
  if (all & kMayBeClear) return Kind::Clear;
  if (all & kMayBeOpaque) return Kind::Opaque;
  return Kind::Mixed;
}

}  // namespace cocos2d
