/*
 * Reads a text bitmap font description into glyph metrics, kerning pairs and the name of its page
 * image. parse works on a string alone and refuses a font without a common line or page 0; load
 * adds file access, paths and a cache keyed by full path. Results are shared const objects, so a
 * caller can keep using one after purgeCache.
 */
#include "labels/BMFontConfiguration.h"

#include <charconv>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/CCCommon.h"
#include "support/CCFileUtils.h"

namespace cocos2d {

namespace {

// One line of the file: a tag and its key=value pairs (values may be quoted).
struct FntLine {
  std::string tag;
  std::map<std::string, std::string> values;
};

// The line char id=65 x=10 gives the tag char and the values id and x. A key without an equals
// sign gets an empty value, and of a key given twice the last one counts.
FntLine splitLine(std::string_view line) {
  FntLine out;
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpace();
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
    out.tag.push_back(line[i++]);
  }
  while (true) {
    skipSpace();
    if (i >= line.size()) break;
    std::string key;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
      key.push_back(line[i++]);
    }
    std::string value;
    if (i < line.size() && line[i] == '=') {
      ++i;
      // Quotes let a value contain spaces. If the closing quote is missing, the value takes the
      // rest of the line.
      if (i < line.size() && line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') value.push_back(line[i++]);
        if (i < line.size()) ++i;
      } else {
        // Stops at a carriage return as well, so one left over from a Windows line end stays out
        // of the value.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
          value.push_back(line[i++]);
        }
      }
    }
    out.values[key] = value;
  }
  return out;
}

// Succeeds only if the whole value is a number: 12 passes, while 12px and an empty value fail. A
// missing key leaves *out untouched, so callers preset a default for optional keys.
bool readInt(const FntLine& line, const char* key, int* out) {
  auto it = line.values.find(key);
  if (it == line.values.end()) return false;
  const std::string& text = it->second;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Keeps the slash, so a file name can be appended directly: fonts/a.fnt gives fonts/. A path
// without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Guards the map returned by cache(); hold it for every access.
std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
  static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> fonts;
  return fonts;
}

}  // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                      std::string* error) {
  auto config = std::make_shared<BMFontConfiguration>();
  bool haveCommon = false;
  bool havePage = false;
  std::istringstream stream(text);
  std::string rawLine;
  int lineNumber = 0;
  // Returns nullptr so that a check can report and leave in one statement. For the checks after
  // the loop, the number is that of the last line read.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return nullptr;
  };
  while (std::getline(stream, rawLine)) {
    ++lineNumber;
    const FntLine line = splitLine(rawLine);
    if (line.tag.empty()) continue;
    if (line.tag == "common") {
      int pages = 1;
      if (!readInt(line, "lineHeight", &config->m_lineHeight) || config->m_lineHeight <= 0) {
        return fail("common without a positive lineHeight");
      }
      readInt(line, "base", &config->m_base);
      if (readInt(line, "pages", &pages) && pages > 1) {
        CCLog("BMFont: %d pages, only page 0 is used", pages);
      }
      haveCommon = true;
    } else if (line.tag == "page") {
      int id = 0;
      readInt(line, "id", &id);
      // A page line without an id counts as page 0.
      if (id != 0) continue;
      auto file = line.values.find("file");
      if (file == line.values.end() || file->second.empty()) return fail("page without a file");
      config->m_pageFile = file->second;
      havePage = true;
    } else if (line.tag == "char") {
      int id = 0;
      int page = 0;
      BMFontGlyph glyph;
      // Negative ids are refused before the cast to char32_t, which would turn them into huge code
      // points.
      if (!readInt(line, "id", &id) || id < 0 || !readInt(line, "x", &glyph.x) ||
          !readInt(line, "y", &glyph.y) || !readInt(line, "width", &glyph.width) ||
          !readInt(line, "height", &glyph.height) || !readInt(line, "xadvance", &glyph.xAdvance)) {
        return fail("char without id, x, y, width, height or xadvance");
      }
      readInt(line, "xoffset", &glyph.xOffset);
      readInt(line, "yoffset", &glyph.yOffset);
      // Optional: without this key page stays 0 and the glyph is kept.
      readInt(line, "page", &page);
      if (page != 0) continue;  // single-page fonts only
      config->m_glyphs[static_cast<char32_t>(id)] = glyph;
    } else if (line.tag == "kerning") {
      int first = 0, second = 0, amount = 0;
      if (!readInt(line, "first", &first) || !readInt(line, "second", &second) ||
          !readInt(line, "amount", &amount)) {
        return fail("kerning without first, second or amount");
      }
      config->m_kerning[kerningKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
          amount;
    }
    // info, chars and kernings counts carry nothing we need.
  }
  // Checked after the last line, so common and page may appear anywhere in the file.
  if (!haveCommon) return fail("no common line");
  if (!havePage) return fail("no page 0");
  return config;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string fullPath = files->fullPathForFilename(fntFile.c_str());
  {
    // The lock covers the lookup only, so nobody waits on file reading. Two threads may therefore
    // parse the same font at once; the later one replaces the cache entry, and the earlier result
    // stays valid for its holder.
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = cache().find(fullPath);
    if (it != cache().end()) return it->second;
  }
  if (!files->isFileExist(fullPath)) {
    CCLog("BMFont: font file %s not found", fntFile.c_str());
    // Failures are not cached, so the next call tries the file again.
    return nullptr;
  }
  unsigned long size = 0;
  unsigned char* data = files->getFileData(fullPath.c_str(), "rb", &size);
  if (!data) {
    CCLog("BMFont: cannot read font file %s", fntFile.c_str());
    return nullptr;
  }
  // Built with the explicit size, so the buffer needs no terminating zero.
  const std::string text(reinterpret_cast<const char*>(data), size);
  delete[] data;
  std::string error;
  auto parsed = parse(text, &error);
  if (!parsed) {
    CCLog("BMFont: broken font file %s (%s)", fntFile.c_str(), error.c_str());
    return nullptr;
  }
  // parse created the object as non-const, so writing through the cast is allowed. It has to
  // happen before the object enters the cache, where other threads can reach it.
  auto config = std::const_pointer_cast<BMFontConfiguration>(parsed);
  config->m_fontPath = fullPath;
  config->m_pagePath = directoryOf(fullPath) + config->m_pageFile;
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  cache()[fullPath] = config;
  return config;
}

void BMFontConfiguration::purgeCache() {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  // Fonts in use live on through their holders' pointers; the next load parses the file again.
  cache().clear();
}

// The pointer leads into this configuration and is valid only while the caller keeps the
// configuration alive. Null means the font has no such glyph.
const BMFontGlyph* BMFontConfiguration::glyph(char32_t codePoint) const {
  auto it = m_glyphs.find(codePoint);
  return it == m_glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
  auto it = m_kerning.find(kerningKey(first, second));
  return it == m_kerning.end() ? 0 : it->second;
}

}  // namespace cocos2d
