#pragma once
// A tall building of the construction site whose flat roof is the road.
// Each one is tuned to the one before it: next to it the roof steps up or
// down a little (a pipe ramp leads up), across a gap it is lower early on,
// and the gap is bridged by girders hanging from cranes, with a kicker at
// the end of the previous roof now and then and loose bricks on some spans.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsSpriteShape;
class PhysicsWorld;
class WorldHost;

class BuildingConstruction : public GameComponent, public PhysicsObject {
 public:
  static constexpr int kType = 64;
  static constexpr uint16_t kCategory = collision::kGround;
  // The block stops loose props and girders as well as the car.
  static constexpr uint16_t kBlockMask = collision::kHeavyPieceMask;
  // Pipes meet only the car's categories: girders and bricks pass through.
  static constexpr uint16_t kPipeMask = collision::kCarAndDriver;

  // The ropes of one swinging span and their pictures.
  struct CraneRopes {
    b2DistanceJoint* hookRope = nullptr;
    b2DistanceJoint* sling1 = nullptr;
    b2DistanceJoint* sling2 = nullptr;
    cocos2d::CCSprite* hookRopeSprite = nullptr;
    cocos2d::CCSprite* sling1Sprite = nullptr;
    cocos2d::CCSprite* sling2Sprite = nullptr;
  };

  // Autoreleased, not yet in the scene; null (and a log line) without a
  // physics world or with a size or place that is not a sane number. The
  // parent and layer are not needed.
  static BuildingConstruction* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, float height,
                                      const std::string& name, WorldHost* layer, BuildingConstruction* previous,
                                      int index, float x, float y, float width);
  ~BuildingConstruction() override;

  // Keeps the rope pictures along their ropes.
  void physicsStep(double stepTime) override;

  b2Body* getBody() const { return body; }
  float getWidth() const { return width; }
  float getHeight() const { return height; }
  float getCentreX() const { return centreX; }
  float getCentreY() const { return centreY; }
  float getGroundY() const { return groundY; }
  bool hasGap() const { return gap; }
  bool isLowResolution() const { return lowResolution; }
  int getIndex() const { return index; }
  const std::vector<CraneRopes>& getCraneRopes() const { return craneRopes; }
  b2DistanceJoint* getSlingA() const { return slingA; }
  b2DistanceJoint* getSlingB() const { return slingB; }
  cocos2d::CCSprite* getRopeSpriteA() const { return ropeSpriteA; }
  cocos2d::CCSprite* getRopeSpriteB() const { return ropeSpriteB; }
  cocos2d::CCSprite* getRoofSprite() const { return roofSprite; }
  ComponentIdentity& getIdentity() { return identity; }

  // The span builders; create calls them in the order the rules give.
  void addSwingingGirder(float xl, float yl, float xr, float yr);
  void addSlungGirder(float xl, float yl, float xr, float yr);
  void addCrane(bool flip, float hx, float hy);
  void addBrickStack(int n, float x, float y);
  void addKicker(float x, float y);
  void addPipe(float x0, float y0, float x1, float y1);

  // Which spans cross the gap before a building of this index: 1, 2 or 3.
  static int spanCountFor(int index);
  // Whether a kicker stands at the end of the roof before a gap.
  static bool kickerFor(int index);
  // Girder lengths of the two kinds of span (multiples of 2.5).
  static float swingingGirderLength(float dx, int index);
  static float slungGirderLength(float dx, float dy, int index);

 private:
  explicit BuildingConstruction(PhysicsWorld* physicsWorld);
  void buildSpans(float previousEndX, float previousHeight);
  void buildBody();
  void buildSprites(const std::string& name, bool decorated);
  void buildRamps(float previousHeight);
  cocos2d::CCSprite* tiledSprite(const std::string& file, float pixelsWide, float pixelsHigh);
  PhysicsSpriteShape* claimedPart(PhysicsSpriteShape* part);
  b2Vec2 local(float x, float y) const;

  ComponentIdentity identity{kType, 0};
  b2World* world = nullptr;
  b2Body* body = nullptr;
  b2DistanceJoint* slingA = nullptr;
  b2DistanceJoint* slingB = nullptr;
  cocos2d::CCSprite* ropeSpriteA = nullptr;
  cocos2d::CCSprite* ropeSpriteB = nullptr;
  cocos2d::CCSprite* roofSprite = nullptr;
  std::vector<CraneRopes> craneRopes;
  float centreX = 0.0f;
  float centreY = 0.0f;
  BuildingConstruction* previous = nullptr;  // only while building
  float width = 0.0f;
  float height = 0.0f;
  float groundY = 0.0f;
  bool gap = false;
  bool lowResolution = false;
  int index = 0;
};
