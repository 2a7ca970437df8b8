/*
 * Turns an XML property list into a list of sprite frames and works out where the sheet's image
 * lies. parseSpriteSheet() finds the frames dictionary, reads each entry through the small
 * dictionary and number helpers, and stops at the first bad entry with a message.
 * spriteSheetTexturePath() then combines the parsed image name with the path of the sheet.
 */
#include "sprites/CCSpriteSheetReader.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cocos2d {

namespace {

// Value node that follows <key>name</key> in a <dict>, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
  // Keys and values are siblings in a property list, so the value is the next element after the
  // key; text and comments between them are skipped. With duplicate keys the first one wins.
  for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
    if (std::strcmp(child.name(), "key") == 0 && std::strcmp(child.child_value(), key) == 0) {
      pugi::xml_node value = child.next_sibling();
      while (value && value.type() != pugi::node_element) value = value.next_sibling();
      return value;
    }
  }
  return {};
}

// The first key of `keys` present in the dict.
pugi::xml_node dictValueAny(pugi::xml_node dict, std::initializer_list<const char*> keys) {
  // List order is preference: a later spelling is tried only if the earlier ones are absent.
  for (const char* key : keys) {
    if (pugi::xml_node value = dictValue(dict, key)) return value;
  }
  return {};
}

// All numbers in a "{{x,y},{w,h}}"-style string; false on any stray text
// and on numbers that are not finite (strtof reads "nan" and "inf").
bool parseNumbers(const char* text, std::vector<float>& numbers) {
  numbers.clear();
  const char* p = text;
  while (*p) {
    // Braces and commas count as mere separators, so nesting is not checked: "{{2,4},{30,40}}"
    // yields 2, 4, 30, 40. Callers check the count through readVector().
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      ++p;
      continue;
    }
    char* end = nullptr;
    const float value = std::strtof(p, &end);
    // An unmoved end pointer means no number was found. Values too large for a float come back
    // infinite and are rejected too.
    if (end == p || !std::isfinite(value)) return false;
    numbers.push_back(value);
    p = end;
  }
  return true;
}

bool readVector(pugi::xml_node node, size_t count, std::vector<float>& numbers) {
  return node && std::strcmp(node.name(), "string") == 0 && parseNumbers(node.child_value(), numbers) &&
         numbers.size() == count;
}

// Only a <true/> element counts; a missing key or any other element reads as false.
bool readBool(pugi::xml_node node) { return node && std::strcmp(node.name(), "true") == 0; }

}  // namespace

// Clears the output first. On failure it may still hold the frames read before the bad entry, so
// callers should use it only when the result is true.
bool parseSpriteSheet(const char* data, size_t length, SpriteSheet& out, std::string& error) {
  out = SpriteSheet();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(data, length);
  if (!parsed) {
    error = std::string("not XML: ") + parsed.description();
    return false;
  }
  const pugi::xml_node root = doc.child("plist").child("dict");
  if (!root) {
    error = "not a property list with a dictionary";
    return false;
  }
  const pugi::xml_node frames = dictValue(root, "frames");
  if (!frames || std::strcmp(frames.name(), "dict") != 0) {
    error = "no frames dictionary";
    return false;
  }
  if (const pugi::xml_node metadata = dictValue(root, "metadata")) {
    if (const pugi::xml_node name = dictValueAny(metadata, {"textureFileName", "realTextureFileName"})) {
      out.textureFileName = name.child_value();
    }
  }

  std::vector<float> numbers;
  for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
    SpriteSheetFrame frame;
    frame.name = key.child_value();
    pugi::xml_node dict = key.next_sibling();
    while (dict && dict.type() != pugi::node_element) dict = dict.next_sibling();
    if (!dict || std::strcmp(dict.name(), "dict") != 0) {
      error = "frame \"" + frame.name + "\" has no dictionary";
      return false;
    }
    // readVector() comes first so that numbers has four entries before indices 2 and 3 are read.
    // Negative width or height is refused, while a negative position passes.
    if (!readVector(dictValueAny(dict, {"frame", "textureRect"}), 4, numbers) || numbers[2] < 0 ||
        numbers[3] < 0) {
      error = "frame \"" + frame.name + "\" has no valid rectangle";
      return false;
    }
    frame.rect = CCRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    frame.rotated = readBool(dictValueAny(dict, {"rotated", "textureRotated"}));

    // Absent offsets keep the frame's default, but one that is present and malformed fails the
    // whole sheet.
    if (pugi::xml_node offset = dictValueAny(dict, {"offset", "spriteOffset"})) {
      if (!readVector(offset, 2, numbers)) {
        error = "frame \"" + frame.name + "\" has a malformed offset";
        return false;
      }
      frame.offset = CCPoint(numbers[0], numbers[1]);
    }
    // Without a source size the frame counts as untrimmed and takes the rectangle's size.
    frame.sourceSize = frame.rect.size;
    if (pugi::xml_node source = dictValueAny(dict, {"sourceSize", "spriteSourceSize"})) {
      if (!readVector(source, 2, numbers) || numbers[0] < 0 || numbers[1] < 0) {
        error = "frame \"" + frame.name + "\" has a malformed source size";
        return false;
      }
      frame.sourceSize = CCSize(numbers[0], numbers[1]);
    }
    out.frames.push_back(std::move(frame));
  }
  return true;
}

// A relative image name is resolved against the sheet's folder: "ui/icons.plist" naming "a.png"
// gives "ui/a.png". Without a name the sheet's own path is used with its extension replaced,
// giving "ui/icons.png".
std::string spriteSheetTexturePath(const std::string& plistPath, const SpriteSheet& sheet) {
  if (!sheet.textureFileName.empty()) {
    const size_t slash = plistPath.find_last_of('/');
    if (slash == std::string::npos || sheet.textureFileName.front() == '/') return sheet.textureFileName;
    return plistPath.substr(0, slash + 1) + sheet.textureFileName;
  }
  const size_t dot = plistPath.find_last_of('.');
  const size_t slash = plistPath.find_last_of('/');
  // A dot counts only after the last slash, so "v1.2/icons" becomes "v1.2/icons.png" and the
  // folder name stays whole.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
}

}  // namespace cocos2d
