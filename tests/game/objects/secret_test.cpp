// Secrets in a real physics world: the sensor reaches the car through the
// world layer's dispatch and the car's own contact handling, pays once,
// sounds once and goes away; broken outlines from a stage file build none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "gameplay/ComponentSpawner.h"
#include "pickup_support.h"
#include "world/GameComponent.h"
#include "world/Secret.h"

using namespace cocos2d;
using namespace objects_test;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

// The stub car that also does what a real car does with a contact.
class FindingCar : public StubCar {
 public:
  // The stub's handler records the contact in contacts, and the real handler then deals with it.
  // The second call names PlayerCar explicitly because the stub's override would otherwise hide
  // it, and no secret would be found.
  void onContact(PhysicsObject* other, b2Body* own, b2Fixture* fixture) override {
    StubCar::onContact(other, own, fixture);
    PlayerCar::onContact(other, own, fixture);
  }
};

// Counts how often the run is told of a found secret, which is how these tests see a payment.
class CountingRun : public RecordingRun {
 public:
  void showSecretFound() override { ++secretsShown; }
  int secretsShown = 0;
};

// half is half the side, so square(1) spans 2 by 2 around the origin. The corners run
// counter-clockwise.
std::vector<b2Vec2> square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

// Spreads n points evenly over a circle, counter-clockwise from the positive x axis. The result is
// convex for three points or more, so a refusal of it can be put down to the number of points.
std::vector<b2Vec2> regular(int n, float radius) {
  std::vector<b2Vec2> points;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

class SecretTest : public PickupWorld {
 protected:
  void SetUp() override {
    PickupWorld::SetUp();
    // A car that finds secrets in place of the bare stub.
    finder = new FindingCar();
    delete layer->car;
    // The old car was known in several places: the layer, the fixture and the user data of both
    // bodies. All of them are pointed at the new car, since a contact that found the deleted one
    // through a body would read freed memory.
    layer->car = car = finder;
    finder->contentLayer = layer;
    finder->chassisBody = chassis;
    finder->gameLayer = &counting;
    b2compat::setUserData(chassis, static_cast<PhysicsObject*>(finder));
    b2compat::setUserData(wheel, static_cast<PhysicsObject*>(finder));
    // The car and the layer get the same run, so a payment is counted whichever of the two reports
    // it.
    layer->gameLayer = &counting;

    // One block section from -10 to 10 that holds the secret.
    spawner = addSpawner(ComponentSpawner::kBlockSection);
    layer->blockSpawner = spawner;
    section = GameComponent::create(CCPoint(-10.0f, 0.0f), CCPoint(10.0f, 0.0f));
    // The retain keeps the section valid while the spawner's window lists it, apart from the
    // reference that contentNode takes.
    section->retain();
    spawner->window.push_back(section);
    contentNode->addChild(section);

    savedSound = soundEnabled;
    soundEnabled = true;
    AudioTestSeam::clearRecordedCalls();
    AudioTestSeam::startRecording();
    // The logger is global and the lambda holds this fixture, so TearDown has to clear it before
    // the fixture goes.
    b2compat::setLogFunction([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    b2compat::setLogFunction(nullptr);
    AudioTestSeam::stopRecording();
    soundEnabled = savedSound;
    PickupWorld::TearDown();
  }
  // Counts the secret's sound by kind of call, which keeps the preload at creation apart from
  // actual playing.
  int secretSounds(AudioCallKind kind) const {
    int n = 0;
    for (const auto& call : AudioTestSeam::recordedCalls())
      if (call.kind == kind && call.file == Secret::kSound) ++n;
    return n;
  }

  FindingCar* finder = nullptr;
  CountingRun counting;
  ComponentSpawner* spawner = nullptr;
  GameComponent* section = nullptr;
  bool savedSound = true;
  std::vector<std::string> logLines;
};

TEST_F(SecretTest, FoundOnceSoundsOnceAndTakesItsSensorAway) {
  const std::vector<b2Vec2> outline = square(1.0f);
  Secret* secret = Secret::create(outline, physics, 0.5f, 0.0f, "section 3, block jungle_7");
  ASSERT_NE(secret, nullptr);
  section->addChild(secret);
  section->setSecret(secret);
  // Creating the secret loads its sound ahead of time, so the later find does not have to.
  EXPECT_EQ(secretSounds(AudioCallKind::PreloadEffect), 1);

  b2Body* sensor = secret->getSensorBody();
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->GetType(), b2_staticBody);
  EXPECT_FLOAT_EQ(sensor->GetPosition().x, 0.5f);
  // The user data is the PhysicsObject that the secret owns, not the secret itself. Contact code
  // sees type 0x2000 and subtype 8 through it.
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(sensor), &secret->getPhysicsObject());
  EXPECT_EQ(secret->getPhysicsObject().getType(), 0x2000);
  EXPECT_EQ(secret->getPhysicsObject().getSubtype(), 8);
  const b2Fixture* fixture = sensor->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  EXPECT_TRUE(fixture->IsSensor());
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x2000);
  // 0x828 is 0x800 + 0x20 + 0x08.
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x828);

  // The contact marks the secret found and pays at once, but sound and clean-up wait for the
  // secret's next frame update. Box2D locks its world during contact callbacks, so the sensor's
  // body could not be destroyed there.
  tick();
  EXPECT_TRUE(secret->isFound());
  EXPECT_EQ(counting.secretsShown, 1);
  tick();  // still overlapping before its frame update: no second payment
  EXPECT_EQ(counting.secretsShown, 1);
  EXPECT_EQ(secretSounds(AudioCallKind::PlayEffect), 0);

  const int bodies = bodyCount();
  // The first update after the find removes the body and plays the sound; the second one must do
  // neither again, which the single recorded play shows.
  secret->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(secret->getSensorBody(), nullptr);
  EXPECT_EQ(bodyCount(), bodies - 1);
  secret->preFrameUpdate(1.0 / 60.0);
  ASSERT_EQ(secretSounds(AudioCallKind::PlayEffect), 1);
  for (const auto& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::PlayEffect && call.file == Secret::kSound) {
      EXPECT_FALSE(call.loop);
      EXPECT_FLOAT_EQ(call.volume, 1.0f);
      EXPECT_FLOAT_EQ(call.rate, 1.0f);
    }

  // The car records its contacts, so an unchanged count after another step proves that the sensor
  // no longer reaches it.
  const std::size_t contactsBefore = finder->contacts.size();
  tick();
  EXPECT_EQ(finder->contacts.size(), contactsBefore);  // nothing left to touch
  EXPECT_EQ(counting.secretsShown, 1);
}

TEST_F(SecretTest, AnUnfoundSecretStaysArmedAndSilent) {
  const std::vector<b2Vec2> outline = square(1.0f);
  Secret* secret = Secret::create(outline, physics, 30.0f, 0.0f, "section 1, block a");
  ASSERT_NE(secret, nullptr);
  section->addChild(secret);
  tick();
  for (int i = 0; i < 3; ++i) secret->preFrameUpdate(1.0 / 60.0);
  EXPECT_FALSE(secret->isFound());
  EXPECT_NE(secret->getSensorBody(), nullptr);
  EXPECT_EQ(secretSounds(AudioCallKind::PlayEffect), 0);
  // The first call answers true and later ones false. A caller that pays on true alone pays once,
  // however many contacts arrive before the sensor is gone.
  EXPECT_TRUE(secret->markFound());
  EXPECT_FALSE(secret->markFound());
}

TEST_F(SecretTest, BrokenOutlinesBuildNoSecretAndNameTheirPlace) {
  struct Case {
    const char* what;
    std::vector<b2Vec2> outline;
  };
  // Seventeen is one point over the accepted sixteen, and the points on a line enclose no area. In
  // the non-convex case the outline turns the other way at (1, 0.5): the edges (-1, 0.5) and (1,
  // 1.5) have a cross product of -2, while the turn before it gives +1.
  const Case cases[] = {
      {"two points", {{0, 0}, {1, 0}}},
      {"seventeen points", regular(17, 2.0f)},
      {"all on a line", {{0, 0}, {1, 0}, {2, 0}}},
      {"not convex", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    logLines.clear();
    const int bodies = bodyCount();
    // A refusal returns null, leaves no half-built body behind and logs exactly one line. That
    // line carries the place text given by the caller, which is how a broken outline is traced
    // back to its section and block.
    EXPECT_EQ(Secret::create(c.outline, physics, 0.0f, 0.0f, "section 4, block seasons_2"), nullptr) << c.what;
    EXPECT_EQ(bodyCount(), bodies) << c.what;
    ASSERT_EQ(logLines.size(), 1u) << c.what;
    EXPECT_NE(logLines[0].find("section 4, block seasons_2"), std::string::npos) << logLines[0];
  }
}

TEST_F(SecretTest, OutlinesUpToSixteenPointsInEitherWindingAreBuilt) {
  std::vector<b2Vec2> clockwise = square(1.0f);
  std::reverse(clockwise.begin(), clockwise.end());
  // Sixteen is the largest accepted count, and the reversed square covers clockwise winding.
  // Box2D's usual polygon limit is eight corners, so larger outlines may need several fixtures;
  // the test asks for at least one and that all are sensors.
  for (const std::vector<b2Vec2>& outline : {regular(12, 1.5f), regular(16, 1.5f), clockwise, square(0.5f)}) {
    Secret* secret = Secret::create(outline, physics, 40.0f, 0.0f, "section 5, block b");
    ASSERT_NE(secret, nullptr) << outline.size();
    int fixtures = 0;
    for (b2Fixture* f = secret->getSensorBody()->GetFixtureList(); f; f = f->GetNext()) {
      EXPECT_TRUE(f->IsSensor());
      ++fixtures;
    }
    EXPECT_GE(fixtures, 1);
  }
  EXPECT_TRUE(logLines.empty());
}

TEST_F(SecretTest, TheSectionKeepsItsLastSecretAlive) {
  const std::vector<b2Vec2> outline = square(1.0f);
  Secret* first = Secret::create(outline, physics, 0.0f, 0.0f, "s");
  Secret* last = Secret::create(outline, physics, 5.0f, 0.0f, "s");
  // Neither secret is added as a child here, so the retain counts show just the pool and the
  // section. Setting the second one gives back the section's reference to the first, which drops
  // to 1, while the second stands at 2.
  section->setSecret(first);
  section->setSecret(last);
  EXPECT_EQ(section->getSecret(), last);
  EXPECT_EQ(last->retainCount(), 2u);  // the pool's and the section's
  EXPECT_EQ(first->retainCount(), 1u);
}

}  // namespace
