#pragma once
// A parsed AngelCode text .fnt file (single page). Parsed once per file and
// shared by every label that uses it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace cocos2d {

struct BMFontGlyph {
  // Rectangle on the page texture, in pixels, top-left origin.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
};

class BMFontConfiguration {
 public:
  // Parses .fnt text. On failure returns null and sets `error`.
  static std::shared_ptr<const BMFontConfiguration> parse(const std::string& text,
                                                         std::string* error);
  // Reads and parses a file through the file utilities, once per full path.
  // Null (with one log line) when missing or broken.
  static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
  static void purgeCache();

  const BMFontGlyph* glyph(char32_t codePoint) const;
  bool hasGlyph(char32_t codePoint) const { return glyph(codePoint) != nullptr; }
  int kerning(char32_t first, char32_t second) const;

  int lineHeight() const { return m_lineHeight; }
  int base() const { return m_base; }
  const std::string& pageFile() const { return m_pageFile; }
  // The page texture's path: the page name resolved beside the .fnt file.
  const std::string& pagePath() const { return m_pagePath; }
  const std::string& fontPath() const { return m_fontPath; }
  size_t glyphCount() const { return m_glyphs.size(); }

 private:
  static std::uint64_t kerningKey(char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
  }

  int m_lineHeight = 0;
  int m_base = 0;
  std::string m_pageFile;
  std::string m_pagePath;
  std::string m_fontPath;
  std::unordered_map<char32_t, BMFontGlyph> m_glyphs;
  std::unordered_map<std::uint64_t, int> m_kerning;
};

}  // namespace cocos2d
