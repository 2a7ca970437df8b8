/*
 * Builds construction-site buildings, junkyard pieces and the wrecks and girders of block
 * sections. The first two builders are open to other code and return the component directly. The
 * remaining ones are private to this file and are reached through ObjectFactory once
 * registerSiteObjectCreators has run.
 */
#include "objects/SiteObjectCreators.h"

#include "foundation/GameRandom.h"
#include "objects/BuildingConstruction.h"
#include "objects/ComponentCreators.h"
#include "objects/Girder.h"
#include "objects/JunkyardBuilding.h"
#include "objects/JunkyardCrane.h"
#include "objects/WreckedCar.h"
#include "objects/WreckedCarPile.h"
#include "world/ObjectFactory.h"
#include "world/Stage.h"

GameComponent* buildConstructionSite(const ObjectPlacement& p) {
  // The stage supplies both sprite name and height, so without one there is nothing to build from.
  if (!p.stage) return nullptr;
  // Gives null when there is no previous object or it is of another class, which create receives
  // as having no predecessor.
  auto* before = dynamic_cast<BuildingConstruction*>(p.previous);
  // A building without a sprite name is passed on with an empty string, so create is not handed a
  // null pointer.
  const char* name = p.stage->getBuildingSprite(p.count);
  return BuildingConstruction::create(p.parent, p.physicsWorld, static_cast<float>(p.stage->getBuildingHeight(p.count)),
                                      name ? name : "", p.host, before, p.count, p.start.x, p.start.y,
                                      static_cast<float>(p.width));
}

GameComponent* buildJunkyardPiece(const ObjectPlacement& p) {
  // The variant is a plain number cast to the enum; one that matches no case falls out of the
  // switch and yields null. A new piece therefore needs its own case here.
  switch (static_cast<JunkyardPiece>(p.variant)) {
    case JunkyardPiece::crane:
      return JunkyardCrane::create(p.parent, p.physicsWorld, p.host, p.count, p.start.x, p.start.y, p.end.x, p.end.y);
    case JunkyardPiece::building:
      return JunkyardBuilding::create(p.parent, p.physicsWorld, p.count, p.host, p.count, p.start.x, p.start.y, p.end.x,
                                      p.end.y);
    case JunkyardPiece::wreckedCarPile:
      return WreckedCarPile::create(p.parent, p.physicsWorld, p.count, p.host, p.count, p.start.x, p.start.y, p.end.x,
                                    p.end.y);
  }
  return nullptr;
}

namespace {
CreatedObject wreck(const ObjectPlacement& p, int variant) {
  CreatedObject made;
  // The section keeps the wreck and deletes it; its pictures are already in the section.
  made.object = WreckedCar::create(p.section, p.position, p.physicsWorld, p.world, 0, false, variant, 0);
  return made;
}

cocos2d::CCNode* buildGirder(const ObjectPlacement& p) {
  return Girder::create(p.physicsWorld, p.host, p.position.x, p.position.y, p.params);
}
// The remainder picks the look: a random 7 gives variant 1. The bus below uses a fixed variant and
// draws no random number.
CreatedObject buildWreckedCar(const ObjectPlacement& p) { return wreck(p, gameRand() % 3); }
CreatedObject buildWreckedBus(const ObjectPlacement& p) { return wreck(p, WreckedCar::kTouristBus); }
}  // namespace

void registerSiteObjectCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add("Girder", nodeCreator(buildGirder));
  factory.add("WreckedCar", buildWreckedCar);
  factory.add("WreckedBus", buildWreckedBus);
}
