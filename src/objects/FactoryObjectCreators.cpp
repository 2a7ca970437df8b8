#include "objects/FactoryObjectCreators.h"

#include "foundation/StageIds.h"
#include "objects/FactoryBelt.h"
#include "objects/LogObstacle.h"
#include "objects/NuclearBarrelStack.h"
#include "objects/SandbagStack.h"
#include "objects/SectionObjectCreators.h"

namespace {

CreatedObject made(cocos2d::CCNode* node) { return CreatedObject{node, nullptr}; }
}  // namespace

void registerFactoryObjectCreators() {
  auto fill = [](const char* name, SectionObjectCreator creator) {
    if (!hasSectionObjectCreator(name)) registerSectionObjectCreator(name, std::move(creator));
  };
  fill("SandbagStack", [](const SectionObjectPlacement& p) {
    return made(SandbagStack::createFromJson(p.physicsWorld, p.layer, p.difficulty, p.position.x, p.position.y,
                                             p.params));
  });
  fill("LogObstacle", [](const SectionObjectPlacement& p) {
    return made(LogObstacle::createFromJson(p.physicsWorld, p.layer, p.speedFactor, p.spreadFactor, p.position.x,
                                            p.position.y, p.params));
  });
  fill("FactoryBelt", [](const SectionObjectPlacement& p) {
    return made(FactoryBelt::createFromJson(p.vertices, p.physicsWorld, p.layer, p.speedFactor, p.origin.x,
                                            p.origin.y, p.params));
  });
  fill("NuclearBarrelStack", [](const SectionObjectPlacement& p) {
    return made(NuclearBarrelStack::createFromJson(p.physicsWorld, p.layer, p.zOrder, p.position.x, p.position.y,
                                                   p.params));
  });
  // The group behind a hall's door: nuclear barrels on the nuclear stage,
  // oil barrels elsewhere, two to four of them at the section's origin.
  fill(kDoorBarrelStack, [](const SectionObjectPlacement& p) {
    const int type = p.stageId == stage_id::kNuclear ? 0 : NuclearBarrelStack::kOilBarrel;
    return made(NuclearBarrelStack::create(p.physicsWorld, p.layer, 0, type, 0, false, 1.0f, 10.0f, p.position.x,
                                           p.position.y));
  });
}
