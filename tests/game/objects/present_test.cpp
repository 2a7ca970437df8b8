// Presents and the chimney trigger field: the fade over the last second,
// delivery once however often the present touches, several presents in one
// chimney each paid once with one cheer, sound off, the low-resolution
// burst, the presents achievement (counting, already unlocked, missing),
// the owner's removal, and a building's trigger chimney that owns its field.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/Achievement.h"
#include "world/WorldObjectHooks.h"
#include "objects/Building.h"
#include "objects/Present.h"
#include "objects/TriggerField.h"
#include "support/run_achievements.h"
#include "vehicles/core/RunEvents.h"

using namespace cocos2d;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

// Stands in for the run and keeps a tally of present bonuses; the other events are swallowed and
// the two force queries answer zero. A test reads delivered to learn how often a field paid, apart
// from what it did to bursts, sound or achievements.
class DeliveryRun : public RunEvents {
 public:
  int delivered = 0;
  void awardFlip() override {}
  void awardBackFlip() override {}
  void awardLoop() override {}
  void awardNeckFlip() override {}
  void showSecretFound() override {}
  void showJumpDistance(float) override {}
  void increaseToxicLevel() override {}
  float toxicLevel() const override { return 0.0f; }
  float nitroForce() const override { return 0.0f; }
  void awardPresentDelivered() override { ++delivered; }
};

class PresentTest : public ::testing::Test {
 protected:
  // The pool is pushed before anything is created, so autoreleased objects of the test end with
  // the pop in TearDown. The owner also comes autoreleased and is retained, because some tests pop
  // the pool halfway and still need it. Sound and the achievement table are globals: both are
  // saved, and the table is emptied so that a test starts without records.
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    owner = CCNode::create();
    owner->retain();
    savedSound = soundEnabled;
    savedTable = achievementTable;
    achievementTable.clear();
  }
  // Order matters here. Presents and fields destroy their bodies when they go, so the children
  // must be removed and the pool popped while the physics world still exists; resetting physics
  // first would leave them with bodies of a dead world.
  void TearDown() override {
    owner->removeAllChildrenWithCleanup(true);
    owner->release();
    CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    soundEnabled = savedSound;
    achievementTable = savedTable;
    AudioTestSeam::stopRecording();
  }
  // Makes a present and hooks it up in two places: the owner node holds the reference that keeps
  // it alive, and its sprite joins the physics world's sprite list, which the removal test later
  // expects to be empty. A failed creation skips both and comes back as null.
  Present* present(float lifetime = 30.0f, float x = 0.0f, float y = 5.0f) {
    Present* p = Present::create(physics.get(), nullptr, physics->world, "package_green", 0.7f, 0.7f, lifetime, x, y);
    if (p) {
      owner->addChild(p);
      physics->addSprite(p->getSprite());
    }
    return p;
  }
  // The owner is passed in as the node that receives the bursts and is also made the field's
  // parent. Bursts are therefore siblings of the field, not its children, and have to be taken off
  // separately when the field goes.
  TriggerField* field(float x = 0.0f, float y = 0.0f) {
    TriggerField* f = TriggerField::create(nullptr, physics->world, owner, x, y, 1.0f, 1.0f);
    if (f) owner->addChild(f);
    return f;
  }
  // Counts played cheers, not other recorded calls such as preloads. Recording must be started
  // before the field is triggered, or the count misses what came earlier.
  int cheers() const {
    int n = 0;
    for (const auto& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/hohohou.ogg") ++n;
    return n;
  }
  // Builds a step-counting record. The tests store it under key 64, the entry in which a delivery
  // adds its step.
  static Achievement presents(int target, int steps = 0, bool unlocked = false) {
    Achievement a;
    a.id = "TOTAL_PRESENTS";
    a.countsSteps = true;
    a.target = target;
    a.steps = steps;
    a.unlocked = unlocked;
    return a;
  }

  std::unique_ptr<PhysicsWorld> physics;
  CCNode* owner = nullptr;
  DeliveryRun run;
  bool savedSound = true;
  std::map<int, Achievement> savedTable;
  test_support::RunAchievementReports reports;
};

TEST_F(PresentTest, PresentIsALooseGiftBox) {
  Present* p = present(30.0f, 2.0f, 4.0f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getType(), 4096);
  EXPECT_EQ(p->getSubtype(), 6);
  EXPECT_EQ(p->physicsWorld, nullptr);  // not stepped by the world
  b2Body* body = p->getBody();
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_TRUE(body->IsBullet());
  // The pointer is compared as a PhysicsObject because the body's user data is read back as that
  // type. With several base classes the address of the whole object can differ from that of this
  // base, so the cast has to be made before storing.
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(p));
  const b2Fixture* f = body->GetFixtureList();
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x1000);
  // The mask is 0x1000 + 0x800 + 0x100 + 0x40 + 0x20 + 0x10 + 0x08. It holds the present's own
  // category 0x1000, so presents hit one another, and 0x100, the category of the trigger field.
  EXPECT_EQ(f->GetFilterData().maskBits, 0x1978);
  EXPECT_FLOAT_EQ(f->GetDensity(), 0.3f);
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
  ASSERT_NE(p->getSprite(), nullptr);
  EXPECT_EQ(p->getSprite()->getParent(), p);
  ASSERT_NE(p->getSprite()->getTexture(), nullptr) << "package_green missing";
  EXPECT_NEAR(p->getSprite()->boundingBox().size.width, 0.7f, 1e-3f);
  EXPECT_EQ(p->getSprite()->getOpacity(), 255);
  // True from the start although the sprite is fully opaque: the flag says that the lifetime clock
  // is running, not that the present is already see-through. It turns false at the end of the
  // lifetime or on delivery.
  EXPECT_TRUE(p->isFading());
  EXPECT_FALSE(p->isFinished());
  // A missing world and a zero width are both refused with null, so callers have to check the
  // result before they use it.
  EXPECT_EQ(Present::create(physics.get(), nullptr, nullptr, "package", 0.7f, 0.7f, 30.0f, 0, 0), nullptr);
  EXPECT_EQ(Present::create(physics.get(), nullptr, physics->world, "package", 0.0f, 0.7f, 30.0f, 0, 0), nullptr);
}

TEST_F(PresentTest, FadesOutOverItsLastSecond) {
  Present* p = present(30.0f);
  // 116 steps of a quarter second make 29 s. Quarters and halves are exact in binary, so no
  // rounding creeps into the sum and the opacities below can be compared exactly.
  for (int i = 0; i < 29 * 4; ++i) p->preFrameUpdate(0.25);  // 29 s
  EXPECT_EQ(p->getSprite()->getOpacity(), 255);
  p->preFrameUpdate(0.5);  // 29.5 s
  // Opacity is the remaining time times 255 once less than a second is left: 0.5 * 255 = 127.5,
  // cut to 127.
  EXPECT_EQ(p->getSprite()->getOpacity(), 127);
  EXPECT_FALSE(p->isFinished());
  p->preFrameUpdate(0.5);  // 30 s
  EXPECT_EQ(p->getSprite()->getOpacity(), 0);
  EXPECT_TRUE(p->isFinished());
  EXPECT_FALSE(p->isFading());
  const float t = p->getTimer();
  p->preFrameUpdate(1.0);
  EXPECT_EQ(p->getTimer(), t);  // the clock stopped

  // A lifetime under one second starts inside the fade and is never shown at full opacity. After
  // 0.1 s of 0.8 s, 0.7 s are left, which gives 178.
  Present* shortLived = present(0.8f);
  shortLived->preFrameUpdate(0.1);
  EXPECT_EQ(shortLived->getSprite()->getOpacity(), static_cast<GLubyte>(0.7f * 255.0f));
  // With no lifetime at all the first update already overshoots the end. The opacity must stop at
  // 0; a negative value squeezed into a byte would show up as some other opacity.
  Present* gone = present(0.0f);
  gone->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(gone->isFinished());
  EXPECT_EQ(gone->getSprite()->getOpacity(), 0);
}

TEST_F(PresentTest, OwnerRemovalTakesBodySpriteAndNode) {
  Present* p = present();
  // The extra reference keeps the present readable after the removal has dropped the owner's one.
  p->retain();
  ASSERT_EQ(physics->world->GetBodyCount(), 1);
  // The physics world is handed in because the present's own physicsWorld is null. One call has to
  // undo all three ties: the body in the world, the sprite in the list and the node under its
  // parent.
  p->removeFromWorld(physics.get());
  EXPECT_EQ(p->getBody(), nullptr);
  EXPECT_EQ(physics->world->GetBodyCount(), 0);
  EXPECT_EQ(p->getParent(), nullptr);
  int listed = 0;
  physics->sprites.forEach([&listed](PhysicsSprite*) { ++listed; });
  EXPECT_EQ(listed, 0);
  p->release();
  // A present let go with its body still there takes it along.
  CCPoolManager::sharedPoolManager()->push();
  // The present is created inside the inner pool, so leaving the parent and popping that pool drop
  // its last two references. Its destruction then has to remove the body, since removeFromWorld
  // was not called.
  present()->removeFromParentAndCleanup(true);
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(physics->world->GetBodyCount(), 0);
}

TEST_F(PresentTest, FieldIsASensorOnlyPresentsTouch) {
  TriggerField* f = field(3.0f, 4.0f);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getType(), 256);
  EXPECT_EQ(f->getSubtype(), 7);
  EXPECT_EQ(f->retainCount(), 2u);  // the pool's and the owner's
  b2Body* body = f->getBody();
  EXPECT_EQ(body->GetType(), b2_kinematicBody);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), static_cast<PhysicsObject*>(f));
  EXPECT_NE(dynamic_cast<WorldTriggerField*>(b2compat::getUserData<PhysicsObject>(body)), nullptr);
  const b2Fixture* fx = body->GetFixtureList();
  EXPECT_TRUE(fx->IsSensor());
  EXPECT_EQ(fx->GetFilterData().categoryBits, 0x100);
  // Box2D lets two fixtures meet when each one's mask holds the other's category. The field's mask
  // is exactly the present's 0x1000, and the present's mask 0x1978 contains the field's 0x100.
  // Changing either side alone would silently stop deliveries.
  EXPECT_EQ(fx->GetFilterData().maskBits, 0x1000);
  EXPECT_TRUE(f->isFirstTrigger());
  owner->removeChild(f, true);
  // Removing the child gave back the owner's reference, but the pool still holds one, so the field
  // and its body last until this pop. A fresh pool is pushed at once because TearDown will pop one
  // too.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(physics->world->GetBodyCount(), 0);  // its body went with it
}

TEST_F(PresentTest, SeveralPresentsInOneChimneyEachPaidOnceWithOneCheer) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  achievementTable[64] = presents(10);
  TriggerField* f = field();
  Present* a = present();
  Present* b = present();
  // Touching contacts come every step.
  for (int step = 0; step < 5; ++step) {
    // Ten calls for two presents must give two payments, two bursts and two steps. What limits it
    // is the present's own finished state, while the cheer is limited by the field's first
    // trigger.
    f->onTriggered(a, &run);
    f->onTriggered(b, &run);
  }
  EXPECT_EQ(run.delivered, 2);
  EXPECT_EQ(f->getEffects().size(), 2u);
  EXPECT_EQ(cheers(), 1);
  EXPECT_EQ(achievementTable[64].steps, 2);
  EXPECT_TRUE(a->isFinished());
  EXPECT_FALSE(a->isFading());
  // A delivered present keeps its look until the owner takes it.
  const GLubyte opacity = a->getSprite()->getOpacity();
  // 40 s is longer than the 30 s lifetime, so a clock that still ran would bring the opacity down
  // to 0. Delivery stops the clock instead.
  a->preFrameUpdate(40.0);
  EXPECT_EQ(a->getSprite()->getOpacity(), opacity);

  CCParticleSystemQuad* burst = f->getEffects().front();
  EXPECT_EQ(burst->getParent(), owner);
  EXPECT_FLOAT_EQ(burst->getEmissionRate(), 90.0f);
  EXPECT_EQ(burst->getSourcePosition(), ccp(0.0f, 0.5f));
  EXPECT_FLOAT_EQ(burst->getDuration(), 0.6f);
  EXPECT_FALSE(burst->isPaused());
  EXPECT_EQ(burst->getBaseVelocity(), ccp(0.0f, 0.3f));
  const auto& cheer = AudioTestSeam::recordedCalls();
  for (const auto& call : cheer)
    if (call.file == "audio/hohohou.ogg") {
      EXPECT_FLOAT_EQ(call.volume, 0.6f);
      EXPECT_FALSE(call.loop);
    }
  // Another chimney cheers again for its first present.
  TriggerField* other = field(10.0f);
  other->onTriggered(present(), &run);
  EXPECT_EQ(cheers(), 2);
  // Something that is not a present changes nothing.
  PhysicsObject stranger(4096, 6);
  // The stranger carries the type and subtype numbers of a present but is not one. Matching
  // numbers are therefore not enough for the field, which must recognise the actual class, and
  // null has to pass through harmlessly as well.
  other->onTriggered(&stranger, &run);
  other->onTriggered(nullptr, &run);
  EXPECT_EQ(run.delivered, 3);
  // The field takes its bursts off the owner when it goes.
  owner->removeChild(f, true);
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  // Left: three presents, the other field and its one burst.
  EXPECT_EQ(owner->getChildrenCount(), 5u);
}

TEST_F(PresentTest, SoundOffUsesUpTheCheerSilently) {
  soundEnabled = false;
  AudioTestSeam::startRecording();
  TriggerField* f = field();
  f->onTriggered(present(), &run);
  // The first delivery clears the flag whether or not a sound was played. Turning sound on
  // afterwards does not bring the cheer back for this chimney.
  EXPECT_FALSE(f->isFirstTrigger());
  soundEnabled = true;
  f->onTriggered(present(), &run);
  EXPECT_EQ(cheers(), 0);
  EXPECT_EQ(run.delivered, 2);
}

TEST_F(PresentTest, LowResolutionBurstEmitsAThird) {
  AppDelegate app;
  // The tier is set before the field is made, as the field already reports low resolution right
  // after creation. The emission rate then drops from 90 to 30.
  displayFacts().resolutionTier = 0;
  TriggerField* f = field();
  EXPECT_TRUE(f->isLowResolution());
  f->onTriggered(present(), &run);
  ASSERT_EQ(f->getEffects().size(), 1u);
  EXPECT_FLOAT_EQ(f->getEffects()[0]->getEmissionRate(), 30.0f);
}

TEST_F(PresentTest, AchievementCountsToItsTargetAndNoFurther) {
  // With a target of 2 the steps go 1, then 2 with the unlock, and stay at 2 for the third
  // present. The bonus does not depend on the record, so the run is still paid three times.
  achievementTable[64] = presents(2);
  TriggerField* f = field();
  f->onTriggered(present(), &run);
  EXPECT_EQ(achievementTable[64].steps, 1);
  EXPECT_FALSE(achievementTable[64].unlocked);
  f->onTriggered(present(), &run);
  EXPECT_TRUE(achievementTable[64].unlocked);
  EXPECT_EQ(achievementTable[64].steps, 2);
  f->onTriggered(present(), &run);  // already unlocked: the bonus, no step
  EXPECT_EQ(achievementTable[64].steps, 2);
  EXPECT_EQ(run.delivered, 3);
}

TEST_F(PresentTest, AMissingAchievementRecordStillPaysTheBonus) {
  // Looked up with count, because indexing the map would itself insert an empty record and spoil
  // the check that the field makes none up.
  ASSERT_EQ(achievementTable.count(64), 0u);
  TriggerField* f = field();
  f->onTriggered(present(), &run);
  EXPECT_EQ(run.delivered, 1);
  EXPECT_EQ(achievementTable.count(64), 0u);  // nothing made up
  // Without a run the delivery still counts for the field.
  f->onTriggered(present(), nullptr);
  EXPECT_EQ(f->getEffects().size(), 2u);
}

TEST_F(PresentTest, TriggerChimneyBelongsToItsBuildingAlone) {
  // The inner pool takes away the creation references of the building and of what it builds. The
  // building survives through the retain below, and the retain counts that follow then show true
  // ownership alone.
  CCPoolManager::sharedPoolManager()->push();
  Building* b = Building::create(nullptr, physics.get(), 20.0f, 10.0f, "building-01", nullptr, nullptr, 0, 0.0f, 0.0f);
  ASSERT_NE(b, nullptr);
  b->retain();
  b->addDecoration("building-chimney", true, 5.0f, 12.86f);
  CCPoolManager::sharedPoolManager()->pop();
  ASSERT_TRUE(b->hasTriggerChimney());
  TriggerField* f = b->getTrigger();
  ASSERT_NE(f, nullptr);
  // Owned by the building's node tree only: no creation reference is left over.
  EXPECT_EQ(f->retainCount(), 1u);
  EXPECT_EQ(f->getParent(), b);
  EXPECT_NEAR(f->getBody()->GetPosition().x, 5.0f, 1e-5f);
  // The field's centre lies half a unit above the chimney's given position: 12.86 + 0.5 = 13.36.
  EXPECT_NEAR(f->getBody()->GetPosition().y, 12.86f + 0.5f, 1e-5f);
  EXPECT_EQ(physics->world->GetBodyCount(), 2);
  // A delivery bursts on the building.
  f->onTriggered(present(), &run);
  EXPECT_EQ(f->getEffects()[0]->getParent(), b);
  // The building goes: each body is destroyed once, the field's by the field.
  f->retain();
  b->release();
  EXPECT_EQ(f->getParent(), nullptr);
  EXPECT_EQ(physics->world->GetBodyCount(), 2);  // the present and the field
  f->release();
  EXPECT_EQ(physics->world->GetBodyCount(), 1);
}

}  // namespace
