/*
 * Gives a run one interface for asking about its stage, answered largely by constants. Seven
 * functions are pure and must be supplied by a subclass: getHeight, the plain ground and surface
 * textures, the dirt particle file, ground friction, collectable density and the stage id. Several
 * section-numbered questions fall back to the plain ones, and the section walks in Stage.cpp are
 * built on getSectionLength. The public fields carry state: setSeed fills shape,
 * loadBackgroundFile adds layers, and some base getters read their field directly.
 */
#pragma once
// A run's stage: a pure description of its ground formula, textures, shader
// values, sky and backdrops, physics values and what the streamed track holds.
// Every question is virtual; the base answers are the neutral ones and each
// stage class overrides what differs. The stage draws nothing and owns no
// engine nodes; the run's content layer creates and deletes it.
#include <vector>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "world/BackgroundLayer.h"

class GameComponent;
class PhysicsWorld;
class WorldHost;
class b2Body;
namespace cocos2d {
class CCNode;
class CCSprite;
}  // namespace cocos2d

class Stage {
 public:
  Stage() = default;
  // Virtual, so deleting through a Stage pointer also destroys a subclass's members.
  virtual ~Stage() = default;
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Seeds the seven shape values from the game's random sequence.
  virtual void setSeed(unsigned seed);
  virtual float getProceduralHeight(float x, bool ceilingOff, int section);
  virtual float getHeight(float x) = 0;
  // Here and in the pit, loop and building questions, -1 goes with hasBridges, hasPits, hasLoops
  // and hasBuildings being false; a stage that turns one of them on has the matching gap to
  // override as well.
  virtual float getBridgeGap(float index) { (void)index; return -1.0f; }
  virtual float getPitGap(float index) { (void)index; return -1.0f; }
  virtual float getLoopGap(float index) { (void)index; return -1.0f; }
  virtual int getBuildingGap(int index) { (void)index; return -1; }
  virtual int getBuildingSize(int index) { (void)index; return -1; }
  virtual int getBuildingHeight(int index) { (void)index; return -1; }
  virtual const char* getBuildingSprite(int index) { (void)index; return ""; }
  // Forwards to getGroundTexture, so a stage with one ground overrides just that and a stage with
  // several overrides this. The surface and block textures are layered the same way. The pointer
  // is raw, so the text behind it has to outlive the call, as a string literal does.
  virtual const char* getGroundTextureAt(int section) { (void)section; return getGroundTexture(); }
  virtual const char* getGroundTexture() = 0;
  virtual const char* getSurfaceTextureAt(int section) { (void)section; return getSurfaceTexture(); }
  virtual const char* getSurfaceTexture() = 0;
  // Falls back to the plain surface and not to getSurfaceTextureAt, so a per-section override does
  // not show here.
  virtual const char* getSurfaceTextureVariant(int variant) { (void)variant; return getSurfaceTexture(); }
  virtual float getSurfaceTextureScale() { return 1.0f; }
  virtual float getSurfaceTextureWidthScale() { return 0.5f; }
  virtual const char* getCeilingGroundTexture() { return ""; }
  virtual const char* getCeilingSurfaceTexture() { return ""; }
  virtual const char* getBlockGroundTextureAt(int section) { (void)section; return getBlockGroundTexture(); }
  virtual const char* getBlockGroundTexture() { return ""; }
  virtual const char* getBlockSurfaceTextureAt(int section) { (void)section; return getBlockSurfaceTexture(); }
  virtual const char* getBlockSurfaceTexture() { return ""; }
  virtual cocos2d::ccColor4F getBlockGroundTint(int section) { (void)section; return {1, 1, 1, 1}; }
  virtual cocos2d::ccColor4F getBlockSurfaceTint(int section) { (void)section; return {1, 1, 1, 1}; }
  // An absent picture comes in two forms in this class: null here, but an empty string from
  // getBuildingSprite, the ceiling and block textures and getParallaxTexture. A caller has to test
  // for the form its function uses; building a std::string from null is undefined behaviour.
  virtual const char* getDoorSprite() { return nullptr; }
  virtual const char* getIndoorSkyTexture() { return nullptr; }
  virtual float getBlockSurfaceTextureScale() { return 0.5f; }
  virtual float getBlockSurfaceHeightOffset() { return -0.19f; }
  // Answers its own constant instead of asking getBlockSurfaceTextureScale, and
  // getBlockSurfaceHeightOffsetFor does likewise. A stage that changes the plain value has to
  // override the variant one too if both are to agree.
  virtual float getBlockSurfaceTextureScaleFor(int variant) { (void)variant; return 0.5f; }
  virtual float getBlockSurfaceHeightOffsetFor(int variant) { (void)variant; return -0.19f; }
  virtual const char* getSwapSkyTexture(int section) { (void)section; return nullptr; }
  virtual const char* getSkyImageTexture() { return nullptr; }
  virtual const char* getSkyTexture() { return nullptr; }
  virtual cocos2d::CCSize getSkyImageSize() { return cocos2d::CCSize(0, 0); }
  virtual bool hasChallengeHook() { return false; }
  virtual float getSkyScrollFactor() { return 0.0f; }
  virtual const char* getIndoorBackgroundFill() { return nullptr; }
  virtual float spareFloatA() { return 70.0f; }
  virtual const char* getDirtParticleFile() = 0;
  virtual float getGroundFriction(int layer) = 0;
  virtual float getCollectableDensity() = 0;
  virtual float getCollectableProbe() { return 0.75f; }
  virtual float getCollectableLookahead() { return 40.0f; }
  virtual float getFirstCollectableOffset() { return 30.0f; }
  virtual bool usesSectionCollectables() { return false; }
  virtual float getStartHeightOffset() { return 0.0f; }
  virtual int getPickupMotion() { return 0; }
  virtual float getSurfaceHeightOffset() { return 0.0f; }
  virtual int getCollectableInterval(int n) { (void)n; return 3; }
  // Stores both limits as given, without ordering or clamping them; the base getCameraZoom does
  // not read them and answers 1.
  virtual void setCameraZoomRange(float minZoom, float maxZoom);
  virtual float getCameraZoom(float dt) { (void)dt; return 1.0f; }
  virtual cocos2d::CCPoint getCameraOffset(float x) { (void)x; return cocos2d::CCPoint(0, 0); }
  // Stages that honour wide-zoom areas store the flag; the base clears it.
  virtual void setWideZoom(bool on) { (void)on; wideZoom = false; }
  virtual bool isWideZoom() { return wideZoom; }
  virtual float getWideZoomFactor() { return 0.05f; }
  virtual bool hasSpeedZoom() { return false; }
  virtual bool hasDriverLight() { return false; }
  virtual bool hasHeadlights() { return false; }
  virtual bool hasCeiling() { return false; }
  virtual bool hasCeilingBlocks() { return false; }
  virtual bool hasTrees() { return false; }
  virtual float getTreeScale() { return 1.0f; }
  virtual float getFirstTreeOffset() { return 30.0f; }
  virtual int getTreeGroupSize(int group) { (void)group; return 0; }
  // Mixes sine and cosine waves of x with a term that shrinks as group grows: group 0 adds 1,
  // group 3 adds 0.8, and from group 15 on it adds 0. The result is floored at 1, so the waves
  // cannot bring the gap to zero or below.
  virtual float getTreeGap(float x, int group);
  virtual int getTreeKind() { return 0; }
  virtual bool hasPackages() { return false; }
  virtual bool hasIceShards() { return false; }
  virtual float getCeilingHeight(float x) { (void)x; return 0.0f; }
  virtual float getCeilingSurfaceHeightOffset() { return 0.0f; }
  virtual float getCeilingSurfaceTextureScale() { return 1.0f; }
  virtual float getCeilingSurfaceTextureWidthScale() { return 0.5f; }
  virtual float getCollectableHeight() { return 0.0f; }
  virtual float getCollectableExtraHeight() { return 0.0f; }
  virtual float getSpeedScale() { return 1.0f; }
  virtual float getGravity() { return gravity; }
  // Relative to a gravity of -10: -20 gives 2 and -5 gives 0.5. It reads the field and not
  // getGravity, so overriding that getter alone leaves this unchanged.
  virtual float getGravityScale() { return gravity / -10.0f; }
  virtual int getLiquidKind() { return 0; }
  virtual const char* getLiquidTexture() { return nullptr; }
  virtual int getClimate() { return 1; }
  virtual bool hasCollectables() { return true; }
  virtual bool hasFloorFunction() { return false; }
  virtual float getFloorHeight(float x) { (void)x; return -100.0f; }
  virtual bool hasPits() { return false; }
  virtual bool hasBridges() { return false; }
  virtual bool hasLoops() { return false; }
  virtual bool hasBuildings() { return false; }
  virtual bool hasTerrainSurface() { return true; }
  virtual bool hasIndoorDoors() { return false; }
  virtual bool hasSectionScenery() { return false; }
  virtual std::vector<cocos2d::CCSprite*> buildSectionScenery(cocos2d::CCPoint p, float drop,
                                                              bool ceilingOff, int section);
  virtual bool hasSectionCeiling(int section) { (void)section; return false; }
  virtual bool hasOneSidedGround() { return false; }
  virtual cocos2d::CCPoint getBlockScale() { return cocos2d::CCPoint(1, 1); }
  virtual const char* getObjectsFile() { return nullptr; }
  virtual bool isBlockBuilt() { return false; }
  virtual bool blendsBlockEnds() { return true; }
  virtual float getSectionGap(int index) { (void)index; return 0.0f; }
  virtual float getSpecialObjectHeight(float x, int section) { (void)x; (void)section; return 0.0f; }
  // Zero or less means no length of its own, and the walks in Stage.cpp then count 60. They add
  // the lengths up afresh at each call, so a section has to keep answering the same length or
  // later sections shift.
  virtual float getSectionLength(int index) { (void)index; return -1.0f; }
  virtual bool isBlockSection(int section) { (void)section; return false; }
  virtual int getEdgeFixturesPerFrame() { return 4; }
  virtual bool hasCustomTerrainShading() { return false; }
  virtual const char* getSectionBlockName(int index) { (void)index; return ""; }
  virtual const char* getBlockFile() { return ""; }
  // Stage-made track components; the third argument is the ground body,
  // which no stage reads.
  virtual GameComponent* createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world,
                                             b2Body* groundBody, cocos2d::CCPoint start,
                                             cocos2d::CCPoint end, WorldHost* content,
                                             int section);
  virtual int getSectionKind(int section) { (void)section; return 0; }
  virtual int getSectionVariant(int section) { (void)section; return 0; }
  virtual const char* getSceneryTexture(int section, int which) { (void)section; (void)which; return nullptr; }
  virtual cocos2d::CCPoint getSectionOrigin() { return sectionOrigin; }
  virtual void moveSectionOrigin(const cocos2d::CCPoint& delta) { sectionOrigin += delta; }
  virtual bool hasMoon() { return false; }
  virtual const char* getMoonTexture() { return nullptr; }
  virtual float getMoonScale() { return 1.0f; }
  virtual bool hasPlanet() { return false; }
  virtual bool hasSun() { return false; }
  virtual bool hasClouds() { return false; }
  virtual int getCloudKind() { return 1; }
  virtual bool hasParallax() { return false; }
  virtual bool isParallaxPanorama() { return false; }
  virtual const char* getParallaxTexture() { return ""; }
  virtual int getParallaxCount() { return 0; }
  virtual float getParallaxScale() { return 1.0f; }
  virtual float getParallaxSpeed() { return 4.0f; }
  virtual bool hasParallaxShading() { return true; }
  virtual bool hasBackgroundSwapper() { return false; }
  virtual float getBackgroundSwapDistance() { return 0.0f; }
  virtual int getSectionSeason(int section) { (void)section; return -1; }
  virtual bool hasZombieContacts() { return false; }
  virtual bool hasTriggerContacts() { return false; }
  virtual bool hasConveyorBelts() { return false; }
  virtual int getSeasonYearLength() { return 0; }
  virtual int getTerrainKind() { return 0; }
  virtual int getGripKind() { return 0; }
  virtual int getStageId() = 0;
  virtual bool hasHotGround() { return false; }
  virtual bool isToxic() { return false; }
  virtual bool isCorrosive() { return false; }
  virtual bool hasHazardLights() { return false; }
  // Sums the lengths of sections 0 to index - 1, so the cost grows with index. With lengths 40, -1
  // and 50, index 2 starts at 40 + 60 = 100; index 0 or a negative one starts at 0.
  virtual float getSectionStartX(int index);
  // Counts the sections begun at or before x, so the first section answers 1, not the 0 that
  // getSectionStartX takes for it. With lengths of 60, x = 59 gives 1 and x = 60 gives 2, since an
  // end belongs to the next section. A negative, infinite or NaN x gives 0.
  virtual int getSectionIndexAt(float x);
  // Gives -1 for an n outside levelValues, so a stored -1 cannot be told from a missing entry.
  virtual float getLevelValue(int n);
  virtual const char* getMusicFile() { return "audio/bgmusic01.ogg"; }
  virtual float getMusicVolume() { return 0.5f; }
  virtual const char* getAmbientSound() { return nullptr; }
  // Can move the layers in memory, so a pointer from getBackgroundLayer should not be kept across
  // a call.
  virtual void loadBackgroundFile(const char* path);
  virtual int hasNoFuel() { return 0; }
  virtual int getGameMode() { return 0; }
  virtual bool hasJunkyardObjects() { return false; }
  virtual float getLayerOffset() { return layerOffset; }
  virtual void setLayerOffset(float value) { layerOffset = value; }
  virtual int getBackgroundLayerCount() { return static_cast<int>(backgroundLayers.size()); }
  // The caller keeps 0 <= index < getBackgroundLayerCount().
  virtual const BackgroundLayer* getBackgroundLayer(int index) { return &backgroundLayers[index]; }

  float gravity = 0.0f;
  std::vector<float> levelValues;
  std::vector<BackgroundLayer> backgroundLayers;
  bool wideZoom = false;
  float cameraZoom = 0.0f;
  float zoomMin = 0.0f;
  float zoomMax = 0.0f;
  // Zeros until setSeed runs. A value is r * scale / 5000 + base with r from 1 to 5000, so
  // shape[0] lies above 0.5 and up to 1, and shape[6] above 20 and up to 40; r = 2500 gives 0.75
  // and 30 there.
  float shape[7] = {};
  float layerOffset = 0.0f;
  cocos2d::CCPoint sectionOrigin;
};
