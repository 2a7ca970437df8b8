/*
 * Each class answers questions about one stage: how high the ground is at x, which textures to
 * draw, how the ground grips and which features it has. Fixed answers are constants returned
 * inline; ground heights, gaps, ceiling heights and collectable intervals are declared without a
 * body. Features come as linked overrides: a class that claims bridges, pits or a ceiling also
 * overrides the function that gives their gap or height, so change the two together. A question
 * that a class doesn't override gets the answer of Stage.
 */
#pragma once
// The stages whose ground is a closed formula of x: stateless, no
// randomness, the same shape on every run.
#include "foundation/StageIds.h"
#include "world/Stage.h"

// Rolling hills with bridges, the main road's stage.
class StageCountrySide : public Stage {
 public:
  int getStageId() override { return stage_id::kCountrySide; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-ground"; }
  const char* getSurfaceTexture() override { return "terrain-surface"; }
  const char* getSkyTexture() override { return "sky-bg"; }
  const char* getDirtParticleFile() override { return "dirt.plist"; }
  // The int argument is unnamed and ignored, so each call returns the same friction whatever it
  // passes. The other classes in this header do the same, with values from 0.07 to 0.8.
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.25f; }
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
};

// Set up like the countryside, with bridges and no further features, but with a lower friction
// (0.5 against 0.6) and a higher density (1.75 against 1.25). The collectable interval and the
// climate, terrain and grip kinds stay those of Stage.
class StageDesert : public Stage {
 public:
  int getStageId() override { return stage_id::kDesert; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "desert-ground"; }
  const char* getSurfaceTexture() override { return "desert-surface"; }
  const char* getSkyTexture() override { return "sky-bg"; }
  const char* getDirtParticleFile() override { return "dirt.plist"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 1.75f; }
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
};

// Shares climate 2, terrain kind 6 and grip kind 2 with StageArcticCave, so a change in how one of
// those values is handled reaches both stages.
class StageArctic : public Stage {
 public:
  int getStageId() override { return stage_id::kArctic; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "arctic-ground"; }
  const char* getSurfaceTexture() override { return "arctic-surface"; }
  const char* getSkyTexture() override { return "sky-bg"; }
  const char* getDirtParticleFile() override { return "snow.plist"; }
  // A quarter of the countryside's 0.6, yet about twice the 0.07 of the arctic cave.
  float getGroundFriction(int) override { return 0.15f; }
  float getCollectableDensity() override { return 1.95f; }
  // Replaces the interval of Stage, which the stages without this override, such as the desert and
  // the forest, still use.
  int getCollectableInterval(int n) override;
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
  int getClimate() override { return 2; }
  int getTerrainKind() override { return 6; }
  int getGripKind() override { return 2; }
};

// An open road: the class overrides none of the bridge, pit, ceiling or tree questions, so Stage
// answers them.
class StageHighway : public Stage {
 public:
  int getStageId() override { return stage_id::kHighway; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "highway-ground"; }
  const char* getSurfaceTexture() override { return "highway-surface"; }
  const char* getSkyTexture() override { return "highway-sky-bg"; }
  const char* getDirtParticleFile() override { return "smoke.plist"; }
  float getGroundFriction(int) override { return 0.4f; }
  float getCollectableDensity() override { return 1.15f; }
  // The largest ground surface offset in this header. The sign matters: the cave, Mars, mountain
  // and volcano stages use -0.115.
  float getSurfaceHeightOffset() override { return 0.285f; }
  int getCollectableInterval(int n) override;
  int getTerrainKind() override { return 2; }
  int getGripKind() override { return 1; }
};

// Combines bridges with trees; no other class in this header answers true to hasTrees. The trees
// need a second override, getTreeGroupSize, for the size of each group.
class StageForest : public Stage {
 public:
  int getStageId() override { return stage_id::kForest; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-forest-ground"; }
  const char* getSurfaceTexture() override { return "terrain-forest-surface"; }
  const char* getSkyTexture() override { return "sky-bg-forest"; }
  const char* getDirtParticleFile() override { return "dirt.plist"; }
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.7f; }
  float getSurfaceHeightOffset() override { return 0.1f; }
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
  bool hasTrees() override { return true; }
  // Each group is five larger than the one before: group 0 gives 10, group 1 gives 15 and group 5
  // gives 35. Nothing caps the result, and a group of -2 or lower would give zero or less.
  int getTreeGroupSize(int group) override { return 5 * group + 10; }
};

// A cave: a hilly floor under a ceiling that hangs a few units above it.
class StageCave : public Stage {
 public:
  int getStageId() override { return stage_id::kCave; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-ground"; }
  const char* getSurfaceTexture() override { return "terrain-cave-surface"; }
  const char* getSkyTexture() override { return "sky-bg-cave"; }
  const char* getDirtParticleFile() override { return "rocks.plist"; }
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.7f; }
  // The ceiling returns the same 0.5 further down and uses the same surface texture, so floor and
  // ceiling are drawn at one scale. Change both or neither.
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceHeightOffset() override { return -0.115f; }
  int getCollectableInterval(int n) override;
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
  bool hasCeiling() override { return true; }
  float getCeilingHeight(float x) override;
  const char* getCeilingGroundTexture() override { return "terrain-ground"; }
  const char* getCeilingSurfaceTexture() override { return "terrain-cave-surface"; }
  // Positive where the floor's offset is negative: 0.245 here against -0.115 there. Mars uses the
  // same pair, while the arctic cave sets only the ceiling's.
  float getCeilingSurfaceHeightOffset() override { return 0.245f; }
  float getCeilingSurfaceTextureScale() override { return 0.5f; }
  // Mars, the arctic cave and the volcano return -0.5 as well. The volcano has no ceiling, so the
  // value isn't tied to having one.
  float getCollectableHeight() override { return -0.5f; }
  int getTerrainKind() override { return 1; }
  int getGripKind() override { return 1; }
};

// Shares the lowest friction in this header, 0.07, with the arctic cave, but the two differ in
// grip kind (4 against 2) and terrain kind (3 against 6). Friction alone therefore doesn't tell
// the stages apart.
class StageAlienPlanet : public Stage {
 public:
  int getStageId() override { return stage_id::kAlienPlanet; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-alien"; }
  const char* getSurfaceTexture() override { return "terrain-alien-surface"; }
  const char* getSkyTexture() override { return "sky-bg-spacecraft"; }
  const char* getDirtParticleFile() override { return "alien-slime.plist"; }
  float getGroundFriction(int) override { return 0.07f; }
  float getCollectableDensity() override { return 1.15f; }
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceHeightOffset() override { return -0.125f; }
  int getCollectableInterval(int n) override;
  int getTerrainKind() override { return 3; }
  int getGripKind() override { return 4; }
};

// The shortest set of overrides here: no bridges, pits, ceiling, trees, surface offset or interval
// of its own. Its 0.8 is the highest friction in this header, and it shares snow.plist with the
// arctic stages.
class StageMoon : public Stage {
 public:
  int getStageId() override { return stage_id::kMoon; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "moon-ground"; }
  const char* getSurfaceTexture() override { return "moon-surface"; }
  const char* getSkyTexture() override { return "moon-bg"; }
  const char* getDirtParticleFile() override { return "snow.plist"; }
  float getGroundFriction(int) override { return 0.8f; }
  float getCollectableDensity() override { return 1.95f; }
  int getGripKind() override { return 4; }
};

// Follows StageCave closely: the same friction, density, texture scales, surface offsets, terrain
// kind and collectable height, again with bridges and a ceiling. The textures, the particle file,
// climate 2 and grip kind 4 set it apart, so a retuned cave value may need the same change here.
class StageMars : public Stage {
 public:
  int getStageId() override { return stage_id::kMars; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "mars-ground"; }
  const char* getSurfaceTexture() override { return "terrain-mars-surface"; }
  const char* getSkyTexture() override { return "sky-bg-mars"; }
  const char* getDirtParticleFile() override { return "rocks-mars.plist"; }
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.7f; }
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceHeightOffset() override { return -0.115f; }
  int getCollectableInterval(int n) override;
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
  bool hasCeiling() override { return true; }
  float getCeilingHeight(float x) override;
  const char* getCeilingGroundTexture() override { return "mars-ground"; }
  const char* getCeilingSurfaceTexture() override { return "terrain-mars-surface"; }
  float getCeilingSurfaceHeightOffset() override { return 0.245f; }
  float getCeilingSurfaceTextureScale() override { return 0.5f; }
  float getCollectableHeight() override { return -0.5f; }
  // The arctic stages return 2 as well, so code that branches on the climate alone treats Mars
  // like them.
  int getClimate() override { return 2; }
  int getTerrainKind() override { return 1; }
  int getGripKind() override { return 4; }
};

// Joins the cave's layout, with bridges, a ceiling and collectables at -0.5, to the arctic stage's
// ground textures, climate, terrain kind and grip kind. It overrides neither texture scale nor the
// floor's surface offset, so Stage's values apply there, unlike in the other two ceiling stages.
class StageArcticCave : public Stage {
 public:
  int getStageId() override { return stage_id::kArcticCave; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "arctic-ground"; }
  const char* getSurfaceTexture() override { return "arctic-surface"; }
  const char* getSkyTexture() override { return "sky-bg-arctic-cave"; }
  const char* getDirtParticleFile() override { return "snow.plist"; }
  float getGroundFriction(int) override { return 0.07f; }
  float getCollectableDensity() override { return 1.7f; }
  int getCollectableInterval(int n) override;
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
  bool hasCeiling() override { return true; }
  float getCeilingHeight(float x) override;
  const char* getCeilingGroundTexture() override { return "arctic-ground"; }
  const char* getCeilingSurfaceTexture() override { return "arctic-surface"; }
  float getCeilingSurfaceHeightOffset() override { return 0.245f; }
  // No other class in this header turns this on. There is no companion override, so the class says
  // that shards exist but not where.
  bool hasIceShards() override { return true; }
  float getCollectableHeight() override { return -0.5f; }
  int getClimate() override { return 2; }
  int getTerrainKind() override { return 6; }
  int getGripKind() override { return 2; }
};

// Uses the cave's surface texture together with the cave's scale of 0.5, offset of -0.115, terrain
// kind and grip kind, but declares no ceiling and no collectable interval.
class StageMountain : public Stage {
 public:
  int getStageId() override { return stage_id::kMountain; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-cliffs-ground"; }
  const char* getSurfaceTexture() override { return "terrain-cave-surface"; }
  const char* getSkyTexture() override { return "sky-bg-cliffs"; }
  const char* getDirtParticleFile() override { return "rocks.plist"; }
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.7f; }
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceHeightOffset() override { return -0.115f; }
  bool hasBridges() override { return true; }
  float getBridgeGap(float index) override;
  int getTerrainKind() override { return 1; }
  int getGripKind() override { return 1; }
};

// Has pits where most stages here have bridges. Each pit stage also names its liquid by a number
// and a texture: 1 with mud here, 2 with lava on the volcano, 3 with water on the beach. Keep
// number and texture in step.
class StageMudPool : public Stage {
 public:
  int getStageId() override { return stage_id::kMudPool; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-mud"; }
  const char* getSurfaceTexture() override { return "terrain-mud-surface"; }
  const char* getSkyTexture() override { return "sky-bg-mud"; }
  const char* getDirtParticleFile() override { return "dirt-mud.plist"; }
  float getGroundFriction(int) override { return 0.1f; }
  float getCollectableDensity() override { return 1.25f; }
  float getSurfaceHeightOffset() override { return -0.125f; }
  bool hasPits() override { return true; }
  float getPitGap(float index) override;
  int getLiquidKind() override { return 1; }
  const char* getLiquidTexture() override { return "mud"; }
  int getTerrainKind() override { return 4; }
  int getGripKind() override { return 3; }
};

// Of the three pit stages, the one that also sets hot ground, a climate and a collectable height.
// Its terrain kind is the cave's 1, but it has no grip kind of its own, so Stage's answer applies.
class StageVolcano : public Stage {
 public:
  int getStageId() override { return stage_id::kVolcano; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-volcano"; }
  const char* getSurfaceTexture() override { return "terrain-volcano-surface"; }
  const char* getSkyTexture() override { return "sky-bg-volcano"; }
  const char* getDirtParticleFile() override { return "rocks.plist"; }
  float getGroundFriction(int) override { return 0.6f; }
  float getCollectableDensity() override { return 1.7f; }
  float getSurfaceTextureScale() override { return 0.5f; }
  float getSurfaceHeightOffset() override { return -0.115f; }
  int getCollectableInterval(int n) override;
  bool hasPits() override { return true; }
  float getPitGap(float index) override;
  int getLiquidKind() override { return 2; }
  const char* getLiquidTexture() override { return "lava"; }
  float getCollectableHeight() override { return -0.5f; }
  // Written out rather than inherited, so the volcano stays at 0 whatever Stage answers. The other
  // climates set in this header are all 2.
  int getClimate() override { return 0; }
  bool hasHotGround() override { return true; }
  int getTerrainKind() override { return 1; }
};

// Pairs pits with its own collectable interval, but leaves the surface offset, climate and grip
// kind to Stage.
class StageBeach : public Stage {
 public:
  int getStageId() override { return stage_id::kBeach; }
  float getHeight(float x) override;
  const char* getGroundTexture() override { return "terrain-beach"; }
  const char* getSurfaceTexture() override { return "terrain-beach-surface"; }
  const char* getSkyTexture() override { return "sky-bg"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 1.15f; }
  int getCollectableInterval(int n) override;
  bool hasPits() override { return true; }
  float getPitGap(float index) override;
  int getLiquidKind() override { return 3; }
  const char* getLiquidTexture() override { return "water"; }
  int getTerrainKind() override { return 5; }
};

// Shared pieces of the formula stages, exposed for the stages of other
// families that reuse them.
namespace stageformula {
// Takes a float as getBridgeGap does, so an override can pass its index straight through.
float bridgeGapG1(float index);
// Cave ceiling height above the ground for a given constant K.
float caveCeiling(float x, float k);
// The long-run fuel interval: 3 for the first 20 canisters, then n - 16.
int intervalA(int n);
}  // namespace stageformula
