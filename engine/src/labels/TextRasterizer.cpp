#include "labels/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "base/CCCommon.h"
#include "labels/FontFamilyMap.h"
#include "labels/Utf8.h"
#include "support/CCFileUtils.h"

namespace cocos2d {

namespace {

struct RenderedGlyph {
  bool drawable = false;
  int left = 0;  // FreeType's bitmap_left and bitmap_top
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // rows top first, `width` apart
};

// Faces stay open for the life of the process: the game uses a handful.
class FontLibrary {
 public:
  static FontLibrary& shared() {
    static FontLibrary library;
    return library;
  }

  std::mutex& mutex() { return m_mutex; }

  FT_Face primaryFace(const std::string& fontName) {
    auto known = m_byName.find(fontName);
    if (known != m_byName.end()) return known->second;
    FT_Face face = nullptr;
    if (looksLikeFontFile(fontName)) {
      const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fontName.c_str());
      if (CCFileUtils::sharedFileUtils()->isFileExist(path)) face = openFace(path, 0);
    }
    if (!face) face = matchFamily(systemFamilyFor(fontName));
    if (!face) CCLog("CCLabelTTF: no usable font for \"%s\"", fontName.c_str());
    m_byName[fontName] = face;
    return face;
  }

  // HarfBuzz's font for a face at a pixel size, kept across labels: a new one
  // reads the face's layout tables again and starts with empty caches.
  hb_font_t* shapingFont(FT_Face face, int pixelSize) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const auto key = std::make_pair(face, pixelSize);
    auto known = m_shapingFonts.find(key);
    if (known != m_shapingFonts.end()) return known->second;
    if (m_shapingFonts.size() >= kMaxShapingFonts) dropShapingFonts();
    hb_font_t* font = hb_ft_font_create_referenced(face);
    m_shapingFonts[key] = font;
    return font;
  }

  // A glyph's coverage as FreeType renders it at a size; null when it
  // draws nothing. Rendering depends on nothing but these three, and hinted
  // loading is the dearest part of a label.
  const RenderedGlyph* renderedGlyph(FT_Face face, int pixelSize, unsigned int glyphId) {
    const GlyphKey key{face, pixelSize, glyphId};
    auto known = m_glyphs.find(key);
    if (known != m_glyphs.end()) return known->second.drawable ? &known->second : nullptr;
    RenderedGlyph glyph = renderGlyph(face, pixelSize, glyphId);
    if (m_glyphBytes + glyph.coverage.size() > kMaxGlyphBytes) {
      m_glyphs.clear();
      m_glyphBytes = 0;
    }
    m_glyphBytes += glyph.coverage.size();
    const RenderedGlyph& kept = m_glyphs.emplace(key, std::move(glyph)).first->second;
    return kept.drawable ? &kept : nullptr;
  }

  // fontconfig's best face for a character the label's face lacks.
  FT_Face fallbackFace(char32_t cp) {
    auto known = m_fallbacks.find(cp);
    if (known != m_fallbacks.end()) return known->second;
    FT_Face face = nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, static_cast<FcChar32>(cp));
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    face = openMatch(pattern);
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    if (face && FT_Get_Char_Index(face, cp) == 0) face = nullptr;
    m_fallbacks[cp] = face;
    return face;
  }

 private:
  struct GlyphKey {
    FT_Face face;
    int pixelSize;
    unsigned int glyphId;
    bool operator<(const GlyphKey& other) const {
      return std::tie(face, pixelSize, glyphId) < std::tie(other.face, other.pixelSize, other.glyphId);
    }
  };

  // A few thousand glyphs at the game's sizes; past that the cache starts over.
  static constexpr std::size_t kMaxGlyphBytes = 2u << 20;
  static constexpr std::size_t kMaxShapingFonts = 32;

  static RenderedGlyph renderGlyph(FT_Face face, int pixelSize, unsigned int glyphId) {
    RenderedGlyph out;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Glyph(face, glyphId, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return out;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
    out.drawable = true;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.rows);
    for (int row = 0; row < out.rows; ++row) {
      const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
      std::copy(src, src + out.width, out.coverage.begin() + static_cast<long>(row) * out.width);
    }
    return out;
  }

  void dropShapingFonts() {
    for (auto& [key, font] : m_shapingFonts) hb_font_destroy(font);
    m_shapingFonts.clear();
  }

  // The maps go at exit; the shaping fonts they point to go with them.
  ~FontLibrary() { dropShapingFonts(); }

  FontLibrary() {
    if (FT_Init_FreeType(&m_library) != 0) {
      CCLogError("CCLabelTTF: FreeType failed to start");
      m_library = nullptr;
    }
    FcInit();
  }

  static bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&name](const char* suffix) {
      const std::string s(suffix);
      return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".TTF");
  }

  FT_Face matchFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FT_Face face = openMatch(pattern);
    FcPatternDestroy(pattern);
    return face;
  }

  FT_Face openMatch(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = openFace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
  }

  FT_Face openFace(const std::string& path, int index) {
    const auto key = std::make_pair(path, index);
    auto known = m_faces.find(key);
    if (known != m_faces.end()) return known->second;
    FT_Face face = nullptr;
    if (!m_library || FT_New_Face(m_library, path.c_str(), index, &face) != 0) {
      CCLog("CCLabelTTF: cannot open font %s", path.c_str());
      face = nullptr;
    }
    m_faces[key] = face;
    return face;
  }

  std::mutex m_mutex;
  FT_Library m_library = nullptr;
  std::map<std::pair<std::string, int>, FT_Face> m_faces;
  std::map<std::string, FT_Face> m_byName;
  std::map<char32_t, FT_Face> m_fallbacks;
  std::map<std::pair<FT_Face, int>, hb_font_t*> m_shapingFonts;
  std::map<GlyphKey, RenderedGlyph> m_glyphs;
  std::size_t m_glyphBytes = 0;
};

bool isMark(char32_t cp) {
  const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cp == 0x200C || cp == 0x200D;
}

bool hasGlyph(FT_Face face, char32_t cp) { return face && FT_Get_Char_Index(face, cp) != 0; }

struct ShapedGlyph {
  FT_Face face;
  unsigned int glyphId;
  float x;  // pen position plus offset, pixels from the line start
  float y;  // offset above the baseline, pixels
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;
  float width = 0.0f;
};

// A paragraph's characters with the face each one is drawn with.
struct FacedText {
  std::vector<char32_t> text;
  std::vector<FT_Face> faces;
};

class Shaper {
 public:
  explicit Shaper(int pixelSize) : m_pixelSize(pixelSize) {}

  hb_font_t* fontFor(FT_Face face) { return FontLibrary::shared().shapingFont(face, m_pixelSize); }

  // Shapes [begin, end) run by run; calls `emit` per glyph with its cluster.
  template <typename Emit>
  void shape(const FacedText& para, size_t begin, size_t end, Emit emit) {
    size_t runStart = begin;
    float pen = 0.0f;
    while (runStart < end) {
      FT_Face face = para.faces[runStart];
      size_t runEnd = runStart + 1;
      while (runEnd < end && para.faces[runEnd] == face) ++runEnd;
      hb_buffer_t* buffer = hb_buffer_create();
      hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(para.text.data()) + begin,
                          static_cast<int>(end - begin), static_cast<unsigned int>(runStart - begin),
                          static_cast<int>(runEnd - runStart));
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(fontFor(face), buffer, nullptr, 0);
      unsigned int count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      for (unsigned int g = 0; g < count; ++g) {
        const float advance = static_cast<float>(positions[g].x_advance) / 64.0f;
        ShapedGlyph glyph{face, infos[g].codepoint,
                          pen + static_cast<float>(positions[g].x_offset) / 64.0f,
                          static_cast<float>(positions[g].y_offset) / 64.0f};
        emit(glyph, begin + infos[g].cluster, advance);
        pen += advance;
      }
      hb_buffer_destroy(buffer);
      runStart = runEnd;
    }
  }

 private:
  int m_pixelSize;
};

FacedText assignFaces(const std::vector<char32_t>& text, FT_Face primary, int* missing) {
  FacedText out;
  FT_Face previous = primary;
  for (char32_t cp : text) {
    FT_Face face = nullptr;
    if (isMark(cp) && hasGlyph(previous, cp)) {
      face = previous;  // keep a cluster in one face
    } else if (hasGlyph(primary, cp)) {
      face = primary;
    } else if (hasGlyph(previous, cp)) {
      face = previous;
    } else {
      face = FontLibrary::shared().fallbackFace(cp);
    }
    if (!face) {
      ++*missing;
      continue;
    }
    out.text.push_back(cp);
    out.faces.push_back(face);
    previous = face;
  }
  return out;
}

// Splits a paragraph into lines no wider than maxWidth: at spaces where the
// line has one, else between clusters. Returns [begin, end) index pairs.
std::vector<std::pair<size_t, size_t>> breakLines(const FacedText& para, Shaper& shaper,
                                                  float maxWidth) {
  const size_t n = para.text.size();
  std::vector<std::pair<size_t, size_t>> lines;
  if (maxWidth <= 0.0f || n == 0) {
    lines.emplace_back(0, n);
    return lines;
  }
  std::vector<float> advance(n, 0.0f);
  std::vector<bool> clusterStart(n + 1, false);
  clusterStart[n] = true;
  shaper.shape(para, 0, n, [&](const ShapedGlyph&, size_t cluster, float adv) {
    advance[cluster] += adv;
    clusterStart[cluster] = true;
  });

  size_t lineStart = 0;
  float width = 0.0f;
  size_t spaceBreak = 0;    // break position after the last space (0: none)
  size_t clusterBreak = 0;  // last cluster start inside the line (0: none)
  for (size_t i = 0; i < n; ++i) {
    const bool space = para.text[i] == U' ';
    if (i > lineStart && clusterStart[i]) clusterBreak = i;
    if (i > lineStart && !space && width + advance[i] > maxWidth) {
      size_t at = spaceBreak > lineStart ? spaceBreak : clusterBreak > lineStart ? clusterBreak : 0;
      if (at > lineStart) {
        size_t end = at;
        while (end > lineStart && para.text[end - 1] == U' ') --end;
        lines.emplace_back(lineStart, end);
        lineStart = at;
        width = 0.0f;
        for (size_t k = lineStart; k < i; ++k) width += advance[k];
        spaceBreak = clusterBreak = 0;
      }
    }
    width += advance[i];
    if (space) spaceBreak = i + 1;
  }
  lines.emplace_back(lineStart, n);
  return lines;
}

void drawGlyph(TextBitmap& bitmap, FT_Face face, unsigned int glyphId, int pixelSize, float penX,
               float baseline) {
  const RenderedGlyph* glyph = FontLibrary::shared().renderedGlyph(face, pixelSize, glyphId);
  if (!glyph) return;
  const int left = static_cast<int>(std::lround(penX)) + glyph->left;
  const int top = static_cast<int>(std::lround(baseline)) - glyph->top;
  // The part of the glyph inside the bitmap.
  const int firstRow = std::max(0, -top);
  const int endRow = std::min(glyph->rows, bitmap.height - top);
  const int firstCol = std::max(0, -left);
  const int endCol = std::min(glyph->width, bitmap.width - left);
  for (int row = firstRow; row < endRow; ++row) {
    const std::uint8_t* src = glyph->coverage.data() + static_cast<long>(row) * glyph->width;
    std::uint8_t* rowAlpha = bitmap.rgba.data() + static_cast<size_t>(top + row) * bitmap.width * 4 + 3;
    for (int col = firstCol; col < endCol; ++col) {
      const unsigned int coverage = src[col];
      if (coverage == 0) continue;
      std::uint8_t& alpha = rowAlpha[static_cast<size_t>(left + col) * 4];
      // Union of coverages where glyphs overlap.
      alpha = static_cast<std::uint8_t>(alpha + coverage - alpha * coverage / 255);
    }
  }
  ++bitmap.glyphCount;
}

}  // namespace

TextBitmap renderText(const TextRenderRequest& request) {
  TextBitmap bitmap;
  FontLibrary& library = FontLibrary::shared();
  std::lock_guard<std::mutex> lock(library.mutex());
  FT_Face primary = library.primaryFace(request.fontName);
  if (!primary) return bitmap;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(request.fontSize)));

  // Paragraphs at "\n"; tabs count as spaces, carriage returns are dropped.
  std::vector<std::vector<char32_t>> paragraphs(1);
  for (char32_t cp : text::decodeUtf8(request.utf8)) {
    if (cp == U'\n') {
      paragraphs.emplace_back();
    } else if (cp == U'\t') {
      paragraphs.back().push_back(U' ');
    } else if (cp != U'\r') {
      paragraphs.back().push_back(cp);
    }
  }

  Shaper shaper(pixelSize);
  std::vector<ShapedLine> lines;
  std::vector<FT_Face> usedFaces{primary};
  for (const auto& paragraph : paragraphs) {
    const FacedText faced = assignFaces(paragraph, primary, &bitmap.missingGlyphs);
    for (FT_Face face : faced.faces) {
      if (std::find(usedFaces.begin(), usedFaces.end(), face) == usedFaces.end()) {
        usedFaces.push_back(face);
      }
    }
    for (const auto& [begin, end] : breakLines(faced, shaper, request.dimensions.width)) {
      ShapedLine line;
      shaper.shape(faced, begin, end, [&line](const ShapedGlyph& glyph, size_t, float advance) {
        line.glyphs.push_back(glyph);
        line.width += advance;
      });
      lines.push_back(std::move(line));
    }
  }

  // One line height for the whole label, from every face it uses.
  float ascender = 0.0f;
  float descender = 0.0f;
  for (FT_Face face : usedFaces) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    ascender = std::max(ascender, static_cast<float>(face->size->metrics.ascender) / 64.0f);
    descender = std::min(descender, static_cast<float>(face->size->metrics.descender) / 64.0f);
  }
  const float lineHeight = std::ceil(ascender - descender);
  float widest = 0.0f;
  for (const ShapedLine& line : lines) widest = std::max(widest, line.width);

  const float textHeight = lineHeight * static_cast<float>(lines.size());
  bitmap.width = request.dimensions.width > 0.0f
                     ? static_cast<int>(std::ceil(request.dimensions.width))
                     : static_cast<int>(std::ceil(widest));
  bitmap.height = request.dimensions.height > 0.0f
                      ? static_cast<int>(std::ceil(request.dimensions.height))
                      : static_cast<int>(textHeight);
  bitmap.lineCount = static_cast<int>(lines.size());
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    bitmap.width = bitmap.height = 0;
    return bitmap;
  }
  // White with no coverage, one pixel at a time.
  const std::size_t pixels = static_cast<size_t>(bitmap.width) * bitmap.height;
  bitmap.rgba.resize(pixels * 4);
  constexpr std::uint8_t kBlankPixel[4] = {255, 255, 255, 0};
  for (std::size_t i = 0; i < pixels; ++i) std::memcpy(bitmap.rgba.data() + i * 4, kBlankPixel, 4);

  float top = 0.0f;
  if (request.vertical == kCCVerticalTextAlignmentCenter) {
    top = std::floor((static_cast<float>(bitmap.height) - textHeight) * 0.5f);
  } else if (request.vertical == kCCVerticalTextAlignmentBottom) {
    top = static_cast<float>(bitmap.height) - textHeight;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const ShapedLine& line = lines[i];
    float left = 0.0f;
    if (request.horizontal == kCCTextAlignmentCenter) {
      left = std::floor((static_cast<float>(bitmap.width) - line.width) * 0.5f);
    } else if (request.horizontal == kCCTextAlignmentRight) {
      left = static_cast<float>(bitmap.width) - line.width;
    }
    const float baseline = top + lineHeight * static_cast<float>(i) + std::round(ascender);
    for (const ShapedGlyph& glyph : line.glyphs) {
      drawGlyph(bitmap, glyph.face, glyph.glyphId, pixelSize, left + glyph.x, baseline - glyph.y);
    }
  }
  return bitmap;
}

}  // namespace cocos2d
