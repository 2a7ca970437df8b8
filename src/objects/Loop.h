#pragma once
// A loop-the-loop standing on the road: a ring of static segments. A closed
// ring cannot be driven through, so part of it is switched off: on the way
// in the lower left quarter lets the car enter from the left; once the car
// has crossed the top moving left, the lower left turns solid and the lower
// right opens so the car leaves to the right. Switches decided in contacts
// are applied on the next frame, never inside the physics step.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class Loop : public GameComponent {
 public:
  static constexpr int kType = 1024;
  static constexpr int kSubtype = 1;
  static constexpr uint16_t kCategory = collision::kGround;
  static constexpr uint16_t kMask = collision::kCarAndDriver;
  // Banner rows below the road and their spacing along it.
  static constexpr float kBannerSpacing = 5.0f;

  // Autoreleased, not yet in the scene. The ring spans startX..endX and
  // stands on startY. Null (and a log line) without a world or with fewer
  // than four segments or a size that is not a positive number.
  static Loop* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, int segmentCount, float thickness,
                      float radius, WorldHost* layer, float startX, float startY, float endX, float endY);
  ~Loop() override;

  // A car body touched segment `body`: decide the switch for the next frame.
  void onCarContact(b2Body* body) override;
  void applyEntryConfiguration();
  void applyExitConfiguration();
  void preFrameUpdate(double dt) override;

  const std::vector<b2Body*>& getSegments() const { return segments; }
  const std::vector<cocos2d::CCSprite*>& getBanners() const { return banners; }
  const std::vector<PhysicsSprite*>& getBlockSprites() const { return blockSprites; }
  float getCentreX() const { return centreX; }
  float getCentreY() const { return centreY; }
  float getRadius() const { return radius; }
  bool isEntryApplied() const { return entryApplied; }
  bool isExitApplied() const { return exitApplied; }
  bool isEntryPending() const { return pendingEntry; }
  bool isExitPending() const { return pendingExit; }
  ComponentIdentity& getIdentity() { return identity; }

 private:
  Loop() = default;
  void addSegment(PhysicsWorld* physicsWorld, int i, int n, float length, float thickness);
  void addBanners(float startX, float startY, float endX);
  // Where the car is now; the ring's centre when there is none (nothing switches).
  cocos2d::CCPoint carPosition() const;
  bool carInside() const;

  ComponentIdentity identity{kType, kSubtype};
  cocos2d::CCNode* parentNode = nullptr;
  WorldHost* layer = nullptr;
  std::vector<cocos2d::CCSprite*> banners;     // retained; on the layer's world node
  std::vector<b2Body*> segments;               // ring order, i = 0 the rightmost
  std::vector<PhysicsSprite*> blockSprites;    // retained; children of the loop
  b2World* world = nullptr;
  float centreX = 0.0f;
  float centreY = 0.0f;
  float radius = 0.0f;
  bool exitApplied = false;
  bool entryApplied = false;
  bool pendingEntry = false;
  bool pendingExit = false;
};
