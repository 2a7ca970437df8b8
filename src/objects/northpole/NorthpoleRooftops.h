#pragma once
// The north pole's row of rooftops: a ramp launches the car onto a row of
// house roofs, each with a chimney that takes presents. The stage adds the
// planned buildings one by one as the terrain asks for the heights over the
// first rooftops.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"
#include "world/WorldObjectHooks.h"

class Building;
class PhysicsWorld;
class Stage;
class WorldHost;

class NorthpoleRooftops : public GameComponent, public WorldRooftops {
 public:
  static constexpr float kBuildingWidth = 23.0f;
  static constexpr float kBuildingHeight = 15.0f;
  static constexpr float kBuildingPitch = 24.0f;  // from one building's left edge to the next
  static constexpr uint16_t kRampCategory = collision::kGround;
  static constexpr uint16_t kRampMask = collision::kCarDriverAndProps;

  // Adds itself to the parent at z-order 4. The stage and the index are
  // not used. The first-section row starts with two buildings in one place.
  // Null (and a log line) without a physics world.
  static NorthpoleRooftops* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer,
                                   int section, bool firstSection, const cocos2d::CCPoint& start,
                                   const cocos2d::CCPoint& end);
  // Destroys the ramp body; the buildings go with the node tree.
  ~NorthpoleRooftops() override;

  // WorldRooftops: builds the next planned building.
  int plannedBuildings() const override { return buildingCount; }
  void addBuilding() override;
  // The road over the section: on the roofs.
  float getHeightAt(float x) override;
  // The roofs stand 10 below the road that follows.
  float getGroundOffset() override { return -10.0f; }
  void preFrameUpdate(double dt) override;

  static int plannedBuildingsFor(float width) { return static_cast<int>((width - 10.0f) / kBuildingPitch); }

  int buildingCount = 0;  // buildings planned for the row
  std::vector<Building*> buildings;  // children, in the order made
  b2Body* rampBody = nullptr;
  cocos2d::CCSprite* rampSprite = nullptr;  // a child
  float nextBuildingX = 0.0f;
  float buildingBaseY = 0.0f;

 protected:
  NorthpoleRooftops() = default;

 private:
  void buildRow(bool firstSection, float ax, float ay, float bx, float by);
  Building* makeBuilding(const char* stem, float x, bool chimney);
  static const char* randomStem();

  ComponentIdentity identity{64, 0};
  cocos2d::CCNode* parentNode = nullptr;
  WorldHost* layer = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
};
