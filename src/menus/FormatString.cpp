#include "menus/FormatString.h"

#include <cstring>
#include <mutex>
#include <set>

#include "cocos2d.h"

namespace format_detail {

int copyFitting(char* buffer, std::size_t size, const std::string& text) {
  if (!buffer || size == 0) return -1;
  if (text.size() < size) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<int>(text.size());
  }
  // Cut at size - 1, then back off any continuation bytes and the lead byte
  // of a sequence that would be left incomplete.
  std::size_t cut = size - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::memcpy(buffer, text.data(), cut);
  buffer[cut] = '\0';
  return -1;
}

int rejectFormat(char* buffer, std::size_t size, const char* format) {
  if (buffer && size > 0) buffer[0] = '\0';
  static std::mutex guard;
  static std::set<std::string> logged;
  const std::string shown = format ? format : "(null)";
  std::lock_guard<std::mutex> lock(guard);
  if (logged.insert(shown).second) cocos2d::CCLog("Text format does not fit its arguments: \"%s\"", shown.c_str());
  return -1;
}

}  // namespace format_detail
