/*
 * Describes six stages as sets of answers to the virtual questions of Stage, mostly constants,
 * with the computed ones defined in the .cpp. The classes add no data members; three of them have
 * a constructor that writes the inherited gravity and levelValues, and the others keep what Stage
 * sets. The two stages without ground share a middle class for their common answers and supply the
 * building row themselves.
 */
#pragma once
// Stages with an endless ground function and scenery of their own; two of
// them (rooftops, construction) have no ground at all and drive on a row of
// buildings that the stage sizes from the building index.
#include "foundation/StageIds.h"
#include "world/Stage.h"

class StageRollercoaster : public Stage {
 public:
  int getStageId() override { return stage_id::kRollercoaster; }
  float getHeight(float x) override;
  // Terrain texture names carry no extension: the loader in Terrain.cpp resolves the bare name
  // and, if that fails, appends .png. Particle files are named with theirs.
  const char* getGroundTexture() override { return "terrain-rollercoaster"; }
  const char* getSurfaceTexture() override { return "terrain-rollercoaster-surface"; }
  float getSurfaceTextureScale() override { return 3.0f; }
  float getSurfaceTextureWidthScale() override { return 3.0f; }
  float getSurfaceHeightOffset() override { return 0.56f; }
  const char* getSkyTexture() override { return "sky-bg-cliffs"; }
  const char* getDirtParticleFile() override { return "smoke.plist"; }
  // The argument is ignored, so friction is the same along the whole stage. This holds for the
  // other stages here too.
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.25f; }
  // Multiply before dividing: with integers, 6 / 5 taken first would be 1 and the growth would be
  // lost. n = 4 gives 24 / 5 = 4, plus 4 is 8.
  int getCollectableInterval(int n) override { return (6 * n) / 5 + 4; }
  bool hasLoops() override { return true; }
  // Index is a float because it goes straight into a sine; the answer lies between 70 and 210.
  float getLoopGap(float index) override;
  // Terrain tests this number for 3 alone, its electric kind, so 2 leaves the electric phase
  // standing still.
  int getTerrainKind() override { return 2; }
  int getGripKind() override { return 1; }
};

class StageNight : public Stage {
 public:
  // More than a label: Terrain compares the id with kNight and passes the result on when it
  // chooses its shader programs.
  int getStageId() override { return stage_id::kNight; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-night"; }
  const char* getSurfaceTexture() override { return "terrain-night-surface"; }
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceHeightOffset() override { return -0.05f; }
  const char* getSkyTexture() override { return "sky-bg-night-fade"; }
  // One of two names, picked by the resolution tier at the time of the call. getSkyImageSize gives
  // the same size for both, so the two images have to be interchangeable at 512 by 256.
  const char* getSkyImageTexture() override;
  cocos2d::CCSize getSkyImageSize() override { return cocos2d::CCSize(512, 256); }
  const char* getDirtParticleFile() override { return "dirt.plist"; }
  float getGroundFriction(int) override { return 0.45f; }
  float getCollectableDensity() override { return 1.25f; }
  // Cut to a whole number after the multiplication: n = 2 gives 10 / 4 = 2, plus 6 is 8.
  int getCollectableInterval(int n) override { return (5 * n) / 4 + 6; }
  bool hasMoon() override { return true; }
  const char* getMoonTexture() override { return "moon"; }
  float getMoonScale() override { return 0.28f; }
  bool hasDriverLight() override { return true; }
  bool hasHeadlights() override { return true; }
};

class StageChristmas : public Stage {
 public:
  int getStageId() override { return stage_id::kChristmas; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-xmas"; }
  const char* getSurfaceTexture() override { return "terrain-xmas-surface"; }
  float getSurfaceTextureScale() override { return 2.0f; }
  float getSurfaceTextureWidthScale() override { return 1.0f; }
  const char* getSkyTexture() override { return "sky-bg-xmas-fade"; }
  // As on the night stage, the name depends on the resolution tier while the size below does not.
  const char* getSkyImageTexture() override;
  cocos2d::CCSize getSkyImageSize() override { return cocos2d::CCSize(512, 256); }
  const char* getDirtParticleFile() override { return "snow.plist"; }
  float getGroundFriction(int) override { return 0.195f; }
  float getCollectableDensity() override { return 1.25f; }
  // Same growth as the night stage from a base one lower: n = 3 gives 15 / 4 = 3, plus 5 is 8.
  int getCollectableInterval(int n) override { return (5 * n) / 4 + 5; }
  bool hasTrees() override { return true; }
  int getTreeKind() override { return 1; }
  float getTreeScale() override { return 0.6f; }
  float getFirstTreeOffset() override { return 125.0f; }
  bool hasPackages() override { return true; }
  // Varies with x and ignores the group. It stays at or above 0.8, so stepping along by this gap
  // always moves forward.
  float getTreeGap(float x, int group) override;
  int getClimate() override { return 2; }
  int getGripKind() override { return 2; }
};

// Has its own gravity and level table from the constructor but still a ground function, unlike the
// two building stages that also set these.
class StageJunkyard : public Stage {
 public:
  StageJunkyard();
  int getStageId() override { return stage_id::kJunkyard; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-junkyard"; }
  const char* getSurfaceTexture() override { return "terrain-junkyard-surface"; }
  float getSurfaceTextureWidthScale() override { return 2.0f; }
  float getSurfaceHeightOffset() override { return 0.05f; }
  const char* getSkyTexture() override { return "sky-bg-rooftops"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 1.25f; }
  // Computed in float in the .cpp, with the same formula as the rooftops: 3 for n = 0, 6 for n =
  // 5.
  int getCollectableInterval(int n) override;
  bool hasJunkyardObjects() override { return true; }
  bool hasParallax() override { return true; }
  const char* getParallaxTexture() override { return "junkyard-parallax"; }
  int getParallaxCount() override { return 4; }
  float getParallaxScale() override { return 0.7f; }
  int getTerrainKind() override { return 5; }
};

// Shared answers of the two building stages.
class BuildingStage : public Stage {
 public:
  // Flat by design: on these stages the shape comes from getBuildingHeight and getFloorHeight, not
  // from the ground function.
  float getHeight(float) override { return 0.0f; }
  // Terrain reads this once at set-up. With false it makes no edge fixtures for its points and its
  // draw returns at once, though it goes on recording points.
  bool hasTerrainSurface() override { return false; }
  bool hasBuildings() override { return true; }
  // Promises a usable getFloorHeight, which both derived stages override; a new building stage has
  // to do the same.
  bool hasFloorFunction() override { return true; }
  // Terrain loads the textures it is given even when its surface is switched off, so the names
  // still have to be valid.
  const char* getGroundTexture() override { return "highway-ground"; }
  const char* getSurfaceTexture() override { return "terrain-alien-surface"; }
  float getSurfaceTextureWidthScale() override { return 1.0f; }
  float getSurfaceHeightOffset() override { return -0.25f; }
  const char* getDirtParticleFile() override { return "smoke.plist"; }
  float getCollectableProbe() override { return 1.5f; }
  float getCollectableLookahead() override { return 60.0f; }
  float getFirstCollectableOffset() override { return 61.0f; }
  bool usesSectionCollectables() override { return true; }
  int getTerrainKind() override { return 2; }
  int getGripKind() override { return 1; }
};

// The row has no empty places: every building here is at least 15 long, and holes come only from
// the gaps.
class StageRoofTops : public BuildingStage {
 public:
  StageRoofTops();
  int getStageId() override { return stage_id::kRoofTops; }
  const char* getSkyTexture() override { return "sky-bg-rooftops"; }
  float getGroundFriction(int) override { return 0.195f; }
  float getCollectableDensity() override { return 1.25f; }
  int getCollectableInterval(int n) override;
  float getCollectableHeight() override { return 2.0f; }
  bool hasClouds() override { return true; }
  int getCloudKind() override { return 0; }
  int getBuildingSize(int index) override;
  int getBuildingHeight(int index) override;
  const char* getBuildingSprite(int index) override;
  // Counts the length of the previous building as well as the hole, so it must follow any change
  // to getBuildingSize.
  int getBuildingGap(int index) override;
  float getFloorHeight(float x) override;
};

// Differs from the rooftops in that a low building may have length 0, so holes come from sizes as
// well as from gaps.
class StageConstruction : public BuildingStage {
 public:
  StageConstruction();
  int getStageId() override { return stage_id::kConstruction; }
  const char* getSkyTexture() override { return "sky-bg-construction"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 1.4f; }
  int getCollectableInterval(int n) override;
  bool hasSpeedZoom() override { return true; }
  bool hasParallax() override { return true; }
  const char* getParallaxTexture() override { return "construction-bg"; }
  int getParallaxCount() override { return 1; }
  float getParallaxSpeed() override { return 2.0f; }
  bool isParallaxPanorama() override { return true; }
  // May return 0, so code that divides by a size or expects a visible building has to allow for
  // it.
  int getBuildingSize(int index) override;
  int getBuildingHeight(int index) override;
  // Uses the same remainder test as getBuildingSize, which keeps the picture in step with the
  // length.
  const char* getBuildingSprite(int index) override;
  int getBuildingGap(int index) override;
  // Same form as the rooftops floor with a gentler late slope: x = 3000 gives 300 + 9 + 13 = 322.
  float getFloorHeight(float x) override;
};
