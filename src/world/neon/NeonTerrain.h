#pragma once
// The neon stage's road: one or two rows of glowing kinematic blocks that
// move to the music in one of five patterns (wave row, chasing wave, jump,
// wheel, tumbling tower). The section also plants synth trees, widens the
// camera while the vehicle is on it and ends the run when the vehicle falls
// below it or is torn apart.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class GameContentNode;
class PhysicsSprite;
class PhysicsWorld;
class WorldHost;
class WorldNeonDragon;

struct NeonBlock {
  b2Body* body = nullptr;
  PhysicsSprite* sprite = nullptr;
  b2Vec2 rest{0.0f, 0.0f};  // where the block was built
  float angle = 0.0f;
  float timer = 0.0f;
  bool touched = false;
  bool aligned = true;
};

class NeonTerrain : public GameComponent {
 public:
  // Vehicles whose selection index changes the road.
  static constexpr int kDragster = 17;
  static constexpr int kFireTruck = 18;
  static constexpr int kChopperBike = 19;
  static constexpr int kTank = 21;
  static constexpr int kSnowMobile = 22;
  static constexpr int kSuperOffroad = 23;
  static constexpr int kHoverCraft = 26;
  static constexpr int kMiniBike = 27;
  static constexpr int kTrain = 29;
  static constexpr int kSleigh = 33;

  static constexpr std::uint16_t kBlockCategory = collision::kObstacle;
  static constexpr std::uint16_t kBlockMask = collision::kSpanMask;
  static constexpr std::uint16_t kFireTruckBlockMask = collision::kSpanMask | collision::kProp;
  static constexpr std::uint16_t kTowerMask = collision::kSolidMask;
  static constexpr std::uint16_t kNeckMask = collision::kCoinPickup | collision::kFuelPickup | collision::kPlank |
                                             collision::kSensor;

  // Builds section n (drawing its kind and shape from the neon generator),
  // adds it to the parent at z 4 and plants its trees. Autoreleased.
  static NeonTerrain* create(cocos2d::CCNode* parent, PhysicsWorld* world, int section, WorldHost* host,
                             WorldNeonDragon* dragon, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
  ~NeonTerrain() override;

  virtual void build(int kind, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
  virtual void addSynthTrees(int section, int count, float x0, float y0, float dy);
  void preFrameUpdate(double dt) override;
  float getGroundOffset() override;
  // False when a wheel joint of the vehicle has been pulled out of its limits.
  virtual bool checkWheelJoints();

  // User data of every block body (lethal). Listed with the world only so
  // that it learns when the world goes first; its step does nothing.
  PhysicsObject record;
  cocos2d::CCNode* parentNode = nullptr;
  WorldHost* host = nullptr;
  GameContentNode* worldNode = nullptr;  // retained: the trees go back to it, even after the run
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  int section = 0;
  int kind = 0;
  int occurrence = 0;
  int alignFlag = 1;
  int p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0;
  float w0 = 0.0f, w1 = 0.0f, w2 = 0.0f;
  float pulse = 0.0f;
  float launchAngle = 0.0f;
  b2Vec2 segStart{0.0f, 0.0f};
  b2Vec2 segEnd{0.0f, 0.0f};
  b2Vec2 direction{0.0f, 0.0f};
  b2Vec2 normal{0.0f, 0.0f};
  float blockSize = 1.0f;
  float spacing = 1.1f;
  std::uint16_t blockMask = kBlockMask;
  cocos2d::CCSpriteBatchNode* batch = nullptr;
  std::vector<NeonBlock> blocks;
  std::vector<b2Body*> bodies;
  std::vector<cocos2d::CCSprite*> trees;
  float time = 0.0f;
  float musicTime = 0.0f;
  bool vehicleLinked = false;  // the run's car, once it has been there for 0.2 s
  b2Vec2 vehicleBox{0.0f, 0.0f};
  b2Vec2 vehicleBoxOffset{0.0f, 0.0f};
  std::vector<b2Joint*> vehicleJoints;
  WorldNeonDragon* dragon = nullptr;

 protected:
  NeonTerrain(PhysicsWorld* world, int section, WorldHost* host, WorldNeonDragon* dragon);

  void linkVehicle();
  // The linked car's chassis (null before the link) and where it is.
  b2Body* vehicleChassis() const;
  b2Vec2 vehiclePosition() const;
  bool vehicleCrashed() const;
  void animateWave();
  void animateChase(float dt);
  void animateJump();
  void animateWheel();
  void animateTower(float dt);
  void alignBlocks();
  void updateZoomBand();
  b2Vec2 blockPosition(int index) const;
  void setColour(NeonBlock& block, float r, float g, float b);
  void makeDynamic(NeonBlock& block);
  void makeKinematic(NeonBlock& block);
};
