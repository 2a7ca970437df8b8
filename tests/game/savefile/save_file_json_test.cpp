// The save file's document: the exact export, the console rule, every merge
// rule of the import, and documents with wrong types, foreign ids or random
// damage, which must never throw or lower anything.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "save_file_support.h"

namespace {

using savefile_test::SaveFileTest;

// Everything the file can carry, as one comparable text.
std::string progressSnapshot() {
  // Nitro is read back from the store, while the flags, stages and cars come from the game's
  // globals, so an equal snapshot covers both places. A missing nitro key reads as 0 and looks the
  // same as a stored 0.
  std::string out = "nitro=" + std::to_string(SaveStore::getInt("vtx1-nitro", 0)) +
                    " adfree=" + std::to_string(adFreeFlag) + " bought=" + std::to_string(adFreePurchased) + "\n";
  for (const auto& stage : stageInfoList) {
    out += stage->id + " u" + std::to_string(stage->unlocked) + " l" + std::to_string(stage->level) + " b" +
           std::to_string(stage->bestDistance);
    for (int best : stage->vehicleBest) out += " " + std::to_string(best);
    out += "\n";
  }
  for (const CarInfo& car : carCatalog) {
    out += car.id + " u" + std::to_string(car.unlocked);
    // Each pair is the current level, then the highest level: after playSome the jeep's line is
    // "jeep u1 3/4 1/1".
    for (const CarUpgradeInfo& upgrade : car.upgrades)
      out += " " + std::to_string(upgrade.level) + "/" + std::to_string(upgrade.highestLevel);
    out += "\n";
  }
  return out;
}

using SaveFileJsonTest = SaveFileTest;

// The locked bike and desert are left out, and so is a vehicle without a distance: moon has no
// "highscore" and countryside lists no bike. Keys are sorted by their characters, so "unlocked"
// stands after "jeep_tiresH" but before "van_engine".
TEST_F(SaveFileJsonTest, ExportWritesTheCompactSortedDocument) {
  playSome();
  EXPECT_EQ(SaveFile::exportJson(),
            R"({"adfree":true,"cars":{"jeep":{"jeep_engine":3,"jeep_engineH":4,"jeep_tires":1,"jeep_tiresH":1,)"
            R"("unlocked":true},"van":{"unlocked":true,"van_engine":2,"van_engineH":2}},"nitro":3,)"
            R"("purchaseadfree":false,"stages":{"countryside":{"highscore":{"jeep":500,"van":120},)"
            R"("highscore_best":500,"level":2,"unlocked":true},"moon":{"highscore_best":0,"level":0,)"
            R"("unlocked":true}}})"
            "\n");
}

TEST_F(SaveFileJsonTest, ExportOfAFreshStateHoldsOnlyTheFreeRecords) {
  EXPECT_EQ(SaveFile::exportJson(),
            R"({"adfree":false,"cars":{"jeep":{"jeep_engine":1,"jeep_engineH":1,"jeep_tires":1,"jeep_tiresH":1,)"
            R"("unlocked":true}},"nitro":0,"purchaseadfree":false,"stages":{"countryside":{"highscore_best":0,)"
            R"("level":0,"unlocked":true}}})"
            "\n");
}

// On a console "adfree" is taken from adFreePurchased, and on the phone from adFreeFlag. The first
// and last checks set the two flags to different values, so reading the wrong one would show.
TEST_F(SaveFileJsonTest, AConsoleExportsOnlyABoughtAdFreeState) {
  platform::ScopedHostValue console("device_family", std::string("Windows.Xbox"));
  adFreeFlag = true;  // every console player has it
  adFreePurchased = false;
  EXPECT_NE(SaveFile::exportJson().find(R"("adfree":false)"), std::string::npos);
  adFreePurchased = true;
  EXPECT_NE(SaveFile::exportJson().find(R"("adfree":true)"), std::string::npos);

  platform::ScopedHostValue phone("device_family", std::string("Windows.Mobile"));
  adFreePurchased = false;
  EXPECT_NE(SaveFile::exportJson().find(R"("adfree":true)"), std::string::npos);
}

TEST_F(SaveFileJsonTest, ImportingOnesOwnExportChangesNothing) {
  playSome();
  const std::string before = progressSnapshot();
  SaveFile::importJson(SaveFile::exportJson().c_str());
  EXPECT_EQ(progressSnapshot(), before);
}

TEST_F(SaveFileJsonTest, ARoundTripThroughAnEmptiedStoreBringsEverythingBack) {
  playSome();
  adFreePurchased = true;
  const std::string before = progressSnapshot();
  const std::string document = SaveFile::exportJson();

  // Store, lists and flags have to be cleared separately: buildFreshState rebuilds the car and
  // stage lists and touches neither the store nor the two flags.
  emptyStore();
  buildFreshState();
  adFreeFlag = false;
  adFreePurchased = false;
  // Proves that the progress really went. Otherwise the final comparison would pass even if the
  // import did nothing.
  ASSERT_NE(progressSnapshot(), before);
  SaveFile::importJson(document.c_str());
  EXPECT_EQ(progressSnapshot(), before);

  // The merge is in the store too, as the next start reads it.
  cocos2d::CCUserDefault::purgeSharedUserDefault();
  // The purge dropped the store object held in memory, so these values come from the file. The
  // default -1 tells a missing key from a stored 0.
  EXPECT_EQ(SaveStore::getInt("countryside_level", -1), 2);
  EXPECT_EQ(SaveStore::getInt("countryside_van_highscore", -1), 120);
  EXPECT_TRUE(SaveStore::getBool("moon_unlocked", false));
  EXPECT_TRUE(SaveStore::getBool("van_unlocked", false));
  EXPECT_EQ(SaveStore::getInt("jeep_engineH", -1), 4);
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", -1), 3);
}

TEST_F(SaveFileJsonTest, FlagsOnlySwitchOnAndNumbersOnlyRise) {
  playSome();
  SaveStore::setInt("vtx1-nitro", 5);
  SaveFile::importJson(R"({"adfree":false,"purchaseadfree":false,"nitro":3,)"
                       R"("stages":{"countryside":{"unlocked":false,"level":1,"highscore_best":10,)"
                       R"("highscore":{"jeep":1,"van":900}}},)"
                       R"("cars":{"van":{"unlocked":false,"van_engine":1,"van_engineH":7}}})");
  EXPECT_TRUE(adFreeFlag);
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", 0), 5);
  const StageInfo& countryside = stageNamed("countryside");
  EXPECT_TRUE(countryside.unlocked);
  EXPECT_EQ(countryside.level, 2);
  // The best distance is compared only with "highscore_best", here 10, and stays at 500. The van's
  // 900 raises the van's own entry and isn't carried over to the stage.
  EXPECT_EQ(countryside.bestDistance, 500);
  EXPECT_EQ(countryside.vehicleBest[0], 500);
  EXPECT_EQ(countryside.vehicleBest[2], 900);
  EXPECT_TRUE(carNamed("van").unlocked);
  EXPECT_EQ(carNamed("van").upgrades[0].level, 2);
  // Level and highest level merge on their own: 1 does not lower the 2, while 7 replaces the 2 and
  // stays under the cap of 8.
  EXPECT_EQ(carNamed("van").upgrades[0].highestLevel, 7);

  SaveFile::importJson(R"({"nitro":7})");
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", 0), 7);
  cocos2d::CCUserDefault::purgeSharedUserDefault();  // flushed at once
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", 0), 7);
}

TEST_F(SaveFileJsonTest, StageAndVehicleEdgeCases) {
  // No "unlocked": the whole entry is ignored.
  SaveFile::importJson(R"({"stages":{"moon":{"level":5,"highscore_best":80}}})");
  EXPECT_EQ(stageNamed("moon").level, 0);
  EXPECT_EQ(stageNamed("moon").bestDistance, 0);
  // "unlocked" false: stays locked, the level still rises.
  stageNamed("desert").level = 1;
  SaveFile::importJson(R"({"stages":{"desert":{"unlocked":false,"level":4}}})");
  EXPECT_FALSE(stageNamed("desert").unlocked);
  EXPECT_EQ(stageNamed("desert").level, 4);
  // A vehicle the document does not name keeps its state; unknown ids are ignored.
  SaveFile::importJson(R"({"cars":{"hovercraft":{"unlocked":true},"van":{"unlocked":true}},)"
                       R"("stages":{"atlantis":{"unlocked":true,"level":9}}})");
  EXPECT_FALSE(carNamed("bike").unlocked);
  EXPECT_TRUE(carNamed("van").unlocked);
  EXPECT_EQ(stageInfoList.size(), 3u);
  // A purchase flag only ever switches on, and "adfree" true also sets the flag.
  SaveFile::importJson(R"({"adfree":true,"purchaseadfree":true})");
  EXPECT_TRUE(adFreeFlag);
  EXPECT_TRUE(adFreePurchased);
}

TEST_F(SaveFileJsonTest, UpgradeLevelsRiseAtMostToTheTopLevel) {
  SaveFile::importJson(R"({"cars":{"jeep":{"unlocked":true,"jeep_engine":99,"jeep_engineH":2147483647,)"
                       R"("jeep_tires":4,"jeep_tiresH":5}}})");
  const CarInfo& jeep = carNamed("jeep");
  // The engine's cap is 10, so 99 and the largest int both become 10. The tires' cap is 5: 4 is
  // taken as it is, and 5 sits exactly on the limit.
  EXPECT_EQ(jeep.upgrades[0].level, 10);
  EXPECT_EQ(jeep.upgrades[0].highestLevel, 10);
  EXPECT_EQ(jeep.upgrades[1].level, 4);
  EXPECT_EQ(jeep.upgrades[1].highestLevel, 5);
}

TEST_F(SaveFileJsonTest, MalformedDocumentsChangeNothingAndNeverThrow) {
  playSome();
  const std::string before = progressSnapshot();
  // The entries go from unreadable text through wrong top-level types to single bad fields. A
  // number outside the int range is ignored, not cut down to the cap: 2.5e9 for "jeep_engineH"
  // leaves the 4, though the cap is 10. A bad "unlocked" makes the import skip the entry, so
  // desert's level 9 is not taken.
  const char* documents[] = {
      "",
      "   ",
      R"({"nitro":)",
      R"({"adfree":true,"stages":{"moon":{"unlocked":true)",  // cut short
      "[1,2,3]",
      "42",
      "\"text\"",
      "null",
      R"({"nitro":"9","adfree":"yes","purchaseadfree":[true]})",
      R"({"nitro":1e40,"stages":[],"cars":"all"})",
      R"({"nitro":-4,"stages":{"desert":"open","moon":[1]},"cars":{"bike":true}})",
      R"({"stages":{"desert":{"unlocked":"true","level":9}}})",
      R"({"stages":{"desert":{"unlocked":null,"level":9}}})",
      R"({"stages":{"countryside":{"unlocked":true,"level":"9","highscore_best":{},"highscore":[600]}}})",
      R"({"stages":{"countryside":{"unlocked":true,"highscore":{"jeep":"600","van":null,"bike":-3}}}})",
      R"({"cars":{"bike":{"unlocked":{}}},"van":{"unlocked":true}})",
      R"({"cars":{"van":{"unlocked":true,"van_engine":"8","van_engineH":4294967296}}})",
      R"({"cars":{"jeep":{"unlocked":true,"jeep_engine":-1e300,"jeep_engineH":2.5e9}}})",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    EXPECT_NO_THROW(SaveFile::importJson(document));
    EXPECT_EQ(progressSnapshot(), before);
  }
  EXPECT_NO_THROW(SaveFile::importJson(nullptr));
  // Nesting deep enough to make the reader give up.
  const std::string deep[] = {std::string(20000, '['), R"({"stages":)" + std::string(20000, '{')};
  for (const std::string& document : deep) {
    EXPECT_NO_THROW(SaveFile::importJson(document.c_str()));
    EXPECT_FALSE(SaveFile::isSaveDocument(document));
  }
  EXPECT_EQ(progressSnapshot(), before);
}

TEST_F(SaveFileJsonTest, NumbersAndBooleansConvertAmongThemselves) {
  SaveFile::importJson(R"({"nitro":true,"purchaseadfree":1,)"
                       R"("stages":{"desert":{"unlocked":1.0,"level":3.7,"highscore_best":true}}})");
  // true counts as 1 and a nonzero number as true, but 3.7 is cut to 3, not rounded to 4. Text
  // such as "9" gets no such conversion, as the malformed documents show.
  EXPECT_EQ(SaveStore::getInt("vtx1-nitro", 0), 1);
  EXPECT_TRUE(adFreePurchased);
  EXPECT_TRUE(stageNamed("desert").unlocked);
  EXPECT_EQ(stageNamed("desert").level, 3);
  EXPECT_EQ(stageNamed("desert").bestDistance, 1);
}

// Random byte damage to a real export: whatever survives parsing may only
// raise values, and nothing may throw.
TEST_F(SaveFileJsonTest, MutatedExportsNeverThrowOrLowerAnything) {
  playSome();
  const std::string document = SaveFile::exportJson();
  // Built from JSON punctuation, digits and the letters of true, false and null, so that a damaged
  // text has a chance to still parse and reach the merge.
  const std::string alphabet = "{}[]\":,0123456789-.eE truefalsnul\\";
  std::mt19937 random(1234);
  for (int round = 0; round < 400; ++round) {
    // Each round damages a new copy of the intact export, but the imported state carries over.
    // Values may therefore climb from round to round, and the checks below use lower bounds
    // instead of exact numbers.
    std::string mutated = document;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < edits; ++i) {
      const std::size_t at = random() % mutated.size();
      switch (random() % 3) {
        case 0: mutated[at] = alphabet[random() % alphabet.size()]; break;
        case 1: mutated.erase(at, 1 + random() % 8); break;
        default: mutated.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      }
      // The position is drawn modulo the size, so an empty string would mean a division by zero in
      // the next edit.
      if (mutated.empty()) mutated = "{";
    }
    SCOPED_TRACE(mutated);
    ASSERT_NO_THROW(SaveFile::importJson(mutated.c_str()));
    EXPECT_GE(stageNamed("countryside").level, 2);
    EXPECT_GE(stageNamed("countryside").vehicleBest[2], 120);
    EXPECT_TRUE(carNamed("van").unlocked);
    EXPECT_GE(carNamed("jeep").upgrades[0].highestLevel, 4);
    // An inserted digit can turn the jeep's engine level 3 into 93, which the import has to hold
    // at 10.
    for (const CarInfo& car : carCatalog)
      for (const CarUpgradeInfo& upgrade : car.upgrades) EXPECT_LE(upgrade.level, upgrade.maxLevel);
  }
}

}  // namespace
