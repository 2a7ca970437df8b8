#pragma once
// The haunted stage's graveyard section: rows of tombstones, a jointed dead
// tree that cracks apart (a flock of bats flies off at the first snap), a
// lightning bolt that blasts the tree, and skeleton zombies that rise as the
// car comes near and sink away once it has passed. Small or low-resolution
// displays get no zombies, no bats and no small branches.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;
class Stage;
class WorldHost;
class Zombie;

// One jointed piece of the dead tree.
struct HauntedTreePart {
  b2Joint* distanceJoint = nullptr;
  b2Joint* revoluteJoint = nullptr;  // null for the root and once broken loose
  b2Body* body = nullptr;
  PhysicsSprite* sprite = nullptr;   // retained, unbound before the body goes
  int level = 0;  // 0 root, 1 lower trunk, 2 upper trunk, 3 lower branch, 4 upper branch
  float fadeTime = 0.0f;
  bool broken = false;
};

struct HauntedBat {
  cocos2d::CCSprite* sprite = nullptr;  // child of the root part's sprite; null once gone
  cocos2d::CCPoint velocity;            // node units per frame
  float flightTime = 0.0f;
};

class HauntedGraveyard : public GameComponent {
 public:
  static constexpr int kTreeType = 8192;
  static constexpr int kPlatformType = 64;
  static constexpr float kSnapAngle = 0.05f;
  static constexpr float kFadeTime = 4.0f;
  static constexpr float kBatFlight = 10.0f;    // seconds before a bat fades
  static constexpr float kBatFadeRate = 50.0f;  // opacity units per second

  // Adds itself to the parent. The stage is not used.
  static HauntedGraveyard* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer,
                                  int index, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
  ~HauntedGraveyard() override;

  void preFrameUpdate(double dt) override;

  bool smallScreen = false;
  bool lowResolution = false;
  cocos2d::CCNode* parentNode = nullptr;
  WorldHost* layer = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  std::vector<HauntedTreePart*> treeParts;
  bool hasLightning = false;
  cocos2d::CCSprite* lightning = nullptr;
  bool struck = false;
  float flashTime = 0.0f;
  b2World* world = nullptr;
  int index = 0;
  float centreX = 0.0f;
  bool zombiesSunk = false;
  bool zombiesRaised = false;
  int zombieCount = 0;
  bool hasTree = false;
  PhysicsObject treeObject{kTreeType, 4};
  PhysicsObject platformObject{kPlatformType, 0};
  int batCount = 0;
  std::vector<HauntedBat> bats;
  std::vector<Zombie*> zombies;
  std::vector<b2Body*> platforms;
  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
  std::vector<cocos2d::CCSprite*> tombstones;

 private:
  HauntedGraveyard() = default;
  void init(float x0, float y0);
  void addTombstones();
  void addTree(float x0, float y0);
  void addTreePart(HauntedTreePart* part, const b2BodyDef& bodyDef, const b2FixtureDef& fixtureDef,
                   const char* frame, b2Body* parentBody);
  void releaseBats();
  void updateZombies(float d, float carX);
  void updateLightning(float d, float dt);
  void updateTreeParts(float dt);
  void updateBats(float dt);
  void breakPart(HauntedTreePart* part);
};
