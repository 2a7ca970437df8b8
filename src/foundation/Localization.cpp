/*
 * Keeps the table of languages and the one loaded catalogue behind translate. Loading a language
 * replaces currentLanguage, the text map and the font flag together, then parses the file into the
 * map. Lookups read only that state, so a missing translation or an unreadable file ends in the
 * key itself being shown.
 */
#include "foundation/Localization.h"

#include <memory>

#include "base/CCCommon.h"
#include "foundation/BitmapLabel.h"
#include "foundation/TextUtils.h"
#include "labels/CCLabelBMFont.h"
#include "support/CCFileUtils.h"

std::vector<LanguageInfo> languageTable;
LanguageInfo currentLanguage;
std::map<std::string, std::string, std::less<>> textMap;
bool useSystemFont = false;
// Bound to the field inside currentLanguage, so assigning a new language changes this id as well.
int& currentLanguageId = currentLanguage.id;

namespace Localization {

void registerLanguages() {
  // English has to stay first: firstLanguage falls back to the front of the table when nothing
  // matches.
  const LanguageInfo languages[] = {
      {1, "translations/english.po", "en"},
      {5, "translations/german.po", "de"},
      {10, "translations/chinese.po", "zh"},
      {3, "translations/french.po", "fr"},
      {6, "translations/italian.po", "it"},
      {2, "translations/finnish.po", "fi"},
      {9, "translations/japanese.po", "ja"},
      {4, "translations/spanish.po", "es"},
      {8, "translations/russian.po", "ru"},
      {7, "translations/polish.po", "pl"},
      {11, "translations/brazilian-portuguese.po", "pt"},
      {12, "translations/chinese-traditional.po", "zh-TW"},
      {13, "translations/dutch.po", "nl"},
      {14, "translations/korean.po", "ko"},
      {15, "translations/hindi.po", "hi"},
      {17, "translations/thai.po", "th"},
      {16, "translations/turkish.po", "tr"},
      {18, "translations/malay.po", "ms"},
  };
  languageTable.insert(languageTable.end(), std::begin(languages), std::end(languages));
}

namespace {
constexpr int kEnglishId = 1;
LookupRecorder lookupRecorder = nullptr;
bool namesFileLoaded = false;

template <typename Matches>
LanguageInfo firstLanguage(Matches matches) {
  for (const LanguageInfo& language : languageTable)
    if (matches(language)) return language;
  // With no languages registered yet, the defaults of LanguageInfo answer, which are English too.
  return languageTable.empty() ? LanguageInfo{} : languageTable.front();
}

void loadFile(const LanguageInfo& language, const std::string& path) {
  // The state is switched before the file is read. If reading fails, the new language stays
  // current with an empty map, so its id and system font apply while the texts show their keys.
  currentLanguage = language;
  useSystemFont = false;
  textMap.clear();

  cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
  const std::string fullPath = files->fullPathForFilename(path.c_str());
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> bytes(files->getFileData(fullPath.c_str(), "rb", &size));
  if (!bytes || size == 0) {
    cocos2d::CCLog("Localization: cannot read %s; texts stay in English", path.c_str());
    return;
  }
  // Only asked whether the game font has every character of the language.
  cocos2d::CCLabelBMFont* fontCheck = createBitmapLabel("", 1000.0f, false);
  if (!fontCheck) cocos2d::CCLog("Localization: no game font to check %s against", path.c_str());
  parsePoFile(bytes.get(), size, fontCheck);
}
}  // namespace

LanguageInfo languageById(int id) {
  return firstLanguage([id](const LanguageInfo& language) { return language.id == id; });
}

LanguageInfo languageByPoFile(const std::string& poFile) {
  return firstLanguage([&poFile](const LanguageInfo& language) { return language.poFile == poFile; });
}

LanguageInfo languageByLocale(const std::string& locale) {
  return firstLanguage([&locale](const LanguageInfo& language) { return language.locale == locale; });
}

void loadLanguage(LanguageInfo language) {
  const std::string path = language.poFile;
  loadFile(language, path);
  namesFileLoaded = false;
}

void loadLanguageNames(LanguageInfo language) {
  std::string path = language.poFile;
  // For example "translations/german.po" becomes "translations/german-lite.po".
  replaceAll(path, ".po", "-lite.po");
  loadFile(language, path);
  namesFileLoaded = true;
}


void setLookupRecorder(LookupRecorder recorder) { lookupRecorder = recorder; }

const char* translate(const char* key) {
  if (!key) return key;
  // The map's transparent comparison lets a string_view search it without building a std::string
  // for each lookup.
  const auto found = textMap.find(std::string_view(key));
  const bool translated = found != textMap.end();
  if (lookupRecorder) lookupRecorder(key, translated ? currentLanguage.id : kEnglishId, namesFileLoaded);
  // The pointer leads into textMap or back to the caller's key, so a translated text must not be
  // kept across a load, which clears the map.
  return translated ? found->second.c_str() : key;
}

const char* systemFontName() {
  // The ids are those of registerLanguages: Japanese, simplified and traditional Chinese, Korean,
  // Hindi and Thai name their own family, and the others share the default.
  switch (currentLanguage.id) {
    case 9:
      return "Yu Gothic";
    case 10:
      return "Microsoft YaHei UI";
    case 12:
      return "Microsoft JhengHei UI";
    case 14:
      return "Malgun Gothic";
    case 15:
      return "Nirmala UI";
    case 17:
      return "Leelawadee UI";
    default:
      return "Segoe UI";
  }
}

}  // namespace Localization
