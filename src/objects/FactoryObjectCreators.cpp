/*
 * Adapts the common placement record to the differing arguments of the obstacle classes. Each
 * builder picks the fields its class takes, and registerFactoryObjectCreators files the builders
 * by name in the shared factory, through which they are reached.
 */
#include "objects/FactoryObjectCreators.h"

#include "foundation/StageIds.h"
#include "objects/FactoryBelt.h"
#include "objects/LogObstacle.h"
#include "objects/NuclearBarrelStack.h"
#include "objects/SandbagStack.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

namespace {

// Of the builders here, this is the one that passes on the placement's difficulty.
cocos2d::CCNode* buildSandbagStack(const ObjectPlacement& p) {
  return SandbagStack::createFromJson(p.physicsWorld, p.host, p.difficulty, p.position.x, p.position.y, p.params);
}

cocos2d::CCNode* buildLogObstacle(const ObjectPlacement& p) {
  return LogObstacle::createFromJson(p.physicsWorld, p.host, p.speedFactor, p.spreadFactor, p.position.x, p.position.y,
                                     p.params);
}

cocos2d::CCNode* buildFactoryBelt(const ObjectPlacement& p) {
  // speedFactor arrives as the belt's growth, which is added rather than multiplied: speed 5 with
  // a factor of 2 becomes 7, and only if the settings turn growth on. The belt is placed by its
  // outline plus the section's origin, not by p.position.
  return FactoryBelt::createFromJson(p.vertices, p.physicsWorld, p.host, p.speedFactor, p.origin.x, p.origin.y,
                                     p.params);
}

cocos2d::CCNode* buildNuclearBarrelStack(const ObjectPlacement& p) {
  return NuclearBarrelStack::createFromJson(p.physicsWorld, p.host, p.zOrder, p.position.x, p.position.y, p.params);
}

// The group behind a hall's door: nuclear barrels on the nuclear stage,
// oil barrels elsewhere, two to four of them at the section's origin.
cocos2d::CCNode* buildDoorBarrelStack(const ObjectPlacement& p) {
  const int type = p.stageId == stage_id::kNuclear ? 0 : NuclearBarrelStack::kOilBarrel;
  // Uses fixed arguments and does not read p.params, so settings text on the placement has no
  // effect here.
  return NuclearBarrelStack::create(p.physicsWorld, p.host, 0, type, 0, false, 1.0f, 10.0f, p.position.x, p.position.y);
}
}  // namespace

void registerFactoryObjectCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  // These keys are lookup names, not class references. Renaming a class leaves them valid, but
  // changing a key cuts off placements that use the old name.
  factory.add("SandbagStack", nodeCreator(buildSandbagStack));
  factory.add("LogObstacle", nodeCreator(buildLogObstacle));
  factory.add("FactoryBelt", nodeCreator(buildFactoryBelt));
  factory.add("NuclearBarrelStack", nodeCreator(buildNuclearBarrelStack));
  factory.add(object_names::kDoorBarrelStack, nodeCreator(buildDoorBarrelStack));
}
