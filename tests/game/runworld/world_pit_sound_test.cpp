// End to end through the physics adapter: the Jeep standing in a pit's
// sensor carries the liquid bit at every fixed step; and the coin sound is
// throttled to one per 0.1 s however many coins are taken.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <memory>
#include <string>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "countryside_world.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "objects/Collectable.h"
#include "runworld_support.h"
#include "vehicles/cars/PlayerCarJeep.h"

using namespace cocos2d;
using namespace runworld_test;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

constexpr int kPitType = 512;
constexpr std::uint16_t kPitCategory = 0x200;

using WorldPitTest = CountrySideWorldTest;

TEST_F(WorldPitTest, AJeepRestingInAPitSensorCarriesTheLiquidBitAtEveryStep) {
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  auto* jeep = dynamic_cast<PlayerCarJeep*>(layer->car);
  ASSERT_NE(jeep, nullptr);
  for (int i = 0; i < 120; ++i) layer->stepWorld(true, 1.0f / 60.0f);  // lands and settles

  // A liquid pit around the whole car, as a pit section lays it.
  PhysicsObject pit(kPitType, 0);
  b2BodyDef def;
  def.position = jeep->chassisBody->GetPosition();
  b2Body* pitBody = layer->world->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(6.0f, 8.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.filter.categoryBits = kPitCategory;
  pitBody->CreateFixture(&fixture);
  b2compat::setUserData(pitBody, &pit);

  layer->stepWorld(true, 1.0f / 60.0f);  // the adapter finds the new contact after this step
  // Ten seconds: far beyond the half second of stillness after which a body may sleep.
  for (int frame = 0; frame < 600; ++frame) {
    const int front = jeep->frontLiquidFrames;
    const int rear = jeep->rearLiquidFrames;
    layer->stepWorld(true, 1.0f / 60.0f);
    // A fixed step without the bit resets the counters to 0.
    ASSERT_GT(jeep->frontLiquidFrames, front) << "frame " << frame;
    ASSERT_GT(jeep->rearLiquidFrames, rear) << "frame " << frame;
  }
  EXPECT_GE(jeep->frontLiquidFrames, 600);
  EXPECT_LT(jeep->frontWheel->GetLinearVelocity().Length(), 0.5f);  // resting, not sinking through
  layer->world->DestroyBody(pitBody);
}

class CoinSoundTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    physics.world()->SetContactListener(layer);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    chassis = physics.world()->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 0.5f;
    chassis->CreateFixture(&shape, 1.0f);
    b2compat::setUserData(chassis, static_cast<PhysicsObject*>(car));
    savedSound = soundEnabled;
    savedStage = selectedStageIndex;
    savedCoins = totalCoins;
    savedGems = totalGems;
    soundEnabled = true;
    AudioTestSeam::startRecording();
    AudioTestSeam::clearRecordedCalls();
  }
  void TearDown() override {
    AudioTestSeam::stopRecording();
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = savedSound;
    selectedStageIndex = savedStage;
    totalCoins = savedCoins;
    totalGems = savedGems;
    BareWorld::TearDown();
  }
  // A pick-up on the car, taken in the next step.
  void takeInNextStep(Collectable& pickup) {
    b2BodyDef def;
    def.position.Set(0.2f, 0.0f);
    b2Body* body = physics.world()->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 0.3f;
    body->CreateFixture(&shape, 0.0f);
    b2compat::setUserData(body, static_cast<PhysicsObject*>(&pickup));
  }
  // One drawn frame with one fixed step.
  void frame() {
    physics.step(1.0f / 60.0f);
    layer->preFrameUpdate(1.0 / 60.0);
  }
  std::vector<std::string> coinSounds() {
    std::vector<std::string> played;
    for (const auto& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect) played.push_back(call.file);
    return played;
  }

  b2compat::World physics{b2Vec2(0, 0)};
  b2Body* chassis = nullptr;
  bool savedSound = true;
  int savedStage = 1, savedCoins = 0, savedGems = 0;
};

TEST_F(CoinSoundTest, TenCoinsWithinATenthOfASecondPlayOneSoundAndTheNextPeriodAnother) {
  std::vector<std::unique_ptr<Collectable>> coins;
  for (int i = 0; i < 12; ++i) coins.push_back(std::make_unique<Collectable>(2, i == 5 ? 16 : 0, 5));
  // Ten pick-ups (a gem among them) over five frames: 0.083 s.
  for (int i = 0; i < 10; ++i) {
    takeInNextStep(*coins[static_cast<std::size_t>(i)]);
    if (i % 2 == 1) frame();
  }
  EXPECT_EQ(layer->collectedCoins.size(), 10u);
  EXPECT_EQ(coinSounds(), std::vector<std::string>{"audio/coin.ogg"});

  for (int i = 0; i < 2; ++i) frame();  // the period is over
  takeInNextStep(*coins[10]);
  frame();
  EXPECT_EQ(coinSounds(), (std::vector<std::string>{"audio/coin.ogg", "audio/coin.ogg"}));
}

TEST_F(CoinSoundTest, HolidayStagesRingTheirOwnCoinButGemsKeepThePlainOne) {
  struct Case {
    int stageIndex;
    int subtype;
    const char* sound;
  };
  for (const Case& c : {Case{10, 0, "audio/coin-holiday.ogg"}, Case{27, 0, "audio/coin-holiday.ogg"},
                        Case{1, 0, "audio/coin.ogg"}, Case{27, 16, "audio/coin.ogg"}}) {
    selectedStageIndex = c.stageIndex;
    layer->coinSoundTimer = 0.0f;
    layer->collectedCoins.clear();  // drained by the tick, which this test does not run
    AudioTestSeam::clearRecordedCalls();
    Collectable pickup(2, c.subtype, 5);
    takeInNextStep(pickup);
    physics.step(1.0f / 60.0f);
    EXPECT_EQ(coinSounds(), std::vector<std::string>{c.sound}) << c.stageIndex << "/" << c.subtype;
    for (b2Body* b = physics.world()->GetBodyList(); b;) {
      b2Body* next = b->GetNext();
      if (b != chassis) physics.world()->DestroyBody(b);
      b = next;
    }
  }
}

}  // namespace
