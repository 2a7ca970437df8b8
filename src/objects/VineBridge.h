#pragma once
// A rope bridge hung from two vines of one-unit links: the planks run from
// the bottom of the start vine to the bottom of the end vine, sag between
// them and swing when driven over.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;

class VineBridge : public GameComponent {
 public:
  static constexpr int kType = 128;
  static constexpr int kFireTruckIndex = 18;
  static constexpr uint16_t kPlankCategory = collision::kPlank;
  static constexpr uint16_t kPlankMask = collision::kCarAndDriver;
  static constexpr uint16_t kFireTruckPlankMask = collision::kCarDriverAndProps;
  // More than a screen of vine or bridge is a broken file, not a design.
  static constexpr int kMaxCount = 200;

  struct Settings {
    float endOffsetX = 0.0f, endOffsetY = 0.0f;
    int startSegments = 0, endSegments = 0;
    int bridgeSegments = 0;
    float bridgeSegmentLength = 0.0f;
    float curvature = 10.0f;
    bool looseAttachment = false;
  };
  // False when a non-empty text is not a JSON object.
  static bool readSettings(const std::string& params, Settings& settings);

  // Null when a non-empty settings text does not parse. The anchor stays the
  // caller's; the bridge owns every link and plank.
  static VineBridge* createFromJson(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, b2Body* anchor,
                                    std::string params);
  ~VineBridge() override;

  const std::vector<b2Body*>& getBodies() const { return bodies; }
  const std::vector<b2Body*>& getPlanks() const { return planks; }
  // The first and last plank hinges, or the lone closing hinge; null when not made.
  b2RevoluteJoint* getFirstHinge() const { return firstHinge; }
  b2RevoluteJoint* getClosingHinge() const { return closingHinge; }
  int getStripCount() const { return stripCount; }
  ComponentIdentity& getIdentity() { return identity; }

 private:
  VineBridge() = default;
  // Returns the vine's bottom body and the point where a next link would go.
  b2Body* buildVine(b2Body* anchor, const cocos2d::CCPoint& top, int count, b2Vec2& next);
  void buildPlanks(PhysicsWorld* physicsWorld, b2Body* anchor, b2Body* startBottom, const b2Vec2& startPoint,
                   b2Body* endBottom);
  b2RevoluteJoint* hinge(b2Body* a, b2Body* b, const b2Vec2& localA, const b2Vec2& localB, bool limited);

  ComponentIdentity identity{kType, 0};
  Settings settings;
  std::vector<b2Body*> bodies;
  std::vector<b2Body*> planks;
  std::vector<PhysicsSprite*> plankSprites;  // retained, unbound before their bodies go
  b2RevoluteJoint* firstHinge = nullptr;
  b2RevoluteJoint* closingHinge = nullptr;
  int stripCount = 0;
  b2World* world = nullptr;
};
