/*
 * Lays out one stretch of scenery, a house and a row of pumpkins set on the ground, and runs at
 * most one lightning strike on it. create builds the field, init scatters the pumpkins and picks
 * the target, and preFrameUpdate then moves through waiting, arming, countdown, strike, flash and
 * fading mist. The flags armed and struck mark how far that sequence has come, and clearing
 * hasLightning ends it, so later frames return at once. The batch node has to exist before init
 * runs, because the house and the pumpkin pieces are added to it. The field owns its pumpkins;
 * target merely points at one of them.
 */
#include "objects/haunted/HauntedPumpkinField.h"

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/haunted/HauntedWorldAccess.h"
#include "objects/haunted/Pumpkin.h"
#include "platform/Clock.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/TrainCarriages.h"

using namespace cocos2d;

namespace {
constexpr const char* kLightningSound = "audio/lightning.ogg";
constexpr const char* kSplatSound = "audio/splat.ogg";
constexpr int kBatchCapacity = 40;
constexpr float kBlastScale = 200.0f;

// Clamps before narrowing, because a GLubyte cannot hold the overshoot: 300 gives 255 and -5 gives
// 0.
GLubyte opacityOf(float value) {
  if (value <= 0.0f) return 0;
  return static_cast<GLubyte>(std::min(255, static_cast<int>(value)));
}
}  // namespace

HauntedPumpkinField* HauntedPumpkinField::create(CCNode* parent, PhysicsWorld* physicsWorld, Stage* stage,
                                                 WorldHost* layer, int index, const CCPoint& start,
                                                 const CCPoint& end) {
  (void)stage;
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* f = new HauntedPumpkinField();
  f->autorelease();
  f->world = physicsWorld->world;
  f->layer = layer;
  f->initSpan(start, end);
  f->centreX = (start.x + end.x) * 0.5f;
  f->setPosition(CCPoint(0, 0));
  f->index = index;
  f->physicsWorld = physicsWorld;
  const haunted::Display display = haunted::currentDisplay();
  f->lowResolution = display.lowResolution;
  f->smallScreen = display.smallScreen;
  f->random.seed(static_cast<std::uint32_t>(platform::clock().now() / 1000));

  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
      resolvePlistFile("atlas/haunted", ".plist").c_str());
  f->batchNode = CCSpriteBatchNode::create(resolvePlistFile("atlas/haunted", ".png").c_str(), kBatchCapacity);
  f->init(f->centreX);
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kSplatSound);
  if (f->batchNode) f->addChild(f->batchNode);
  if (parent) parent->addChild(f, -1);
  return f;
}

void HauntedPumpkinField::init(float x0) {
  house = CCSprite::createWithSpriteFrameName("haunted-house.png");
  if (house) {
    house->setPosition(CCPoint(startPoint.x + 3.0f, startPoint.y + 5.5f));
    house->setScale(lowResolution ? 0.08f : 0.04f);
    if (batchNode) batchNode->addChild(house);
  }
  // Between 6 and 12 slots, fixed by the index: index 11 gives 6 + 1 + 2 + 3 = 12. The loop leaves
  // some slots without a pumpkin.
  slotCount = 6 + index % 2 + index % 3 + index % 4;
  float o = -6.0f;
  for (int i = 0; i < slotCount; ++i) {
    if (i == 3) o += 11.0f;  // the gap left for the house
    if ((index + i) % 7 != 0) {
      // With index 1 and no jitter, slot 2 lands at x0 - 7 (o is -6) and slot 3 at x0 + 7 (o is -6
      // + 0.5 + 11 = 5.5).
      const float x = 0.05f * static_cast<float>(random.next() % 5) + (o - 6.0f + 2.5f * static_cast<float>(i)) + x0;
      // Right of the house the ground is sampled 7 units back.
      const float s = o > 0.0f ? x - 7.0f : x;
      const float h1 = haunted::groundAt(layer, s);
      const float h2 = haunted::groundAt(layer, s + 0.5f);
      const float slope = std::atan2(h2 - h1, 0.5f);
      const bool single = i % 2 == 0 || smallScreen;
      pumpkins.push_back(Pumpkin::create(batchNode, layer, world, physicsWorld, slope, single, x, h1));
    }
    if ((index + i) % 3 == 0) o += 0.5f;
    if ((index + i) % 7 == 0) o += 0.3f;
  }
  hasLightning = index % 5 > 0;
  const int pick = random.next();
  target = pumpkins.empty() ? nullptr : pumpkins[static_cast<size_t>(pick) % pumpkins.size()];
  // A draw ending in 7 waits 2.5 + 0.91 = 3.41 seconds.
  strikeDelay = 2.5f + 0.13f * static_cast<float>(random.next() % 10);
  if (!target) hasLightning = false;
  if (hasLightning) addLightning();
}

// Needs a target, which init checks first. The bolt and mist start hidden and the rings fully
// transparent, so nothing shows until the strike is armed. A sprite that could not be made stays
// null, and later steps skip it.
void HauntedPumpkinField::addLightning() {
  const CCPoint t = target->position;
  lightning = QZSprite::create("haunted-lightning");
  if (lightning) {
    lightning->setPosition(CCPoint(t.x, t.y + 7.0f));
    lightning->setScale(0.055f);
    lightning->setVisible(false);
    addChild(lightning, 5);
  }
  mist = QZSprite::create("haunted-mist");
  if (mist) {
    mist->setPosition(CCPoint(t.x, t.y + 13.0f));
    mist->setScale(0.14f);
    mist->setColor(ccc3(0, 0, 0));
    mist->setVisible(false);
    addChild(mist, 6);
  }
  const char* names[3] = {"haunted-lightning-target", "haunted-lightning-target2", "haunted-lightning-target2"};
  for (int i = 0; i < 3; ++i) {
    rings[i] = QZSprite::create(names[i]);
    if (!rings[i]) continue;
    rings[i]->setPosition(CCPoint(t.x - 0.2f, t.y + 0.5f));
    rings[i]->setScale(0.03f);
    rings[i]->setOpacity(0);
    addChild(rings[i], 1);
  }
}

// The pumpkins go before the base destructor releases the batch node, since each one takes its
// sprites out of that node.
HauntedPumpkinField::~HauntedPumpkinField() {
  for (Pumpkin* p : pumpkins) delete p;
  pumpkins.clear();
  target = nullptr;
}

// The signs of d set the direction and its length sets the strength: full up to 3.5 units, then
// falling as 10 / (length - 2.5). For d = (3, 4) the length is 5 and the result is (4, 4). A zero
// component counts as positive.
b2Vec2 HauntedPumpkinField::blastForce(const b2Vec2& d) {
  const float length = d.Length();
  if (length > kBlastRange) return b2Vec2(0.0f, 0.0f);
  const float k = std::max(length - 2.5f, 1.0f);
  return b2Vec2(10.0f * (d.x < 0.0f ? -1.0f : 1.0f) / k, 10.0f * (d.y < 0.0f ? -1.0f : 1.0f) / k);
}

void HauntedPumpkinField::preFrameUpdate(double dtd) {
  if (!hasLightning || !target) return;
  const float dt = static_cast<float>(dtd);
  PlayerCar* car = haunted::vehicleOf(layer);
  // Without a vehicle this point lies 80 units from the target, twice the arming range, so the
  // strike cannot arm.
  const CCPoint v = car ? car->getPosition(true) : CCPoint(target->position.x + 2.0f * kArmRange, 0.0f);
  const CCPoint t = target->position;
  if (!armed) {
    if (std::fabs(t.x - v.x) >= kArmRange) return;
    armed = true;
    countdown = strikeDelay;
    if (mist) {
      mist->setOpacity(0);
      mist->setVisible(true);
    }
    return;
  }
  if (!struck) {
    countdown -= dt;
    // p runs from 0 at arming to 1 at the strike and slightly past it on the last frame, hence the
    // caps. The rings reach full opacity at about p = 0.83, ahead of the mist.
    const float p = 1.0f - countdown / strikeDelay;
    if (mist) mist->setOpacity(opacityOf(std::min(255.0f, p * 255.0f)));
    for (CCSprite* ring : rings)
      if (ring) ring->setOpacity(opacityOf(std::min(255.0f, p * 255.0f * 1.2f)));
    if (rings[0]) rings[0]->setScale(0.02f + 0.02f * p);
    if (rings[1]) {
      rings[1]->setScale(0.05f + 0.02f * p);
      rings[1]->setRotation(25.0f * countdown);
    }
    if (rings[2]) {
      rings[2]->setScale(0.05f + 0.02f * p);
      rings[2]->setRotation(-25.0f * countdown);
    }
    if (countdown < 0.0f) strike(v);
    return;
  }
  if (flashTime > 0.0f) {
    flashTime -= dt;
    if (flashTime <= 0.0f && lightning) lightning->setVisible(false);
    return;
  }
  if (mist && mist->isVisible()) {
    // Worked out as an int so that a result below zero can be noticed. At 60 frames a second 255
    // becomes 251, and the mist is gone in about a second.
    const int opacity = static_cast<int>(static_cast<float>(mist->getOpacity()) - dt * 200.0f);
    if (opacity < 0) {
      mist->setVisible(false);
      hasLightning = false;
    } else {
      mist->setOpacity(static_cast<GLubyte>(opacity));
    }
  } else if (!mist) {
    hasLightning = false;
  }
}

// Runs once, since struck is set here and tested by the caller. The flash, the sound and the smash
// happen even without a vehicle; just the push needs one.
void HauntedPumpkinField::strike(const CCPoint& v) {
  struck = true;
  if (lightning) lightning->setVisible(true);
  flashTime = 0.3f;
  for (CCSprite* ring : rings)
    if (ring) ring->setVisible(false);
  if (soundEnabled)
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kLightningSound, false, 0.3f, 1.0f);
  target->smash();

  PlayerCar* car = haunted::vehicleOf(layer);
  if (!car) return;
  const b2Vec2 t(target->position.x, target->position.y);
  // With a push factor of 1, a chassis 5 units to the right of the target and level with it gets
  // 200 * (4, 4) = (800, 800).
  const float factor = car->getLightningPushFactor() * kBlastScale;
  const b2Vec2 d = b2Vec2(v.x, v.y) - t;
  if (d.Length() < kBlastRange && car->chassisBody)
    car->chassisBody->ApplyForceToCenter(factor * blastForce(d), true);
  if (selectedCarIndex != kTrainIndex) return;
  for (b2Body* carriage : trainCarriageBodies(car)) {
    if (!carriage) continue;
    // Each carriage is measured from its own position, so one end of a long train can be pushed
    // while the other feels nothing.
    const b2Vec2 dc = carriage->GetPosition() - t;
    if (dc.Length() < kBlastRange) carriage->ApplyForceToCenter(factor * blastForce(dc), true);
  }
}
