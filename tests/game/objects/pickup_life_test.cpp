// Each pick-up's life in a real physics world through the world layer's
// own contact dispatch and tick: placed, touched, collected, rising,
// removal asked, removed.
#include <gtest/gtest.h>

#include "objects/Carrot.h"
#include "objects/Coin.h"
#include "objects/FuelCanister.h"
#include "objects/PickupCreators.h"
#include "objects/Wrench.h"
#include "pickup_support.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using namespace objects_test;

namespace {

// Runs coins, gems, carrots and fuel canisters against a car of two bodies standing at the origin:
// a pick-up placed at x 0.3 overlaps both, and one placed at 30 stays clear. A tick steps the
// physics and dispatches the contact that collects; preFrameUpdate, called by hand with a chosen
// time, then drives the rise, the fade, the bob and the delayed effects. This stage stub lets a
// test switch headlights, pick-up motion and game mode in mid-run through plain fields. The
// factory tests share one global factory, so they clear the creators they leave there.
class NightStage : public StubStage {
 public:
  bool night = false;
  int motion = 0;
  int mode = 0;
  bool hasHeadlights() override { return night; }
  int getPickupMotion() override { return motion; }
  int getGameMode() override { return mode; }
};

class PickupLifeTest : public PickupWorld {
 protected:
  // The stage on the layer is deleted and replaced, so the fixture's pointer and the layer's are
  // both set to the new one; either left behind would dangle.
  void SetUp() override {
    PickupWorld::SetUp();
    delete layer->stage;
    stage = night = new NightStage();
    layer->stage = night;
  }
  // Adds a pick-up to the content node as the world layer does.
  template <class T>
  T* place(T* pickup) {
    contentNode->addChild(pickup);
    return pickup;
  }
  // Frames of 1/60 s until the pick-up asks for removal (at most two seconds).
  int riseUntilRemovalAsked(Pickup* pickup) {
    // Looks at the whole queue, not at this pick-up's own entry, so the queue must be empty on
    // entry. Otherwise the first frame would be returned whatever the pick-up does.
    for (int frame = 1; frame <= 120; ++frame) {
      pickup->preFrameUpdate(1.0 / 60.0);
      if (!layer->removalQueue.empty()) return frame;
    }
    return -1;
  }
  NightStage* night = nullptr;
};

TEST_F(PickupLifeTest, CoinPaysOnceRisesFadesAndLeaves) {
  totalCoins = 0;
  Coin* coin = place(Coin::create(layer, physics->world, 25, CCPoint(0.3f, 0.0f)));
  // Listed by hand, so that the empty list after the tick shows that collecting takes the coin out
  // again.
  layer->coinNodes.push_back(coin);
  const int bodiesBefore = bodyCount();
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(coin->body), static_cast<PhysicsObject*>(coin));

  tick();  // chassis and wheel both overlap the coin
  EXPECT_EQ(run.coins, std::vector<int>{25});
  EXPECT_EQ(totalCoins, 25);
  EXPECT_TRUE(coin->isCollected());
  EXPECT_EQ(coin->body, nullptr);
  EXPECT_EQ(bodyCount(), bodiesBefore - 1);
  EXPECT_TRUE(layer->coinNodes.empty());
  tick();
  EXPECT_EQ(run.coins, std::vector<int>{25});  // no body, no second payment

  const float startY = coin->getPositionY();
  coin->preFrameUpdate(0.5);
  EXPECT_GT(coin->getPositionY(), startY);
  // Half of the one-second fade: 255 * 0.5 is 127.5, cut to 127.
  EXPECT_EQ(coin->getOpacity(), 127);
  EXPECT_TRUE(layer->removalQueue.empty());
  coin->preFrameUpdate(0.5);
  EXPECT_EQ(coin->getOpacity(), 0);
  ASSERT_EQ(layer->removalQueue.size(), 1u);
  coin->preFrameUpdate(1.0 / 60.0);  // asked again: still queued once
  EXPECT_EQ(layer->removalQueue.size(), 1u);

  // The removal may drop the last reference, so the test holds one of its own to read the parent
  // afterwards.
  coin->retain();
  tick();
  EXPECT_EQ(coin->getParent(), nullptr);
  EXPECT_TRUE(layer->removalQueue.empty());
  coin->release();
}

TEST_F(PickupLifeTest, TheRiseTakesOneSecondAndClimbsAboutThreeAndAHalfUnits) {
  Coin* coin = place(Coin::create(layer, physics->world, 5, CCPoint(30.0f, 2.0f)));
  // Collected directly, since at x 30 no car body would ever touch it.
  coin->collect();
  // Sixty float steps of 1/60 fall just short of a second: the 61st asks.
  const int frames = riseUntilRemovalAsked(coin);
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 61);
  // Frame by frame the climb stays a little under the continuous 3.45.
  EXPECT_NEAR(coin->getPositionY() - 2.0f, 3.45f, 0.15f);
  EXPECT_EQ(coin->getOpacity(), 0);
}

TEST_F(PickupLifeTest, FuelCanisterFillsTheTank) {
  run.fuel = 12.0f;
  FuelCanister* canister = place(FuelCanister::create(layer, physics->world, CCPoint(0.3f, 0.0f)));
  // A canister is kept among the scenery nodes, where a coin has a list of its own; collecting has
  // to clear it from there.
  layer->sceneryNodes.push_back(canister);
  tick();
  EXPECT_FLOAT_EQ(run.fuel, 100.0f);
  EXPECT_TRUE(canister->isCollected());
  EXPECT_TRUE(layer->sceneryNodes.empty());
  EXPECT_GE(riseUntilRemovalAsked(canister), 59);
}

// The canister asks the run's vehicle: a garage car with an electric engine
// picks up batteries, as the electric car does; one burning fuel, canisters.
TEST_F(PickupLifeTest, AnElectricGarageCarFindsBatteries) {
  // Three canisters are made in turn: vehicle 14 gives the battery picture to compare with,
  // vehicle 0 with a fuel engine the plain one, and vehicle 0 with an electric engine must match
  // the first.
  struct GarageCar : runworld_test::StubCar {
    bool electric = false;
    bool hasElectricEngine() override { return electric; }
  };
  auto* garage = new GarageCar();
  delete layer->car;
  // The old car is gone, so the fixture's pointer moves along with the layer's.
  layer->car = car = garage;
  const int previous = selectedCarIndex;
  selectedCarIndex = 14;
  FuelCanister* battery = place(FuelCanister::create(layer, physics->world, CCPoint(0.3f, 0.0f)));
  selectedCarIndex = 0;
  FuelCanister* plain = place(FuelCanister::create(layer, physics->world, CCPoint(3.0f, 0.0f)));
  // The vehicle index is still 0, so the engine's answer is all that can change the picture from
  // here on.
  garage->electric = true;
  FuelCanister* electric = place(FuelCanister::create(layer, physics->world, CCPoint(6.0f, 0.0f)));
  selectedCarIndex = previous;
  // Without this check two missing pictures would compare equal as null and the next line would
  // pass.
  ASSERT_NE(battery->getTexture(), nullptr);
  EXPECT_EQ(electric->getTexture(), battery->getTexture());
  EXPECT_NE(plain->getTexture(), battery->getTexture());
}

TEST_F(PickupLifeTest, GemAddsItsValueToTheGems) {
  totalGems = 0;
  Wrench* gem = place(Wrench::create(layer, physics->world, CCPoint(0.3f, 0.0f)));
  EXPECT_EQ(gem->getType(), 2);
  EXPECT_EQ(gem->getSubtype(), 16);
  tick();
  EXPECT_EQ(run.gems, std::vector<int>{1});
  EXPECT_EQ(totalGems, 1);
}

TEST_F(PickupLifeTest, CarrotCuresAndFeedsOnItsFirstCollectedFrameWithinLimits) {
  struct Case {
    float fuel, toxic, expectFuel, expectToxic;
  };
  // The carrot cures 30 and feeds 20. From fuel 0 and toxic 50 that gives 20 and 20; from 90 and
  // 10 it would give 110 and -20, which are held at 100 and 0.
  for (const Case& c : {Case{0.0f, 50.0f, 20.0f, 20.0f}, Case{90.0f, 10.0f, 100.0f, 0.0f}}) {
    run.fuel = c.fuel;
    run.toxic = c.toxic;
    Carrot* carrot = place(Carrot::create(layer, physics->world, 30.0f, 20.0f, CCPoint(0.3f, 0.0f)));
    // The contact only marks the carrot as collected; the cure and the fuel wait for the next
    // preFrameUpdate.
    tick();
    ASSERT_TRUE(carrot->isCollected());
    EXPECT_FALSE(carrot->isApplied());
    EXPECT_FLOAT_EQ(run.fuel, c.fuel);  // the handler itself gives no fuel
    carrot->preFrameUpdate(1.0 / 60.0);
    EXPECT_TRUE(carrot->isApplied());
    EXPECT_FLOAT_EQ(run.fuel, c.expectFuel);
    EXPECT_FLOAT_EQ(run.toxic, c.expectToxic);
    carrot->preFrameUpdate(1.0 / 60.0);  // applied once only
    EXPECT_FLOAT_EQ(run.fuel, c.expectFuel);
    // Taken away before the next case puts its own carrot on the same spot.
    carrot->removeFromParentAndCleanup(true);
  }
}

TEST_F(PickupLifeTest, CoinsBobOnlyWhenPickupsMoveAndGemsOnlyInTheirGameMode) {
  Coin* coin = place(Coin::create(layer, physics->world, 5, CCPoint(30.0f, 2.0f)));
  Wrench* gem = place(Wrench::create(layer, physics->world, CCPoint(40.0f, 2.0f)));
  coin->preFrameUpdate(0.5);
  gem->preFrameUpdate(0.5);
  EXPECT_FLOAT_EQ(coin->body->GetPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(gem->body->GetPosition().y, 2.0f);

  night->motion = 1;
  coin->preFrameUpdate(0.5);
  gem->preFrameUpdate(0.5);
  // Each frame adds 0.02 times the sine of the time spent bobbing. The half second before motion
  // was switched on does not count, so the first step uses sin(0.5), about 0.0096 up, and the
  // second sin(1.0), about 0.0168 more.
  EXPECT_NEAR(coin->body->GetPosition().y, 2.0f + 0.02f * std::sin(0.5f), 1e-5f);
  EXPECT_FLOAT_EQ(gem->body->GetPosition().y, 2.0f);
  coin->preFrameUpdate(0.5);  // the displacement adds up
  EXPECT_NEAR(coin->body->GetPosition().y, 2.0f + 0.02f * (std::sin(0.5f) + std::sin(1.0f)), 1e-5f);

  night->mode = 1;
  gem->preFrameUpdate(0.25);
  // The gem's time also starts only now: the three earlier half-second frames would otherwise show
  // in the sine.
  EXPECT_NEAR(gem->body->GetPosition().y, 2.0f + 0.02f * std::sin(0.25f), 1e-5f);
}

TEST_F(PickupLifeTest, OnTheNightStagePickupsTakeTheLampTintAndDoNotBob) {
  night->night = true;
  night->motion = 1;
  Coin* coin = place(Coin::create(layer, physics->world, 5, CCPoint(30.0f, 2.0f)));
  // Three different channel values, so that swapped channels would be noticed.
  coin->setColor(ccc3(1, 2, 3));
  coin->preFrameUpdate(0.5);
  EXPECT_FLOAT_EQ(coin->body->GetPosition().y, 2.0f);
  ccColor3B expected = ccc3(1, 2, 3);
  // The expected tint comes from the car's own lamp function, given the same colour and place, so
  // no lamp numbers are repeated here.
  car->getHeadLampLight(expected, CCPoint(30.0f, 2.0f));
  const ccColor3B shown = coin->getColor();
  EXPECT_EQ(shown.r, expected.r);
  EXPECT_EQ(shown.g, expected.g);
  EXPECT_EQ(shown.b, expected.b);

  night->night = false;
  coin->setColor(ccc3(1, 2, 3));
  coin->preFrameUpdate(0.5);
  EXPECT_EQ(coin->getColor().r, 1);  // untouched elsewhere
}

TEST_F(PickupLifeTest, QueuedPickupsAreBuiltByTheRegisteredAdapters) {
  // Registering leaves a creator that is already there in place, so leftovers from another test
  // must go first for the real adapters to be the ones tried.
  for (const char* kind : {object_names::kCoin, object_names::kTrackGem, object_names::kTrackFuelCanister})
    ObjectFactory::shared().replace(kind, nullptr);
  registerPickupCreators();
  // The leading 4 makes this entry a fuel canister, and 12.0 becomes its body's x.
  layer->pendingPickups = {{4, 0, 12.0f, 1.0f, 0}};
  layer->spawnPendingCollectables();
  ASSERT_EQ(layer->sceneryNodes.size(), 1u);
  auto* canister = dynamic_cast<FuelCanister*>(layer->sceneryNodes[0]);
  ASSERT_NE(canister, nullptr);
  EXPECT_EQ(canister->getLayer(), layer);
  EXPECT_FLOAT_EQ(canister->body->GetPosition().x, 12.0f);

  // Coins and gems go into the coin batch, found from there to the layer.
  ObjectPlacement placement;
  placement.parent = contentNode;
  placement.world = physics->world;
  placement.position = CCPoint(10.0f, 1.0f);
  placement.value = 100;
  auto* coin = dynamic_cast<Coin*>(ObjectFactory::shared().create(object_names::kCoin, placement).node);
  ASSERT_NE(coin, nullptr);
  contentNode->addChild(coin);
  EXPECT_EQ(coin->value, 100);
  EXPECT_EQ(coin->getLayer(), layer);
  auto* gem = dynamic_cast<Wrench*>(ObjectFactory::shared().create(object_names::kTrackGem, placement).node);
  ASSERT_NE(gem, nullptr);
  contentNode->addChild(gem);
  // The same placement carried a value of 100 for the coin; the gem ignores it and keeps its own
  // worth of 1.
  EXPECT_EQ(gem->value, 1);
  for (const char* kind : {object_names::kCoin, object_names::kTrackGem, object_names::kTrackFuelCanister})
    ObjectFactory::shared().replace(kind, nullptr);
}

TEST_F(PickupLifeTest, RegisteringKeepsACreatorAlreadyInPlace) {
  int made = 0;
  // Stands in for the real coin creator and only counts its calls, so a count of 1 proves that
  // registration did not overwrite it.
  ObjectFactory::shared().replace(object_names::kCoin, [&made](const ObjectPlacement&) {
    ++made;
    return CreatedObject{};
  });
  registerPickupCreators();
  ObjectFactory::shared().create(object_names::kCoin, ObjectPlacement{});
  EXPECT_EQ(made, 1);
  // The counting creator refers to a local variable, so it must leave the shared factory before
  // this test returns.
  for (const char* kind : {object_names::kCoin, object_names::kTrackGem, object_names::kTrackFuelCanister})
    ObjectFactory::shared().replace(kind, nullptr);
}

}  // namespace
