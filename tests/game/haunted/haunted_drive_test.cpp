// The Jeep drives one whole cycle of the haunted stage's fourteen sections
// headless, with the gas held and a shove from the script where it would
// stop: zombies rise and crack, pumpkins splat, the strike pushes the car,
// every body stays finite, and the run leaves nothing behind.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "objects/haunted/HauntedBridge.h"
#include "objects/haunted/HauntedGraveyard.h"
#include "objects/haunted/HauntedPumpkinField.h"
#include "objects/haunted/Pumpkin.h"
#include "objects/haunted/Zombie.h"
#include "platform/Clock.h"
#include "runworld/runworld_support.h"
#include "support/run_achievements.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

// Sets the car back on its wheels a little further on, as a hand would:
// every body of the car turned upright about the chassis and lifted.
void rightAndLift(b2World* world, PlayerCar* car, b2Vec2 by) {
  b2Body* chassis = car->chassisBody;
  const b2Vec2 centre = chassis->GetPosition();
  const b2Rot undo(-chassis->GetAngle());
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
    if (b2compat::getUserData<PhysicsObject>(body) != car) continue;
    const b2Vec2 at = centre + b2Mul(undo, body->GetPosition() - centre) + by;
    body->SetTransform(at, body->GetAngle() - chassis->GetAngle());
    body->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    body->SetAngularVelocity(0.0f);
  }
  car->crashed = false;
}

void setSpeed(b2World* world, PlayerCar* car, float vx) {
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
    if (b2compat::getUserData<PhysicsObject>(body) == car) body->SetLinearVelocity(b2Vec2(vx, 0.0f));
}

TEST(HauntedDriveTest, TheJeepDrivesAWholeCycleOfFourteenSections) {
  // The pumpkin fields seed their lightning from the clock: a fixed clock
  // makes the drive the same on every run.
  platform::ScopedManualClock clock;
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  foundation_test::privateHome();
  const test_support::RunAchievementReports reports;
  const auto savedTable = achievementTable;
  achievementTable.clear();
  Achievement pumpkins;
  pumpkins.id = "TOTAL_PUMPKINS";
  pumpkins.countsSteps = true;
  pumpkins.target = 1000;
  achievementTable[63] = pumpkins;
  const int livePumpkins = livePumpkinCount;

  {
    DrivingRun drive(26, 1, harness.scene());
    GameContentLayer* layer = drive.layer;
    ASSERT_NE(layer, nullptr);
    ComponentSpawner* spawner = layer->hauntedSpawner;
    ASSERT_NE(spawner, nullptr);
    b2World* world = layer->world;

    std::map<float, int> sections;  // start x -> kind (0 field, 1 graveyard, 2 bridge)
    float fourteenthEnd = 0.0f;
    std::set<Zombie*> zombiesSeen, zombiesCracked, rammed;
    int strikesNearCar = 0, treePartsSnapped = 0;
    std::vector<HauntedPumpkinField*> fields;  // retained until the end
    std::set<HauntedPumpkinField*> struckSeen;
    float lastProgressX = layer->car->getPosition(true).x;
    int stuckFrames = 0, shoves = 0;
    HauntedPumpkinField* justStruck = nullptr;
    int pushedAway = 0;
    for (int frame = 0; frame < 60 * 420; ++frame) {
      const b2Vec2 before = layer->car->chassisBody->GetLinearVelocity();
      layer->stepWorld(false, 1.0f / 60.0f);
      if (justStruck) {
        // The blast acts in the step after the strike, away from the target:
        // 2000 (10 x 200, the Jeep's factor 1) on the chassis for one step.
        const float dvx = layer->car->chassisBody->GetLinearVelocity().x - before.x;
        const float side = layer->car->getPosition(true).x - justStruck->target->position.x;
        if (std::fabs(dvx) > 5.0f && dvx * side > 0.0f) ++pushedAway;
        justStruck = nullptr;
      }
      harness.driveFrame(frame);
      const CCPoint at = layer->car->getPosition(true);
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << frame;
      for (GameComponent* c : {spawner->current, spawner->previous}) {
        if (!c) continue;
        const int kind = dynamic_cast<HauntedPumpkinField*>(c) ? 0 : dynamic_cast<HauntedGraveyard*>(c) ? 1 : 2;
        if (sections.emplace(c->getStartPoint().x, kind).second && sections.size() == 14)
          fourteenthEnd = c->getEndPoint().x;
        if (auto* g = dynamic_cast<HauntedGraveyard*>(c)) {
          for (Zombie* z : g->zombies) {
            // Driven into it at a good speed, as on a flat run-up.
            const float ahead = z->torso->GetPosition().x - at.x;
            if (ahead > 2.0f && ahead < 6.0f && rammed.insert(z).second) setSpeed(world, layer->car, 12.0f);
            zombiesSeen.insert(z);
            for (b2Joint* j : z->joints)
              if (!j) zombiesCracked.insert(z);
          }
          if (!g->hasLightning)
            for (HauntedTreePart* p : g->treeParts)
              if (p->broken && p->level > 0 && !p->revoluteJoint) ++treePartsSnapped;
        }
        auto* f = dynamic_cast<HauntedPumpkinField*>(c);
        if (f && f->hasLightning && std::find(fields.begin(), fields.end(), f) == fields.end()) {
          f->retain();
          fields.push_back(f);
        }
      }
      for (HauntedPumpkinField* f : fields) {
        // The Jeep crawls these hills: the script brings it up to an armed target.
        if (f->armed && !f->struck && f->target->position.x - at.x > 8.0f) {
          const b2Vec2 chassis = layer->car->chassisBody->GetPosition();
          const float to = f->target->position.x - 6.0f;
          rightAndLift(world, layer->car, b2Vec2(to - chassis.x, layer->getGroundHeight(to) + 1.5f - chassis.y));
        }
        if (!f->struck || struckSeen.count(f)) continue;
        struckSeen.insert(f);
        if (std::fabs(f->target->position.x - at.x) < 15.0f) {
          ++strikesNearCar;
          justStruck = f;
        }
      }
      // Every body of the world stays finite.
      if (frame % 30 == 0) {
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
          ASSERT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y)) << frame;
        }
      }
      if (at.x > lastProgressX + 1.0f) {
        lastProgressX = at.x;
        stuckFrames = 0;
      } else if (++stuckFrames > 120 || layer->car->isCrashed()) {
        // Over what stopped it: a hill too steep for the Jeep, or its roof.
        const b2Vec2 chassis = layer->car->chassisBody->GetPosition();
        const float ahead = chassis.x + 6.0f;
        rightAndLift(world, layer->car, b2Vec2(6.0f, layer->getGroundHeight(ahead) + 2.0f - chassis.y));
        ++shoves;
        stuckFrames = 0;
      }
      if (sections.size() >= 14 && at.x > fourteenthEnd + 5.0f) break;
    }
    ASSERT_GE(sections.size(), 14u) << shoves << " shoves";
    EXPECT_GT(layer->car->getPosition(true).x, fourteenthEnd);
    int kinds[3] = {0, 0, 0};
    for (const auto& s : sections) ++kinds[s.second];
    EXPECT_GE(kinds[0], 5);
    EXPECT_GE(kinds[1], 4);
    EXPECT_GE(kinds[2], 5);
    EXPECT_GE(zombiesSeen.size(), 3u);
    EXPECT_FALSE(zombiesCracked.empty());
    EXPECT_GT(achievementTable[63].steps, 0);
    EXPECT_GT(strikesNearCar, 0);
    EXPECT_GT(pushedAway, 0);
    EXPECT_GT(treePartsSnapped, 0);
    EXPECT_GE(struckSeen.size(), 2u);
    for (HauntedPumpkinField* f : fields) f->release();
  }
  // The run is gone and every pumpkin with it.
  EXPECT_EQ(livePumpkinCount, livePumpkins);
  achievementTable = savedTable;
}

}  // namespace
