/*
 * Renders a UTF-8 string to an RGBA bitmap, using fontconfig to find fonts, HarfBuzz to shape and
 * FreeType to draw. renderText splits the text into paragraphs, gives each character a face that
 * has it, breaks lines by shaped width and shapes each line again for its final positions. The
 * glyphs are merged into one coverage plane, which is then turned into pixels, with a stroke and a
 * shadow if asked for. Faces, shaping fonts and glyph pictures live in one shared library object,
 * and renderText holds its mutex from first use to the end.
 */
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

// One glyph's picture, cached by FontLibrary. One that is blank or failed to load is stored with
// drawable false, so it is not rendered again.
struct RenderedGlyph {
  bool drawable = false;
  // Left is the distance from the pen to the first column, top the height of the first row above
  // the baseline.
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

  // The methods take no lock themselves; the caller must hold this around all of them. Besides the
  // maps, each face carries a current size and a glyph slot that any use overwrites.
  std::mutex& mutex() { return m_mutex; }

  // Tries a font file first if the name looks like one, then the mapped family. A null result is
  // remembered too, so a hopeless name is searched and logged once.
  FT_Face primaryFace(const std::string& fontName) {
    auto known = m_byName.find(fontName);
    if (known != m_byName.end()) return known->second;
    FT_Face face = nullptr;
    if (looksLikeFontFile(fontName)) {
      const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fontName.c_str());
      if (CCFileUtils::sharedFileUtils()->isFileExist(path)) face = openFace(path, 0);
    }
    // Also reached when a named file is absent or does not open; such a name is not in the family
    // table, so it ends at the default family.
    if (!face) face = matchFamily(systemFamilyFor(fontName));
    if (!face) CCLog("CCLabelTTF: no usable font for \"%s\"", fontName.c_str());
    m_byName[fontName] = face;
    return face;
  }

  // HarfBuzz's font for a face at a pixel size, kept across labels: a new one
  // reads the face's layout tables again and starts with empty caches.
  hb_font_t* shapingFont(FT_Face face, int pixelSize) {
    // Done even when the font is cached: a face has one current size, and HarfBuzz reads metrics
    // through it. After a label at 40 pixels, text at 12 would otherwise get advances for 40.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const auto key = std::make_pair(face, pixelSize);
    auto known = m_shapingFonts.find(key);
    if (known != m_shapingFonts.end()) return known->second;
    // This destroys fonts handed out earlier, so callers must ask again for each use and keep no
    // pointer.
    if (m_shapingFonts.size() >= kMaxShapingFonts) dropShapingFonts();
    // The font takes its own reference to the face, which hb_font_destroy gives back.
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
    // Starting over invalidates pointers returned before, so a caller must finish with one glyph
    // before asking for the next. Only coverage bytes are counted: at 20 by 25 pixels a glyph
    // costs 500, and about 4194 of them fit.
    if (m_glyphBytes + glyph.coverage.size() > kMaxGlyphBytes) {
      m_glyphs.clear();
      m_glyphBytes = 0;
    }
    m_glyphBytes += glyph.coverage.size();
    // Map nodes do not move when others are added, so the pointer holds until the cache is
    // cleared.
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
    // The pattern keeps its own hold on the set, so this only drops ours.
    FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    // fontconfig returns its nearest match even if that lacks the character, so the face is
    // checked. The null is cached as well, which spares a new search for each later occurrence.
    if (face && FT_Get_Char_Index(face, cp) == 0) face = nullptr;
    m_fallbacks[cp] = face;
    return face;
  }

 private:
  struct GlyphKey {
    FT_Face face;
    int pixelSize;
    unsigned int glyphId;
    // Gives std::map its ordering over all three parts; which face sorts first has no meaning.
    bool operator<(const GlyphKey& other) const {
      return std::tie(face, pixelSize, glyphId) < std::tie(other.face, other.pixelSize, other.glyphId);
    }
  };

  // A few thousand glyphs at the game's sizes; past that the cache starts over.
  static constexpr std::size_t kMaxGlyphBytes = 2u << 20;
  static constexpr std::size_t kMaxShapingFonts = 32;

  // Any failure returns the default glyph, which is not drawable, so the caller simply draws
  // nothing for it.
  static RenderedGlyph renderGlyph(FT_Face face, int pixelSize, unsigned int glyphId) {
    RenderedGlyph out;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // Embedded bitmaps are refused so that the outline is rendered at exactly this size and comes
    // out as grey coverage.
    if (FT_Load_Glyph(face, glyphId, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return out;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A space ends here, having no pixels; its advance comes from shaping, not from this picture.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return out;
    out.drawable = true;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.rows);
    for (int row = 0; row < out.rows; ++row) {
      // FreeType's rows are pitch bytes apart, which can be more than the width, so they are
      // copied one by one into a packed array.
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
      // With no library openFace returns null for every font, and renderText then gives back an
      // empty bitmap.
      m_library = nullptr;
    }
    FcInit();
  }

  static bool looksLikeFontFile(const std::string& name) {
    auto endsWith = [&name](const char* suffix) {
      const std::string s(suffix);
      // The name must be longer than the suffix, so a bare ".ttf" does not count.
      return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".TTF");
  }

  FT_Face matchFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Only scalable fonts will do, since labels ask for arbitrary pixel sizes.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FT_Face face = openMatch(pattern);
    FcPatternDestroy(pattern);
    return face;
  }

  // Completes the pattern, asks for the best match and opens its file. The caller still owns the
  // pattern; the match is freed here.
  FT_Face openMatch(FcPattern* pattern) {
    // fontconfig needs both substitutions before FcFontMatch, or the user's configuration and the
    // default values are left out of the match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    // The file string belongs to the match, so the face is opened before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // Selects a face within a collection file; it stays 0 if the match has no index.
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = openFace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
  }

  // Names and characters that lead to the same file and index share one face, so comparing FT_Face
  // pointers tells whether two characters use the same font. Failed opens are remembered as null.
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
  // Every open face is listed here; the maps below refer to the same faces and may also hold null.
  std::map<std::pair<std::string, int>, FT_Face> m_faces;
  std::map<std::string, FT_Face> m_byName;
  std::map<char32_t, FT_Face> m_fallbacks;
  std::map<std::pair<FT_Face, int>, hb_font_t*> m_shapingFonts;
  std::map<GlyphKey, RenderedGlyph> m_glyphs;
  // Sum of the coverage sizes in m_glyphs; it must be reset whenever that map is cleared.
  std::size_t m_glyphBytes = 0;
};

// Characters that should stay in the face of the one before them: the three Unicode mark
// categories and two further code points.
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
  // The sum of advances, not the extent of the ink, so trailing spaces count.
  float width = 0.0f;
};

// A paragraph's characters with the face each one is drawn with.
struct FacedText {
  // The two arrays run in parallel. Characters without a face are left out of both, so indices
  // refer to this text and not to the original paragraph.
  std::vector<char32_t> text;
  std::vector<FT_Face> faces;
};

// Shapes stretches of a paragraph at one pixel size. Line breaking and final layout both go
// through it, so they measure text by the same rules.
class Shaper {
 public:
  explicit Shaper(int pixelSize) : m_pixelSize(pixelSize) {}

  // Looked up for each run, since the library may have dropped its fonts since the last one.
  hb_font_t* fontFor(FT_Face face) { return FontLibrary::shared().shapingFont(face, m_pixelSize); }

  // Shapes [begin, end) run by run; calls `emit` per glyph with its cluster.
  template <typename Emit>
  void shape(const FacedText& para, size_t begin, size_t end, Emit emit) {
    // A run is a stretch with one face, as HarfBuzz shapes with one font at a time. The pen
    // carries on from run to run, so glyph positions are relative to begin.
    size_t runStart = begin;
    float pen = 0.0f;
    while (runStart < end) {
      FT_Face face = para.faces[runStart];
      size_t runEnd = runStart + 1;
      while (runEnd < end && para.faces[runEnd] == face) ++runEnd;
      hb_buffer_t* buffer = hb_buffer_create();
      // The whole range is passed with the run marked inside it, so HarfBuzz sees the neighbouring
      // characters as context, which joining scripts need at a run's edge. Clusters therefore
      // count from begin: with begin 10, a run starting at 14 has 4 as its first cluster.
      hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(para.text.data()) + begin,
                          static_cast<int>(end - begin), static_cast<unsigned int>(runStart - begin),
                          static_cast<int>(runEnd - runStart));
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(fontFor(face), buffer, nullptr, 0);
      unsigned int count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      for (unsigned int g = 0; g < count; ++g) {
        // HarfBuzz's FreeType fonts report 64ths of a pixel, so 640 is 10 pixels.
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

// Picks a face for each character, in order of preference. The primary face must not be null, as
// it also serves as the first previous face.
FacedText assignFaces(const std::vector<char32_t>& text, FT_Face primary, int* missing) {
  FacedText out;
  FT_Face previous = primary;
  for (char32_t cp : text) {
    FT_Face face = nullptr;
    if (isMark(cp) && hasGlyph(previous, cp)) {
      face = previous;  // keep a cluster in one face
    } else if (hasGlyph(primary, cp)) {
      // Coming before the previous face, this returns the text to the label's own font as soon as
      // it can, for instance at a Latin letter after a Japanese stretch.
      face = primary;
    } else if (hasGlyph(previous, cp)) {
      // Staying with the last fallback avoids a search and keeps neighbouring characters in one
      // run.
      face = previous;
    } else {
      face = FontLibrary::shared().fallbackFace(cp);
    }
    if (!face) {
      // The character is dropped and counted, and the previous face stays as it was.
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
  // An empty paragraph still yields one line, so blank lines take up height.
  if (maxWidth <= 0.0f || n == 0) {
    lines.emplace_back(0, n);
    return lines;
  }
  // A cluster's whole advance is kept at its first character. If "fi" forms one glyph 12 wide, f
  // holds 12, i holds 0, and clusterStart is false at i, so no line can begin inside it.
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
    // Spaces are exempt, so they may hang past the edge and are trimmed if the line breaks there.
    // With characters 10 wide and a limit of 40, "aa bb" overflows at its second b: the line
    // becomes [0, 2) and the next starts at 3.
    if (i > lineStart && !space && width + advance[i] > maxWidth) {
      // With neither kind of break inside the line, at is 0 and the line runs over until a break
      // position turns up.
      size_t at = spaceBreak > lineStart ? spaceBreak : clusterBreak > lineStart ? clusterBreak : 0;
      if (at > lineStart) {
        size_t end = at;
        while (end > lineStart && para.text[end - 1] == U' ') --end;
        lines.emplace_back(lineStart, end);
        lineStart = at;
        width = 0.0f;
        // Adds up what moved to the new line; character i itself is added after the block.
        for (size_t k = lineStart; k < i; ++k) width += advance[k];
        // Both positions now lie at or before the new line's start and must not be used again.
        spaceBreak = clusterBreak = 0;
      }
    }
    width += advance[i];
    if (space) spaceBreak = i + 1;
  }
  lines.emplace_back(lineStart, n);
  return lines;
}

// Coverage of the whole label, one byte a pixel, rows top first.
struct CoveragePlane {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// Merges one glyph into the plane with its pen position rounded to whole pixels, since the cached
// picture is the same for every position. Glyphs that draw nothing are not counted.
void drawGlyph(CoveragePlane& plane, int& glyphCount, FT_Face face, unsigned int glyphId, int pixelSize, float penX,
               float baseline) {
  const RenderedGlyph* glyph = FontLibrary::shared().renderedGlyph(face, pixelSize, glyphId);
  if (!glyph) return;
  const int left = static_cast<int>(std::lround(penX)) + glyph->left;
  // Rows run down while the glyph's top is measured up: a baseline at 20 and a top of 15 put the
  // first row at 5.
  const int top = static_cast<int>(std::lround(baseline)) - glyph->top;
  // The part of the glyph inside the bitmap.
  const int firstRow = std::max(0, -top);
  const int endRow = std::min(glyph->rows, plane.height - top);
  // A glyph at left = -3 skips its first 3 columns, and one wholly outside gets an empty range.
  // Without this clipping the writes below would leave the plane.
  const int firstCol = std::max(0, -left);
  const int endCol = std::min(glyph->width, plane.width - left);
  for (int row = firstRow; row < endRow; ++row) {
    const std::uint8_t* src = glyph->coverage.data() + static_cast<long>(row) * glyph->width;
    std::uint8_t* rowAlpha = plane.alpha.data() + static_cast<size_t>(top + row) * plane.width;
    for (int col = firstCol; col < endCol; ++col) {
      const unsigned int coverage = src[col];
      if (coverage == 0) continue;
      // Two half coverages of 128 combine to 128 + 128 - 64 = 192. The result cannot pass 255,
      // whereas a plain sum would wrap around in a byte.
      std::uint8_t& alpha = rowAlpha[left + col];
      // Union of coverages where glyphs overlap.
      alpha = static_cast<std::uint8_t>(alpha + coverage - alpha * coverage / 255);
    }
  }
  ++glyphCount;
}

// The rim's coverage: the glyphs grown by `radius` with a soft round pen.
std::vector<float> dilate(const CoveragePlane& plane, float radius) {
  // The pen is a list of offsets with weights, built once and stamped on each covered pixel.
  const int reach = static_cast<int>(std::ceil(radius));
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> pen;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // The weight falls from 1 to 0 across one pixel at the edge: for a radius of 2, distance 1
      // weighs 1, distance 2 weighs 0.5 and the corner at 2.83 weighs nothing.
      const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (weight > 0.0f) pen.push_back({dx, dy, weight});
    }
  }
  std::vector<float> rim(plane.alpha.size(), 0.0f);
  for (int y = 0; y < plane.height; ++y) {
    for (int x = 0; x < plane.width; ++x) {
      const float coverage = plane.alpha[static_cast<size_t>(y) * plane.width + x] / 255.0f;
      if (coverage <= 0.0f) continue;
      // Spread this pixel over its neighbours: cheaper than gathering, as
      // most of a label is empty.
      for (const Tap& tap : pen) {
        const int tx = x + tap.dx;
        const int ty = y + tap.dy;
        if (tx < 0 || ty < 0 || tx >= plane.width || ty >= plane.height) continue;
        float& out = rim[static_cast<size_t>(ty) * plane.width + tx];
        // The strongest contribution wins. Summing would push the many overlapping stamps past
        // full coverage and lose the soft edge.
        out = std::max(out, coverage * tap.weight);
      }
    }
  }
  return rim;
}

// White text in alpha only.
void fillPlain(TextBitmap& bitmap, const CoveragePlane& plane) {
  for (std::size_t i = 0; i < plane.alpha.size(); ++i) {
    std::uint8_t* pixel = bitmap.rgba.data() + i * 4;
    // Empty pixels are white too, so filtering at a glyph's edge does not blend in a dark colour.
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = plane.alpha[i];
  }
}

// Back to front: the shadow, the rim, the white glyphs ("over" in straight
// alpha), as the game's bitmap font is drawn.
void fillDecorated(TextBitmap& bitmap, const CoveragePlane& plane, const TextRenderRequest& request) {
  // Without a stroke the rim is all zeros, so the loop can read it unconditionally and paints
  // nothing from it.
  const std::vector<float> rim =
      request.strokeSize > 0.0f ? dilate(plane, request.strokeSize) : std::vector<float>(plane.alpha.size(), 0.0f);
  const int shiftX = static_cast<int>(std::lround(request.shadowOffset.width));
  // A positive height moves the shadow up. With an offset of (3, -2) the shifts are 3 and 2, and
  // pixel (10, 10) takes its shadow from (7, 8).
  const int shiftY = -static_cast<int>(std::lround(request.shadowOffset.height));  // rows run down
  const float strokeRgb[3] = {request.strokeColor.r / 255.0f, request.strokeColor.g / 255.0f,
                              request.strokeColor.b / 255.0f};
  for (int y = 0; y < plane.height; ++y) {
    for (int x = 0; x < plane.width; ++x) {
      const size_t i = static_cast<size_t>(y) * plane.width + x;
      float rgb[3] = {0.0f, 0.0f, 0.0f};
      float a = 0.0f;
      auto over = [&](const float* colour, float coverage) {
        if (coverage <= 0.0f) return;
        // Coverage is above zero here, so outA is too and the division holds. White at 0.5 over
        // black at 0.5 gives an alpha of 0.5 + 0.5 * 0.5 = 0.75 and a grey of 0.5 / 0.75, about
        // 0.67.
        const float outA = coverage + a * (1.0f - coverage);
        for (int c = 0; c < 3; ++c) rgb[c] = (colour[c] * coverage + rgb[c] * a * (1.0f - coverage)) / outA;
        a = outA;
      };
      const int sx = x - shiftX;
      const int sy = y - shiftY;
      if (request.shadowOpacity > 0.0f && sx >= 0 && sy >= 0 && sx < plane.width && sy < plane.height) {
        const size_t from = static_cast<size_t>(sy) * plane.width + sx;
        // With a stroke the grown shape casts the shadow, so it matches the outline and not just
        // the letters inside.
        const float shape = request.strokeSize > 0.0f ? rim[from] : plane.alpha[from] / 255.0f;
        static constexpr float kBlack[3] = {0.0f, 0.0f, 0.0f};
        over(kBlack, shape * request.shadowOpacity);
      }
      over(strokeRgb, rim[i]);
      static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
      over(kWhite, plane.alpha[i] / 255.0f);
      std::uint8_t* pixel = bitmap.rgba.data() + i * 4;
      // A pixel that nothing touched is stored as transparent white, as in fillPlain.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::lround(a > 0.0f ? rgb[c] * 255.0f : 255.0f));
      pixel[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
}

}  // namespace

// Pixels to leave free on each side. A stroke of 1.5 needs 2 and a shadow offset of (2, -3) needs
// 3, which with one spare pixel makes 6; without decoration it is 0.
int textDecorationMargin(const TextRenderRequest& request) {
  int margin = 0;
  if (request.strokeSize > 0.0f) margin += static_cast<int>(std::ceil(request.strokeSize));
  if (request.shadowOpacity > 0.0f) {
    // The larger of the two offsets is used on all four sides, so the margin does not depend on
    // the shadow's direction.
    margin += static_cast<int>(std::ceil(std::max(std::fabs(request.shadowOffset.width),
                                                  std::fabs(request.shadowOffset.height))));
  }
  return margin > 0 ? margin + 1 : 0;
}

TextBitmap renderText(const TextRenderRequest& request) {
  TextBitmap bitmap;
  FontLibrary& library = FontLibrary::shared();
  // Held until the return, because the glyph and font pointers used below stay good only while no
  // other thread changes the caches.
  std::lock_guard<std::mutex> lock(library.mutex());
  FT_Face primary = library.primaryFace(request.fontName);
  if (!primary) return bitmap;
  // Zero and negative sizes are raised to one pixel.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(request.fontSize)));

  // Paragraphs at "\n"; tabs count as spaces, carriage returns are dropped.
  std::vector<std::vector<char32_t>> paragraphs(1);
  // There is one paragraph from the start, so empty text counts as one line and "a\n" as two.
  for (char32_t cp : text::decodeUtf8(request.utf8)) {
    if (cp == U'\n') {
      paragraphs.emplace_back();
    } else if (cp == U'\t') {
      paragraphs.back().push_back(U' ');
    } else if (cp != U'\r') {
      paragraphs.back().push_back(cp);
    }
  }

  // A rim and a shadow need room on every side: a box keeps its size and
  // lays the text out that far inside it, free text grows by it.
  const int margin = textDecorationMargin(request);
  // A box 10 wide with a margin of 6 would leave -2. It is raised to 1, because breakLines takes
  // zero or less to mean no wrapping at all.
  const float wrapWidth =
      request.dimensions.width > 0.0f ? std::max(1.0f, request.dimensions.width - 2.0f * margin) : 0.0f;
  Shaper shaper(pixelSize);
  std::vector<ShapedLine> lines;
  // Holding the primary face from the start gives even an empty text a line height.
  std::vector<FT_Face> usedFaces{primary};
  for (const auto& paragraph : paragraphs) {
    const FacedText faced = assignFaces(paragraph, primary, &bitmap.missingGlyphs);
    for (FT_Face face : faced.faces) {
      if (std::find(usedFaces.begin(), usedFaces.end(), face) == usedFaces.end()) {
        usedFaces.push_back(face);
      }
    }
    for (const auto& [begin, end] : breakLines(faced, shaper, wrapWidth)) {
      ShapedLine line;
      // Each line is shaped afresh, so its glyph positions start at zero and its width is that of
      // the line alone, not a slice of the paragraph's.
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
    // The metrics belong to the face's current size, which other labels or glyphs may have
    // changed.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    ascender = std::max(ascender, static_cast<float>(face->size->metrics.ascender) / 64.0f);
    // Descenders are negative, so the lowest is the minimum, and subtracting it below adds its
    // depth to the line height.
    descender = std::min(descender, static_cast<float>(face->size->metrics.descender) / 64.0f);
  }
  const float lineHeight = std::ceil(ascender - descender);
  float widest = 0.0f;
  for (const ShapedLine& line : lines) widest = std::max(widest, line.width);

  const float textHeight = lineHeight * static_cast<float>(lines.size());
  // A given dimension fixes the bitmap's size with the margin inside it; a free one is the text's
  // size plus a margin on both sides.
  bitmap.width = request.dimensions.width > 0.0f ? static_cast<int>(std::ceil(request.dimensions.width))
                                                 : static_cast<int>(std::ceil(widest)) + 2 * margin;
  bitmap.height = request.dimensions.height > 0.0f ? static_cast<int>(std::ceil(request.dimensions.height))
                                                   : static_cast<int>(textHeight) + 2 * margin;
  bitmap.lineCount = static_cast<int>(lines.size());
  // Nothing to draw and no box: no bitmap (a rim does not make one).
  const bool nothing = request.dimensions.width <= 0.0f && widest <= 0.0f;
  if (nothing || bitmap.width <= 0 || bitmap.height <= 0) {
    bitmap.width = bitmap.height = 0;
    return bitmap;
  }
  CoveragePlane plane;
  plane.width = bitmap.width;
  plane.height = bitmap.height;
  plane.alpha.assign(static_cast<size_t>(plane.width) * plane.height, 0);

  // The text's own area: the bitmap less the margin on every side.
  const float innerWidth = static_cast<float>(bitmap.width - 2 * margin);
  const float innerHeight = static_cast<float>(bitmap.height - 2 * margin);
  float top = static_cast<float>(margin);
  if (request.vertical == kCCVerticalTextAlignmentCenter) {
    // If the text is taller than the box this is negative, so it spills over equally at top and
    // bottom and drawGlyph clips it. Rounding down keeps the lines on whole pixels.
    top += std::floor((innerHeight - textHeight) * 0.5f);
  } else if (request.vertical == kCCVerticalTextAlignmentBottom) {
    top += innerHeight - textHeight;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const ShapedLine& line = lines[i];
    float left = static_cast<float>(margin);
    if (request.horizontal == kCCTextAlignmentCenter) {
      left += std::floor((innerWidth - line.width) * 0.5f);
    } else if (request.horizontal == kCCTextAlignmentRight) {
      left += innerWidth - line.width;
    }
    // With no margin, a line height of 19 and an ascender of 15, the baselines fall at 15, 34 and
    // 53.
    const float baseline = top + lineHeight * static_cast<float>(i) + std::round(ascender);
    for (const ShapedGlyph& glyph : line.glyphs) {
      // The shaped offset points up, while rows count down.
      drawGlyph(plane, bitmap.glyphCount, glyph.face, glyph.glyphId, pixelSize, left + glyph.x, baseline - glyph.y);
    }
  }
  bitmap.rgba.resize(plane.alpha.size() * 4);
  // The margin is above zero whenever there is a stroke, so plain text can skip the costlier
  // blending.
  if (margin > 0) {
    fillDecorated(bitmap, plane, request);
  } else {
    fillPlain(bitmap, plane);
  }
  return bitmap;
}

}  // namespace cocos2d
