// The 36 shipped translation files against the shipped game font, and the
// bitmap-label factory of the application object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/CCCommon.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/BitmapLabel.h"
#include "foundation/DisplayFacts.h"
#include "foundation/Localization.h"
#include "labels/CCLabelBMFont.h"
#include "test_resources.h"

namespace {

// Loads every shipped language, in its full and its lite form, and compares the result with the
// file's own text and with the font choice expected in the table below; then checks which font and
// scale a bitmap label gets. The fixture supplies a small drawing surface, the real resources and
// a log sink. Loading a language changes shared state, namely textMap, useSystemFont and
// currentLanguage, so each check has to follow its own load.
struct LanguageFont {
  int id;
  const char* ownName;
  bool needsSystemFont;
};

// Every language with its own name and whether the game font can draw it.
const LanguageFont kLanguages[] = {
    {1, "English", false},
    {5, "Deutsch", false},
    {10, "简体中文", true},
    {3, "Français", false},
    {6, "Italiano", false},
    {2, "Suomi", false},
    {9, "日本語", true},
    {4, "Español", false},
    {8, "Русский", false},
    {7, "Polski", false},
    {11, "Português (Brasil)", false},
    {12, "繁體中文", true},
    {13, "Nederlands", false},
    {14, "한국어", true},
    {15, "हिन्दी", true},
    {17, "ไทย", true},
    {16, "Türkçe", false},
    {18, "Bahasa Melayu", false},
};

// The entries of a shipped file that carry a translation, counted from its text.
std::size_t translatedEntries(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::size_t count = 0;
  bool afterHeader = false;
  while (std::getline(in, line)) {
    // The header entry has an empty msgid. It leaves afterHeader false, so the header's own msgstr
    // is not counted as a translation.
    if (line.starts_with("msgid \"\"")) continue;
    if (line.starts_with("msgid ")) afterHeader = true;
    // An entry counts when text stands on the msgstr line itself; a bare msgstr "" is left out.
    if (afterHeader && line.starts_with("msgstr \"") && line != "msgstr \"\"") ++count;
  }
  return count;
}

class ShippedTranslations : public testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(harness.ok()) << harness.error();
    ASSERT_TRUE(std::filesystem::exists(resources.root() / "fonts/gamefont.fnt"))
        << "the generated game font is missing from the build's resources";
    languageTable.clear();
    Localization::registerLanguages();
    // The sink writes into this fixture's log, so TearDown must take it away before the fixture is
    // destroyed.
    cocos2d::CCLogSetSink([this](const std::string& line) { log += line + "\n"; });
  }
  void TearDown() override {
    cocos2d::CCLogSetSink(nullptr);
    // Cached fonts are released while the harness still exists, since members are destroyed only
    // after TearDown.
    cocos2d::CCLabelBMFont::purgeCachedData();
  }

  cocos2d::PixelHarness harness{32, 32};
  foundation_test::ScopedResourceRoot resources{true};
  std::string log;
};

TEST_F(ShippedTranslations, EveryFileLoadsWholeWithTheGameFont) {
  for (const LanguageFont& language : kLanguages) {
    const LanguageInfo info = Localization::languageById(language.id);
    // 18 languages in two forms make the 36 files.
    for (const bool names : {false, true}) {
      log.clear();
      if (names) {
        Localization::loadLanguageNames(info);
      } else {
        Localization::loadLanguage(info);
      }
      std::string file = info.poFile;
      // Swaps the last three characters, ".po", for the lite ending: "translations/french.po"
      // becomes "translations/french-lite.po".
      if (names) file.replace(file.size() - 3, 3, "-lite.po");
      EXPECT_EQ(textMap.size(), translatedEntries(resources.root() / file)) << file << "\n" << log;
      EXPECT_STREQ(Localization::translate("ID_LANGUAGE_NAME"), language.ownName) << file;
      EXPECT_EQ(useSystemFont, language.needsSystemFont) << file;
      EXPECT_EQ(currentLanguage.id, language.id) << file;
    }
  }
}

// useSystemFont is shared, so a load must also set it back to false and not only raise it.
TEST_F(ShippedTranslations, EnglishAfterJapaneseClearsTheSystemFontAgain) {
  Localization::loadLanguage(Localization::languageById(9));
  EXPECT_TRUE(useSystemFont);
  Localization::loadLanguage(Localization::languageById(1));
  EXPECT_FALSE(useSystemFont);
  const char* key = "LOADING...";
  // Compares pointers, not text: without an entry, translate hands back the very key it was given.
  EXPECT_EQ(Localization::translate(key), key);  // English needs no entries
}

TEST_F(ShippedTranslations, BitmapLabelTakesTheFontAndScaleOfTheTier) {
  struct Case {
    int tier;
    float labelScale;
    bool keepScale;
    const char* font;
    float additionalScale;
    int renderMode;
  };
  // keepScale matters only where the label scale is not 1: in tier 2 the label takes 0.45 without
  // it and 1.0 with it, while tier 1 gives 1.0 both ways.
  const Case cases[] = {
      {1, 1.0f, false, "fonts/gamefont.fnt", 1.0f, 3},
      {1, 1.0f, true, "fonts/gamefont.fnt", 1.0f, 3},
      {2, 0.45f, false, "fonts/gamefont-hd.fnt", 0.45f, 3},
      {2, 0.45f, true, "fonts/gamefont-hd.fnt", 1.0f, 3},
  };
  for (const Case& c : cases) {
    AppDelegate app;
    displayFacts().resolutionTier = c.tier;
    displayFacts().labelScale = c.labelScale;
    cocos2d::CCLabelBMFont* label = createBitmapLabel("GO", 200.0f, c.keepScale);
    ASSERT_NE(label, nullptr) << c.tier;
    EXPECT_NE(std::string(label->getFntFile()).find(c.font), std::string::npos) << label->getFntFile();
    EXPECT_FLOAT_EQ(label->getAdditionalScale(), c.additionalScale) << c.tier << c.keepScale;
    // The tier's factor goes into the additional scale alone, so the ordinary scale stays free for
    // the caller.
    EXPECT_EQ(label->getScale(), 1.0f);
    EXPECT_EQ(label->getRenderMode(), c.renderMode);
    EXPECT_EQ(label->getWidth(), 200.0f);
    EXPECT_STREQ(label->getString(), "GO");
  }
}

TEST_F(ShippedTranslations, BitmapLabelWithoutApplicationUsesTheNormalTier) {
  // The test means something only while no application object exists; those made in the test above
  // ended with their loop rounds.
  ASSERT_EQ(appDelegate, nullptr);
  cocos2d::CCLabelBMFont* label = createBitmapLabel("", 1000.0f);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(std::string(label->getFntFile()).find("fonts/gamefont.fnt"), std::string::npos);
}

}  // namespace
