/*
 * Builds a wheel sprite with three child parts from an atlas and turns the screw by swapping its
 * display frame. Creation loads the parts and collects the frames; after that each update reads
 * the speed and period set from outside and keeps only a timer and a frame index between calls.
 */
#include "foundation/TharnScrew.h"

#include <cmath>
#include <cstdio>

#include "foundation/AssetVariant.h"

using namespace cocos2d;

TharnScrew* TharnScrew::create() {
  auto* screw = new TharnScrew();
  // Has to be set before init, which adds the parts that read it.
  screw->lowResolution = currentAssetRules().lowResolution;
  if (!screw->init()) {
    delete screw;
    return nullptr;
  }
  screw->autorelease();
  return screw;
}

TharnScrew::~TharnScrew() {
  if (frames) frames->release();
}

CCSprite* TharnScrew::addPart(const char* frameName, const CCPoint& position, int depth) {
  CCSprite* part = CCSprite::createWithSpriteFrameName(frameName);
  if (!part) return nullptr;
  part->setPosition(position);
  if (lowResolution) part->setScale(2.0f);
  addChild(part, depth);
  return part;
}

bool TharnScrew::init() {
  const bool ok = QZSprite::initWithFile("wheel-base-placeholder");
  CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
  if (ok) {
    // The atlas must be in the cache before the parts and frames are looked up by name.
    cache->addSpriteFramesWithFile(resolvePlistFile("atlas/screwtharn", ".plist").c_str());
    const CCSize size = getContentSize();
    const CCPoint coverAt(0.5f * size.width, 0.65f * size.height);
    coverBackground = addPart("screwtharn-drillcover_bg.png", coverAt, 1);
    screw = addPart("screwtharn-screw-f0.png", CCPoint(0.5f * size.width, 0.5f * size.height), 2);
    cover = addPart("screwtharn-drillcover.png", coverAt, 3);
  }
  frames = CCArray::create();
  for (int i = 0; i < 8; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "screwtharn-screw-f%d.png", i);
    // Names the sheet lacks are skipped, so the array may hold fewer than eight.
    if (CCSpriteFrame* frame = cache->spriteFrameByName(name)) frames->addObject(frame);
  }
  // With all eight present, index 0 is now f7. The array comes autoreleased, hence the retain,
  // which the destructor balances.
  frames->reverseObjects();
  frames->retain();
  return ok;
}

void TharnScrew::updateAnimation(float dt) {
  if (std::fabs(speed) <= 3.0f) {
    timer = 0.0f;
    return;
  }
  timer += dt;
  if (timer < period) return;
  // Time beyond the period is dropped, so a long frame still gives one advance.
  timer = 0.0f;
  const int count = frames ? static_cast<int>(frames->count()) : 0;
  if (count == 0) return;  // a sheet without screw frames: nothing to show
  // With eight frames, index 6 goes 7, 0, 1 forwards; backwards, adding count keeps the index from
  // going negative, so 1 goes 0, 7, 6. The last one set is what gets drawn.
  for (int i = 0; i < 3; ++i) {
    if (speed > 0.0f) frameIndex = (frameIndex + 1) % count;
    if (speed < 0.0f) frameIndex = (frameIndex + count - 1) % count;
    if (screw) screw->setDisplayFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(frameIndex)));
  }
}
