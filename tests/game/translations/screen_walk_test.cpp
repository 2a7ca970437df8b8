// Every text the game shows, in every language: the walk through all screens
// records each key asked for; each must be in english.po and translated by
// the language's own catalogue, and no button caption may be squeezed
// unreadably small. The VEHICLE tab of each language is kept as a picture
// (build/test-pictures/translations) for a look by eye.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "ScreenWalk.h"
#include "foundation/Localization.h"
#include "po_catalogue.h"
#include "program_folder.h"
#include "support/CCFileUtils.h"

namespace {

using translation_walk::LanguageWalk;

// The catalogue the game loaded, as the build packaged it.
std::map<std::string, std::string> packagedEntries(const std::string& poFile) {
  return veltrax_test::poEntries(cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(poFile.c_str()));
}

std::string shown(const std::string& key) {
  std::string text;
  for (char c : key) text += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "\"" + text + "\"";
}

TEST(TranslationWalk, EveryScreenShowsEveryTextInEveryLanguage) {
  translation_walk::ScreenWalk walk(test_paths::besideProgram(VELTRAX_TRANSLATION_PICTURES));
  ASSERT_TRUE(walk.ok()) << walk.error();
  const std::vector<LanguageInfo> languages = languageTable;
  ASSERT_EQ(languages.size(), 18u);
  const std::map<std::string, std::string> english = packagedEntries("translations/english.po");
  ASSERT_FALSE(english.empty());

  std::set<std::string> keysSeen;
  for (const LanguageInfo& language : languages) {
    const LanguageWalk seen = walk.walk(language);
    SCOPED_TRACE(language.poFile);
    // A text on screen that is an English key this language translates
    // otherwise was shown without its translation.
    const std::map<std::string, std::string> catalogue = packagedEntries(language.poFile);
    for (const auto& [text, screen] : seen.shownTexts) {
      const auto translated = catalogue.find(text);
      if (language.id == 1 || english.count(text) == 0 || translated == catalogue.end()) continue;
      if (!translated->second.empty() && translated->second != text)
        ADD_FAILURE() << screen << ": " << shown(text) << " is shown in English, not as "
                      << shown(translated->second);
    }
    for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
    EXPECT_GT(seen.screensVisited.size(), 10u);
    for (const auto& [key, lookup] : seen.lookups) {
      keysSeen.insert(key);
      EXPECT_EQ(english.count(key), 1u) << shown(key) << " (" << lookup.screen << ") is missing from english.po";
      // A names file holds the language's name only: the rest falls back.
      if (language.id == 1 || lookup.namesFile) continue;
      // The language menu reads every language's name from its own catalogue.
      if (key == "ID_LANGUAGE_NAME") continue;
      EXPECT_EQ(lookup.answeredBy, language.id)
          << shown(key) << " (" << lookup.screen << ") is not translated in " << language.poFile;
    }
    for (const auto& unfit : seen.unfit)
      ADD_FAILURE() << unfit.screen << ": " << shown(unfit.text) << " reaches " << unfit.overflow << " points beyond "
                    << unfit.box;
    for (const auto& squeezed : seen.squeezed)
      ADD_FAILURE() << squeezed.screen << ": the caption " << shown(squeezed.caption) << " is shrunk to "
                    << static_cast<int>(squeezed.fit * 100 + 0.5f) << " % to fit its button; it needs a shorter word";
  }
  // The walk reached the texts of the tab bar, pop-ups and runs, among them
  // keys the sources choose at run time.
  for (const char* key : {"SHOP", "STAGE", "VEHICLE", "TUNE", "START ", "EXIT?", "PAUSED", "OUT OF FUEL ",
                          "UNLOCK %s? ", "Purchase complete", "LOADING...", "RECORD: %dm ", "DISTANCE: %dm ",
                          "+%d GEMS ", "+%d COINS ", "%dxAIR TIME ", "%dxBACK FLIP ", "%dxFLIP ", "%dxNECK FLIP ",
                          "PRESS BUTTON TO CONTINUE", " TOUCH TO CONTINUE ", "BUY BOOSTER?", "GET GEMS",
                          "NOT ENOUGH GEMS. BUY MISSING %d GEMS?", "MAXIMUM ALLOWED AMOUNT OF BOOSTER IS %d", "+%d",
                          "GIFT", "UNLOCK CHEST", "UPGRADE %s? ", "%s\n\nUpgrade cost: %s coins\nYou need %s more coins",
                          "NEED MORE CAR PARTS?", "Purchase car part chests to get more car parts", "ERROR",
                          "GET PARTS"})
    EXPECT_EQ(keysSeen.count(key), 1u) << shown(key) << " was never asked for";
}

}  // namespace
