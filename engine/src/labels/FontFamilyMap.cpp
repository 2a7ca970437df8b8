/*
 * Looks a font name up in a fixed table and returns the installed family that stands in for it,
 * with a default for names it does not hold.
 */
#include "labels/FontFamilyMap.h"

#include <map>

namespace cocos2d {

std::string systemFamilyFor(const std::string& requested) {
  // Built once, on the first call.
  static const std::map<std::string, std::string> kFamilies = {
      {"Segoe UI", "DejaVu Sans"},
      {"Helvetica", "DejaVu Sans"},
      {"Yu Gothic", "Noto Sans CJK JP"},
      {"Microsoft YaHei UI", "Noto Sans CJK SC"},
      {"Microsoft JhengHei UI", "Noto Sans CJK TC"},
      {"Malgun Gothic", "Noto Sans CJK KR"},
      {"Nirmala UI", "Noto Sans Devanagari"},
      {"Leelawadee UI", "Noto Sans Thai"},
      // The targets themselves, so a caller may name them directly.
      {"DejaVu Sans", "DejaVu Sans"},
      {"Noto Sans CJK JP", "Noto Sans CJK JP"},
      {"Noto Sans CJK SC", "Noto Sans CJK SC"},
      {"Noto Sans CJK TC", "Noto Sans CJK TC"},
      {"Noto Sans CJK KR", "Noto Sans CJK KR"},
      {"Noto Sans Devanagari", "Noto Sans Devanagari"},
      {"Noto Sans Thai", "Noto Sans Thai"},
  };
  // The match is exact and case-sensitive, so "helvetica" misses its entry and gets the default.
  auto it = kFamilies.find(requested);
  return it == kFamilies.end() ? std::string("DejaVu Sans") : it->second;
}

}  // namespace cocos2d
