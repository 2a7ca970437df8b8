// The part library: crediting, upgrading and the marks the catalogue and the
// reveal rely on, the level formulas, finds and lists, and the saved progress.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/SaveStore.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GaragePartLibrary.h"
#include "garage_fixture.h"

namespace {

using garage_test::GarageResourceRoot;
using garage_test::kSmallLibrary;

// The library of this process, built from the small fixture.
GaragePartLibrary* smallLibrary() {
  // The root lives only until this function returns, so the library must take all it needs from
  // the fixture inside getInstance(), and the root has to stand before that call.
  GarageResourceRoot root(kSmallLibrary, std::nullopt);
  return GaragePartLibrary::getInstance();
}

// The keys of every store write, in order.
class WriteLog {
 public:
  WriteLog() {
    // The lambda points at this log, so the destructor has to take it out of the store again.
    // Reads and flushes are not recorded.
    SaveStore::setObserver([this](SaveStore::Access access, const char* key) {
      if (access == SaveStore::Access::Write) writes.emplace_back(key);
    });
  }
  ~WriteLog() { SaveStore::setObserver(nullptr); }
  std::vector<std::string> writes;
};

// The second argument is a number of cards to add, not a new total: 2 and then 1 leave 3 in
// GP_12CN. The later credit writes the count alone.
TEST(PartLibrary, FirstCardsOfANewPartMarkItNewOnce) {
  GaragePartLibrary* library = smallLibrary();
  library->setPartState(12, 2);
  EXPECT_EQ(SaveStore::getInt("GP_12NP"), 1);
  EXPECT_EQ(SaveStore::getInt("GP_12AN"), 1);
  EXPECT_EQ(SaveStore::getInt("GP_12CN"), 2);
  LibPart* part = library->findPart(12);
  EXPECT_EQ(part->newFlag, 1);
  EXPECT_EQ(part->revealFlag, 1);

  library->markRevealShown(12);
  WriteLog log;
  library->setPartState(12, 1);
  EXPECT_EQ(log.writes, (std::vector<std::string>{"GP_12CN"}));
  EXPECT_EQ(SaveStore::getInt("GP_12CN"), 3);
  EXPECT_EQ(part->revealFlag, 2);
}

// The first card leaves no GP_21NP key at all; the mark comes with the second, when the count goes
// from 1 to 2.
TEST(PartLibrary, DefaultPartsStarterCardIsNotNewButItsNextCardIs) {
  GaragePartLibrary* library = smallLibrary();
  library->setPartState(21, 1);
  EXPECT_EQ(library->findPart(21)->newFlag, 0);
  EXPECT_FALSE(SaveStore::hasKey("GP_21NP"));
  library->setPartState(21, 1);
  EXPECT_EQ(library->findPart(21)->newFlag, 1);
  EXPECT_EQ(SaveStore::getInt("GP_21NP"), 1);
  EXPECT_EQ(SaveStore::getInt("GP_21CN"), 2);
}

TEST(PartLibrary, SeenPartsNeverTurnNewAgain) {
  GaragePartLibrary* library = smallLibrary();
  library->markPartSeen(12);
  EXPECT_EQ(SaveStore::getInt("GP_12NP"), 2);
  library->setPartState(12, 3);
  EXPECT_EQ(library->findPart(12)->newFlag, 2);
  EXPECT_EQ(SaveStore::getInt("GP_12NP"), 2);
  // Changes the store behind the library's back; reloadNewFlag() must read it again, even if that
  // takes the flag from 2 back to 1.
  SaveStore::setInt("GP_12NP", 1);
  library->reloadNewFlag(12);
  EXPECT_EQ(library->findPart(12)->newFlag, 1);
}

TEST(PartLibrary, UpgradePaysTheCardsAndWritesCardsBeforeLevel) {
  GaragePartLibrary* library = smallLibrary();
  LibPart* part = library->findPart(10);
  // Set on the part directly, which reaches no store, so both logged writes come from
  // upgradePart(). Level 2 costs 4 cards: 10 - 4 = 6.
  part->level = 2;
  part->cards = 10;
  ASSERT_EQ(part->getCardsForNextLevel(), 4);
  WriteLog log;
  library->upgradePart(10);
  EXPECT_EQ(part->level, 3);
  EXPECT_EQ(part->cards, 6);
  // With only the first write done the store would hold 6 cards at level 2: an upgrade paid for
  // but not given, rather than a free level.
  EXPECT_EQ(log.writes, (std::vector<std::string>{"GP_10CN", "GP_10UL"}));
  EXPECT_EQ(SaveStore::getInt("GP_10CN"), 6);
  EXPECT_EQ(SaveStore::getInt("GP_10UL"), 3);
}

TEST(PartLibrary, OperationsOnUnknownIdsDoNothing) {
  GaragePartLibrary* library = smallLibrary();
  WriteLog log;
  // 2 falls between the real ids 1 and 10, and 99 lies beyond the last, 30. The find at the end
  // shows that no call added a part under the id.
  for (int id : {0, 2, 40, 99}) {
    library->setPartState(id, 5);
    library->upgradePart(id);
    library->markPartSeen(id);
    library->markRevealShown(id);
    library->reloadNewFlag(id);
    EXPECT_EQ(library->findPart(id), nullptr) << id;
  }
  EXPECT_TRUE(log.writes.empty());
}

TEST(PartLibrary, AllCardsCountsWhatTheRemainingLevelsNeed) {
  GaragePartLibrary* library = smallLibrary();
  LibPart* part = library->findPart(26);  // LEGENDARY: 8 steps of 1..8 cards
  // The remaining steps are summed, and one card more than the sum must be held. From level 0 that
  // is 1 + 2 + ... + 8 = 36, so 36 is not full and 37 is. From level 7 one step of 8 is left, so 9
  // is full. At level 8 or above nothing is left to pay, and a single card is enough.
  struct Case {
    int level, cards;
    bool full;
  } cases[] = {{8, 1, true}, {8, 0, false}, {7, 8, false}, {7, 9, true}, {0, 36, false}, {0, 37, true}, {12, 1, true}};
  for (const Case& c : cases) {
    part->level = c.level;
    part->cards = c.cards;
    EXPECT_EQ(part->hasAllCards(), c.full) << "level " << c.level << " cards " << c.cards;
  }
  EXPECT_FALSE(library->allPartsOwned());
}

TEST(PartLibrary, ValueAtLevelClimbsOneStepPerLevel) {
  GaragePartLibrary* library = smallLibrary();
  LibTire* tire = library->findTire(10);  // COMMON, 12 steps; SIZE 10..22
  const PartProperty& size = *tire->getProperty(0);
  EXPECT_FLOAT_EQ(tire->getLevelStep(size), 1.0f);
  EXPECT_FLOAT_EQ(tire->getMinValue(size), 10.0f);
  // Level 0 already stands one step above the minimum: 10 + 1 * (0 + 1) = 11. Level 12 gives 10 +
  // 13 = 23, one step past the property's max, as the value is not capped.
  const std::pair<int, float> levels[] = {{0, 11.0f}, {11, 22.0f}, {12, 23.0f}};
  for (const auto& [level, value] : levels) {
    tire->level = level;
    EXPECT_FLOAT_EQ(tire->getValueAtLevel(size), value) << level;
  }
}

TEST(PartLibrary, FindsByClassAndListsInIdOrder) {
  GaragePartLibrary* library = smallLibrary();
  EXPECT_EQ(library->findEngine(10), nullptr);
  EXPECT_EQ(library->findTire(21), nullptr);
  EXPECT_EQ(library->findChassis(12), nullptr);
  ASSERT_NE(library->findTire(12), nullptr);
  std::vector<int> tires, engines, defaults, commons;
  for (LibTire* t : library->getTireList()) tires.push_back(t->libid);
  for (LibEngine* e : library->getEngineList()) engines.push_back(e->libid);
  for (LibPart* p : library->getDefaultParts()) defaults.push_back(p->libid);
  // The list goes by the stored rarity, so part 30 with its rarity 5 is absent although its rarity
  // text reads COMMON.
  for (LibPart* p : library->getPartsOfRarity(0)) commons.push_back(p->libid);
  EXPECT_EQ(tires, (std::vector<int>{10, 12}));
  EXPECT_EQ(engines, (std::vector<int>{21, 26, 30}));
  EXPECT_EQ(defaults, (std::vector<int>{1, 10, 21}));
  EXPECT_EQ(commons, (std::vector<int>{1, 10, 21}));
  EXPECT_EQ(library->getChassisList().size(), 1u);
}

// The count is no bound for getProperty(). An engine reports 7 but has a slot at index 7, and a
// tyre reports 4 while its index 3 is empty. Code that walks the slots must check for null.
TEST(PartLibrary, PropertySlotsPerClass) {
  GaragePartLibrary* library = smallLibrary();
  LibEngine* engine = library->findEngine(21);
  EXPECT_EQ(engine->getPropertyCount(), 7);
  ASSERT_NE(engine->getProperty(7), nullptr);
  EXPECT_EQ(engine->getProperty(7)->name, "FUEL");
  EXPECT_EQ(engine->getProperty(8), nullptr);
  LibTire* tire = library->findTire(10);
  EXPECT_EQ(tire->getPropertyCount(), 4);
  EXPECT_EQ(tire->getProperty(3), nullptr);
  EXPECT_EQ(tire->getProperty(-1), nullptr);
  EXPECT_EQ(library->findChassis(1)->getPropertyCount(), 6);
  EXPECT_EQ(library->findChassis(1)->getProperty(6), nullptr);
}

TEST(PartLibrary, UnknownRaritiesReadAsCommon) {
  GaragePartLibrary* library = smallLibrary();
  EXPECT_EQ(GaragePartLibrary::getRarityName(5), "");
  EXPECT_EQ(GaragePartLibrary::getRarityName(-1), "");
  EXPECT_EQ(GaragePartLibrary::getRarityName(3), "LEGENDARY");
  LibPart* odd = library->findPart(30);  // rarity 5
  EXPECT_EQ(odd->getRarityText(), "COMMON");
  // At level 3 the next step costs 3 + 1 = 4 cards. LEGENDARY's 8 steps would make the level step
  // below 1.5 instead of 1.
  odd->level = 3;
  PartProperty range;
  range.min = 0;
  range.max = 12;
  EXPECT_FLOAT_EQ(odd->getLevelStep(range), 1.0f);  // COMMON's 12 steps
  EXPECT_EQ(odd->getCardsForNextLevel(), 4);          // curve 1
}

TEST(PartLibrary, TextsComeFromTheTableAndSplitAtTheirMarks) {
  GaragePartLibrary* library = smallLibrary();
  LibPart* chassis = library->findPart(1);
  EXPECT_EQ(chassis->getTitleText(), "VELTRAXER");
  EXPECT_EQ(chassis->getShortDescriptionText(), "Custom Rusko's Veltraxer chassis");
  // The ad is one table entry cut at its ";": the value stands before the mark and the label after
  // it.
  EXPECT_EQ(chassis->getAdValueText(), "AWD");
  EXPECT_EQ(chassis->getAdLabelText(), "upgrade");
  LibPart* v8 = library->findPart(30);
  EXPECT_EQ(v8->getAdValueText(), "+60%");
  EXPECT_EQ(v8->getAdLabelText(), "power");
  v8->ad = "SPEED";  // not in the table: the key itself, no ";"
  EXPECT_EQ(v8->getAdValueText(), "SPEED");
  EXPECT_EQ(v8->getAdLabelText(), "");
  v8->description = "ROW6_DESC";  // no "."
  EXPECT_EQ(v8->getShortDescriptionText(), "Naturally aspirated inline 6 engine");
}

TEST(PartLibrary, MissingLibraryFileLeavesAnEmptyLibrary) {
  GarageResourceRoot root(std::nullopt, std::nullopt);
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  EXPECT_TRUE(library->parts().empty());
  // True because no part contradicts it, so with an empty library this answer says nothing about
  // progress.
  EXPECT_TRUE(library->allPartsOwned());
  EXPECT_TRUE(library->getTireList().empty());
  EXPECT_EQ(library->findChassis(1), nullptr);
}

TEST(PartLibrary, EditedProgressIsClampedInMemoryOnly) {
  const std::pair<const char*, int> stored[] = {{"GP_10UL", 999}, {"GP_10CN", -3}, {"GP_10NP", 7}, {"GP_10AN", -1},
                                                {"GP_26UL", -2},  {"GP_26CN", 40}, {"GP_26NP", 2}, {"GP_26AN", 1}};
  // The values must be stored before the library exists, because it reads the saved progress while
  // it is built.
  for (const auto& [key, value] : stored) SaveStore::setInt(key, value);
  GaragePartLibrary* library = smallLibrary();
  const LibPart* tire = library->findPart(10);
  EXPECT_EQ(tire->level, 12);
  EXPECT_EQ(tire->cards, 0);
  EXPECT_EQ(tire->newFlag, 2);
  EXPECT_EQ(tire->revealFlag, 0);
  const LibPart* engine = library->findPart(26);
  EXPECT_EQ(engine->level, 0);
  // Cards have no upper limit like the level's: 40 is kept although the 8 steps of part 26 need
  // 36.
  EXPECT_EQ(engine->cards, 40);
  EXPECT_EQ(engine->newFlag, 2);
  EXPECT_EQ(engine->revealFlag, 1);
  EXPECT_EQ(SaveStore::getInt("GP_10UL"), 999);  // rewritten only by the next change
}

TEST(PartLibrary, EngineFirstBuildsTheLibraryInItsInit) {
  GarageResourceRoot root(kSmallLibrary, std::nullopt);
  // The test owns this engine and deletes it at the end. The library must fill this one and not
  // create a second.
  auto* engine = new GarageGachaEngine();
  engine->init();
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  EXPECT_NE(library->findTire(10), nullptr);
  EXPECT_EQ(engine->rarityWeights, (std::array<float, 4>{50.5f, 40, 6, 2}));
  EXPECT_EQ(engine->dustByRarity, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(GarageGachaEngine::getInstance(), engine);
  delete engine;
}

TEST(PartLibrary, LibraryFirstCreatesTheEngineItStoresInto) {
  GarageResourceRoot root(kSmallLibrary, std::nullopt);
  // Needs a process in which neither singleton has been built; an engine left by another test
  // would stop it here.
  ASSERT_EQ(GarageGachaEngine::instance, nullptr);
  GaragePartLibrary* library = GaragePartLibrary::getInstance();
  ASSERT_NE(GarageGachaEngine::instance, nullptr);
  EXPECT_TRUE(GarageGachaEngine::instance->initialised);
  EXPECT_EQ(GarageGachaEngine::instance->rarityWeights[0], 50.5f);
  EXPECT_EQ(GaragePartLibrary::getInstance(), library);
  EXPECT_EQ(library->parts().size(), 6u);  // the "wheel" is no part
}

}  // namespace
