#pragma once
// The serpent that flies over the neon stage in passes at three depths: far
// away (small and dark), nearer (flipped, flying back), and in the
// foreground (full size, lit and solid, so the car can ride its back).
// Riding it lights its segments; once every one is lit they cycle through
// the rainbow and the dragon rises for longer. Its motion follows the
// camera's visible area, not the terrain. The stage limits how many kinds
// of pass it cycles through; the road sections read its state to pulse
// with it.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/AchievementIds.h"
#include "world/CollisionBits.h"
#include "world/WorldObjectHooks.h"

class PhysicsSprite;
class PhysicsWorld;
class PlayerCar;

struct NeonDragonSegment {
  b2Body* body = nullptr;
  PhysicsSprite* sprite = nullptr;  // in the batch node
  b2Vec2 rest{0.0f, 0.0f};          // where the body was built, head at 0
  float lit = 0.0f;                 // seconds of contact, up to the lit time
  cocos2d::ccColor3B colour{96, 96, 255};
};

class NeonDragon : public PhysicsObject, public cocos2d::CCNode, public WorldNeonDragon {
 public:
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 5;
  static constexpr int kSegmentCount = 25;
  static constexpr uint16_t kSolidCategory = collision::kObstacle;
  static constexpr uint16_t kSolidMask = collision::kCarAndDriver;
  static constexpr int kAchievement = AchievementIds::NEON_KING;

  // How a pass looks and moves, by state.
  struct Pass {
    float depth;     // divisor of size and parallax
    float speed;     // head speed, units a second (negative: leftwards)
    float direction;
    int brightness;
    bool flipped;
    float startX, startY;  // fraction of the visible screen
    bool collidable;
    int zOrder;
  };
  static const Pass& passFor(int state);

  // Autoreleased, not yet in the scene (the stage adds it). Without a
  // physics world it has no bodies and never moves.
  static NeonDragon* create(cocos2d::CCNode* parent, PhysicsWorld* world);
  NeonDragon() : PhysicsObject(kType, kSubtype) {}
  // Unlists the head sprite, then destroys every body.
  ~NeonDragon() override;

  void preFrameUpdate(double dt) override;

  // WorldNeonDragon.
  int passState() const override { return state; }
  bool isAllLit() const override { return allLit; }
  int remainingForegroundPasses() const override { return foregroundPassesLeft; }
  void setPassCount(int count) override { stateCount = count; }

  // The point at fraction (fx, fy) of the visible screen, in this node's
  // space. The camera of the grandparent (the run layer) is added by hand:
  // the engine's conversions ignore cameras.
  cocos2d::CCPoint screenPoint(float fx, float fy);
  // Solid for the car (and its driver) only in the foreground pass.
  void setCollidable(bool on);

  int stateCount = 3;            // passes cycle through states 0 .. stateCount - 1
  int state = 0;                 // 0 far, 1 middle, 2 foreground pass
  int foregroundPassesLeft = 3;  // at 0 the dragon stays far away
  bool allLit = false;           // every segment has been lit by the vehicle
  bool placed = false;

  PhysicsSprite* headSprite = nullptr;  // a child
  b2Body* headBody = nullptr;
  cocos2d::CCSpriteBatchNode* batchNode = nullptr;  // a child
  std::vector<b2Body*> bodies;  // the head first, then the segments
  std::vector<NeonDragonSegment> segments;
  cocos2d::CCPoint base;  // the pass's start, pre-scaled for its depth
  float segmentSize = 2.0f;
  float segmentSpacing = 2.2f;
  float time = 0.0f;
  float rise = 0.0f;
  float litTime = 0.333f;
  float riseTime = 11.0f;
  float headBaseScaleX = 1.0f, headBaseScaleY = 1.0f;
  float segmentBaseScaleX = 1.0f, segmentBaseScaleY = 1.0f;
  PlayerCar* vehicle = nullptr;
  cocos2d::CCPoint vehicleSize;

 private:
  void build();
  void placeInitially();
  void moveSegments(float dt, const Pass& pass, float tx, float ty);
  bool passIsOver(const Pass& pass);
  void nextPass();

  PhysicsWorld* physicsWorld_ = nullptr;
  b2World* world = nullptr;
  cocos2d::CCNode* parentNode = nullptr;
};
