/*
 * Adapts an object placement to each backdrop's constructor and registers both adapters with the
 * shared factory. Weather is returned as a node, which nodeCreator wraps into a factory creator,
 * while the season swapper travels in its own field of CreatedObject, handed over by unique_ptr.
 */
#include "objects/backdrops/SeasonBackdropCreators.h"

#include <memory>

#include "objects/backdrops/BackgroundParticles.h"
#include "objects/backdrops/BackgroundSwapper.h"
#include "world/WorldHost.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

namespace {
cocos2d::CCNode* buildWeather(const ObjectPlacement& p) {
  return BackgroundParticles::create(p.position, p.season, p.sectionWidth);
}

CreatedObject buildSeasonSwapper(const ObjectPlacement& p) {
  CreatedObject made;
  made.swapper = std::make_unique<BackgroundSwapper>(p.sectionIndex, p.skyTexture, p.host, p.swapDistance);
  return made;
}
}  // namespace

void registerSeasonBackdropCreators() {
  // A creator already in place (a test's) stays.
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add(object_names::kWeather, nodeCreator(buildWeather));
  factory.add(object_names::kSeasonSwapper, buildSeasonSwapper);
}
