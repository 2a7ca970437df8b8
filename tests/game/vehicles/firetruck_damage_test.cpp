// The fire truck's siren and sweeping beam, the damage of its cage and
// ladder, their break-off, fade and removal with the firefighter, the rule
// that throws both off a truck on its roof, and the wall that wears the
// cage down.
#include <b2compat/b2compat.h>

#include <cmath>
#include <vector>

#include "audio_calls.h"
#include "firetruck_test_support.h"
#include "foundation/PhysicsSprite.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using firetruck_test::FireTruckTest;
using firetruck_test::Truck;
using roof_cage_test::plays;
using roof_cage_test::spritesReading;
using vehicle_test::VehicleWorld;

namespace firetruck_damage_test {

// One update's length. A bare car.update(kTick) runs the truck's own logic and timers without
// moving any body; only the tests that also call w.box2d.step with it advance the physics.
constexpr float kTick = 1.0f / 60.0f;

// ---- siren and beam ----

TEST_F(FireTruckTest, APickUpSoundsTheSirenAndSweepsTheBeamForFiveSeconds) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  recordSounds();
  VehicleWorld w;
  Truck& car = floating(w);
  cocos2d::CCSprite* beam = car.light.sprite();
  ASSERT_NE(beam, nullptr);
  car.update(kTick);
  EXPECT_FALSE(beam->isVisible()) << "dark until a pick-up";
  AudioTestSeam::clearRecordedCalls();
  car.toggleSiren();
  auto played = vehicle_test::callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].file, "audio/ambulance-siren.ogg");
  EXPECT_FALSE(played[0].loop);
  EXPECT_FLOAT_EQ(played[0].volume, 0.35f);
  EXPECT_FLOAT_EQ(played[0].rate, 1.0f);
  EXPECT_TRUE(car.siren.on());
  EXPECT_FLOAT_EQ(car.siren.timeLeft(), 5.0f);
  // The first sweep goes to the left (the phase falls), unflipped.
  car.update(kTick);
  EXPECT_NEAR(car.light.phase(), -11.6f * kTick, 1e-6f);
  EXPECT_TRUE(beam->isVisible());
  EXPECT_FALSE(beam->isFlipX());
  EXPECT_FLOAT_EQ(beam->getAnchorPoint().x, 1.0f);
  // The scale follows the size of the phase: after one update the phase is 11.6 / 60, about 0.193,
  // so the beam is drawn at about 0.232. At phase 0 it would have no size.
  EXPECT_NEAR(beam->getScale(), 11.6f * kTick * 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(beam->getPosition().x, 380.0f);
  EXPECT_FLOAT_EQ(beam->getPosition().y, 165.0f);
  // It turns at -1 and swings over to the right, flipped.
  float lowest = 0.0f;
  // Holds the outcome of the latest update with a positive phase, as later ones overwrite it. The
  // flip and the anchor have to change together: the left sweep is unflipped with anchor x 1, the
  // right one flipped with anchor x 0.
  bool flipped = false;
  for (int i = 0; i < 20; ++i) {
    car.update(kTick);
    lowest = std::min(lowest, car.light.phase());
    if (car.light.phase() > 0.0f) flipped = beam->isFlipX() && beam->getAnchorPoint().x == 0.0f;
  }
  EXPECT_LT(lowest, -1.0f);
  // The turn comes on the update that passes -1, so the phase may overshoot by at most one
  // update's travel. At about 0.193 an update, the sixth reaches about -1.16, inside the bound of
  // about -1.193.
  EXPECT_GT(lowest, -1.0f - 11.6f * kTick - 1e-4f);
  EXPECT_TRUE(flipped);
  // A second pick-up restarts the sound and the full five seconds.
  AudioTestSeam::clearRecordedCalls();
  car.toggleSiren();
  EXPECT_EQ(vehicle_test::callsOf(AudioCallKind::StopEffect).size(), 1u);
  EXPECT_EQ(plays("audio/ambulance-siren.ogg"), 1);
  EXPECT_FLOAT_EQ(car.siren.timeLeft(), 5.0f);
  // The id of the restarted sound. The stop recorded at the end must carry this one and not the id
  // of the first sound, which was already stopped by the second pick-up.
  const unsigned id = vehicle_test::callsOf(AudioCallKind::PlayEffect).back().id;
  // Five seconds on; the beam still shows on the update the time runs out
  // and is gone on the next; the sound stops.
  int shown = 0;
  AudioTestSeam::clearRecordedCalls();
  // The bound of 400 ends the loop if the siren should stay on; the check below then fails instead
  // of the test hanging. One update of slack either way allows for rounding when 1/60 is taken
  // from 5 seconds 300 times.
  while (car.siren.on() && shown < 400) {
    car.update(kTick);
    ++shown;
  }
  EXPECT_NEAR(shown, 300, 1) << "five seconds of updates";
  EXPECT_TRUE(beam->isVisible());
  const auto stops = vehicle_test::callsOf(AudioCallKind::StopEffect);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].id, id);
  car.update(kTick);
  EXPECT_FALSE(beam->isVisible());
  EXPECT_FLOAT_EQ(car.light.phase(), 0.0f);
  EXPECT_NE(car.piece(Truck::lamp).joint, nullptr) << "the lamp stays";
}

TEST_F(FireTruckTest, WithSoundOffTheBeamStillSweepsFiveSeconds) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  // Switched off before the truck is built, so neither its loops nor the siren may be played. The
  // recording still runs, which is what lets the empty list of plays prove something.
  soundEnabled = false;
  AudioTestSeam::startRecording();
  AudioTestSeam::clearRecordedCalls();
  VehicleWorld w;
  Truck& car = floating(w);
  car.toggleSiren();
  EXPECT_TRUE(vehicle_test::callsOf(AudioCallKind::PlayEffect).empty());
  car.update(kTick);
  EXPECT_TRUE(car.light.sprite()->isVisible());
  for (int i = 0; i < 300; ++i) car.update(kTick);
  EXPECT_FALSE(car.siren.on());
}

TEST_F(FireTruckTest, TheLowTierBeamHangsAtHalfThePoint) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  // Set before the truck is built. The expected position is half of the 380, 165 that the siren
  // test finds.
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Truck& car = floating(w);
  car.toggleSiren();
  car.update(kTick);
  EXPECT_FLOAT_EQ(car.light.sprite()->getPosition().x, 190.0f);
  EXPECT_FLOAT_EQ(car.light.sprite()->getPosition().y, 82.5f);
}

// ---- damage ----

TEST_F(FireTruckTest, TheCageTakesTheDamageFirstAndTheLadderOnlyAfterIt) {
  VehicleWorld w;
  Truck& car = floating(w);
  CarPart& cage = car.piece(Truck::cage);
  CarPart& ladder = car.piece(Truck::ladder);
  // The order of these impacts matters: the ladder is struck once while the cage has health and
  // once after it is used up. Only the second costs it anything, 136 - 30 = 106.
  car.onImpact(64, ladder.body, 30.0f);
  EXPECT_FLOAT_EQ(ladder.health, 136.0f) << "not while the cage has health";
  car.onImpact(64, cage.body, 30.0f);
  EXPECT_FLOAT_EQ(cage.health, 96.0f);
  car.onImpact(64, car.chassisBody, 30.0f);
  EXPECT_FLOAT_EQ(cage.health, 96.0f) << "the chassis takes nothing";
  // Takes the remaining 96 to exactly 0. That is the boundary: a cage at 0 takes no more damage
  // and exposes the ladder, but it breaks off only once its health is below 0.
  car.onImpact(64, cage.body, 96.0f);
  EXPECT_FLOAT_EQ(cage.health, 0.0f);
  car.onImpact(64, cage.body, 5.0f);
  EXPECT_FLOAT_EQ(cage.health, 0.0f) << "none left to take";
  car.onImpact(64, ladder.body, 30.0f);
  EXPECT_FLOAT_EQ(ladder.health, 106.0f);
}

TEST_F(FireTruckTest, OnlyImpactsAboveTheThresholdMarkAPiece) {
  VehicleWorld w;
  Truck& car = floating(w);
  struct Case {
    int type;
    float impulse;
    bool hit;
  };
  // Both limits are strict and depend on the type: 64 marks a piece above 0.5, 8192 above 2. Each
  // pair tries the limit itself and a value just over it.
  const Case cases[] = {{64, 0.5f, false}, {64, 0.51f, true}, {8192, 2.0f, false}, {8192, 2.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.impulse);
    CarPart& cage = car.piece(Truck::cage);
    cage.hit = false;
    // Read anew for each case, because the cage is not mended in between. The four impulses add up
    // to 5.02, far too little to use up its health and stop the damage.
    const float before = cage.health;
    car.onImpact(c.type, cage.body, c.impulse);
    EXPECT_EQ(cage.hit, c.hit);
    EXPECT_FLOAT_EQ(cage.health, before - c.impulse) << "the health goes down all the same";
  }
  // A loose piece is not marked.
  CarPart& ladder = car.piece(Truck::ladder);
  ladder.detach(w.world(), car.detachedPartFilter);
  car.onImpact(64, ladder.body, 10.0f);
  EXPECT_FALSE(ladder.hit);
}

TEST_F(FireTruckTest, AWornOutCageBreaksOffFadesAndGoesWithTheFirefighter) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  recordSounds();
  VehicleWorld w;
  Truck& car = floating(w);
  CarPart& cage = car.piece(Truck::cage);
  Truck::Firefighter& f = *car.firefighter;
  // The sprites and bodies are copied now because the removal sets the truck's own pointers to
  // null. Without the copies there would be nothing left to check for visibility or for stale
  // references.
  const std::vector<PhysicsSprite*> crew = f.sprites;
  const std::vector<b2Body*> bodies = {cage.body, f.helmet, f.head, f.torso, f.arm, f.hand};
  const int bodiesBefore = w.world()->GetBodyCount();
  // One blow takes the cage from 126 to -0.5. The impact only lowers the health; the joint is
  // destroyed by the next update, so the piece stays attached in between.
  car.onImpact(64, cage.body, 126.5f);
  EXPECT_NE(cage.joint, nullptr) << "broken off only in the next update";
  AudioTestSeam::clearRecordedCalls();
  car.update(kTick);
  EXPECT_EQ(cage.joint, nullptr);
  EXPECT_EQ(cage.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_EQ(cage.body->GetFixtureList()->GetFilterData().maskBits, 0xB3C6);
  EXPECT_EQ(cage.sprite->getZOrder(), 2);
  EXPECT_FLOAT_EQ(cage.removeDelay, 6.0f);
  const auto played = vehicle_test::callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].file, "audio/crash01.ogg");
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  // A second reason to break does not restart the countdown.
  car.onImpact(64, cage.body, 50.0f);
  // 238 updates leave 6 - 238 / 60, about 2.03 seconds, just before the fade starts. Its formula,
  // the remaining time times 128, would give 256 at two seconds, so the opacity meets full there
  // without a jump.
  for (int i = 0; i < 4 * 60 - 2; ++i) {
    car.update(kTick);
    w.box2d.step(kTick, 8, 3);
  }
  EXPECT_EQ(cage.sprite->getOpacity(), 255) << "opaque until its last two seconds";
  for (int i = 0; i < 60; ++i) {
    car.update(kTick);
    w.box2d.step(kTick, 8, 3);
  }
  // After 298 updates about 1.03 seconds remain, which gives an opacity of 132. It is worked out
  // from the cage's own countdown so that rounding in the timer cannot upset the comparison.
  const int opacity = static_cast<int>(cage.removeDelay * 128.0f);
  EXPECT_LT(opacity, 255);
  EXPECT_EQ(cage.sprite->getOpacity(), opacity);
  for (PhysicsSprite* sprite : crew) EXPECT_EQ(sprite->getOpacity(), opacity) << "he fades with it";
  PhysicsSprite* cageSprite = cage.sprite;
  // These bring the count since the break-off to 360 updates, the whole six seconds, so cage and
  // firefighter must be gone by the end of the loop.
  for (int i = 0; i < 62; ++i) {
    car.update(kTick);
    w.box2d.step(kTick, 8, 3);
  }
  EXPECT_EQ(cage.body, nullptr);
  EXPECT_FALSE(cageSprite->isVisible());
  for (PhysicsSprite* sprite : crew) EXPECT_FALSE(sprite->isVisible());
  EXPECT_EQ(f.helmet, nullptr);
  EXPECT_EQ(f.head, nullptr);
  EXPECT_EQ(f.torso, nullptr);
  EXPECT_EQ(f.arm, nullptr);
  EXPECT_EQ(f.hand, nullptr);
  // The cage itself and the firefighter's helmet, head, torso, arm and hand.
  EXPECT_EQ(w.world()->GetBodyCount(), bodiesBefore - 6);
  // Mended: no listed sprite is left reading a destroyed body, so the
  // world's sprite pass after the step touches none of them.
  for (const b2Body* gone : bodies) EXPECT_EQ(spritesReading(w.physics, gone), 0);
  w.physics.sprites.forEach([](PhysicsSprite* sprite) {
    // The null check skips only sprites whose pointer was cleared. It cannot tell a destroyed body
    // from a live one, which is why the counts above have to be 0.
    if (sprite->body) sprite->savePreviousTransform();
  });
  EXPECT_NE(car.piece(Truck::ladder).joint, nullptr) << "the ladder stays";
}

TEST_F(FireTruckTest, TheLowTierFirefighterGoesWithHisThreeBodies) {
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Truck& car = floating(w);
  const int before = w.world()->GetBodyCount();
  car.piece(Truck::cage).health = -1.0f;
  // The first update breaks the cage off and sets the six seconds; the others run them down. No
  // physics step is needed, since the countdown depends on the updates alone.
  for (int i = 0; i < 6 * 60 + 2; ++i) car.update(kTick);
  EXPECT_EQ(car.piece(Truck::cage).body, nullptr);
  EXPECT_EQ(w.world()->GetBodyCount(), before - 4);
}

TEST_F(FireTruckTest, StrongerBrakesBreakTheCageSooner) {
  struct Case {
    int brakes;
    int knocks;  // of 9.5 each until it breaks off
  };
  // At 9.5 a knock, 13 knocks take 123.5 and the 14th brings the total to 133, so 14 fits a health
  // of 126. Ten knocks mean a health from 85.5 up to 95, six a health from 47.5 up to 57.
  for (const Case& c : {Case{1, 14}, Case{10, 10}, Case{20, 6}}) {
    SCOPED_TRACE(c.brakes);
    VehicleWorld w;
    // The levels go in before the truck is built. The general level comes first and the brakes,
    // slot 1, are then set on their own.
    setLevels(Truck::kIndex, 1);
    setLevel(Truck::kIndex, 1, c.brakes);
    Truck& car = floatingCar<Truck>(w);
    int knocks = 0;
    while (car.piece(Truck::cage).joint && knocks < 50) {
      car.onImpact(64, car.piece(Truck::cage).body, 9.5f);
      ++knocks;
      car.update(kTick);
    }
    EXPECT_EQ(knocks, c.knocks);
    // The truck is dropped while its world still exists: w ends with this round of the loop, but
    // cars carries over to the next.
    cars.clear();
  }
}

TEST_F(FireTruckTest, AWornOutLadderTakesTheCageWithIt) {
  VehicleWorld w;
  Truck& car = floating(w);
  // Both pieces are worn out at once, so a single update has to release both joints and start both
  // countdowns. The lamp is no part of this and keeps its body.
  car.piece(Truck::cage).health = -1.0f;
  car.piece(Truck::ladder).health = -1.0f;
  car.update(kTick);
  EXPECT_EQ(car.piece(Truck::cage).joint, nullptr);
  EXPECT_EQ(car.piece(Truck::ladder).joint, nullptr);
  for (int i = 0; i < 6 * 60 + 2; ++i) {
    car.update(kTick);
    w.box2d.step(kTick, 8, 3);
  }
  EXPECT_EQ(car.piece(Truck::cage).body, nullptr);
  EXPECT_EQ(car.piece(Truck::ladder).body, nullptr);
  EXPECT_NE(car.piece(Truck::lamp).body, nullptr);
}

// Mended: a cage at health 0 left hanging from a ladder that is removed
// keeps no record of the hinge that went with the ladder; it breaks off in
// the next update and goes its own way with the firefighter.
TEST_F(FireTruckTest, ACageLeftOnARemovedLadderBreaksOffAndGoes) {
  recordSounds();
  VehicleWorld w;
  Truck& car = floating(w);
  CarPart& cage = car.piece(Truck::cage);
  CarPart& ladder = car.piece(Truck::ladder);
  // Exactly the cage's full health, so it stands at 0: used up, but not below 0 and therefore not
  // breaking off by itself. This is what leaves it hanging when the ladder goes.
  car.onImpact(64, cage.body, 126.0f);
  ASSERT_FLOAT_EQ(cage.health, 0.0f);
  ladder.health = -1.0f;
  car.update(kTick);
  ASSERT_EQ(ladder.joint, nullptr);
  ASSERT_NE(cage.joint, nullptr) << "still hanging from the loose ladder";
  // Stops on the very update that removes the ladder, so the state between that removal and the
  // cage's own break-off can be looked at. Box2D destroys a body's joints with it, so a pointer
  // kept to the hinge would dangle.
  for (int i = 0; i < 6 * 60 + 2 && ladder.body; ++i) {
    car.update(kTick);
    w.box2d.step(kTick, 8, 3);
  }
  ASSERT_EQ(ladder.body, nullptr);
  EXPECT_EQ(cage.joint, nullptr) << "cleared when the hinge went with the ladder";
  AudioTestSeam::clearRecordedCalls();
  car.update(kTick);
  EXPECT_FALSE(cage.orphaned);
  EXPECT_EQ(cage.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  // The cage gets a countdown of its own from the moment it breaks off; the time it spent hanging
  // from the loose ladder does not count.
  EXPECT_FLOAT_EQ(cage.removeDelay, 6.0f);
  EXPECT_EQ(plays("audio/crash01.ogg"), 1);
  for (int i = 0; i < 6 * 60 + 2; ++i) {
    car.update(kTick);
    w.box2d.step(kTick, 8, 3);
  }
  EXPECT_EQ(cage.body, nullptr);
  EXPECT_EQ(car.firefighter->torso, nullptr);
  EXPECT_EQ(car.firefighter->head, nullptr);
}

// ---- upside down ----

TEST(FireTruckRoll, TheTurnIsReducedToOneFullTurnEitherWay) {
  struct Case {
    float radians;
    float degrees;
  };
  // Negative angles count on from the other side: -3 radians is -171.887 degrees, which becomes
  // 360 - 171.887 = 188.113. Whole turns drop out, so adding 2 pi to 3 changes nothing. The
  // tolerance covers float rounding and the three decimals written here.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{3.0f, 171.887f}, Case{-3.0f, 188.113f}, Case{3.0f + 2 * b2_pi, 171.887f},
                        Case{-3.0f - 4 * b2_pi, 188.113f}, Case{-0.5f, 331.352f}}) {
    SCOPED_TRACE(c.radians);
    EXPECT_NEAR(Truck::turnDegrees(c.radians), c.degrees, 2e-3f);
  }
}

// Mended: the rule holds whichever way the truck rolled onto its roof.
TEST_F(FireTruckTest, OnItsRoofAfterHardHitsTheTruckThrowsLadderAndCageEitherWay) {
  struct Case {
    const char* name;
    float angle;
    bool hit;
    bool thrown;
  };
  // The roof cases come out at 171.887 or 188.113 degrees, close to half a turn from either side.
  // The 2 radians of the side case are about 114.6 degrees and fall outside the rule; the last
  // case shows that the angle alone is not enough.
  const Case cases[] = {
      {"rolled back onto its roof", 3.0f, true, true},
      {"rolled forward onto its roof", -3.0f, true, true},
      {"after a full turn and a half", -3.0f - 2 * b2_pi, true, true},
      {"on its side", 2.0f, true, false},
      {"on its roof without hard hits", -3.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    Truck& car = floating(w);
    car.chassisBody->SetTransform(car.chassisBody->GetPosition(), c.angle);
    car.piece(Truck::ladder).hit = c.hit;
    car.piece(Truck::cage).hit = c.hit;
    // The throw takes two updates: this one only drops both healths below 0, and the next one
    // finds them worn out and releases the joints.
    car.update(kTick);
    EXPECT_EQ(car.piece(Truck::ladder).health < 0.0f, c.thrown);
    EXPECT_EQ(car.piece(Truck::cage).health < 0.0f, c.thrown);
    car.update(kTick);
    EXPECT_EQ(car.piece(Truck::ladder).joint == nullptr, c.thrown);
    EXPECT_EQ(car.piece(Truck::cage).joint == nullptr, c.thrown);
    cars.clear();
  }
}

// ---- in the world ----

struct Wall : PhysicsObject {
  // Gives the boxes type 64, the same type the damage tests above hand to onImpact directly. One
  // object serves all eight boxes.
  Wall() : PhysicsObject(64, 0) {}
};

TEST_F(FireTruckTest, DrivingIntoAWallOfBoxesWearsTheCageDownUntilItBreaksOff) {
  VehicleWorld w;
  Wall wall;
  // The strongest brakes: the weakest cage.
  setLevels(Truck::kIndex, 1);
  setLevel(Truck::kIndex, 1, 20);
  w.addFlatGround();
  Truck& car = make<Truck>(w, 0.0f, 0.0f);
  // A wall of static boxes over the road, above the driver's head: the
  // cage runs into it.
  for (int row = 0; row < 8; ++row) {
    b2BodyDef def;
    // Rows 0.5 apart with a half height of 0.25 touch each other, so the wall is closed from 3.2
    // up to 7.2. A b2BodyDef is static by default, so the truck cannot push it away.
    def.position = b2Vec2(25.0f, 3.45f + 0.5f * static_cast<float>(row));
    b2Body* box = w.world()->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(box, &wall);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.25f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.filter.categoryBits = 0x0040;
    fixture.filter.maskBits = 0xFFFF;
    box->CreateFixture(&fixture);
  }
  CarPart& cage = car.piece(Truck::cage);
  const float health = cage.health;
  // Run up until the cage strikes, back off, again.
  int strikes = 0;
  for (int attempt = 0; attempt < 20 && cage.joint; ++attempt) {
    const float before = cage.health;
    // Gas is held for at most six seconds, or until the cage loses health. Comparing the floats
    // exactly works because an untouched health keeps its very value.
    for (int frame = 0; frame < 6 * 60 && cage.health == before; ++frame) w.drive(vehicle_test::Pedal::gas, 1.0 / 60.0);
    if (cage.health < before) ++strikes;
    // Two seconds of brake slow the truck and then reverse it, which gives it room for the next
    // run. Only damage taken under gas counts as a strike, at most one an attempt.
    w.drive(vehicle_test::Pedal::brake, 2.0);
  }
  EXPECT_GT(strikes, 1) << "worn down over several strikes";
  EXPECT_LT(cage.health, 0.0f) << "from " << health;
  EXPECT_EQ(cage.joint, nullptr) << "broken off";
  EXPECT_NE(car.piece(Truck::ladder).joint, nullptr) << "the cage goes first";
}

}  // namespace firetruck_damage_test
