// A present dropped into a rooftop chimney on a north-pole run: the run
// layer's own contact pre-solve hands it to the chimney's trigger field,
// which counts one delivery (the run's bonus) and one step of the presents
// achievement, however long the box lies in the chimney.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
#include "gameplay/GameContentLayer.h"
#include "world/GameContentNode.h"
#include "objects/Building.h"
#include "objects/Present.h"
#include "objects/TriggerField.h"
#include "objects/northpole/NorthpoleRooftops.h"
#include "runworld/runworld_support.h"
#include "support/run_achievements.h"
#include "world/Stage.h"

using namespace cocos2d;

namespace {

class DeliveryCountingRun : public runworld_test::RecordingRun {
 public:
  int delivered = 0;
  void awardPresentDelivered() override { ++delivered; }
};

TEST(NorthpoleDelivery, APresentInARooftopChimneyCountsOnceThroughTheRunsContacts) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  foundation_test::privateHome();
  const test_support::RunAchievementReports reports;
  const auto savedTable = achievementTable;
  achievementTable.clear();
  Achievement presents;
  presents.id = "TOTAL_PRESENTS";
  presents.countsSteps = true;
  presents.target = 500;
  achievementTable[64] = presents;
  const bool savedSound = soundEnabled;
  soundEnabled = false;
  const int savedStage = selectedStageIndex, savedCar = selectedCarIndex;
  selectedStageIndex = 27;
  selectedCarIndex = 1;
  CCPoolManager::sharedPoolManager()->push();
  {
    DeliveryCountingRun run;
    GameContentLayer* layer = GameContentLayer::create();
    ASSERT_NE(layer, nullptr);
    runworld_test::enterRun(layer, &run, harness.scene());
    ASSERT_TRUE(layer->stage->hasTriggerContacts());

    // A row far ahead of the car, made by the stage as its spawner would.
    const CCPoint start(600, 20), end(700, 30);
    auto* row = dynamic_cast<NorthpoleRooftops*>(
        layer->stage->createSpecialObject(layer->contentNode, layer->physicsWorld, nullptr, start, end, layer, 1));
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->buildings.empty());
    TriggerField* field = row->buildings[0]->getTrigger();
    ASSERT_NE(field, nullptr);
    const b2Vec2 mouth = field->getBody()->GetPosition();

    // A box that misses the chimney lands on the roof and counts nothing.
    Present* missed = Present::create(layer->physicsWorld, layer, layer->world, "package", 0.7f, 0.7f, 30.0f,
                                      mouth.x - 6.0f, mouth.y + 3.0f);
    Present* box = Present::create(layer->physicsWorld, layer, layer->world, "package", 0.7f, 0.7f, 30.0f, mouth.x,
                                   mouth.y + 3.0f);
    ASSERT_NE(box, nullptr);
    for (Present* p : {missed, box}) {
      layer->contentNode->addChild(p);
      layer->physicsWorld->addSprite(p->getSprite());
    }
    for (int frame = 0; frame < 120; ++frame) layer->stepWorld(false, 1.0f / 60.0f);

    EXPECT_TRUE(box->isFinished());
    EXPECT_FALSE(missed->isFinished());
    EXPECT_EQ(run.delivered, 1);
    EXPECT_EQ(achievementTable[64].steps, 1);
    EXPECT_FALSE(field->isFirstTrigger()) << "the first delivery cheered";

    layer->removeFromParentAndCleanup(true);
    layer->release();
  }
  CCPoolManager::sharedPoolManager()->pop();
  selectedStageIndex = savedStage;
  selectedCarIndex = savedCar;
  soundEnabled = savedSound;
  achievementTable = savedTable;
}

}  // namespace
