#include "labels/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "base/CCCommon.h"
#include "labels/FontFamilyMap.h"
#include "labels/Utf8.h"
#include "support/CCFileUtils.h"

namespace cocos2d {

namespace {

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
  FontLibrary() {
    if (FT_Init_FreeType(&m_library) != 0) {
      CCLog("CCLabelTTF: FreeType failed to start");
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
  ~Shaper() {
    for (auto& [face, font] : m_fonts) hb_font_destroy(font);
  }
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  hb_font_t* fontFor(FT_Face face) {
    auto known = m_fonts.find(face);
    if (known != m_fonts.end()) return known->second;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_pixelSize));
    hb_font_t* font = hb_ft_font_create_referenced(face);
    m_fonts[face] = font;
    return font;
  }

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
  std::map<FT_Face, hb_font_t*> m_fonts;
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
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  if (FT_Load_Glyph(face, glyphId, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& glyph = face->glyph->bitmap;
  if (glyph.pixel_mode != FT_PIXEL_MODE_GRAY || glyph.width == 0 || glyph.rows == 0) return;
  const int left = static_cast<int>(std::lround(penX)) + face->glyph->bitmap_left;
  const int top = static_cast<int>(std::lround(baseline)) - face->glyph->bitmap_top;
  for (unsigned int row = 0; row < glyph.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= bitmap.height) continue;
    const unsigned char* src = glyph.buffer + static_cast<long>(row) * glyph.pitch;
    for (unsigned int col = 0; col < glyph.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= bitmap.width) continue;
      std::uint8_t& alpha = bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4 + 3];
      // Union of coverages where glyphs overlap.
      alpha = static_cast<std::uint8_t>(alpha + src[col] - alpha * src[col] / 255);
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
  bitmap.rgba.assign(static_cast<size_t>(bitmap.width) * bitmap.height * 4, 255);
  for (size_t i = 3; i < bitmap.rgba.size(); i += 4) bitmap.rgba[i] = 0;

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
