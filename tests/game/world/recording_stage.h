/*
 * Turns each call on a Stage into a line of text and pairs such lines with the calls that should
 * produce them. A test puts a RecordingStage inside the stage under test, runs a ForwardedCall on
 * the outer one, and compares the last entry of `calls` with `expected`. The two halves are tied
 * by exact text: name, parentheses, a comma and a space between arguments. A change to how a
 * method writes its line therefore needs the same change in its table row. Nothing here empties
 * `calls`, so a test that reuses a recorder has to allow for older entries.
 */
#pragma once
// A stage that answers every question with a fixed value and records each
// call with its arguments: the inner stage of the challenge's forwarding
// test. Regenerate with the Stage interface when it grows.
#include <functional>
#include <string>
#include <vector>

#include "world/Stage.h"

namespace world_test {

// Coordinates are cut toward zero, so (12.7, -3.9) becomes "(12,-3)" and points that differ only
// in their fractions read the same. Whole numbers keep the text exact. There is no space after the
// comma, unlike between the arguments of a call.
inline std::string point(const cocos2d::CCPoint& p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

// Only null or not null is recorded, because an address changes from run to run and could not be
// written into an expected text.
inline std::string pointer(const void* p) { return p ? "ptr" : "null"; }

// Answers depend on the return type alone: 1234.5 for float, 4321 for int, true for bool,
// "recorded" for text, and fixed points, sizes and colours. They show that an answer came from
// this stage, while the entry in `calls` shows which method gave it. Each method records before it
// returns and keeps no other state. `override` makes the compiler reject a method whose signature
// no longer matches Stage.
class RecordingStage : public Stage {
 public:
  // One entry per call, oldest first. Callers read and clear it directly; the methods only append.
  std::vector<std::string> calls;

  // The seed is written as unsigned, so the largest 32-bit value appears as 4294967295 and not as
  // -1. There is nothing to return, and later answers do not depend on the seed.
  void setSeed(unsigned seed) override { calls.push_back(std::string("setSeed(") + std::to_string(seed) + ")");  }
  // The arguments appear in declaration order, with the flag as a word: x 2.5, false and section 4
  // give "getProceduralHeight(2.500000, false, 4)".
  float getProceduralHeight(float x, bool ceilingOff, int section) override { calls.push_back(std::string("getProceduralHeight(") + std::to_string(x) + ", " + std::string(ceilingOff ? "true" : "false") + ", " + std::to_string(section) + ")"); return 1234.5f; }
  // std::to_string writes a float with six decimals, so 2.5 becomes "2.500000". Differences below
  // that precision vanish from the text, and the expected texts must carry the zeros.
  float getHeight(float x) override { calls.push_back(std::string("getHeight(") + std::to_string(x) + ")"); return 1234.5f; }
  // The index is a float here, as in the pit and loop gaps below, so index 3 is recorded as
  // "3.000000" and not as "3".
  float getBridgeGap(float index) override { calls.push_back(std::string("getBridgeGap(") + std::to_string(index) + ")"); return 1234.5f; }
  float getPitGap(float index) override { calls.push_back(std::string("getPitGap(") + std::to_string(index) + ")"); return 1234.5f; }
  float getLoopGap(float index) override { calls.push_back(std::string("getLoopGap(") + std::to_string(index) + ")"); return 1234.5f; }
  // From here the building questions take an int index, recorded without decimals. A fraction
  // would already be cut off by the conversion at the call: 2.9 arrives as 2.
  int getBuildingGap(int index) override { calls.push_back(std::string("getBuildingGap(") + std::to_string(index) + ")"); return 4321; }
  int getBuildingSize(int index) override { calls.push_back(std::string("getBuildingSize(") + std::to_string(index) + ")"); return 4321; }
  int getBuildingHeight(int index) override { calls.push_back(std::string("getBuildingHeight(") + std::to_string(index) + ")"); return 4321; }
  // The answer is a string literal, so the pointer stays valid even after this stage is destroyed,
  // and the caller must not free it.
  const char* getBuildingSprite(int index) override { calls.push_back(std::string("getBuildingSprite(") + std::to_string(index) + ")"); return "recorded"; }
  // The version with a section and the one without have separate names in the record. An outer
  // stage that answers one by asking the other is found out: "getGroundTextureAt(3)" is not
  // "getGroundTexture()".
  const char* getGroundTextureAt(int section) override { calls.push_back(std::string("getGroundTextureAt(") + std::to_string(section) + ")"); return "recorded"; }
  // A method without arguments puts an empty text between the parentheses, which gives
  // "getGroundTexture()". This keeps all lines in the same form.
  const char* getGroundTexture() override { calls.push_back(std::string("getGroundTexture(") + "" + ")"); return "recorded"; }
  const char* getSurfaceTextureAt(int section) override { calls.push_back(std::string("getSurfaceTextureAt(") + std::to_string(section) + ")"); return "recorded"; }
  const char* getSurfaceTexture() override { calls.push_back(std::string("getSurfaceTexture(") + "" + ")"); return "recorded"; }
  // The variant is a number of its own and not a section, though both are written alike; only the
  // method name tells them apart in the record.
  const char* getSurfaceTextureVariant(int variant) override { calls.push_back(std::string("getSurfaceTextureVariant(") + std::to_string(variant) + ")"); return "recorded"; }
  float getSurfaceTextureScale() override { calls.push_back(std::string("getSurfaceTextureScale(") + "" + ")"); return 1234.5f; }
  float getSurfaceTextureWidthScale() override { calls.push_back(std::string("getSurfaceTextureWidthScale(") + "" + ")"); return 1234.5f; }
  const char* getCeilingGroundTexture() override { calls.push_back(std::string("getCeilingGroundTexture(") + "" + ")"); return "recorded"; }
  const char* getCeilingSurfaceTexture() override { calls.push_back(std::string("getCeilingSurfaceTexture(") + "" + ")"); return "recorded"; }
  const char* getBlockGroundTextureAt(int section) override { calls.push_back(std::string("getBlockGroundTextureAt(") + std::to_string(section) + ")"); return "recorded"; }
  const char* getBlockGroundTexture() override { calls.push_back(std::string("getBlockGroundTexture(") + "" + ")"); return "recorded"; }
  const char* getBlockSurfaceTextureAt(int section) override { calls.push_back(std::string("getBlockSurfaceTextureAt(") + std::to_string(section) + ")"); return "recorded"; }
  const char* getBlockSurfaceTexture() override { calls.push_back(std::string("getBlockSurfaceTexture(") + "" + ")"); return "recorded"; }
  // The four channels differ, so a mixed-up order would show in the answer. All four values are
  // exact in binary and can be compared without a tolerance.
  cocos2d::ccColor4F getBlockGroundTint(int section) override { calls.push_back(std::string("getBlockGroundTint(") + std::to_string(section) + ")"); return {0.25f, 0.5f, 0.75f, 1.0f}; }
  // Gives the same colour as the ground tint, so only the recorded name tells which of the two was
  // asked.
  cocos2d::ccColor4F getBlockSurfaceTint(int section) override { calls.push_back(std::string("getBlockSurfaceTint(") + std::to_string(section) + ")"); return {0.25f, 0.5f, 0.75f, 1.0f}; }
  const char* getDoorSprite() override { calls.push_back(std::string("getDoorSprite(") + "" + ")"); return "recorded"; }
  const char* getIndoorSkyTexture() override { calls.push_back(std::string("getIndoorSkyTexture(") + "" + ")"); return "recorded"; }
  float getBlockSurfaceTextureScale() override { calls.push_back(std::string("getBlockSurfaceTextureScale(") + "" + ")"); return 1234.5f; }
  float getBlockSurfaceHeightOffset() override { calls.push_back(std::string("getBlockSurfaceHeightOffset(") + "" + ")"); return 1234.5f; }
  // The variant versions record under names ending in "For", so they cannot be mistaken for the
  // plain scale and offset above, which take no argument.
  float getBlockSurfaceTextureScaleFor(int variant) override { calls.push_back(std::string("getBlockSurfaceTextureScaleFor(") + std::to_string(variant) + ")"); return 1234.5f; }
  float getBlockSurfaceHeightOffsetFor(int variant) override { calls.push_back(std::string("getBlockSurfaceHeightOffsetFor(") + std::to_string(variant) + ")"); return 1234.5f; }
  const char* getSwapSkyTexture(int section) override { calls.push_back(std::string("getSwapSkyTexture(") + std::to_string(section) + ")"); return "recorded"; }
  const char* getSkyImageTexture() override { calls.push_back(std::string("getSkyImageTexture(") + "" + ")"); return "recorded"; }
  const char* getSkyTexture() override { calls.push_back(std::string("getSkyTexture(") + "" + ")"); return "recorded"; }
  // Width and height differ from each other and from the (7, 8) used for points, so a swapped or
  // misplaced answer can be recognised.
  cocos2d::CCSize getSkyImageSize() override { calls.push_back(std::string("getSkyImageSize(") + "" + ")"); return cocos2d::CCSize(9, 10); }
  // True like the other yes-or-no answers here, whatever the Stage default may be; a test that
  // needs false has to derive from this class and override it.
  bool hasChallengeHook() override { calls.push_back(std::string("hasChallengeHook(") + "" + ")"); return true; }
  float getSkyScrollFactor() override { calls.push_back(std::string("getSkyScrollFactor(") + "" + ")"); return 1234.5f; }
  const char* getIndoorBackgroundFill() override { calls.push_back(std::string("getIndoorBackgroundFill(") + "" + ")"); return "recorded"; }
  float spareFloatA() override { calls.push_back(std::string("spareFloatA(") + "" + ")"); return 1234.5f; }
  const char* getDirtParticleFile() override { calls.push_back(std::string("getDirtParticleFile(") + "" + ")"); return "recorded"; }
  // The layer is an int and does not influence the answer: every layer gets 1234.5, a marker value
  // and not a usable friction.
  float getGroundFriction(int layer) override { calls.push_back(std::string("getGroundFriction(") + std::to_string(layer) + ")"); return 1234.5f; }
  float getCollectableDensity() override { calls.push_back(std::string("getCollectableDensity(") + "" + ")"); return 1234.5f; }
  float getCollectableProbe() override { calls.push_back(std::string("getCollectableProbe(") + "" + ")"); return 1234.5f; }
  float getCollectableLookahead() override { calls.push_back(std::string("getCollectableLookahead(") + "" + ")"); return 1234.5f; }
  float getFirstCollectableOffset() override { calls.push_back(std::string("getFirstCollectableOffset(") + "" + ")"); return 1234.5f; }
  bool usesSectionCollectables() override { calls.push_back(std::string("usesSectionCollectables(") + "" + ")"); return true; }
  float getStartHeightOffset() override { calls.push_back(std::string("getStartHeightOffset(") + "" + ")"); return 1234.5f; }
  int getPickupMotion() override { calls.push_back(std::string("getPickupMotion(") + "" + ")"); return 4321; }
  float getSurfaceHeightOffset() override { calls.push_back(std::string("getSurfaceHeightOffset(") + "" + ")"); return 1234.5f; }
  // `n` is written as it came, negative values included, and the answer stays 4321 for each of
  // them.
  int getCollectableInterval(int n) override { calls.push_back(std::string("getCollectableInterval(") + std::to_string(n) + ")"); return 4321; }
  // Both limits are recorded in the order given, without sorting or checking: (2, 1) gives
  // "setCameraZoomRange(2.000000, 1.000000)". The range is not kept, so getCameraZoom does not
  // follow it.
  void setCameraZoomRange(float minZoom, float maxZoom) override { calls.push_back(std::string("setCameraZoomRange(") + std::to_string(minZoom) + ", " + std::to_string(maxZoom) + ")");  }
  // The time step is only recorded. Repeated calls do not ease toward anything, they return 1234.5
  // each time.
  float getCameraZoom(float dt) override { calls.push_back(std::string("getCameraZoom(") + std::to_string(dt) + ")"); return 1234.5f; }
  // `x` goes into the record but not into the answer, which is (7, 8) for any position.
  cocos2d::CCPoint getCameraOffset(float x) override { calls.push_back(std::string("getCameraOffset(") + std::to_string(x) + ")"); return cocos2d::CCPoint(7, 8); }
  // The switch is recorded and not stored.
  void setWideZoom(bool on) override { calls.push_back(std::string("setWideZoom(") + std::string(on ? "true" : "false") + ")");  }
  // Stays true even after setWideZoom(false), so a test about the switch has to look at `calls`
  // and not at this answer.
  bool isWideZoom() override { calls.push_back(std::string("isWideZoom(") + "" + ")"); return true; }
  float getWideZoomFactor() override { calls.push_back(std::string("getWideZoomFactor(") + "" + ")"); return 1234.5f; }
  bool hasSpeedZoom() override { calls.push_back(std::string("hasSpeedZoom(") + "" + ")"); return true; }
  bool hasDriverLight() override { calls.push_back(std::string("hasDriverLight(") + "" + ")"); return true; }
  bool hasHeadlights() override { calls.push_back(std::string("hasHeadlights(") + "" + ")"); return true; }
  bool hasCeiling() override { calls.push_back(std::string("hasCeiling(") + "" + ")"); return true; }
  bool hasCeilingBlocks() override { calls.push_back(std::string("hasCeilingBlocks(") + "" + ")"); return true; }
  bool hasTrees() override { calls.push_back(std::string("hasTrees(") + "" + ")"); return true; }
  float getTreeScale() override { calls.push_back(std::string("getTreeScale(") + "" + ")"); return 1234.5f; }
  float getFirstTreeOffset() override { calls.push_back(std::string("getFirstTreeOffset(") + "" + ")"); return 1234.5f; }
  int getTreeGroupSize(int group) override { calls.push_back(std::string("getTreeGroupSize(") + std::to_string(group) + ")"); return 4321; }
  // The mixed types help to catch swapped arguments: 2.5 and 3 are recorded as "2.500000, 3",
  // while the reverse order would arrive as "3.000000, 2".
  float getTreeGap(float x, int group) override { calls.push_back(std::string("getTreeGap(") + std::to_string(x) + ", " + std::to_string(group) + ")"); return 1234.5f; }
  int getTreeKind() override { calls.push_back(std::string("getTreeKind(") + "" + ")"); return 4321; }
  bool hasPackages() override { calls.push_back(std::string("hasPackages(") + "" + ")"); return true; }
  bool hasIceShards() override { calls.push_back(std::string("hasIceShards(") + "" + ")"); return true; }
  // Answers 1234.5 at every x, the same as getHeight and getFloorHeight, so this stage has no
  // usable space between floor and ceiling.
  float getCeilingHeight(float x) override { calls.push_back(std::string("getCeilingHeight(") + std::to_string(x) + ")"); return 1234.5f; }
  float getCeilingSurfaceHeightOffset() override { calls.push_back(std::string("getCeilingSurfaceHeightOffset(") + "" + ")"); return 1234.5f; }
  float getCeilingSurfaceTextureScale() override { calls.push_back(std::string("getCeilingSurfaceTextureScale(") + "" + ")"); return 1234.5f; }
  float getCeilingSurfaceTextureWidthScale() override { calls.push_back(std::string("getCeilingSurfaceTextureWidthScale(") + "" + ")"); return 1234.5f; }
  float getCollectableHeight() override { calls.push_back(std::string("getCollectableHeight(") + "" + ")"); return 1234.5f; }
  float getCollectableExtraHeight() override { calls.push_back(std::string("getCollectableExtraHeight(") + "" + ")"); return 1234.5f; }
  float getSpeedScale() override { calls.push_back(std::string("getSpeedScale(") + "" + ")"); return 1234.5f; }
  // Recorded apart from getGravityScale below. The table has a row for the scale and none for this
  // one.
  float getGravity() override { calls.push_back(std::string("getGravity(") + "" + ")"); return 1234.5f; }
  float getGravityScale() override { calls.push_back(std::string("getGravityScale(") + "" + ")"); return 1234.5f; }
  int getLiquidKind() override { calls.push_back(std::string("getLiquidKind(") + "" + ")"); return 4321; }
  const char* getLiquidTexture() override { calls.push_back(std::string("getLiquidTexture(") + "" + ")"); return "recorded"; }
  int getClimate() override { calls.push_back(std::string("getClimate(") + "" + ")"); return 4321; }
  bool hasCollectables() override { calls.push_back(std::string("hasCollectables(") + "" + ")"); return true; }
  bool hasFloorFunction() override { calls.push_back(std::string("hasFloorFunction(") + "" + ")"); return true; }
  // Can be asked whatever hasFloorFunction said; the two are separate entries and neither call
  // triggers the other.
  float getFloorHeight(float x) override { calls.push_back(std::string("getFloorHeight(") + std::to_string(x) + ")"); return 1234.5f; }
  bool hasPits() override { calls.push_back(std::string("hasPits(") + "" + ")"); return true; }
  bool hasBridges() override { calls.push_back(std::string("hasBridges(") + "" + ")"); return true; }
  bool hasLoops() override { calls.push_back(std::string("hasLoops(") + "" + ")"); return true; }
  bool hasBuildings() override { calls.push_back(std::string("hasBuildings(") + "" + ")"); return true; }
  bool hasTerrainSurface() override { calls.push_back(std::string("hasTerrainSurface(") + "" + ")"); return true; }
  bool hasIndoorDoors() override { calls.push_back(std::string("hasIndoorDoors(") + "" + ")"); return true; }
  bool hasSectionScenery() override { calls.push_back(std::string("hasSectionScenery(") + "" + ")"); return true; }
  // The list is always empty: no sprite is created and the caller has nothing to add or release.
  // Point (1, 2), drop 2.5, true and section 3 give "buildSectionScenery((1,2), 2.500000, true,
  // 3)", with the point in its own parentheses.
  std::vector<cocos2d::CCSprite*> buildSectionScenery(cocos2d::CCPoint p, float drop, bool ceilingOff, int section) override { calls.push_back(std::string("buildSectionScenery(") + point(p) + ", " + std::to_string(drop) + ", " + std::string(ceilingOff ? "true" : "false") + ", " + std::to_string(section) + ")"); return {}; }
  // True for every section, with no range check, so a negative section gets the same answer and is
  // recorded with its sign.
  bool hasSectionCeiling(int section) override { calls.push_back(std::string("hasSectionCeiling(") + std::to_string(section) + ")"); return true; }
  bool hasOneSidedGround() override { calls.push_back(std::string("hasOneSidedGround(") + "" + ")"); return true; }
  // A scale given as a point, one factor per axis. The two differ, so swapped axes would show.
  cocos2d::CCPoint getBlockScale() override { calls.push_back(std::string("getBlockScale(") + "" + ")"); return cocos2d::CCPoint(7, 8); }
  const char* getObjectsFile() override { calls.push_back(std::string("getObjectsFile(") + "" + ")"); return "recorded"; }
  bool isBlockBuilt() override { calls.push_back(std::string("isBlockBuilt(") + "" + ")"); return true; }
  bool blendsBlockEnds() override { calls.push_back(std::string("blendsBlockEnds(") + "" + ")"); return true; }
  // The gap, the length and the start of a section are all 1234.5 here. They do not add up to a
  // layout, so sections cannot be placed from these answers.
  float getSectionGap(int index) override { calls.push_back(std::string("getSectionGap(") + std::to_string(index) + ")"); return 1234.5f; }
  // Position first, then section: x 2.5 in section 3 gives "getSpecialObjectHeight(2.500000, 3)".
  float getSpecialObjectHeight(float x, int section) override { calls.push_back(std::string("getSpecialObjectHeight(") + std::to_string(x) + ", " + std::to_string(section) + ")"); return 1234.5f; }
  float getSectionLength(int index) override { calls.push_back(std::string("getSectionLength(") + std::to_string(index) + ")"); return 1234.5f; }
  bool isBlockSection(int section) override { calls.push_back(std::string("isBlockSection(") + std::to_string(section) + ")"); return true; }
  int getEdgeFixturesPerFrame() override { calls.push_back(std::string("getEdgeFixturesPerFrame(") + "" + ")"); return 4321; }
  bool hasCustomTerrainShading() override { calls.push_back(std::string("hasCustomTerrainShading(") + "" + ")"); return true; }
  const char* getSectionBlockName(int index) override { calls.push_back(std::string("getSectionBlockName(") + std::to_string(index) + ")"); return "recorded"; }
  const char* getBlockFile() override { calls.push_back(std::string("getBlockFile(") + "" + ")"); return "recorded"; }
  // The forward-declared or foreign types behind these pointers are never used: each pointer is
  // only tested for null, so a test can pass null for all four.
  GameComponent* createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                     cocos2d::CCPoint start, cocos2d::CCPoint end, WorldHost* content,
                                     int section) override {
    // The seven arguments are joined in declaration order. With null pointers, both points at (1,
    // 2) and section 3, the line reads "createSpecialObject(null, null, null, (1,2), (1,2), null,
    // 3)".
    calls.push_back(std::string("createSpecialObject(") + pointer(parent) + ", " + pointer(world) + ", " +
                    pointer(groundBody) + ", " + point(start) + ", " + point(end) + ", " + pointer(content) + ", " +
                    std::to_string(section) + ")");
    // No object is made and the parent is left as it was, so the caller receives nothing to own
    // and has to accept null.
    return nullptr;
  }
  int getSectionKind(int section) override { calls.push_back(std::string("getSectionKind(") + std::to_string(section) + ")"); return 4321; }
  int getSectionVariant(int section) override { calls.push_back(std::string("getSectionVariant(") + std::to_string(section) + ")"); return 4321; }
  // Two ints of the same type stand side by side, so only their values can show which is which in
  // the record: the section comes first, then `which`.
  const char* getSceneryTexture(int section, int which) override { calls.push_back(std::string("getSceneryTexture(") + std::to_string(section) + ", " + std::to_string(which) + ")"); return "recorded"; }
  // A fixed point that moveSectionOrigin does not change.
  cocos2d::CCPoint getSectionOrigin() override { calls.push_back(std::string("getSectionOrigin(") + "" + ")"); return cocos2d::CCPoint(7, 8); }
  // Only records the move. The delta passes through point(), so a step of (0.5, -0.5) is written
  // as "(0,0)"; whole steps are needed to see it in the text.
  void moveSectionOrigin(const cocos2d::CCPoint& delta) override { calls.push_back(std::string("moveSectionOrigin(") + point(delta) + ")");  }
  bool hasMoon() override { calls.push_back(std::string("hasMoon(") + "" + ")"); return true; }
  const char* getMoonTexture() override { calls.push_back(std::string("getMoonTexture(") + "" + ")"); return "recorded"; }
  float getMoonScale() override { calls.push_back(std::string("getMoonScale(") + "" + ")"); return 1234.5f; }
  bool hasPlanet() override { calls.push_back(std::string("hasPlanet(") + "" + ")"); return true; }
  bool hasSun() override { calls.push_back(std::string("hasSun(") + "" + ")"); return true; }
  bool hasClouds() override { calls.push_back(std::string("hasClouds(") + "" + ")"); return true; }
  int getCloudKind() override { calls.push_back(std::string("getCloudKind(") + "" + ")"); return 4321; }
  bool hasParallax() override { calls.push_back(std::string("hasParallax(") + "" + ")"); return true; }
  bool isParallaxPanorama() override { calls.push_back(std::string("isParallaxPanorama(") + "" + ")"); return true; }
  const char* getParallaxTexture() override { calls.push_back(std::string("getParallaxTexture(") + "" + ")"); return "recorded"; }
  int getParallaxCount() override { calls.push_back(std::string("getParallaxCount(") + "" + ")"); return 4321; }
  float getParallaxScale() override { calls.push_back(std::string("getParallaxScale(") + "" + ")"); return 1234.5f; }
  float getParallaxSpeed() override { calls.push_back(std::string("getParallaxSpeed(") + "" + ")"); return 1234.5f; }
  bool hasParallaxShading() override { calls.push_back(std::string("hasParallaxShading(") + "" + ")"); return true; }
  bool hasBackgroundSwapper() override { calls.push_back(std::string("hasBackgroundSwapper(") + "" + ")"); return true; }
  float getBackgroundSwapDistance() override { calls.push_back(std::string("getBackgroundSwapDistance(") + "" + ")"); return 1234.5f; }
  // The season is 4321 for every section, which is a marker and not a value to switch on or to
  // index a list with.
  int getSectionSeason(int section) override { calls.push_back(std::string("getSectionSeason(") + std::to_string(section) + ")"); return 4321; }
  bool hasZombieContacts() override { calls.push_back(std::string("hasZombieContacts(") + "" + ")"); return true; }
  bool hasTriggerContacts() override { calls.push_back(std::string("hasTriggerContacts(") + "" + ")"); return true; }
  bool hasConveyorBelts() override { calls.push_back(std::string("hasConveyorBelts(") + "" + ")"); return true; }
  int getSeasonYearLength() override { calls.push_back(std::string("getSeasonYearLength(") + "" + ")"); return 4321; }
  int getTerrainKind() override { calls.push_back(std::string("getTerrainKind(") + "" + ")"); return 4321; }
  int getGripKind() override { calls.push_back(std::string("getGripKind(") + "" + ")"); return 4321; }
  int getStageId() override { calls.push_back(std::string("getStageId(") + "" + ")"); return 4321; }
  bool hasHotGround() override { calls.push_back(std::string("hasHotGround(") + "" + ")"); return true; }
  bool isToxic() override { calls.push_back(std::string("isToxic(") + "" + ")"); return true; }
  bool isCorrosive() override { calls.push_back(std::string("isCorrosive(") + "" + ")"); return true; }
  bool hasHazardLights() override { calls.push_back(std::string("hasHazardLights(") + "" + ")"); return true; }
  // Not the inverse of getSectionIndexAt below: any index starts at 1234.5, and any x lies in
  // section 4321.
  float getSectionStartX(int index) override { calls.push_back(std::string("getSectionStartX(") + std::to_string(index) + ")"); return 1234.5f; }
  int getSectionIndexAt(float x) override { calls.push_back(std::string("getSectionIndexAt(") + std::to_string(x) + ")"); return 4321; }
  float getLevelValue(int n) override { calls.push_back(std::string("getLevelValue(") + std::to_string(n) + ")"); return 1234.5f; }
  const char* getMusicFile() override { calls.push_back(std::string("getMusicFile(") + "" + ")"); return "recorded"; }
  float getMusicVolume() override { calls.push_back(std::string("getMusicVolume(") + "" + ")"); return 1234.5f; }
  const char* getAmbientSound() override { calls.push_back(std::string("getAmbientSound(") + "" + ")"); return "recorded"; }
  // Building a std::string from a null pointer is undefined, so null is written as the word
  // "null". The path has no quotes around it: "x.json" gives "loadBackgroundFile(x.json)". No file
  // is opened.
  void loadBackgroundFile(const char* path) override { calls.push_back(std::string("loadBackgroundFile(") + std::string(path ? path : "null") + ")");  }
  // Returns int in spite of its yes-or-no name, so it answers 4321 like the other ints, which
  // still counts as true in a condition.
  int hasNoFuel() override { calls.push_back(std::string("hasNoFuel(") + "" + ")"); return 4321; }
  int getGameMode() override { calls.push_back(std::string("getGameMode(") + "" + ")"); return 4321; }
  bool hasJunkyardObjects() override { calls.push_back(std::string("hasJunkyardObjects(") + "" + ")"); return true; }
  // Does not return what setLayerOffset was given; the answer stays 1234.5.
  float getLayerOffset() override { calls.push_back(std::string("getLayerOffset(") + "" + ")"); return 1234.5f; }
  // The value is written to the record and then dropped. After setLayerOffset(2.5) the only trace
  // is "setLayerOffset(2.500000)".
  void setLayerOffset(float value) override { calls.push_back(std::string("setLayerOffset(") + std::to_string(value) + ")");  }
  // Not matched by real layers: getBackgroundLayer answers null for every index, inside this count
  // or not.
  int getBackgroundLayerCount() override { calls.push_back(std::string("getBackgroundLayerCount(") + "" + ")"); return 4321; }
  // Null for any index, so callers have to check the pointer before they read a layer from this
  // stage.
  const BackgroundLayer* getBackgroundLayer(int index) override { calls.push_back(std::string("getBackgroundLayer(") + std::to_string(index) + ")"); return nullptr; }
};

// One row of the forwarding check: what to do to the outer stage, and the text this must leave in
// the inner one.
struct ForwardedCall {
  // Plain text that must equal the recorded entry to the character, the six decimals of a float
  // included.
  const char* expected;  // the call the inner stage must see
  // Takes the base class, so the virtual call starts at whatever stage is passed in. Given the
  // outer stage it tests the forwarding; given a RecordingStage directly it tests only the text.
  // The answer is thrown away, so a row checks the name and the arguments but not the returned
  // value.
  std::function<void(Stage&)> call;
};

// Every operation the challenge stage hands on unchanged.
inline const std::vector<ForwardedCall>& forwardedCalls() {
  // Built once, on the first call, and shared by all later ones. The arguments follow a pattern:
  // 2.5 for float, 3 for int, true for bool, (1, 2) for a point, null for a pointer. 2.5 is exact
  // in binary and has a fraction, so a detour through int would show as "2.000000". No lambda
  // captures anything, so rows are independent and can run in any order. A new row needs the text
  // exactly as the method in RecordingStage writes it.
  static const std::vector<ForwardedCall> table = {
    {"getPitGap(2.500000)", [](Stage& s) { s.getPitGap(2.5f); }},
    {"getLoopGap(2.500000)", [](Stage& s) { s.getLoopGap(2.5f); }},
    {"getBuildingGap(3)", [](Stage& s) { s.getBuildingGap(3); }},
    {"getBuildingSize(3)", [](Stage& s) { s.getBuildingSize(3); }},
    {"getBuildingHeight(3)", [](Stage& s) { s.getBuildingHeight(3); }},
    {"getBuildingSprite(3)", [](Stage& s) { s.getBuildingSprite(3); }},
    {"getGroundTextureAt(3)", [](Stage& s) { s.getGroundTextureAt(3); }},
    {"getGroundTexture()", [](Stage& s) { s.getGroundTexture(); }},
    {"getSurfaceTextureAt(3)", [](Stage& s) { s.getSurfaceTextureAt(3); }},
    {"getSurfaceTexture()", [](Stage& s) { s.getSurfaceTexture(); }},
    {"getSurfaceTextureScale()", [](Stage& s) { s.getSurfaceTextureScale(); }},
    {"getSurfaceTextureWidthScale()", [](Stage& s) { s.getSurfaceTextureWidthScale(); }},
    {"getCeilingGroundTexture()", [](Stage& s) { s.getCeilingGroundTexture(); }},
    {"getCeilingSurfaceTexture()", [](Stage& s) { s.getCeilingSurfaceTexture(); }},
    {"getBlockGroundTextureAt(3)", [](Stage& s) { s.getBlockGroundTextureAt(3); }},
    {"getBlockGroundTexture()", [](Stage& s) { s.getBlockGroundTexture(); }},
    {"getBlockSurfaceTextureAt(3)", [](Stage& s) { s.getBlockSurfaceTextureAt(3); }},
    {"getBlockSurfaceTexture()", [](Stage& s) { s.getBlockSurfaceTexture(); }},
    {"getBlockGroundTint(3)", [](Stage& s) { s.getBlockGroundTint(3); }},
    {"getBlockSurfaceTint(3)", [](Stage& s) { s.getBlockSurfaceTint(3); }},
    {"getDoorSprite()", [](Stage& s) { s.getDoorSprite(); }},
    {"getIndoorSkyTexture()", [](Stage& s) { s.getIndoorSkyTexture(); }},
    {"getBlockSurfaceTextureScale()", [](Stage& s) { s.getBlockSurfaceTextureScale(); }},
    {"getBlockSurfaceHeightOffset()", [](Stage& s) { s.getBlockSurfaceHeightOffset(); }},
    {"getSwapSkyTexture(3)", [](Stage& s) { s.getSwapSkyTexture(3); }},
    {"getSkyImageTexture()", [](Stage& s) { s.getSkyImageTexture(); }},
    {"getSkyTexture()", [](Stage& s) { s.getSkyTexture(); }},
    {"getSkyImageSize()", [](Stage& s) { s.getSkyImageSize(); }},
    {"getSkyScrollFactor()", [](Stage& s) { s.getSkyScrollFactor(); }},
    {"getIndoorBackgroundFill()", [](Stage& s) { s.getIndoorBackgroundFill(); }},
    {"getDirtParticleFile()", [](Stage& s) { s.getDirtParticleFile(); }},
    {"getCollectableProbe()", [](Stage& s) { s.getCollectableProbe(); }},
    {"getFirstCollectableOffset()", [](Stage& s) { s.getFirstCollectableOffset(); }},
    {"usesSectionCollectables()", [](Stage& s) { s.usesSectionCollectables(); }},
    {"getStartHeightOffset()", [](Stage& s) { s.getStartHeightOffset(); }},
    {"getPickupMotion()", [](Stage& s) { s.getPickupMotion(); }},
    {"getSurfaceHeightOffset()", [](Stage& s) { s.getSurfaceHeightOffset(); }},
    {"getCollectableInterval(3)", [](Stage& s) { s.getCollectableInterval(3); }},
    {"setCameraZoomRange(2.500000, 2.500000)", [](Stage& s) { s.setCameraZoomRange(2.5f, 2.5f); }},
    {"getCameraZoom(2.500000)", [](Stage& s) { s.getCameraZoom(2.5f); }},
    {"getCameraOffset(2.500000)", [](Stage& s) { s.getCameraOffset(2.5f); }},
    {"setWideZoom(true)", [](Stage& s) { s.setWideZoom(true); }},
    {"isWideZoom()", [](Stage& s) { s.isWideZoom(); }},
    {"getWideZoomFactor()", [](Stage& s) { s.getWideZoomFactor(); }},
    {"hasSpeedZoom()", [](Stage& s) { s.hasSpeedZoom(); }},
    {"hasDriverLight()", [](Stage& s) { s.hasDriverLight(); }},
    {"hasHeadlights()", [](Stage& s) { s.hasHeadlights(); }},
    {"hasCeiling()", [](Stage& s) { s.hasCeiling(); }},
    {"hasCeilingBlocks()", [](Stage& s) { s.hasCeilingBlocks(); }},
    {"hasTrees()", [](Stage& s) { s.hasTrees(); }},
    {"getTreeScale()", [](Stage& s) { s.getTreeScale(); }},
    {"getFirstTreeOffset()", [](Stage& s) { s.getFirstTreeOffset(); }},
    {"getTreeGroupSize(3)", [](Stage& s) { s.getTreeGroupSize(3); }},
    {"getTreeGap(2.500000, 3)", [](Stage& s) { s.getTreeGap(2.5f, 3); }},
    {"getTreeKind()", [](Stage& s) { s.getTreeKind(); }},
    {"hasPackages()", [](Stage& s) { s.hasPackages(); }},
    {"hasIceShards()", [](Stage& s) { s.hasIceShards(); }},
    {"getCeilingHeight(2.500000)", [](Stage& s) { s.getCeilingHeight(2.5f); }},
    {"getCeilingSurfaceHeightOffset()", [](Stage& s) { s.getCeilingSurfaceHeightOffset(); }},
    {"getCeilingSurfaceTextureScale()", [](Stage& s) { s.getCeilingSurfaceTextureScale(); }},
    {"getCeilingSurfaceTextureWidthScale()", [](Stage& s) { s.getCeilingSurfaceTextureWidthScale(); }},
    {"getCollectableHeight()", [](Stage& s) { s.getCollectableHeight(); }},
    {"getCollectableExtraHeight()", [](Stage& s) { s.getCollectableExtraHeight(); }},
    {"getSpeedScale()", [](Stage& s) { s.getSpeedScale(); }},
    {"getGravityScale()", [](Stage& s) { s.getGravityScale(); }},
    {"getLiquidKind()", [](Stage& s) { s.getLiquidKind(); }},
    {"getLiquidTexture()", [](Stage& s) { s.getLiquidTexture(); }},
    {"getClimate()", [](Stage& s) { s.getClimate(); }},
    {"hasCollectables()", [](Stage& s) { s.hasCollectables(); }},
    {"hasFloorFunction()", [](Stage& s) { s.hasFloorFunction(); }},
    {"getFloorHeight(2.500000)", [](Stage& s) { s.getFloorHeight(2.5f); }},
    {"hasPits()", [](Stage& s) { s.hasPits(); }},
    {"hasBridges()", [](Stage& s) { s.hasBridges(); }},
    {"hasLoops()", [](Stage& s) { s.hasLoops(); }},
    {"hasBuildings()", [](Stage& s) { s.hasBuildings(); }},
    {"hasTerrainSurface()", [](Stage& s) { s.hasTerrainSurface(); }},
    {"hasIndoorDoors()", [](Stage& s) { s.hasIndoorDoors(); }},
    {"hasSectionScenery()", [](Stage& s) { s.hasSectionScenery(); }},
    {"buildSectionScenery((1,2), 2.500000, true, 3)", [](Stage& s) { s.buildSectionScenery(cocos2d::CCPoint(1, 2), 2.5f, true, 3); }},
    {"hasOneSidedGround()", [](Stage& s) { s.hasOneSidedGround(); }},
    {"getBlockScale()", [](Stage& s) { s.getBlockScale(); }},
    {"getObjectsFile()", [](Stage& s) { s.getObjectsFile(); }},
    {"isBlockBuilt()", [](Stage& s) { s.isBlockBuilt(); }},
    {"blendsBlockEnds()", [](Stage& s) { s.blendsBlockEnds(); }},
    {"getSpecialObjectHeight(2.500000, 3)", [](Stage& s) { s.getSpecialObjectHeight(2.5f, 3); }},
    {"getEdgeFixturesPerFrame()", [](Stage& s) { s.getEdgeFixturesPerFrame(); }},
    {"hasCustomTerrainShading()", [](Stage& s) { s.hasCustomTerrainShading(); }},
    {"getBlockFile()", [](Stage& s) { s.getBlockFile(); }},
    {"createSpecialObject(null, null, null, (1,2), (1,2), null, 3)", [](Stage& s) { s.createSpecialObject(nullptr, nullptr, nullptr, cocos2d::CCPoint(1, 2), cocos2d::CCPoint(1, 2), nullptr, 3); }},
    {"getSceneryTexture(3, 3)", [](Stage& s) { s.getSceneryTexture(3, 3); }},
    {"hasMoon()", [](Stage& s) { s.hasMoon(); }},
    {"getMoonTexture()", [](Stage& s) { s.getMoonTexture(); }},
    {"getMoonScale()", [](Stage& s) { s.getMoonScale(); }},
    {"hasPlanet()", [](Stage& s) { s.hasPlanet(); }},
    {"hasSun()", [](Stage& s) { s.hasSun(); }},
    {"hasClouds()", [](Stage& s) { s.hasClouds(); }},
    {"getCloudKind()", [](Stage& s) { s.getCloudKind(); }},
    {"hasParallax()", [](Stage& s) { s.hasParallax(); }},
    {"isParallaxPanorama()", [](Stage& s) { s.isParallaxPanorama(); }},
    {"getParallaxTexture()", [](Stage& s) { s.getParallaxTexture(); }},
    {"getParallaxCount()", [](Stage& s) { s.getParallaxCount(); }},
    {"getParallaxScale()", [](Stage& s) { s.getParallaxScale(); }},
    {"getParallaxSpeed()", [](Stage& s) { s.getParallaxSpeed(); }},
    {"hasParallaxShading()", [](Stage& s) { s.hasParallaxShading(); }},
    {"hasBackgroundSwapper()", [](Stage& s) { s.hasBackgroundSwapper(); }},
    {"getBackgroundSwapDistance()", [](Stage& s) { s.getBackgroundSwapDistance(); }},
    {"getSectionSeason(3)", [](Stage& s) { s.getSectionSeason(3); }},
    {"hasZombieContacts()", [](Stage& s) { s.hasZombieContacts(); }},
    {"hasTriggerContacts()", [](Stage& s) { s.hasTriggerContacts(); }},
    {"hasConveyorBelts()", [](Stage& s) { s.hasConveyorBelts(); }},
    {"getSeasonYearLength()", [](Stage& s) { s.getSeasonYearLength(); }},
    {"getTerrainKind()", [](Stage& s) { s.getTerrainKind(); }},
    {"getGripKind()", [](Stage& s) { s.getGripKind(); }},
    {"hasHotGround()", [](Stage& s) { s.hasHotGround(); }},
    {"isToxic()", [](Stage& s) { s.isToxic(); }},
    {"isCorrosive()", [](Stage& s) { s.isCorrosive(); }},
    {"hasHazardLights()", [](Stage& s) { s.hasHazardLights(); }},
    {"getLevelValue(3)", [](Stage& s) { s.getLevelValue(3); }},
    {"getMusicFile()", [](Stage& s) { s.getMusicFile(); }},
    {"getMusicVolume()", [](Stage& s) { s.getMusicVolume(); }},
    {"getAmbientSound()", [](Stage& s) { s.getAmbientSound(); }},
    {"loadBackgroundFile(x.json)", [](Stage& s) { s.loadBackgroundFile("x.json"); }},
    {"hasNoFuel()", [](Stage& s) { s.hasNoFuel(); }},
    {"getGameMode()", [](Stage& s) { s.getGameMode(); }},
    {"hasJunkyardObjects()", [](Stage& s) { s.hasJunkyardObjects(); }},
    {"getLayerOffset()", [](Stage& s) { s.getLayerOffset(); }},
    {"setLayerOffset(2.500000)", [](Stage& s) { s.setLayerOffset(2.5f); }},
    {"getBackgroundLayerCount()", [](Stage& s) { s.getBackgroundLayerCount(); }},
    {"getBackgroundLayer(3)", [](Stage& s) { s.getBackgroundLayer(3); }},
  };
  // A reference to the static table, valid until the program ends; callers can loop over it
  // without a copy and cannot change it.
  return table;
}

}  // namespace world_test
