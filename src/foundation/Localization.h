#pragma once
// Every shown text goes through Localization::translate. Keys are the English
// texts themselves (or "ID_" keys); a key without a translation shows as is,
// so English needs no entries. Translations come from ".po" files of
// msgid/msgstr pairs, one per language, plus a "-lite.po" names file.
// Game thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cocos2d {
class CCLabelBMFont;
}

struct LanguageInfo {
  int id = 1;
  std::string poFile = "translations/english.po";
  std::string locale = "en";
};

// The registered languages, in lookup order.
extern std::vector<LanguageInfo> languageTable;
extern LanguageInfo currentLanguage;
// msgid to msgstr of the loaded language.
extern std::map<std::string, std::string, std::less<>> textMap;
// The game's bitmap font lacks a character of the loaded language: text
// nodes draw with the system font instead.
extern bool useSystemFont;
// Layouts that differ per language test the id (1 English, 9 Japanese, ...).
extern int& currentLanguageId;

namespace Localization {

// Appends the 18 languages; called once at start-up.
void registerLanguages();

// The first record whose field matches exactly; English when none does.
LanguageInfo languageById(int id);
LanguageInfo languageByPoFile(const std::string& poFile);
LanguageInfo languageByLocale(const std::string& locale);

// Makes the language current and loads its translations (or its names file,
// the path with ".po" replaced by "-lite.po"). A file that cannot be read
// leaves no translations: everything shows in English.
void loadLanguage(LanguageInfo language);
void loadLanguageNames(LanguageInfo language);

// The translation, or the key pointer itself when there is none. Valid until
// the next load.
const char* translate(const char* key);

// The system font family for the current language.
const char* systemFontName();

// Tests watch every lookup through this hook: the key asked for, the id of
// the language that answered it (English, 1, when the loaded catalogue has no
// translation) and whether a names file ("-lite.po") was loaded, which holds
// only the language's name. Null in the game: a lookup costs one pointer test.
using LookupRecorder = void (*)(const char* key, int answeredBy, bool namesFile);
void setLookupRecorder(LookupRecorder recorder);

// ---- The translation-file reader, exposed for its tests ----

// Decodes one UTF-8 sequence of the well-formed ranges from at most
// `available` bytes. Returns its length; malformed input gives U+FFFD and
// consumes 1 byte (a bad lead) or the sequence (a bad or missing
// continuation), never more than `available`.
int decodeUtf8(const unsigned char* bytes, std::size_t available, std::uint32_t& codePoint);

struct ReadCursor {
  std::size_t size = 0;
  std::size_t position = 0;
  const unsigned char* bytes = nullptr;
};

// The next line without its line feed; returns the bytes consumed, -1 at the end.
long readLine(ReadCursor& cursor, std::string& line);

// The printf conversions of a format argument by argument ("%%" skipped):
// entry i is the length modifier and conversion letter ("d", "ld", "s") that
// reads argument i+1, a floating-point one with its written precision
// (".2f" for "%.2f"); a "*" width or precision counts as an argument of its
// own. Numbered conversions ("%2$s") go to their argument's entry; an
// argument none names or two name differently, or a format mixing numbered
// and plain conversions, gets "?".
std::vector<std::string> formatConversions(const std::string& format);

// Adds one pair unless either text is empty or the translation's printf
// conversions differ from the key's (logged; the key stays English). Unless
// useSystemFont is set already, checks both texts against fontCheck's font.
void addTranslation(const std::string& msgid, const std::string& msgstr,
                    cocos2d::CCLabelBMFont* fontCheck);

// Runs the .po parser over a file's bytes, adding its pairs to textMap.
void parsePoFile(const unsigned char* bytes, std::size_t size, cocos2d::CCLabelBMFont* fontCheck);

}  // namespace Localization
