/*
 * Answers, section by section, what a block-built track consists of: whether section n is a
 * terrain block or a procedural hill, how long it is, whether it has a ceiling and which textures
 * it wears. BlockBuiltStage holds the shared defaults and the lookups into the block list; each
 * stage replaces the pieces that differ, mainly the ceiling rule, the procedural length and the
 * hill function. The section index selects a block in turn, and the block before a section decides
 * whether that section is open or indoors. Several stages feed that one test into both length and
 * ceiling, so the two must change together.
 */
#pragma once
// Stages whose track is built from the terrain blocks of a block file, with
// procedural hill sections in between. Here: their constants, hill
// functions, camera easing and collectable intervals.
#include <vector>

#include "world/Stage.h"

#include "foundation/StageIds.h"
#include "world/scene/WorldTerrainBlocks.h"

// Answers shared by the eight block-built stages, and the rules over the
// provider's block list: which sections are blocks, which block, how long.
class BlockBuiltStage : public Stage {
 public:
  // Derived constructors run after this body, so a stage that assigns gravity in its own
  // constructor replaces this value, while a stage without one keeps -10.
  BlockBuiltStage() { gravity = -10.0f; }

  // With no blocks loaded no section is a block section and every name is "",
  // so the run is built from procedural sections alone.
  bool isBlockSection(int n) override { return isBlockIndex(n) && hasBlocks(); }
  const char* getSectionBlockName(int n) override;
  float getSectionLength(int n) override;
  // The gap before section n is the full length of the section before it, so the gap of section 3
  // is the length of section 2. For n = 0 this asks getSectionLength for index -1.
  float getSectionGap(int n) override { return getSectionLength(n - 1); }
  // The block before section n has "exit" in its name. Without blocks: true.
  virtual bool followsExitBlock(int n);
  // True for n < 2 and without blocks; else the block before section n
  // exists and is of type 4 or 5.
  bool followsOpenBlock(int n);

  // Flat by default, because the ground of these stages comes from blocks and from
  // getProceduralHeight, which also receives the section number and the ceiling flag. StageRainbow
  // is the one stage here that overrides this.
  float getHeight(float) override { return 0.0f; }
  bool isBlockBuilt() override { return true; }
  float getSurfaceTextureScale() override { return 3.0f; }
  float getSurfaceTextureWidthScale() override { return 3.0f; }
  cocos2d::CCPoint getBlockScale() override { return cocos2d::CCPoint(0.1f, 1.0f); }
  bool usesSectionCollectables() override { return true; }
  float getCollectableHeight() override { return 1.7f; }
  bool hasSpeedZoom() override { return true; }
  bool hasTerrainSurface() override { return false; }
  bool hasOneSidedGround() override { return true; }
  bool blendsBlockEnds() override { return false; }
  bool hasCustomTerrainShading() override { return true; }
  int getEdgeFixturesPerFrame() override { return 6; }
  float getBlockSurfaceTextureScale() override { return 1.0f; }
  float getBlockSurfaceHeightOffset() override { return -0.6f; }
  int getCollectableInterval(int n) override;  // trunc(0.3 n + 5)

 protected:
  // Whether section n would be a block section when there are blocks.
  virtual bool isBlockIndex(int n) { return n > 1 && n % 2 == 0; }
  // The length of a procedural section n >= 0.
  virtual float proceduralLength(int n) = 0;
  // Block number q mod B of the list, q = (n - 1) / 2; null without blocks.
  const TerrainBlock* blockInTurn(int n);
  // A whole-number field of that block; 0 without blocks.
  int blockInTurnField(int n, int TerrainBlock::*field);
  // The block named for section n, looked up by name; null when unknown.
  const TerrainBlock* namedBlock(int n);
  bool hasBlocks();

 private:
  bool reportedNoBlocks = false;
};

// The procedural lengths of the stages whose indoor rule is followsOpenBlock:
// n = 0, then by the growing table after an open block, else 10.
struct OpenBlockLengths {
  // The constants below fill this struct by position. Swapping two of the float fields would still
  // compile and silently exchange lengths between stages, so keep the field order and the
  // initialisers in step.
  float first;
  float upToTwo;
  bool growsToSixteen;  // 5 (n + 2) up to 5, 40 below 16
  float beyond;
  float length(int n, bool open) const;
};

// A stored camera zoom that eases towards 0.4 inside wide-zoom areas and
// back up to a ceiling outside them.
class EasedZoom {
 public:
  // Three floats in a row: the compiler cannot catch a swapped downward rate, upward rate and
  // ceiling, so check the order at each construction.
  EasedZoom(float down, float up, float ceiling) : down_(down), up_(up), ceiling_(ceiling) {}
  // The zoom being eased belongs to the caller and is passed by reference, while the object itself
  // stays constant. One set of rates can therefore serve several stages without carrying state
  // from one to another.
  float step(float& zoom, bool wide, float dt) const;

 private:
  float down_;
  float up_;
  float ceiling_;
};

// Traced for open sections: n = 0 gives 60, n = 1 or 2 gives 20, n = 3 gives 5 x (3 + 2) = 25, n =
// 5 gives 35, n = 6 to 15 gives 40, and from n = 16 on 70. A later section that does not follow an
// open block gets 10 whatever its index.
inline constexpr OpenBlockLengths kBootCampLengths{60.0f, 20.0f, true, 70.0f};
inline constexpr OpenBlockLengths kRagnarokLengths{100.0f, 20.0f, true, 70.0f};
inline constexpr OpenBlockLengths kSeasonsLengths{60.0f, 20.0f, true, 50.0f};
// With the growth flag false the steps from 25 to 40 do not apply, which leaves 60, 20 and 30 as
// the open lengths.
inline constexpr OpenBlockLengths kTrickTrackLengths{60.0f, 20.0f, false, 30.0f};
inline constexpr OpenBlockLengths kJungleLengths{30.0f, 20.0f, false, 50.0f};

namespace stageformula {
// The boot-camp hills, also used by the seasons and trick-track stages.
float bootCampHills(float x);
}  // namespace stageformula

class StageNuclear : public BlockBuiltStage {
 public:
  int getStageId() override { return stage_id::kNuclear; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  // Selects 2, 4, 6 and so on, the same sections as the base rule: the smallest even number above
  // 0 is also the smallest above 1. Section 0 stays procedural, so the run starts on a hill.
  bool isBlockIndex(int n) override { return n > 0 && n % 2 == 0; }
  // Block sections are roofed, and so is a procedural section unless the block before it was an
  // exit. Without blocks the first test is false and followsExitBlock is true, so no section gets
  // a ceiling.
  bool hasSectionCeiling(int n) override { return isBlockSection(n) || !followsExitBlock(n); }
  // The conditional applies to the whole "or": section 0 and sections after an exit are 60 long,
  // and indoor connections between blocks are 10. It uses the same exit test as the ceiling, so
  // the long stretches are the open ones.
  float proceduralLength(int n) override { return n == 0 || followsExitBlock(n) ? 60.0f : 10.0f; }
  const char* getBlockFile() override { return "stage_data/nuclear.json"; }
  const char* getObjectsFile() override { return "stage_data/nuclear_objects.json"; }
  const char* getGroundTexture() override { return "terrain-nuclear"; }
  const char* getSurfaceTexture() override { return "terrain-nuclear-surface"; }
  const char* getBlockGroundTexture() override { return "terrain-ground"; }
  const char* getBlockSurfaceTexture() override { return "terrain-surface"; }
  float getBlockSurfaceTextureScale() override { return 0.5f; }
  float getBlockSurfaceHeightOffset() override { return -0.19f; }
  const char* getDoorSprite() override { return "nuclear-door"; }
  const char* getIndoorSkyTexture() override { return "sky-bg-nuclear.png"; }
  const char* getIndoorBackgroundFill() override { return "nuclear-bg-fill.png"; }
  const char* getDirtParticleFile() override { return "smoke.plist"; }
  float getGroundFriction(int) override { return 0.4f; }
  float getCollectableDensity() override { return 0.4f; }
  float getStartHeightOffset() override { return 2.0f; }
  bool hasCeiling() override { return true; }
  bool hasIndoorDoors() override { return true; }
  int getEdgeFixturesPerFrame() override { return 2; }
  int getTerrainKind() override { return 2; }
  int getGripKind() override { return 1; }
  bool isToxic() override { return true; }
  bool hasHazardLights() override { return true; }
  float getCameraZoom(float) override { return 0.85f; }
};

class StageBootCamp : public BlockBuiltStage {
 public:
  StageBootCamp();
  int getStageId() override { return stage_id::kBootCamp; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  // The first two sections are always open, since followsOpenBlock is true for n below 2. From
  // there on the ceiling depends on the type of the preceding block, not its name, and a block
  // section gets no special case as it does in StageNuclear. Without blocks the whole run is open.
  bool hasSectionCeiling(int n) override { return !followsOpenBlock(n); }
  // Both sections of a pair report the same block, because (n - 1) / 2 is an integer division: n =
  // 3 and n = 4 both give 1. With three blocks loaded, n = 7 gives 3, which wraps to block 0. With
  // no blocks the kind is 0, so 0 cannot be told apart from a block whose type is 0. The member
  // pointer lets one helper read different fields.
  int getSectionKind(int n) override { return blockInTurnField(n, &TerrainBlock::type); }
  // Passes the same test that hasSectionCeiling negates, so the growing lengths go to sections
  // without a ceiling and the fixed 10 to those with one. Section 0 takes its own length before
  // the test matters.
  float proceduralLength(int n) override { return kBootCampLengths.length(n, followsOpenBlock(n)); }
  const char* getBlockFile() override { return "stage_data/bootcamp.json"; }
  const char* getObjectsFile() override { return "stage_data/bootcamp_objects.json"; }
  const char* getGroundTexture() override { return "terrain-bootcamp"; }
  const char* getSurfaceTexture() override { return "terrain-bootcamp-surface"; }
  const char* getBlockGroundTexture() override { return "terrain-bootcamp-outdoor"; }
  const char* getBlockSurfaceTexture() override { return "terrain-forest-surface"; }
  const char* getSkyTexture() override { return "sky-bg-bootcamp"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.45f; }
  float getCollectableDensity() override { return 0.4f; }
  float getStartHeightOffset() override { return 0.5f; }
  bool hasCeilingBlocks() override { return true; }
  const char* getLiquidTexture() override { return "bootcamp-mud"; }
  bool hasParallax() override { return true; }
  bool isParallaxPanorama() override { return true; }
  const char* getParallaxTexture() override { return "bootcamp-bg"; }
  int getParallaxCount() override { return 1; }
  float getParallaxSpeed() override { return 2.0f; }
  bool hasParallaxShading() override { return false; }
  float getCameraZoom(float) override { return 0.85f; }
};

class StageRagnarok : public BlockBuiltStage {
 public:
  StageRagnarok();
  // The hill function of the shifted coordinate x' = x + 10.
  static float heightCore(float shiftedX);

  int getStageId() override { return stage_id::kRagnarok; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  bool hasSectionCeiling(int n) override { return !followsOpenBlock(n); }
  int getSectionKind(int n) override { return blockInTurnField(n, &TerrainBlock::type); }
  // Reads the same block as getSectionKind, only a different field, so kind and surface variant of
  // a section always describe one block. Without blocks the variant is 0.
  int getSectionVariant(int n) override { return blockInTurnField(n, &TerrainBlock::surfaceTextureId); }
  float proceduralLength(int n) override { return kRagnarokLengths.length(n, followsOpenBlock(n)); }
  const char* getBlockFile() override { return "stage_data/ragnarok.json"; }
  const char* getGroundTexture() override { return "terrain-bootcamp"; }
  const char* getSurfaceTexture() override { return "terrain-troll-fur"; }
  const char* getSurfaceTextureVariant(int variant) override;
  float getBlockSurfaceTextureScaleFor(int variant) override;
  float getBlockSurfaceHeightOffsetFor(int variant) override;
  const char* getBlockGroundTexture() override { return "terrain-bootcamp-outdoor"; }
  const char* getBlockSurfaceTexture() override { return "terrain-forest-surface"; }
  float getBlockSurfaceTextureScale() override { return 0.5f; }
  float getBlockSurfaceHeightOffset() override { return -0.19f; }
  const char* getSkyTexture() override { return "sky-bg-ragnarok"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.45f; }
  float getCollectableDensity() override { return 0.2f; }
  float getCollectableLookahead() override { return 100.0f; }
  // Switches off the shared default of true, and this stage also replaces the collectable
  // interval, density and lookahead. Treat these as one group when tuning pickups.
  bool usesSectionCollectables() override { return false; }
  float getStartHeightOffset() override { return 1.0f; }
  int getPickupMotion() override { return 1; }
  int getCollectableInterval(int n) override;
  bool hasCeilingBlocks() override { return true; }
  const char* getLiquidTexture() override { return "water"; }
  const char* getMusicFile() override { return "audio/trollchorus.ogg"; }
  float getMusicVolume() override { return 1.0f; }
  const char* getAmbientSound() override { return "audio/trollhorn.ogg"; }
  int hasNoFuel() override { return 1; }
  int getGameMode() override { return 1; }
  float getCameraZoom(float dt) override;
  // Only stores the flag and moves nothing itself; this stage's getCameraZoom takes the elapsed
  // time, unlike the stages here that answer a fixed zoom.
  void setWideZoom(bool on) override { wideZoom = on; }
};

class StageFactory : public BlockBuiltStage {
 public:
  int getStageId() override { return stage_id::kFactory; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  // Selects 1, 4, 6, 8 and so on, so sections 2 and 3 are two procedural sections in a row. The
  // turn order still fits: section 1 gives block 0 and section 4 gives (4 - 1) / 2 = 1, so no
  // block is skipped after the early start.
  bool isBlockIndex(int n) override { return n == 1 || (n >= 3 && n % 2 == 0); }
  bool hasSectionCeiling(int n) override { return isBlockSection(n) || !followsExitBlock(n); }
  // Sections below 1 have no block before them and count as following an exit, which keeps section
  // 0 free of a ceiling. The qualified call reaches the base rule; an unqualified one would call
  // this override again without end.
  bool followsExitBlock(int n) override { return n < 1 || BlockBuiltStage::followsExitBlock(n); }
  float proceduralLength(int n) override;
  const char* getBlockFile() override { return "stage_data/factory.json"; }
  const char* getObjectsFile() override { return "stage_data/factory_objects.json"; }
  const char* getGroundTexture() override { return "terrain-factory"; }
  const char* getSurfaceTexture() override { return "terrain-factory-surface"; }
  // By the remote setting "xmas_mode", read at every call.
  const char* getBlockGroundTexture() override;
  const char* getBlockSurfaceTexture() override;
  const char* getDoorSprite() override { return "factory-door"; }
  const char* getIndoorSkyTexture() override { return "sky-bg-bootcamp.png"; }
  const char* getIndoorBackgroundFill() override { return "factory-bg-fill.png"; }
  const char* getDirtParticleFile() override { return "smoke.plist"; }
  float getGroundFriction(int) override { return 0.4f; }
  float getCollectableDensity() override { return 0.4f; }
  float getStartHeightOffset() override { return 2.0f; }
  bool hasCeiling() override { return true; }
  bool hasIndoorDoors() override { return true; }
  int getEdgeFixturesPerFrame() override { return 2; }
  bool hasConveyorBelts() override { return true; }
  bool isCorrosive() override { return true; }
  int getTerrainKind() override { return 2; }
  int getGripKind() override { return 1; }
  float getCameraZoom(float) override { return 0.7f; }
  float spareFloatA() override { return 140.0f; }
};

class StageSeasons : public BlockBuiltStage {
 public:
  // The numbers are part of the data format: seasonOf returns the row of a block mod 4 and passes
  // it straight to the tables, so row 6 gives 2, autumn. Renumbering the seasons would change the
  // look of existing block files.
  enum Season { kSpring = 0, kSummer = 1, kAutumn = 2, kWinter = 3 };

  StageSeasons();
  // The per-season tables. A season outside 0..3 answers spring.
  static const char* surfaceTextureFor(int season);
  static const char* groundTextureFor(int season);
  static const char* blockGroundTextureFor(int season);
  static const char* swapSkyTextureFor(int season);
  static const char* sceneryTextureFor(int season, int which);
  static int sectionSeasonFor(int season);
  static cocos2d::ccColor4F blockGroundTintFor(int season);
  static cocos2d::ccColor4F blockSurfaceTintFor(int season);

  // The "row" of the block named for section n, mod 4; spring without a
  // block or for a negative row.
  int seasonOf(int n);

  int getStageId() override { return stage_id::kSeasons; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  // This and the other per-section answers below derive the season from seasonOf(n) at each call
  // and keep no copy. Ground, surface, sky, scenery and tints of one section therefore agree,
  // provided a new per-section answer goes through seasonOf as well. Procedural and block surfaces
  // share one table.
  const char* getSurfaceTextureAt(int n) override { return surfaceTextureFor(seasonOf(n)); }
  const char* getBlockSurfaceTextureAt(int n) override { return surfaceTextureFor(seasonOf(n)); }
  const char* getGroundTextureAt(int n) override { return groundTextureFor(seasonOf(n)); }
  const char* getBlockGroundTextureAt(int n) override { return blockGroundTextureFor(seasonOf(n)); }
  const char* getSwapSkyTexture(int n) override { return swapSkyTextureFor(seasonOf(n)); }
  const char* getSceneryTexture(int n, int which) override { return sceneryTextureFor(seasonOf(n), which); }
  int getSectionSeason(int n) override { return sectionSeasonFor(seasonOf(n)); }
  cocos2d::ccColor4F getBlockGroundTint(int n) override { return blockGroundTintFor(seasonOf(n)); }
  cocos2d::ccColor4F getBlockSurfaceTint(int n) override { return blockSurfaceTintFor(seasonOf(n)); }
  bool hasSectionCeiling(int n) override { return !followsOpenBlock(n); }
  int getSectionKind(int n) override { return blockInTurnField(n, &TerrainBlock::type); }
  float proceduralLength(int n) override { return kSeasonsLengths.length(n, followsOpenBlock(n)); }
  int getCollectableInterval(int n) override;
  const char* getBlockFile() override { return "stage_data/seasons.json"; }
  const char* getObjectsFile() override { return "stage_data/bootcamp_objects.json"; }
  // The answers without a section number have no block to ask, so they use spring, the same season
  // seasonOf falls back to when a section has no block.
  const char* getGroundTexture() override { return groundTextureFor(kSpring); }
  const char* getSurfaceTexture() override { return surfaceTextureFor(kSpring); }
  const char* getBlockGroundTexture() override { return groundTextureFor(kSpring); }
  const char* getBlockSurfaceTexture() override { return surfaceTextureFor(kSpring); }
  const char* getSkyTexture() override { return swapSkyTextureFor(kSpring); }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.45f; }
  float getCollectableDensity() override { return 0.4f; }
  float getStartHeightOffset() override { return 0.5f; }
  bool hasCeilingBlocks() override { return true; }
  bool hasBackgroundSwapper() override { return true; }
  float getBackgroundSwapDistance() override { return 60.0f; }
  int getSeasonYearLength() override { return 20; }
  float getCameraZoom(float) override { return 0.85f; }
};

// Alternates two hill functions between consecutive procedural sections.
class StageTrickTrack : public BlockBuiltStage {
 public:
  StageTrickTrack();
  int getStageId() override { return stage_id::kTrickTrack; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  bool hasSectionCeiling(int n) override { return !followsOpenBlock(n); }
  int getSectionKind(int n) override { return blockInTurnField(n, &TerrainBlock::type); }
  float proceduralLength(int n) override { return kTrickTrackLengths.length(n, followsOpenBlock(n)); }
  const char* getBlockFile() override { return "stage_data/tricktrack.json"; }
  const char* getObjectsFile() override { return "stage_data/tricktrack_objects.json"; }
  const char* getGroundTexture() override { return "terrain-arena"; }
  const char* getSurfaceTexture() override { return "terrain-arena-surface"; }
  const char* getBlockGroundTexture() override { return "terrain-arena"; }
  const char* getBlockSurfaceTexture() override { return "terrain-arena-surface"; }
  const char* getSkyTexture() override { return "sky-bg-arena"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.45f; }
  float getCollectableDensity() override { return 0.4f; }
  float getStartHeightOffset() override { return 0.5f; }
  bool hasCeilingBlocks() override { return true; }
  bool hasHotGround() override { return true; }
  float getCameraZoom(float dt) override;
  void setWideZoom(bool on) override { wideZoom = on; }

  // Both members start at 0 for a new stage object and belong to that object, so an object used
  // for a second run keeps their values until something assigns them.
  int lastSection = 0;
  int sectionChanges = 0;
};

class StageJungle : public BlockBuiltStage {
 public:
  StageJungle();
  int getStageId() override { return stage_id::kJungle; }
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  bool hasSectionCeiling(int n) override { return !followsOpenBlock(n); }
  int getSectionKind(int n) override { return blockInTurnField(n, &TerrainBlock::type); }
  float proceduralLength(int n) override { return kJungleLengths.length(n, followsOpenBlock(n)); }
  const char* getBlockFile() override { return "stage_data/jungle.json"; }
  const char* getObjectsFile() override { return "stage_data/jungle_objects.json"; }
  const char* getGroundTexture() override { return "terrain-jungle-ground"; }
  const char* getSurfaceTexture() override { return "terrain-jungle-surface"; }
  const char* getBlockGroundTexture() override { return "terrain-jungle-ground"; }
  const char* getBlockSurfaceTexture() override { return "terrain-jungle-surface"; }
  const char* getSkyTexture() override { return "sky-bg-jungle"; }
  const char* getDirtParticleFile() override { return "dirt-grayscale.plist"; }
  float getGroundFriction(int) override { return 0.45f; }
  float getCollectableDensity() override { return 0.2f; }
  float getStartHeightOffset() override { return 0.5f; }
  bool hasSpeedZoom() override { return false; }
  bool hasCeilingBlocks() override { return true; }
  bool hasHotGround() override { return true; }
  // The section number is ignored: a positive selector gives the tree, and 0 or a negative one the
  // background plants. Other values never give a null name.
  const char* getSceneryTexture(int, int which) override {
    return which > 0 ? "jungle-tree" : "jungle-bg";
  }
  bool hasSectionScenery() override { return true; }
  // Plants, and now and then a tree, behind and before the road of an open
  // stretch (and the road sign of the first); drawn with gameRand.
  std::vector<cocos2d::CCSprite*> buildSectionScenery(cocos2d::CCPoint p, float drop, bool ceilingOff,
                                                      int section) override;
  float getCameraZoom(float dt) override;
  void setWideZoom(bool on) override { wideZoom = on; }

  int lastSection = 0;
  int sectionChanges = 0;
};

class StageRainbow : public BlockBuiltStage {
 public:
  StageRainbow();
  int getStageId() override { return stage_id::kRainbow; }
  // The base answer is a flat 0, so this stage also gives a ground height to callers that know
  // only x and no section.
  float getHeight(float x) override;
  float getProceduralHeight(float x, bool ceilingOff, int section) override;
  const char* getSectionBlockName(int index) override;
  bool isBlockIndex(int n) override { return n > 0 && n % 2 == 0; }
  // Depends on neither the index nor the neighbouring block, so unlike the other stages whose
  // length rule is written here it has the same length with and without blocks.
  float proceduralLength(int) override { return 30.0f; }
  const char* getBlockFile() override { return "stage_data/rainbow.json"; }
  const char* getGroundTexture() override { return "terrain-rainbow"; }
  const char* getSurfaceTexture() override { return "terrain-rainbow-surface"; }
  float getBlockSurfaceTextureScale() override { return 0.5f; }
  float getBlockSurfaceHeightOffset() override { return -0.19f; }
  cocos2d::CCPoint getBlockScale() override { return cocos2d::CCPoint(0.3f, 1.0f); }
  const char* getSkyTexture() override { return "sky-bg-rainbow"; }
  const char* getDirtParticleFile() override { return "dirt-star.plist"; }
  float getGroundFriction(int) override { return 0.2f; }
  float getCollectableDensity() override { return 1.5f; }
  float getStartHeightOffset() override { return 2.0f; }
  // The floor follows the track as the section origin moves.
  bool hasFloorFunction() override { return true; }
  // Ignores x and stays 50 below the current section origin: with the origin at y = 12 the floor
  // is at -38. The answer changes whenever the origin moves, so a stored floor height goes stale
  // at the next section.
  float getFloorHeight(float) override { return getSectionOrigin().y - 50.0f; }
  // This and the next two answers reverse the shared defaults; one-sided ground, unblended block
  // ends and custom shading are what the other stages inherit.
  bool hasOneSidedGround() override { return false; }
  bool blendsBlockEnds() override { return true; }
  bool hasCustomTerrainShading() override { return false; }
  int getEdgeFixturesPerFrame() override { return 4; }
  bool hasPlanet() override { return true; }
  bool hasSun() override { return true; }
  int getTerrainKind() override { return 1; }
  int getGripKind() override { return 1; }
  float getCameraZoom(float) override { return 0.85f; }

  // Holds bare pointers, so the vector does not keep the characters alive. Whatever owns the names
  // must outlive these entries, and reloading or freeing that storage calls for refilling the
  // vector first.
  std::vector<const char*> blockNames;
};
