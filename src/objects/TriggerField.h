#pragma once
// An invisible box in a chimney that notices a present falling into it:
// the present is delivered, a star burst shows, the first delivery cheers,
// the run pays the bonus and the presents achievement counts a step.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/AchievementIds.h"
#include "world/CollisionBits.h"
#include "world/WorldObjectHooks.h"

class WorldHost;

class TriggerField : public PhysicsObject, public cocos2d::CCNode, public WorldTriggerField {
 public:
  static constexpr int kType = 256;
  static constexpr int kSubtype = 7;
  static constexpr uint16_t kCategory = collision::kSensor;
  static constexpr uint16_t kMask = collision::kProp;  // presents only
  static constexpr int kPresentsAchievement = AchievementIds::TOTAL_PRESENTS;

  // Autoreleased: whoever adds it as a child owns it. Its body goes with it.
  // Null (and a log line) without a world or with a size that is not positive.
  static TriggerField* create(WorldHost* layer, b2World* world, cocos2d::CCNode* ownerNode, float x, float y,
                              float halfWidth, float halfHeight);
  ~TriggerField() override;

  // A present touched the field (on every step while it does): delivers it once.
  void onTriggered(PhysicsObject* present, RunEvents* run) override;

  b2Body* getBody() const { return body; }
  bool isFirstTrigger() const { return firstTrigger; }
  bool isLowResolution() const { return lowResolution; }
  const std::vector<cocos2d::CCParticleSystemQuad*>& getEffects() const { return effects; }

 private:
  TriggerField() : PhysicsObject(kType, kSubtype) {}

  WorldHost* layer = nullptr;
  b2World* world = nullptr;
  cocos2d::CCNode* ownerNode = nullptr;
  b2Body* body = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  bool lowResolution = false;
  bool firstTrigger = true;
  std::vector<cocos2d::CCParticleSystemQuad*> effects;  // retained; children of the owner
};
