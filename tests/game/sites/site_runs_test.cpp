// Whole runs on the two stages these pieces build: the Jeep with the gas
// held over the construction site's roofs, pipe ramps and spans, and the
// junkyard's spawner building and retiring a full cycle of its ten pieces
// around a Jeep carried along the road.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine_testing/PixelHarness.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "objects/BuildingConstruction.h"
#include "objects/JunkyardBuilding.h"
#include "objects/JunkyardCrane.h"
#include "objects/WreckedCar.h"
#include "objects/WreckedCarPile.h"
#include "runworld/runworld_support.h"
#include "site_support.h"
#include "vehicles/core/PlayerCar.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;

namespace {

ComponentSpawner* spawnerOf(GameContentLayer* layer, int kind) {
  for (ComponentSpawner* s : layer->spawners)
    if (s->kind == kind) return s;
  return nullptr;
}

bool everyBodyFinite(b2World* world) {
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
    if (!b->GetPosition().IsValid() || !std::isfinite(b->GetAngle())) return false;
  return true;
}

// Height of the streamed road at x: the top of the terrain body there.
float roadHeightAt(GameContentLayer* layer, float x) {
  struct Hit : b2RayCastCallback {
    b2Body* road = nullptr;
    float y = NAN;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
      if (fixture->GetBody() != road) return -1.0f;
      y = point.y;
      return fraction;
    }
  } hit;
  hit.road = layer->terrain->getBody();
  layer->physicsWorld->world->RayCast(&hit, b2Vec2(x, 500.0f), b2Vec2(x, -500.0f));
  return hit.y;
}

// The lowest and the leftmost point of a body's polygons, in world units.
b2Vec2 lowestPoint(b2Body* body) {
  b2Vec2 low(0.0f, 1e9f);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetType() != b2Shape::e_polygon) continue;
    const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
    for (int i = 0; i < shape->m_count; ++i) {
      const b2Vec2 p = body->GetWorldPoint(shape->m_vertices[i]);
      if (p.y < low.y) low = p;
    }
  }
  return low;
}

// A run on the construction stage with the Jeep, and the stage's site spawner.
struct ConstructionDrive {
  ConstructionDrive() {
    if (!harness.ok()) return;
    drive.emplace(24, 1, harness.scene());
    layer = drive->layer;
    if (layer) spawner = spawnerOf(layer, ComponentSpawner::kConstruction);
  }
  PixelHarness harness{480, 320};
  std::optional<runworld_test::DrivingRun> drive;
  GameContentLayer* layer = nullptr;
  ComponentSpawner* spawner = nullptr;
};

TEST(SiteRuns, JeepDrivesAMinuteOverTheConstructionSiteWithoutFallingThrough) {
  ConstructionDrive run;
  if (!run.harness.ok()) GTEST_SKIP() << run.harness.error();
  ASSERT_NE(run.layer, nullptr);
  ASSERT_NE(run.spawner, nullptr);
  PixelHarness& harness = run.harness;
  GameContentLayer* layer = run.layer;
  ComponentSpawner* spawner = run.spawner;
  ASSERT_FALSE(spawner->window.empty());
  ASSERT_NE(dynamic_cast<BuildingConstruction*>(spawner->window.front()), nullptr) << "sites are built";

  std::map<int, float> roofs;  // roofs driven on, by index
  std::set<int> spansSeen;
  float furthest = layer->car->getPosition(false).x;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_TRUE(std::isfinite(car.x) && std::isfinite(car.y)) << frame;
    ASSERT_TRUE(everyBodyFinite(layer->physicsWorld->world)) << frame;
    furthest = std::max(furthest, car.x);
    for (GameComponent* c : spawner->window) {
      auto* b = dynamic_cast<BuildingConstruction*>(c);
      if (!b) continue;
      if (!b->getCraneRopes().empty() || b->getSlingA()) spansSeen.insert(b->getIndex());
      // A car crossing a span does not tear it apart: every rope keeps its
      // length. Spans ahead are left out: a slung girder's right rope is
      // built longer by the roofs' height difference and settles as it tilts.
      const bool crossing = car.x > b->getStartPoint().x - 5.0f && car.x < b->getEndPoint().x + 5.0f;
      if (crossing) {
        for (const BuildingConstruction::CraneRopes& r : b->getCraneRopes())
          for (b2DistanceJoint* rope : {r.hookRope, r.sling1, r.sling2}) {
            ASSERT_LT(site_test::ropeError(rope), 0.25f)
                << "site " << b->getIndex() << " frame " << frame;
          }
        for (b2DistanceJoint* rope : {b->getSlingA(), b->getSlingB()})
          if (rope) {
            ASSERT_LT(site_test::ropeError(rope), 0.25f)
                << "site " << b->getIndex() << " frame " << frame;
          }
      }
      if (car.x <= b->getStartPoint().x + 1.0f || car.x >= b->getEndPoint().x - 1.0f) continue;
      const float roof = b->getStartPoint().y;
      if (car.y > roof - 0.5f && car.y < roof + 3.0f) roofs.emplace(b->getIndex(), roof);
      auto on = roofs.find(b->getIndex());
      if (on != roofs.end()) {
        ASSERT_GT(car.y, on->second - 1.5f) << "sank into site " << b->getIndex();
      }
    }
  }
  EXPECT_GE(roofs.size(), 3u) << "roofs driven on";
  EXPECT_FALSE(spansSeen.empty()) << "spans were built on the way";
  // Gas alone rears the Jeep over at the first kicker before a one-hook
  // girder (index 4): held gas turns it nose-up in the air, it lands on the
  // girder's near end, and the girder, hung from a single point and twice
  // the Jeep's weight, tips up under it. It gets a few roofs and a span
  // along, no further.
  EXPECT_GT(furthest, 60.0f);
}

// A Jeep with the gas held drives into a crane's hanging car, the crane set
// in a dip so the car hangs at the Jeep's height: the blow stretches the
// hook rope and the magnet lets go. A second crane nobody comes near swings
// for the whole minute and keeps its car.
TEST(SiteRuns, AJeepRammingTheCraneCarDropsItWhileAnUntouchedCraneHoldsOn) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  runworld_test::DrivingRun drive(23, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  const float carX = 30.0f;  // where the hanging car is, 17.4 past the crane's start
  const float road = layer->getGroundHeight(carX);
  JunkyardCrane* rammed =
      JunkyardCrane::create(nullptr, layer->physicsWorld, layer, 2, carX - 17.4f, road - 2.2f, carX + 2.6f, road - 2.2f);
  JunkyardCrane* untouched = JunkyardCrane::create(nullptr, layer->physicsWorld, layer, 4, 2000.0f, 0.0f, 2020.0f, 0.0f);
  ASSERT_NE(rammed, nullptr);
  ASSERT_NE(untouched, nullptr);
  layer->addChild(rammed, -1);
  layer->addChild(untouched, -1);
  // Out again before the run tears its world down, as the spawner's pieces are.
  struct TakeOut {
    std::vector<CCNode*> nodes;
    ~TakeOut() {
      for (CCNode* n : nodes) n->removeFromParentAndCleanup(true);
    }
  } takeOut{{rammed, untouched}};
  float reached = 0.0f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);  // the frame hook turns the held pedal into gas
    reached = std::max(reached, layer->car->getPosition(false).x);
    ASSERT_FALSE(untouched->hasDropped()) << "frame " << frame;
    if (frame == 60 * 10) {
      EXPECT_GT(reached, carX - 4.0f) << "the Jeep got to the car";
      EXPECT_TRUE(rammed->hasDropped()) << "the blow pulled the hook rope past a tenth";
    }
  }
  EXPECT_TRUE(everyBodyFinite(layer->physicsWorld->world));
}

// Carries every body of the car to x, just above the ground there.
void carryCarTo(GameContentLayer* layer, float x) {
  b2World* world = layer->physicsWorld->world;
  const CCPoint now = layer->car->getPosition(false);
  const float groundY = layer->getGroundHeight(x);
  const b2Vec2 shift(x - now.x, groundY + 2.0f - now.y);
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    auto* owner = b2compat::getUserData<PhysicsObject>(b);
    if (!owner || owner->getType() != 8) continue;
    b->SetTransform(b->GetPosition() + shift, b->GetAngle());
    b->SetLinearVelocity(b2Vec2_zero);
    b->SetAngularVelocity(0.0f);
  }
}

TEST(SiteRuns, JunkyardBuildsAndRetiresAFullCycleOfItsPieces) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  runworld_test::DrivingRun drive(23, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  ComponentSpawner* spawner = spawnerOf(layer, ComponentSpawner::kJunkyard);
  ASSERT_NE(spawner, nullptr);
  std::set<std::string> kinds;
  int retired = 0;
  GameComponent* lastPrevious = nullptr;
  float x = layer->car->getPosition(false).x;
  for (int frame = 0; frame < 60 * 90 && spawner->count <= 11; ++frame) {
    x += 0.6f;
    carryCarTo(layer, x);
    layer->stepWorld(false, 1.0f / 60.0f);
    if (frame % 4 == 0) harness.drawFrame(1.0 / 60.0);
    ASSERT_TRUE(everyBodyFinite(layer->physicsWorld->world)) << frame;
    for (GameComponent* c : {spawner->current, spawner->previous}) {
      if (dynamic_cast<JunkyardCrane*>(c)) kinds.insert("crane");
      if (dynamic_cast<JunkyardBuilding*>(c)) kinds.insert("building");
      if (dynamic_cast<WreckedCarPile*>(c)) kinds.insert("pile");
    }
    if (spawner->previous != lastPrevious) {
      if (lastPrevious) ++retired;
      lastPrevious = spawner->previous;
    }
  }
  EXPECT_GE(spawner->count, 11) << "a whole cycle of ten placed";
  EXPECT_GE(retired, 8) << "and retired behind the car";
  EXPECT_EQ(kinds, (std::set<std::string>{"building", "crane", "pile"}));
}

// The junkyard's first piece is a pile (index 0), laid on the flat road it
// was placed on: the road is level at the pile's height from its start to its
// end and meets the stage's ground on both sides without a step; the three
// fixed wrecks stand upright at their own depths (the junk car's body sunk
// 0.3, the police car's 0.125 clear, the tractor's sunk 0.225), the junk car
// first, its 0.69 high end towards the oncoming car.
TEST(SiteRuns, TheFirstJunkyardPileStandsLevelOnTheRoadItWasLaidOn) {
  PixelHarness harness(480, 320);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  runworld_test::DrivingRun drive(23, 1, harness.scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  ComponentSpawner* spawner = spawnerOf(layer, ComponentSpawner::kJunkyard);
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->count, 1) << "nothing skipped before the first piece";
  auto* pile = dynamic_cast<WreckedCarPile*>(spawner->current);
  ASSERT_NE(pile, nullptr) << "the first piece is a pile";
  const CCPoint start = pile->getStartPoint();
  const CCPoint end = pile->getEndPoint();
  // Stream the road past the pile (the car stays far enough back that the
  // pile is not handed over), then let the loose wrecks settle.
  carryCarTo(layer, start.x - 10.0f);
  for (int frame = 0; frame < 120; ++frame) {
    carryCarTo(layer, start.x - 10.0f);
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.drawFrame(1.0 / 60.0);
  }
  ASSERT_EQ(spawner->current, pile);
  ASSERT_GT(layer->terrain->getLastX(), end.x + 5.0f);

  for (float x = start.x + 0.25f; x < end.x; x += 0.5f) EXPECT_NEAR(roadHeightAt(layer, x), start.y, 0.01f) << x;
  EXPECT_NEAR(roadHeightAt(layer, start.x - 0.5f), start.y, 0.1f) << "no step onto the pile";
  EXPECT_NEAR(roadHeightAt(layer, end.x + 0.5f), end.y, 0.1f) << "no step off it";

  const auto& wrecks = pile->getWrecks();
  ASSERT_EQ(wrecks.size(), 5u);
  struct Fixed {
    int variant;
    float bottom;  // lowest point of the body above the road
  };
  const Fixed fixed[] = {
      {WreckedCar::kJunkCar, -0.3f}, {WreckedCar::kPoliceCar, 0.125f}, {WreckedCar::kTractor, -0.225f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    b2Body* chassis = wrecks[i]->getChassis();
    EXPECT_EQ(wrecks[i]->getVariant(), fixed[i].variant);
    EXPECT_EQ(chassis->GetType(), b2_staticBody);
    EXPECT_EQ(chassis->GetAngle(), 0.0f) << "not turned";
    const b2Vec2 low = lowestPoint(chassis);
    EXPECT_NEAR(low.y - roadHeightAt(layer, low.x), fixed[i].bottom, 1e-3f);
  }
  // The junk car's near end: a wall from 0.3 under the road to 0.69 above it.
  const b2Vec2 nearTop = wrecks[0]->getChassis()->GetWorldPoint(b2Vec2(-1.6744f, 0.19f));
  EXPECT_NEAR(nearTop.x, start.x + 4.45f - 1.6744f, 1e-3f);
  EXPECT_NEAR(nearTop.y - start.y, 0.69f, 1e-3f);
  EXPECT_TRUE(everyBodyFinite(layer->physicsWorld->world));
}

// The Jeep set down on the roof before the stage's first swinging girder
// (site 8, hung from a pulley hook a thousandth of its weight) drives over
// the kicker onto the girder and on to the next roof: the hook rope and the
// slings keep their lengths while it crosses.
TEST(SiteRuns, AJeepCrossesTheFirstSwingingGirderOnRopesThatHold) {
  ConstructionDrive run;
  if (!run.harness.ok()) GTEST_SKIP() << run.harness.error();
  ASSERT_NE(run.layer, nullptr);
  ASSERT_NE(run.spawner, nullptr);
  PixelHarness& harness = run.harness;
  GameContentLayer* layer = run.layer;
  ComponentSpawner* spawner = run.spawner;
  auto site = [&](int index) -> BuildingConstruction* {
    for (GameComponent* c : spawner->window)
      if (auto* b = dynamic_cast<BuildingConstruction*>(c); b && b->getIndex() == index) return b;
    return nullptr;
  };
  // Carried along the roofs until site 7 is built, then set down on it.
  float x = layer->car->getPosition(false).x;
  for (int frame = 0; frame < 600 && !site(9); ++frame) {
    const BuildingConstruction* before = site(7);
    x = before ? before->getStartPoint().x + 2.0f : x + 1.0f;
    carryCarTo(layer, x);
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);  // the frame update spawns the sites ahead
  }
  BuildingConstruction* swinging = site(8);
  ASSERT_NE(swinging, nullptr);
  ASSERT_EQ(swinging->getCraneRopes().size(), 1u) << "the layout this test was written for";
  const BuildingConstruction::CraneRopes& crane = swinging->getCraneRopes()[0];
  const float roof = swinging->getStartPoint().y;
  float worst = 0.0f;
  bool onTheFarRoof = false;
  for (int frame = 600; frame < 600 + 60 * 8 && !onTheFarRoof; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness.driveFrame(frame);
    for (b2DistanceJoint* rope : {crane.hookRope, crane.sling1, crane.sling2})
      worst = std::max(worst, site_test::ropeError(rope));
    const CCPoint car = layer->car->getPosition(false);
    ASSERT_GT(car.y, roof - 6.0f) << "fell into the gap at x " << car.x;
    onTheFarRoof = car.x > swinging->getStartPoint().x + 3.0f && car.y > roof - 0.5f;
  }
  EXPECT_TRUE(onTheFarRoof) << "the Jeep reached the roof after the girder";
  EXPECT_LT(worst, 0.05f) << "the girder's ropes held while it crossed";
  EXPECT_TRUE(everyBodyFinite(layer->physicsWorld->world));
}

}  // namespace
