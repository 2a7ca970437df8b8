// The translation-file reader: UTF-8 line splitting and the msgid/msgstr
// state machine of the .po files.
#include <algorithm>
#include <cstring>

#include "base/CCCommon.h"
#include "foundation/Localization.h"
#include "foundation/TextUtils.h"
#include "labels/CCLabelBMFont.h"

namespace Localization {

namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;
// The longest msgid or msgstr kept; longer entries are dropped (logged).
constexpr std::size_t kMaxTranslationBytes = 4096;

bool inRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }
}  // namespace

int decodeUtf8(const unsigned char* bytes, std::size_t available, std::uint32_t& codePoint) {
  codePoint = kReplacement;
  if (available == 0) return 0;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  int length = 0;
  unsigned char firstLow = 0x80;
  unsigned char firstHigh = 0xBF;
  if (inRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (inRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) firstLow = 0xA0;   // no overlong forms
    if (lead == 0xED) firstHigh = 0x9F;  // no surrogates
  } else if (inRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) firstLow = 0x90;   // no overlong forms
    if (lead == 0xF4) firstHigh = 0x8F;  // nothing above U+10FFFF
  } else {
    return 1;  // a continuation byte or a lead that never starts a valid sequence
  }
  // A sequence cut off by the end of the bytes is malformed too; either way
  // the decoder never looks past the last byte.
  const int usable = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length), available));
  std::uint32_t value = lead & (0xFF >> (length + 1));
  for (int i = 1; i < length; ++i) {
    if (i >= usable) return usable;
    const unsigned char low = i == 1 ? firstLow : 0x80;
    const unsigned char high = i == 1 ? firstHigh : 0xBF;
    if (!inRange(bytes[i], low, high)) return usable;
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  codePoint = value;
  return length;
}

long readLine(ReadCursor& cursor, std::string& line) {
  if (cursor.position >= cursor.size) return -1;
  line.clear();
  const std::size_t start = cursor.position;
  while (cursor.position < cursor.size) {
    std::uint32_t codePoint = 0;
    const unsigned char* at = cursor.bytes + cursor.position;
    const int length = decodeUtf8(at, cursor.size - cursor.position, codePoint);
    cursor.position += static_cast<std::size_t>(length);
    if (codePoint == '\n') break;
    line.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
  }
  return static_cast<long>(cursor.position - start);
}

namespace {

// One conversion as printf sees it: its argument position when numbered
// ("%2$s"), and the conversion itself ("s", "ld", "*" for a width or
// precision taken from an argument, "?" for a format cut off inside one).
struct Conversion {
  int position = 0;  // 0: plain, taken in order
  std::string type;
};

// Reads "N$" at i when present; returns N (0 when not numbered).
int readPosition(const std::string& format, std::size_t& i) {
  std::size_t j = i;
  int position = 0;
  while (j < format.size() && format[j] >= '0' && format[j] <= '9' && position < 100000)
    position = position * 10 + (format[j++] - '0');
  if (j > i && j < format.size() && format[j] == '$' && position > 0) {
    i = j + 1;
    return position;
  }
  return 0;
}

std::vector<Conversion> scanConversions(const std::string& format) {
  std::vector<Conversion> conversions;
  const std::size_t n = format.size();
  std::size_t i = 0;
  auto digits = [&] {
    while (i < n && format[i] >= '0' && format[i] <= '9') ++i;
  };
  // A "*" width or precision; numbered as "*N$" in a numbered format.
  auto star = [&] {
    ++i;
    conversions.push_back({readPosition(format, i), "*"});
  };
  while (i < n) {
    if (format[i++] != '%') continue;
    if (i < n && format[i] == '%') {
      ++i;
      continue;
    }
    const int position = readPosition(format, i);
    while (i < n && std::strchr("-+ #0'", format[i])) ++i;
    if (i < n && format[i] == '*') {
      star();
    } else {
      digits();
    }
    // A written precision (".2" of "%.2f") is kept for floating-point
    // conversions: a translation showing other decimals is another format.
    std::string precision;
    if (i < n && format[i] == '.') {
      ++i;
      if (i < n && format[i] == '*') {
        star();
      } else {
        const std::size_t from = i;
        digits();
        std::size_t first = from;
        while (first + 1 < i && format[first] == '0') ++first;  // ".02" reads as ".2"
        precision = "." + (first < i ? format.substr(first, i - first) : std::string("0"));
      }
    }
    std::string type;
    while (i < n && std::strchr("hlLqjzt", format[i])) type.push_back(format[i++]);
    if (i >= n) {
      type.push_back('?');  // a format that ends inside a conversion
      conversions.push_back({position, std::move(type)});
      break;
    }
    const char letter = format[i++];
    type.push_back(letter);
    if (!precision.empty() && std::strchr("fFeEgGaA", letter)) type.insert(0, precision);
    conversions.push_back({position, std::move(type)});
  }
  return conversions;
}

}  // namespace

std::vector<std::string> formatConversions(const std::string& format) {
  const std::vector<Conversion> conversions = scanConversions(format);
  const auto numbered = std::count_if(conversions.begin(), conversions.end(), [](const Conversion& c) {
    return c.position > 0;
  });
  std::vector<std::string> arguments;
  if (numbered == 0) {
    for (const Conversion& c : conversions) arguments.push_back(c.type);
    return arguments;
  }
  // printf cannot mix numbered and plain conversions; nothing matches that.
  if (static_cast<std::size_t>(numbered) != conversions.size()) return {"?"};
  // Argument by argument: one an argument's conversions disagree on, or one
  // no conversion names, gets "?", so it can never match a real key.
  for (const Conversion& c : conversions) {
    const auto index = static_cast<std::size_t>(c.position - 1);
    if (index >= arguments.size()) {
      if (index >= kMaxTranslationBytes) return {"?"};
      arguments.resize(index + 1);
    }
    std::string& slot = arguments[index];
    if (slot.empty()) {
      slot = c.type;
    } else if (slot != c.type) {
      slot.assign(1, '?');
    }
  }
  for (std::string& slot : arguments)
    if (slot.empty()) slot.assign(1, '?');
  return arguments;
}

void addTranslation(const std::string& msgid, const std::string& msgstr, cocos2d::CCLabelBMFont* fontCheck) {
  if (msgid.empty() || msgstr.empty()) return;
  // Translations are used as printf formats: other conversions would read
  // the wrong arguments.
  if (formatConversions(msgid) != formatConversions(msgstr)) {
    cocos2d::CCLog("Localization: \"%s\" stays in English: its translation \"%s\" has other printf conversions",
                   msgid.c_str(), msgstr.c_str());
    return;
  }
  textMap.insert_or_assign(msgid, msgstr);
  if (useSystemFont || !fontCheck) return;
  if (!fontCheck->checkFontCharacters(msgstr.c_str()) || !fontCheck->checkFontCharacters(msgid.c_str()))
    useSystemFont = true;
}

namespace {
enum class PoState { ExpectingMsgid, InMsgid, InMsgstr };

// The quoted text after a keyword: the line without its first `prefix`
// characters and its closing quote. A line too short to hold both is broken.
bool quotedAfterKeyword(const std::string& line, std::size_t prefix, std::string& text) {
  if (line.size() < prefix + 1) {
    text.clear();
    return false;
  }
  text = line.substr(prefix, line.size() - prefix - 1);
  return true;
}

std::string quotedContinuation(const std::string& line) {
  if (line.size() < 2) return {};
  return line.substr(1, line.size() - 2);
}
}  // namespace

void parsePoFile(const unsigned char* bytes, std::size_t size, cocos2d::CCLabelBMFont* fontCheck) {
  ReadCursor cursor{size, 0, bytes};
  PoState state = PoState::ExpectingMsgid;
  std::string line;
  std::string msgid;
  std::string msgstr;
  bool entryBroken = false;
  bool tooLong = false;
  // Longer texts are no translations of ours; refusing them keeps start-up
  // quick whatever a catalogue holds.
  auto checkLength = [&] {
    if (tooLong || (msgid.size() <= kMaxTranslationBytes && msgstr.size() <= kMaxTranslationBytes)) return;
    tooLong = entryBroken = true;
    msgid.clear();
    msgstr.clear();
    cocos2d::CCLog("Localization: an entry longer than %zu bytes is ignored", kMaxTranslationBytes);
  };
  while (readLine(cursor, line) >= 0) {
    // The line's start is all the state machine needs of a line this long.
    if (line.size() > 2 * kMaxTranslationBytes) line.resize(2 * kMaxTranslationBytes);
    replaceAll(line, "\\n", "\n");
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    switch (state) {
      case PoState::ExpectingMsgid:
        if (line.starts_with("msgid")) {
          msgstr.clear();
          tooLong = false;
          entryBroken = !quotedAfterKeyword(line, 7, msgid);
          state = PoState::InMsgid;
        }
        break;
      case PoState::InMsgid:
        if (line.starts_with("msgstr")) {
          if (!quotedAfterKeyword(line, 8, msgstr)) entryBroken = true;
          state = PoState::InMsgstr;
        } else if (line.size() > 2 && !tooLong) {
          msgid += quotedContinuation(line);
        }
        break;
      case PoState::InMsgstr:
        if (line.empty()) {
          if (!entryBroken) addTranslation(msgid, msgstr, fontCheck);
          state = PoState::ExpectingMsgid;
        } else if (!tooLong) {
          msgstr += quotedContinuation(line);
        }
        break;
    }
    checkLength();
  }
  // A last entry without its closing empty line counts unless it would
  // replace an earlier one.
  if (state == PoState::InMsgstr && !entryBroken && !msgid.empty() && !msgstr.empty() &&
      textMap.find(msgid) == textMap.end())
    addTranslation(msgid, msgstr, fontCheck);
}

}  // namespace Localization
