/*
 * Keeps the flag sprite names in a table indexed by language id, with a bounds-checked lookup: 18
 * gives "lang-malay", 19 the empty string.
 */
#include "menus/LanguageFlags.h"

// The position is the id, so inserting or reordering entries would give languages the wrong flags.
const std::array<const char*, kLanguageCount + 1> languageFlagSprites = {
    "",
    "lang-english",
    "lang-finnish",
    "lang-french",
    "lang-spanish",
    "lang-german",
    "lang-italian",
    "lang-polish",
    "lang-russian",
    "lang-japanese",
    "lang-chinese",
    "lang-brazilian",
    "lang-chinese-traditional",
    "lang-dutch",
    "lang-korean",
    "lang-hindi",
    "lang-turkish",
    "lang-thai",
    "lang-malay",
};

const char* languageFlagSprite(int languageId) {
  if (languageId < 0 || languageId > kLanguageCount) return "";
  return languageFlagSprites[languageId];
}
