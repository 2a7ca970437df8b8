// Every Stage question the challenge does not answer itself goes to the
// inner stage unchanged: textures, sky and backdrops, physics, music, camera,
// pick-ups, block file and the rest of the look.
#include "world/stages/StageChallenge.h"

// inner is used without a check from here on. That holds because create and createAround both
// return null before constructing when they have no inner stage, and nothing in the class replaces
// the pointer afterwards.
float StageChallenge::getPitGap(float index) { return inner->getPitGap(index); }
float StageChallenge::getLoopGap(float index) { return inner->getLoopGap(index); }
// The gap, size, height and sprite of a building are looked up by the same index, so they must
// keep coming from one stage to describe the same building.
int StageChallenge::getBuildingGap(int index) { return inner->getBuildingGap(index); }
int StageChallenge::getBuildingSize(int index) { return inner->getBuildingSize(index); }
int StageChallenge::getBuildingHeight(int index) { return inner->getBuildingHeight(index); }
const char* StageChallenge::getBuildingSprite(int index) { return inner->getBuildingSprite(index); }
// The section number is the challenge's own and is passed on untranslated. Where that section
// starts and how long it is come from the challenge's layout, not from the inner stage's.
const char* StageChallenge::getGroundTextureAt(int section) { return inner->getGroundTextureAt(section); }
// Texture names are handed on as the pointers received, without a copy. The inner stage lives as
// long as the challenge that owns it, so names it stores do not vanish earlier than the challenge.
const char* StageChallenge::getGroundTexture() { return inner->getGroundTexture(); }
const char* StageChallenge::getSurfaceTextureAt(int section) { return inner->getSurfaceTextureAt(section); }
const char* StageChallenge::getSurfaceTexture() { return inner->getSurfaceTexture(); }
float StageChallenge::getSurfaceTextureScale() { return inner->getSurfaceTextureScale(); }
float StageChallenge::getSurfaceTextureWidthScale() { return inner->getSurfaceTextureWidthScale(); }
const char* StageChallenge::getCeilingGroundTexture() { return inner->getCeilingGroundTexture(); }
const char* StageChallenge::getCeilingSurfaceTexture() { return inner->getCeilingSurfaceTexture(); }
// The inner stage is told only the section, not which block the shuffle put there. To choose a
// texture by block, the challenge would have to answer this itself from getSectionBlockName.
const char* StageChallenge::getBlockGroundTextureAt(int section) { return inner->getBlockGroundTextureAt(section); }
const char* StageChallenge::getBlockGroundTexture() { return inner->getBlockGroundTexture(); }
const char* StageChallenge::getBlockSurfaceTextureAt(int section) { return inner->getBlockSurfaceTextureAt(section); }
const char* StageChallenge::getBlockSurfaceTexture() { return inner->getBlockSurfaceTexture(); }
cocos2d::ccColor4F StageChallenge::getBlockGroundTint(int section) { return inner->getBlockGroundTint(section); }
cocos2d::ccColor4F StageChallenge::getBlockSurfaceTint(int section) { return inner->getBlockSurfaceTint(section); }
const char* StageChallenge::getDoorSprite() { return inner->getDoorSprite(); }
const char* StageChallenge::getIndoorSkyTexture() { return inner->getIndoorSkyTexture(); }
float StageChallenge::getBlockSurfaceTextureScale() { return inner->getBlockSurfaceTextureScale(); }
float StageChallenge::getBlockSurfaceHeightOffset() { return inner->getBlockSurfaceHeightOffset(); }
// Belongs with hasBackgroundSwapper and getBackgroundSwapDistance further down; all three go to
// the same stage, so the swap sky fits the swap distance.
const char* StageChallenge::getSwapSkyTexture(int section) { return inner->getSwapSkyTexture(section); }
const char* StageChallenge::getSkyImageTexture() { return inner->getSkyImageTexture(); }
const char* StageChallenge::getSkyTexture() { return inner->getSkyTexture(); }
cocos2d::CCSize StageChallenge::getSkyImageSize() { return inner->getSkyImageSize(); }
float StageChallenge::getSkyScrollFactor() { return inner->getSkyScrollFactor(); }
const char* StageChallenge::getIndoorBackgroundFill() { return inner->getIndoorBackgroundFill(); }
const char* StageChallenge::getDirtParticleFile() { return inner->getDirtParticleFile(); }
float StageChallenge::getCollectableProbe() { return inner->getCollectableProbe(); }
// Pick-up rules come from two places: offsets, intervals and heights from the inner stage, but the
// density from the day's coinDensity.
float StageChallenge::getFirstCollectableOffset() { return inner->getFirstCollectableOffset(); }
bool StageChallenge::usesSectionCollectables() { return inner->usesSectionCollectables(); }
float StageChallenge::getStartHeightOffset() { return inner->getStartHeightOffset(); }
int StageChallenge::getPickupMotion() { return inner->getPickupMotion(); }
float StageChallenge::getSurfaceHeightOffset() { return inner->getSurfaceHeightOffset(); }
int StageChallenge::getCollectableInterval(int n) { return inner->getCollectableInterval(n); }
// The range has to reach the inner stage, because getCameraZoom is answered there. Kept in the
// challenge instead, it would have no effect on the zoom.
void StageChallenge::setCameraZoomRange(float minZoom, float maxZoom) { inner->setCameraZoomRange(minZoom, maxZoom); }
// One call here makes exactly one call there, so an inner stage that advances its zoom by dt is
// not stepped twice for a frame.
float StageChallenge::getCameraZoom(float dt) { return inner->getCameraZoom(dt); }
cocos2d::CCPoint StageChallenge::getCameraOffset(float x) { return inner->getCameraOffset(x); }
// Set and read on the same object, as with the zoom range: isWideZoom and getWideZoomFactor ask
// the inner stage too.
void StageChallenge::setWideZoom(bool on) { inner->setWideZoom(on); }
bool StageChallenge::isWideZoom() { return inner->isWideZoom(); }
float StageChallenge::getWideZoomFactor() { return inner->getWideZoomFactor(); }
bool StageChallenge::hasSpeedZoom() { return inner->hasSpeedZoom(); }
bool StageChallenge::hasDriverLight() { return inner->hasDriverLight(); }
bool StageChallenge::hasHeadlights() { return inner->hasHeadlights(); }
// This is the answer for the stage as a whole. Whether one section has a ceiling is decided by the
// challenge in hasSectionCeiling, from the block before it.
bool StageChallenge::hasCeiling() { return inner->hasCeiling(); }
bool StageChallenge::hasCeilingBlocks() { return inner->hasCeilingBlocks(); }
bool StageChallenge::hasTrees() { return inner->hasTrees(); }
float StageChallenge::getTreeScale() { return inner->getTreeScale(); }
float StageChallenge::getFirstTreeOffset() { return inner->getFirstTreeOffset(); }
int StageChallenge::getTreeGroupSize(int group) { return inner->getTreeGroupSize(group); }
float StageChallenge::getTreeGap(float x, int group) { return inner->getTreeGap(x, group); }
int StageChallenge::getTreeKind() { return inner->getTreeKind(); }
bool StageChallenge::hasPackages() { return inner->hasPackages(); }
bool StageChallenge::hasIceShards() { return inner->hasIceShards(); }
// Inside this call the object is the inner stage, so any virtual method it uses there is its own
// and not the challenge's override. The same goes for every forwarder here that computes something
// from x.
float StageChallenge::getCeilingHeight(float x) { return inner->getCeilingHeight(x); }
float StageChallenge::getCeilingSurfaceHeightOffset() { return inner->getCeilingSurfaceHeightOffset(); }
float StageChallenge::getCeilingSurfaceTextureScale() { return inner->getCeilingSurfaceTextureScale(); }
float StageChallenge::getCeilingSurfaceTextureWidthScale() { return inner->getCeilingSurfaceTextureWidthScale(); }
float StageChallenge::getCollectableHeight() { return inner->getCollectableHeight(); }
float StageChallenge::getCollectableExtraHeight() { return inner->getCollectableExtraHeight(); }
float StageChallenge::getSpeedScale() { return inner->getSpeedScale(); }
// Only the scale is forwarded. The gravity value is a field, which forwarding cannot reach, and
// the challenge's constructor sets it to -10 whatever the inner stage holds.
float StageChallenge::getGravityScale() { return inner->getGravityScale(); }
int StageChallenge::getLiquidKind() { return inner->getLiquidKind(); }
const char* StageChallenge::getLiquidTexture() { return inner->getLiquidTexture(); }
int StageChallenge::getClimate() { return inner->getClimate(); }
bool StageChallenge::hasCollectables() { return inner->hasCollectables(); }
// Forward this together with getFloorHeight; answering one of the pair in the challenge could
// announce a floor that the other does not describe.
bool StageChallenge::hasFloorFunction() { return inner->hasFloorFunction(); }
float StageChallenge::getFloorHeight(float x) { return inner->getFloorHeight(x); }
// Pits and loops take both their flag and their gap from the inner stage. Bridges are split: the
// flag comes from there, while getBridgeGap is the challenge's own formula.
bool StageChallenge::hasPits() { return inner->hasPits(); }
bool StageChallenge::hasBridges() { return inner->hasBridges(); }
bool StageChallenge::hasLoops() { return inner->hasLoops(); }
bool StageChallenge::hasBuildings() { return inner->hasBuildings(); }
bool StageChallenge::hasTerrainSurface() { return inner->hasTerrainSurface(); }
bool StageChallenge::hasIndoorDoors() { return inner->hasIndoorDoors(); }
bool StageChallenge::hasSectionScenery() { return inner->hasSectionScenery(); }
// The vector comes back by value and holds raw sprite pointers. The challenge keeps none of them,
// so what the caller must do with the sprites is set by the inner stage's version.
std::vector<cocos2d::CCSprite*> StageChallenge::buildSectionScenery(cocos2d::CCPoint p, float drop, bool ceilingOff,
                                                                    int section) {
  return inner->buildSectionScenery(p, drop, ceilingOff, section);
}
bool StageChallenge::hasOneSidedGround() { return inner->hasOneSidedGround(); }
cocos2d::CCPoint StageChallenge::getBlockScale() { return inner->getBlockScale(); }
const char* StageChallenge::getObjectsFile() { return inner->getObjectsFile(); }
// The same inner answer also steers getProceduralHeight, which returns 0 when it is false.
// Overriding it here alone would make the two disagree.
bool StageChallenge::isBlockBuilt() { return inner->isBlockBuilt(); }
bool StageChallenge::blendsBlockEnds() { return inner->blendsBlockEnds(); }
float StageChallenge::getSpecialObjectHeight(float x, int section) { return inner->getSpecialObjectHeight(x, section); }
int StageChallenge::getEdgeFixturesPerFrame() { return inner->getEdgeFixturesPerFrame(); }
bool StageChallenge::hasCustomTerrainShading() { return inner->hasCustomTerrainShading(); }
// Only the file name comes from here. The blocks that get shuffled are read from
// TerrainBlockProvider, so they must be loaded there before the section queries can use them.
const char* StageChallenge::getBlockFile() { return inner->getBlockFile(); }
// Parent, physics world, ground body and host pass straight through, and so does the result. The
// challenge holds no reference to the new object.
GameComponent* StageChallenge::createSpecialObject(cocos2d::CCNode* parent, PhysicsWorld* world, b2Body* groundBody,
                                                   cocos2d::CCPoint start, cocos2d::CCPoint end,
                                                   WorldHost* content, int section) {
  return inner->createSpecialObject(parent, world, groundBody, start, end, content, section);
}
const char* StageChallenge::getSceneryTexture(int section, int which) {
  return inner->getSceneryTexture(section, which);
}
bool StageChallenge::hasMoon() { return inner->hasMoon(); }
const char* StageChallenge::getMoonTexture() { return inner->getMoonTexture(); }
float StageChallenge::getMoonScale() { return inner->getMoonScale(); }
bool StageChallenge::hasPlanet() { return inner->hasPlanet(); }
bool StageChallenge::hasSun() { return inner->hasSun(); }
bool StageChallenge::hasClouds() { return inner->hasClouds(); }
int StageChallenge::getCloudKind() { return inner->getCloudKind(); }
bool StageChallenge::hasParallax() { return inner->hasParallax(); }
bool StageChallenge::isParallaxPanorama() { return inner->isParallaxPanorama(); }
const char* StageChallenge::getParallaxTexture() { return inner->getParallaxTexture(); }
int StageChallenge::getParallaxCount() { return inner->getParallaxCount(); }
float StageChallenge::getParallaxScale() { return inner->getParallaxScale(); }
float StageChallenge::getParallaxSpeed() { return inner->getParallaxSpeed(); }
bool StageChallenge::hasParallaxShading() { return inner->hasParallaxShading(); }
bool StageChallenge::hasBackgroundSwapper() { return inner->hasBackgroundSwapper(); }
float StageChallenge::getBackgroundSwapDistance() { return inner->getBackgroundSwapDistance(); }
// Season and year length are read from one stage, so a section's season is counted against the
// matching year.
int StageChallenge::getSectionSeason(int section) { return inner->getSectionSeason(section); }
bool StageChallenge::hasZombieContacts() { return inner->hasZombieContacts(); }
bool StageChallenge::hasTriggerContacts() { return inner->hasTriggerContacts(); }
bool StageChallenge::hasConveyorBelts() { return inner->hasConveyorBelts(); }
int StageChallenge::getSeasonYearLength() { return inner->getSeasonYearLength(); }
int StageChallenge::getTerrainKind() { return inner->getTerrainKind(); }
int StageChallenge::getGripKind() { return inner->getGripKind(); }
bool StageChallenge::hasHotGround() { return inner->hasHotGround(); }
bool StageChallenge::isToxic() { return inner->isToxic(); }
bool StageChallenge::isCorrosive() { return inner->isCorrosive(); }
bool StageChallenge::hasHazardLights() { return inner->hasHazardLights(); }
float StageChallenge::getLevelValue(int n) { return inner->getLevelValue(n); }
const char* StageChallenge::getMusicFile() { return inner->getMusicFile(); }
float StageChallenge::getMusicVolume() { return inner->getMusicVolume(); }
const char* StageChallenge::getAmbientSound() { return inner->getAmbientSound(); }
// create has already loaded the slot's scenery into the inner stage before wrapping it, while
// createAround loads none. A call made here reaches that same inner stage.
void StageChallenge::loadBackgroundFile(const char* path) { inner->loadBackgroundFile(path); }
int StageChallenge::hasNoFuel() { return inner->hasNoFuel(); }
// The mode is the inner stage's although getStageId reports the challenge, so code that tests the
// id and code that tests the mode can take different paths.
int StageChallenge::getGameMode() { return inner->getGameMode(); }
bool StageChallenge::hasJunkyardObjects() { return inner->hasJunkyardObjects(); }
float StageChallenge::getLayerOffset() { return inner->getLayerOffset(); }
// Must go where getLayerOffset reads, or the new offset would never be seen.
void StageChallenge::setLayerOffset(float value) { inner->setLayerOffset(value); }
// This count and the layers below come from the same stage, so an index checked against it refers
// to the right list. The layer pointer is not owned by the caller's side of this class; do not
// keep it beyond the challenge's life.
int StageChallenge::getBackgroundLayerCount() { return inner->getBackgroundLayerCount(); }
const BackgroundLayer* StageChallenge::getBackgroundLayer(int index) { return inner->getBackgroundLayer(index); }
