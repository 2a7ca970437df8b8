#pragma once
// The world of one run: stage, physics world, streamed terrain, track-section
// spawners and the vehicle. It is the physics world's owner (camera hooks and
// contact listener) and answers the vehicle's questions about the track.
#include <list>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsWorldOwner.h"
#include "gameplay/PassedCoinList.h"
#include "vehicles/core/WorldQueries.h"
#include "world/WorldHost.h"
#include "world/WorldRenderer.h"

class Collectable;
class ComponentSpawner;
class GameComponent;
class GameContentNode;
class RunEvents;
class PhysicsObject;
class PhysicsWorld;
class PlayerCar;
class Sky;
class Stage;
class Terrain;

// A pick-up waiting to be created at the next physics tick.
struct PickupRequest {
  int type = 0;     // 2 coin-like, 4 fuel-like
  int subtype = 0;  // 16 gem, 17 quest goal, else plain
  float x = 0.0f;
  float y = 0.0f;
  int value = 0;
};

class GameContentLayer : public cocos2d::CCLayer, public PhysicsWorldOwner, public WorldQueries, public WorldHost {
 public:
  static constexpr int kSleighIndex = 33;

  // Builds the world of a run for the selected stage and vehicle.
  static GameContentLayer* create();
  // A bare layer with no world; `initWorld` builds one.
  GameContentLayer();
  ~GameContentLayer() override;

  // The whole set-up of a run, in order. False only when the engine layer fails.
  virtual bool initWorld();

  // The physics tick: fixed steps for the elapsed time, then the deferred
  // collecting, removal, culling and one queued pick-up. Nothing happens
  // while the run is halted or before the entry transition, unless forced.
  virtual void stepWorld(bool force, float elapsed);
  // Per drawn frame: pedals, streaming, spawners, scenery, distance, horn
  // and the daily challenge. Never steps the physics.
  void preFrameUpdate(double dt) override;

  // Removal at the next tick; a node queued twice goes once.
  void queueRemoval(cocos2d::CCNode* node) override;
  void addCoins(int amount);
  void decreaseToxicLevel(float amount) override;
  void cullPassedObjects();
  // One placement of coins and a gem or fuel canister at nextPickupX.
  void placePickups();
  void placeGem(float X, float dx, float dy, const cocos2d::CCPoint& firstRowCoin);
  void spawnPendingCollectables();

  void onEnterTransitionDidFinish() override;
  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void setWideZoom(bool wide) override;

  // ---- WorldHost ----
  cocos2d::CCNode* hostNode() override { return this; }
  GameContentNode* worldContentNode() const override { return contentNode; }
  // What the track sections and the glow layer read of the car and the run.
  bool hasVehicle() const override { return car != nullptr; }
  cocos2d::CCPoint vehiclePosition() const override;
  b2Body* vehicleChassis() const override;
  b2Body* vehicleTorso() const override;
  cocos2d::CCPoint vehicleBoundingBox(cocos2d::CCPoint& centreOffset) const override;
  float vehicleWheelRadius() const override;
  float vehicleNeonSpeed() const override;
  bool isVehicleCrashed() const override;
  void crashVehicle() override;
  Stage* runStage() const override { return stage; }
  // Where the car is drawn and the camera looks.
  VehicleLight vehicleLight() const override;
  cocos2d::CCPoint vehicleSpritePosition() const override;
  cocos2d::CCPoint cameraTargetNow() const override { return cameraTarget; }
  cocos2d::CCPoint cameraTargetBefore() const override { return prevCameraTarget; }
  PlayerCar* runVehicle() const override { return car; }
  RunEvents* runEvents() const override { return gameLayer; }
  cocos2d::CCNode* runSky() const override;

  // ---- ground ----
  // The stage's formula with the spawners' components laid into it.
  float getTerrainHeight(float x, bool raw, bool accumulate) override;
  // The drivable surface at x, components included.
  float getGroundHeight(float x);
  GameComponent* findComponentNear(int kind, float x);
  float getAirTime();
  void restoreGLBuffers();
  static void moveToParent(cocos2d::CCNode* node, cocos2d::CCNode* newParent, int z);
  static cocos2d::ccColor4F makeFloat4(float a, float b, float c, float d);

  // Set-up steps, in this order: spawners by the stage, terrains, first fill.
  void createSpawners();
  void createSky();
  // Indoor fill, sky, and (with the scrolling-background setting) moon and
  // parallax layers; on the seasons stage each swappable layer comes twice.
  void createBackdrops();
  // Keeps the sky centred on the camera in the new window.
  void onScreenResize(const cocos2d::CCSize& size) override;
  void createTerrains(float startX);
  void fillInitialTerrain(float startX, bool flatStart);
  // How far ahead of the car the ground is streamed: 40, or 60 where the
  // car outruns it (the neon stage, the sleigh).
  static float getLookAhead();

  // ---- contacts (inside the physics step: they only flag and queue) ----
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  void handleObjectContact(b2Contact* contact);
  // A zombie part that still hangs on its torso touches solid ground.
  void onZombieContact(b2Contact* contact);
  // A present that reaches a trigger field sets it off.
  void onPresentContact(b2Contact* contact);
  void collectCoin(Collectable* coin);
  void collectGem(Collectable* gem);
  void collectFuel(Collectable* canister);
  void collectCarrot(Collectable* carrot);

  // ---- PhysicsWorldOwner ----
  void updateCameraTarget(float stepTime) override;
  void applyCamera(float alpha, float stepTime) override;

  // ---- WorldQueries ----
  float frameRate() const override { return frameRate_; }
  ComponentHazard componentHazardAt(float x) const override;
  bool claimSecretAt(float x) override;
  Loop nearestLoop(float x) const override;
  LiquidSurface liquidSurfaceAt(float x) const override;
  void setZoomFactor(float factor) override;

  // ---- fields ----
  std::list<PickupRequest> pendingPickups;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  WorldRenderer debugRenderer;
  PlayerCar* car = nullptr;
  bool gasPressed = false;
  bool brakePressed = false;
  Terrain* terrain = nullptr;
  Terrain* ceilingTerrain = nullptr;
  Sky* sky = nullptr;  // parent of the moon and parallax layers; typed, so the camera's steps cast nothing
  RunEvents* gameLayer = nullptr;  // the run layer; null during set-up
  int bestDistance = 0;
  int lastDistance = 0;
  float maxCarX = 0.0f;
  float blockSnapAdvance = 0.0f;
  float nextPickupX = 0.0f;
  float lastPlacementX = 0.0f;
  int placementCount = 0;
  cocos2d::CCNode* questGoal = nullptr;
  Stage* stage = nullptr;
  GameContentNode* contentNode = nullptr;
  cocos2d::CCSpriteBatchNode* coinBatch = nullptr;
  cocos2d::CCPoint prevCameraTarget;
  float prevZoom = 0.0f;
  float frameRate_ = 60.0f;
  cocos2d::CCPoint cameraTarget;
  float zoom = 40.0f;
  float shownZoom = 40.0f;
  float zoomScale = 1.0f;
  float crashFollow = 0.0f;
  std::vector<ComponentSpawner*> spawners;
  ComponentSpawner* bridgeSpawner = nullptr;
  ComponentSpawner* pitSpawner = nullptr;
  ComponentSpawner* loopSpawner = nullptr;
  ComponentSpawner* junkyardSpawner = nullptr;
  ComponentSpawner* blockSpawner = nullptr;
  ComponentSpawner* hauntedSpawner = nullptr;
  ComponentSpawner* northpoleSpawner = nullptr;
  ComponentSpawner* neonSpawner = nullptr;
  std::vector<cocos2d::CCNode*> sceneryNodes;
  PassedCoinList coinNodes;
  std::vector<Collectable*> collectedCoins;
  std::vector<Collectable*> collectedItems;
  std::vector<cocos2d::CCNode*> removalQueue;
  std::vector<PhysicsObject*> trees;
  std::vector<PhysicsObject*> iceShards;
  std::vector<float> recentPlacements;
  float coinSoundTimer = 0.0f;
  float refuelSoundTimer = 0.0f;
  bool entered = false;
  int fuelCounter = 0;
  float runTime = 0.0f;
  int fuelIndex = 0;
  int fuelEvery = 0;
  float nextFuelX = 0.0f;
  float nextTreeX = 0.0f;
  int treeCount = 0;
  int treeGroup = 0;
  float nextShardX = 0.0f;
  int shardCount = 0;
  int shardGroup = 0;
  float zoomMultiplier = 1.0f;
  float terrainYOffset = 0.0f;
  float hornTimer = 0.0f;
  int seasonBlock = 0;
  bool christmasMode = false;
  cocos2d::CCSize windowSize;

 private:
  ComponentSpawner* addSpawner(int kind);
  float ceilingHeightAt(float x);
  // The neon stage and the sleigh: more ground ahead, a longer terrain.
  static bool streamsFarAhead();
  float cameraZoomTarget(float dt);
  float itemHeight(float& sx, const cocos2d::CCPoint& firstRowCoin);
  float itemSlotX(float x, float dx) const;
  bool alignToBuildings(float X, float& dx);
  float coinHeight(float x, int row);
  bool takePickup(std::vector<Collectable*>& taken, Collectable* pickup, PassedCoinList& nodes);
  void refillFrom(Collectable* item, bool refill, const char* sound);
  float visibleRightEdge();
  bool onCurrentBridge(float x) const;
  void placeTree(float xr);
  void placeIceShard(float xr);
  void streamTerrain(float carX);
  void reportDistance(float carX);
  void applyPedals();
  void soundHorn(float dt);
  void trackChallenge(float carX);
  void followSeasons(float carX);
};
