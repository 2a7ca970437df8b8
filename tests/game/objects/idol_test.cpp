// Idols in a real physics world through the world layer's dispatch and
// tick: the fuel they give, the process-wide treasure count, the found
// message and the treasure achievement, and their custom properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/SplashText.h"
#include "gameplay/Achievement.h"
#include "objects/Idol.h"
#include "pickup_support.h"
#include "support/run_achievements.h"
#include "world/IdolRegistry.h"

using namespace cocos2d;
using namespace objects_test;

namespace {

constexpr int kTreasureHunter = 74;
constexpr int kEmptyTank = 56;

// The run layer as a node, so the idol's pop-up has somewhere to go.
class NodeRun : public CCNode, public RecordingRun {};

std::string shownText(SplashText* popup) {
  DynamicFont* font = popup ? popup->textNode : nullptr;
  if (!font) return "";
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  return font->systemLabel ? font->systemLabel->getString() : "";
}

class IdolTest : public PickupWorld {
 protected:
  void SetUp() override {
    PickupWorld::SetUp();
    IdolRegistry::shared().reset();
    runNode = new NodeRun();
    runNode->init();
    layer->gameLayer = runNode;
    for (int id : {kTreasureHunter, kEmptyTank}) {
      achievementTable[id].id = id == kTreasureHunter ? "TREASURE_HUNTER" : "PICKUP_FUEL_WITH_EMPTY_TANK";
      achievementTable[id].unlocked = false;
    }
  }
  void TearDown() override {
    textMap.clear();
    IdolRegistry::shared().reset();
    PickupWorld::TearDown();
    runNode->release();
  }
  Idol* place(Idol* idol) {
    if (idol) contentNode->addChild(idol);
    return idol;
  }
  // Far from the car unless asked for: collected by hand, not by a touch.
  Idol* idolAt(float x, const std::string& name, const std::string& properties = "") {
    return place(Idol::createFromJson(layer, physics->world, CCPoint(x, 0.0f), properties, name));
  }
  std::vector<SplashText*> popups() const {
    std::vector<SplashText*> found;
    CCArray* children = runNode->getChildren();
    for (unsigned i = 0; i < children->count(); ++i)
      if (auto* popup = dynamic_cast<SplashText*>(children->objectAtIndex(i))) found.push_back(popup);
    return found;
  }
  std::string lastShown() const {
    const std::vector<SplashText*> shown = popups();
    return shown.empty() ? "(no pop-up)" : shownText(shown.back());
  }
  NodeRun* runNode = nullptr;
  test_support::RunAchievementReports reports;
};

TEST_F(IdolTest, TouchingAnIdolWithAnEmptyTankRefillsItAndCountsTheTreasure) {
  runNode->fuel = 0.0f;
  Idol* idol = idolAt(0.3f, "idol_1", R"({"numIdols": 10})");
  ASSERT_NE(idol, nullptr);
  EXPECT_EQ(idol->getType(), 4);
  EXPECT_EQ(idol->getSubtype(), 0);
  EXPECT_EQ(IdolRegistry::shared().idolsRemaining, 10);
  EXPECT_EQ(IdolRegistry::shared().collectedIdols, (std::map<std::string, bool>{{"idol_1", false}}));

  tick();  // both car bodies touch it: one refill, one collection
  EXPECT_FLOAT_EQ(runNode->fuel, 100.0f);
  EXPECT_TRUE(achievementTable[kEmptyTank].unlocked);
  EXPECT_TRUE(idol->isCollected());
  EXPECT_EQ(idol->body, nullptr);
  EXPECT_EQ(IdolRegistry::shared().idolsRemaining, 9);
  EXPECT_TRUE(IdolRegistry::shared().isCollected("idol_1"));
  EXPECT_FALSE(achievementTable[kTreasureHunter].unlocked);

  const std::vector<SplashText*> shown = popups();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shownText(shown[0]), "Treasure 1 / 10 collected!");
  EXPECT_EQ(shown[0]->getZOrder(), 1);
  EXPECT_FLOAT_EQ(shown[0]->holdLength, 9.0f);
  EXPECT_TRUE(shown[0]->removeWhenDone);

  // Then the rise of every pick-up: removal asked after about a second.
  for (int frame = 0; frame < 61 && layer->removalQueue.empty(); ++frame) idol->preFrameUpdate(1.0 / 60.0);
  ASSERT_EQ(layer->removalQueue.size(), 1u);
  EXPECT_EQ(layer->removalQueue[0], idol);
}

TEST_F(IdolTest, TheLastOfTenIdolsShowsTenAndUnlocksTheAchievementOnce) {
  std::vector<Idol*> idols;
  for (int i = 0; i < 11; ++i)
    idols.push_back(idolAt(20.0f + 3.0f * static_cast<float>(i), "idol_" + std::to_string(i),
                           i == 0 ? R"({"numIdols": 10})" : ""));
  for (int i = 0; i < 9; ++i) idols[static_cast<std::size_t>(i)]->collect();
  EXPECT_EQ(IdolRegistry::shared().idolsRemaining, 1);
  EXPECT_FALSE(achievementTable[kTreasureHunter].unlocked);

  idols[9]->collect();
  idols[9]->collect();  // a second call changes nothing
  EXPECT_EQ(IdolRegistry::shared().idolsRemaining, 0);
  EXPECT_TRUE(achievementTable[kTreasureHunter].unlocked);
  EXPECT_EQ(lastShown(), "Treasure 10 / 10 collected!");

  // An idol beyond the count does not unlock it again.
  achievementTable[kTreasureHunter].unlocked = false;
  idols[10]->collect();
  EXPECT_EQ(IdolRegistry::shared().idolsRemaining, -1);
  EXPECT_FALSE(achievementTable[kTreasureHunter].unlocked);
}

TEST_F(IdolTest, TheFoundMessageUsesATranslationOnlyWhenItsConversionsMatch) {
  struct Case {
    const char* translation;
    const char* shown;
  };
  const Case cases[] = {
      {"Schatz %d / 10 gefunden!", "Schatz 1 / 10 gefunden!"},
      {"Schatz %s / 10 gefunden!", "Treasure 1 / 10 collected!"},  // a string where a number goes
      {"Schatz %d / %d gefunden!", "Treasure 1 / 10 collected!"},  // one conversion too many
      {"Schatz %n", "Treasure 1 / 10 collected!"},
  };
  int n = 0;
  for (const Case& c : cases) {
    IdolRegistry::shared().reset();
    textMap["Treasure %d / 10 collected!"] = c.translation;
    Idol* idol = idolAt(30.0f, "idol_t" + std::to_string(n++), R"({"numIdols": 10})");
    idol->collect();
    EXPECT_EQ(lastShown(), c.shown) << c.translation;
  }
}

TEST_F(IdolTest, TheRegistryOutlivesTheIdolAndItsRunUntilReset) {
  {
    Idol* idol = idolAt(30.0f, "jungle_idol", R"({"numIdols": 3})");
    idol->collect();
    idol->removeFromParentAndCleanup(true);
  }
  // A later run: the section builder asks the registry before creating it.
  IdolRegistry& registry = IdolRegistry::shared();
  EXPECT_TRUE(registry.isCollected("jungle_idol"));
  EXPECT_EQ(registry.idolsRemaining, 2);
  // Creating an idol of a known name never clears its collected mark.
  ASSERT_NE(idolAt(40.0f, "jungle_idol"), nullptr);
  EXPECT_TRUE(registry.isCollected("jungle_idol"));
  EXPECT_EQ(registry.idolsRemaining, 2);  // no "numIdols": the count stays

  registry.reset();
  EXPECT_TRUE(registry.collectedIdols.empty());
  EXPECT_EQ(registry.idolsRemaining, 0);
  EXPECT_FALSE(registry.isCollected("jungle_idol"));
}

TEST_F(IdolTest, MalformedPropertiesLeaveTheIdolOutWithItsBody) {
  struct Case {
    const char* properties;
    bool made;
    int remaining;  // after creation, starting from 5
  };
  const Case cases[] = {
      {"", true, 5},
      {"{}", true, 5},
      {R"({"numIdols": 7, "other": "x"})", true, 7},
      {R"({"numIdols": 7.0})", true, 7},
      {"{", false, 5},
      {"not json", false, 5},
      {"[10]", false, 5},
      {"10", false, 5},
      {R"({"numIdols": "10"})", false, 5},
      {R"({"numIdols": 2.5})", false, 5},
      {R"({"numIdols": null})", false, 5},
      {R"({"numIdols": 99999999999})", false, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    IdolRegistry::shared().reset();
    IdolRegistry::shared().idolsRemaining = 5;
    const std::string name = "idol_m" + std::to_string(n++);
    const int bodiesBefore = bodyCount();
    CCPoolManager::sharedPoolManager()->push();
    Idol* idol = Idol::createFromJson(layer, physics->world, CCPoint(30.0f, 0.0f), c.properties, name);
    EXPECT_EQ(idol != nullptr, c.made) << c.properties;
    CCPoolManager::sharedPoolManager()->pop();  // an idol nobody kept goes now
    EXPECT_EQ(bodyCount(), bodiesBefore) << c.properties;
    EXPECT_EQ(IdolRegistry::shared().idolsRemaining, c.remaining) << c.properties;
    EXPECT_EQ(IdolRegistry::shared().collectedIdols.count(name), c.made ? 1u : 0u) << c.properties;
  }
}

TEST_F(IdolTest, ARunLayerTakesAPopupOnlyWhenItHasNoParentYet) {
  CCNode* popup = CCNode::create();
  runNode->addPopup(popup, 1);
  EXPECT_EQ(popup->getParent(), runNode);
  EXPECT_EQ(popup->getZOrder(), 1);
  runNode->addPopup(popup, 5);  // already there: stays as it is
  EXPECT_EQ(runNode->getChildrenCount(), 1u);
  EXPECT_EQ(popup->getZOrder(), 1);

  CCNode* elsewhere = CCNode::create();
  contentNode->addChild(elsewhere);
  runNode->addPopup(elsewhere, 1);
  EXPECT_EQ(elsewhere->getParent(), contentNode);

  // A run that is no node has nowhere to put it; nothing breaks.
  RecordingRun bare;
  CCNode* orphan = CCNode::create();
  bare.addPopup(orphan, 1);
  EXPECT_EQ(orphan->getParent(), nullptr);
  bare.addPopup(nullptr, 1);
}

}  // namespace
