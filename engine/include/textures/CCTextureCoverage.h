#pragma once
// What a texture's texels are, block by block: all clear (every byte zero),
// all opaque (alpha 255) or mixed. Worked out from the pixels on their way
// to GL, so a large quad can leave out its clear parts and draw its opaque
// parts without blending, with the same pixels as a plain draw.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cocos2d {

class CCTextureCoverage {
 public:
  static constexpr unsigned int kBlockSize = 16;  // texels per block side

  enum class Kind : std::uint8_t { Mixed, Clear, Opaque };

  // Nothing known (render targets, pictures not yet read, failed reads).
  void forget();
  // Every texel opaque (a format without alpha).
  void setOpaque(unsigned int width, unsigned int height);
  // Starts a picture of this size; its rows then come in order, all of them,
  // as premultiplied RGBA (4 bytes a texel, tightly packed).
  void begin(unsigned int width, unsigned int height);
  void addRgbaRows(const unsigned char* rows, unsigned int rowCount);
  // Known once every row came.
  bool known() const { return m_width > 0 && m_rowsSeen == m_height; }
  // Every row one colour (each texel the same as the first of its row):
  // where along a row the picture is sampled changes nothing.
  bool rowsUniform() const { return known() && m_rowsUniform; }
  unsigned int width() const { return m_width; }
  unsigned int height() const { return m_height; }

  // The kind of the texels in [x0, x1] x [y0, y1] (inclusive, within the
  // texture); Mixed when nothing is known.
  Kind kindOf(unsigned int x0, unsigned int y0, unsigned int x1, unsigned int y1) const;

 private:
  static constexpr std::uint8_t kMayBeClear = 1;
  static constexpr std::uint8_t kMayBeOpaque = 2;

  unsigned int m_width = 0;
  unsigned int m_height = 0;
  unsigned int m_rowsSeen = 0;
  unsigned int m_blocksWide = 0;
  bool m_rowsUniform = false;
  std::vector<std::uint8_t> m_blocks;  // kMayBe* flags, row-major
};

}  // namespace cocos2d
