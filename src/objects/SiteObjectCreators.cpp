#include "objects/SiteObjectCreators.h"

#include "foundation/GameRandom.h"
#include "objects/BuildingConstruction.h"
#include "objects/ComponentCreators.h"
#include "objects/Girder.h"
#include "objects/JunkyardBuilding.h"
#include "objects/JunkyardCrane.h"
#include "objects/SectionObjectCreators.h"
#include "objects/WreckedCar.h"
#include "objects/WreckedCarPile.h"
#include "world/Stage.h"

GameComponent* buildConstructionSite(const ComponentPlacement& p) {
  if (!p.stage) return nullptr;
  auto* before = dynamic_cast<BuildingConstruction*>(p.previous);
  const char* name = p.stage->getBuildingSprite(p.count);
  return BuildingConstruction::create(p.parent, p.physicsWorld, static_cast<float>(p.stage->getBuildingHeight(p.count)),
                                      name ? name : "", p.layer, before, p.count, p.start.x, p.start.y,
                                      static_cast<float>(p.width));
}

GameComponent* buildJunkyardPiece(const ComponentPlacement& p) {
  switch (static_cast<JunkyardPiece>(p.variant)) {
    case JunkyardPiece::crane:
      return JunkyardCrane::create(p.parent, p.physicsWorld, p.layer, p.count, p.start.x, p.start.y, p.end.x, p.end.y);
    case JunkyardPiece::building:
      return JunkyardBuilding::create(p.parent, p.physicsWorld, p.count, p.layer, p.count, p.start.x, p.start.y,
                                      p.end.x, p.end.y);
    case JunkyardPiece::wreckedCarPile:
      return WreckedCarPile::create(p.parent, p.physicsWorld, p.count, p.layer, p.count, p.start.x, p.start.y,
                                    p.end.x, p.end.y);
  }
  return nullptr;
}

namespace {
CreatedObject wreck(const SectionObjectPlacement& p, int variant) {
  WreckedCar* made = WreckedCar::create(p.section, p.position, p.physicsWorld, p.world, 0, false, variant, 0);
  // The section keeps the wreck and deletes it; its pictures are already in the section.
  return CreatedObject{nullptr, made};
}
}  // namespace

void registerSiteObjectCreators() {
  auto fill = [](const char* name, SectionObjectCreator creator) {
    if (!hasSectionObjectCreator(name)) registerSectionObjectCreator(name, std::move(creator));
  };
  fill("Girder", [](const SectionObjectPlacement& p) {
    return CreatedObject{Girder::create(p.physicsWorld, p.layer, p.position.x, p.position.y, p.params), nullptr};
  });
  fill("WreckedCar", [](const SectionObjectPlacement& p) { return wreck(p, gameRand() % 3); });
  fill("WreckedBus", [](const SectionObjectPlacement& p) { return wreck(p, WreckedCar::kTouristBus); });
}
