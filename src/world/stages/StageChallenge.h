#pragma once
// The daily challenge's stage (number 0): one of seven ordinary stages, by
// today's slot, gives the look and rules, while the layout comes from the
// day's seed: seeded hills and, on the block-built looks, the stage's blocks
// in an order shuffled by the seed. Questions about the layout are answered
// here; everything else goes to the inner stage (StageChallengeForwarding.cpp).
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameRandom.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"
#include "world/scene/WorldTerrainBlocks.h"

// What the stage needs of the day's challenge.
struct ChallengeStageDay {
  int slot = 0;       // 0..6
  unsigned seed = 0;  // the day's seed
  float coinDensity = 0.2f;
};

class StageChallenge : public Stage {
 public:
  static constexpr int kSlots = 7;

  // Null for a slot outside 0..6: there is no stage for it.
  static StageChallenge* create(const ChallengeStageDay& day);
  // The same around a given inner stage (tests); null without one.
  static StageChallenge* createAround(const ChallengeStageDay& day, std::unique_ptr<Stage> innerStage);
  // The inner stage of a slot, built as the stage list builds it; null
  // outside 0..6.
  static std::unique_ptr<Stage> createInnerStage(int slot);
  ~StageChallenge() override;

  int getSlot() const { return slot; }
  Stage* getInnerStage() const { return inner.get(); }
  // The day's blocks: the provider's, less "jumper12" and the entry and exit
  // pieces, shuffled by the seed. Built on first use once blocks are loaded.
  const std::vector<TerrainBlock>& getBlockSequence();
  // Whether the free stretch of section n comes after a block that opens to
  // the sky (always for n < 2 and when there are no blocks).
  bool opensAfterBlock(int n);
  // The common hill function of the block-built looks.
  static float hills(float x);

  int getStageId() override { return stage_id::kChallenge; }
  float getCollectableDensity() override { return coinDensity; }
  float getBridgeGap(float x) override;
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  float getHeight(float x) override;
  bool isBlockSection(int n) override;
  const char* getSectionBlockName(int n) override;
  int getSectionKind(int n) override;
  bool hasSectionCeiling(int n) override { return !opensAfterBlock(n); }
  float getSectionLength(int n) override;
  float getSectionGap(int n) override { return getSectionLength(n - 1); }
  float getGroundFriction(int layer) override;
  bool hasChallengeHook() override { return true; }

  // ---- forwarded unchanged to the inner stage ----
  float getPitGap(float index) override;
  float getLoopGap(float index) override;
  int getBuildingGap(int index) override;
  int getBuildingSize(int index) override;
  int getBuildingHeight(int index) override;
  const char* getBuildingSprite(int index) override;
  const char* getGroundTextureAt(int section) override;
  const char* getGroundTexture() override;
  const char* getSurfaceTextureAt(int section) override;
  const char* getSurfaceTexture() override;
  float getSurfaceTextureScale() override;
  float getSurfaceTextureWidthScale() override;
  const char* getCeilingGroundTexture() override;
  const char* getCeilingSurfaceTexture() override;
  const char* getBlockGroundTextureAt(int section) override;
  const char* getBlockGroundTexture() override;
  const char* getBlockSurfaceTextureAt(int section) override;
  const char* getBlockSurfaceTexture() override;
  cocos2d::ccColor4F getBlockGroundTint(int section) override;
  cocos2d::ccColor4F getBlockSurfaceTint(int section) override;
  const char* getDoorSprite() override;
  const char* getIndoorSkyTexture() override;
  float getBlockSurfaceTextureScale() override;
  float getBlockSurfaceHeightOffset() override;
  const char* getSwapSkyTexture(int section) override;
  const char* getSkyImageTexture() override;
  const char* getSkyTexture() override;
  cocos2d::CCSize getSkyImageSize() override;
  float getSkyScrollFactor() override;
  const char* getIndoorBackgroundFill() override;
  const char* getDirtParticleFile() override;
  float getCollectableProbe() override;
  float getFirstCollectableOffset() override;
  bool usesSectionCollectables() override;
  float getStartHeightOffset() override;
  int getPickupMotion() override;
  float getSurfaceHeightOffset() override;
  int getCollectableInterval(int n) override;
  void setCameraZoomRange(float minZoom, float maxZoom) override;
  float getCameraZoom(float dt) override;
  cocos2d::CCPoint getCameraOffset(float x) override;
  void setWideZoom(bool on) override;
  bool isWideZoom() override;
  float getWideZoomFactor() override;
  bool hasSpeedZoom() override;
  bool hasDriverLight() override;
  bool hasHeadlights() override;
  bool hasCeiling() override;
  bool hasCeilingBlocks() override;
  bool hasTrees() override;
  float getTreeScale() override;
  float getFirstTreeOffset() override;
  int getTreeGroupSize(int group) override;
  float getTreeGap(float x, int group) override;
  int getTreeKind() override;
  bool hasPackages() override;
  bool hasIceShards() override;
  float getCeilingHeight(float x) override;
  float getCeilingSurfaceHeightOffset() override;
  float getCeilingSurfaceTextureScale() override;
  float getCeilingSurfaceTextureWidthScale() override;
  float getCollectableHeight() override;
  float getCollectableExtraHeight() override;
  float getSpeedScale() override;
  float getGravityScale() override;
  int getLiquidKind() override;
  const char* getLiquidTexture() override;
  int getClimate() override;
  bool hasCollectables() override;
  bool hasFloorFunction() override;
  float getFloorHeight(float x) override;
  bool hasPits() override;
  bool hasBridges() override;
  bool hasLoops() override;
  bool hasBuildings() override;
  bool hasTerrainSurface() override;
  bool hasIndoorDoors() override;
  bool hasSectionScenery() override;
  std::vector<cocos2d::CCSprite*> buildSectionScenery(cocos2d::CCPoint p, float drop, bool ceilingOff,
                                                      int section) override;
  bool hasOneSidedGround() override;
  cocos2d::CCPoint getBlockScale() override;
  const char* getObjectsFile() override;
  bool isBlockBuilt() override;
  bool blendsBlockEnds() override;
  float getSpecialObjectHeight(float x, int section) override;
  int getEdgeFixturesPerFrame() override;
  bool hasCustomTerrainShading() override;
  const char* getBlockFile() override;
  GameComponent* createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                     cocos2d::CCPoint start, cocos2d::CCPoint end, WorldHost* content,
                                     int section) override;
  const char* getSceneryTexture(int section, int which) override;
  bool hasMoon() override;
  const char* getMoonTexture() override;
  float getMoonScale() override;
  bool hasPlanet() override;
  bool hasSun() override;
  bool hasClouds() override;
  int getCloudKind() override;
  bool hasParallax() override;
  bool isParallaxPanorama() override;
  const char* getParallaxTexture() override;
  int getParallaxCount() override;
  float getParallaxScale() override;
  float getParallaxSpeed() override;
  bool hasParallaxShading() override;
  bool hasBackgroundSwapper() override;
  float getBackgroundSwapDistance() override;
  int getSectionSeason(int section) override;
  bool hasZombieContacts() override;
  bool hasTriggerContacts() override;
  bool hasConveyorBelts() override;
  int getSeasonYearLength() override;
  int getTerrainKind() override;
  int getGripKind() override;
  bool hasHotGround() override;
  bool isToxic() override;
  bool isCorrosive() override;
  bool hasHazardLights() override;
  float getLevelValue(int n) override;
  const char* getMusicFile() override;
  float getMusicVolume() override;
  const char* getAmbientSound() override;
  void loadBackgroundFile(const char* path) override;
  int hasNoFuel() override;
  int getGameMode() override;
  bool hasJunkyardObjects() override;
  float getLayerOffset() override;
  void setLayerOffset(float value) override;
  int getBackgroundLayerCount() override;
  const BackgroundLayer* getBackgroundLayer(int index) override;

 private:
  StageChallenge(const ChallengeStageDay& day, std::unique_ptr<Stage> innerStage);
  // The block of section n in the sequence, or null without blocks.
  const TerrainBlock* blockInTurn(int n);
  bool hasBlocks();
  float freeStretchLength(int n);

  int slot = 0;
  std::vector<TerrainBlock> blocks;
  std::unique_ptr<Stage> inner;
  unsigned seed = 0;
  float coinDensity = 0.2f;
  // The day's shift of the hills, drawn once from a sequence of its own.
  float hillShift = 0.0f;
  bool reportedNoBlocks = false;
};
