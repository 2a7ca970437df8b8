/*
 * Puts creators for the special stage sections into the shared ObjectFactory, keyed by object
 * name. Small builders unpack an ObjectPlacement into the argument list that the wanted class's
 * create function takes, and nodeCreator wraps them in the form the factory is given. Registering
 * builds nothing, because the functions are handed over without being called.
 */
#include "objects/SpecialSectionCreators.h"

#include "objects/haunted/HauntedBridge.h"
#include "objects/haunted/HauntedGraveyard.h"
#include "objects/haunted/HauntedPumpkinField.h"
#include "objects/neon/NeonDragon.h"
#include "objects/northpole/NorthpoleField.h"
#include "objects/northpole/NorthpoleRooftops.h"
#include "objects/northpole/NorthpoleWorkshop.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

namespace {
// Each section is added to the parent by its own create function.
cocos2d::CCNode* buildPumpkinField(const ObjectPlacement& p) {
  return HauntedPumpkinField::create(p.parent, p.physicsWorld, p.stage, p.host, p.sectionIndex, p.start, p.end);
}

cocos2d::CCNode* buildGraveyard(const ObjectPlacement& p) {
  return HauntedGraveyard::create(p.parent, p.physicsWorld, p.stage, p.host, p.sectionIndex, p.start, p.end);
}

cocos2d::CCNode* buildHauntedBridge(const ObjectPlacement& p) {
  return HauntedBridge::create(p.parent, p.physicsWorld, p.stage, p.host, p.sectionIndex, p.start, p.end);
}

cocos2d::CCNode* buildWorkshop(const ObjectPlacement& p) {
  return NorthpoleWorkshop::create(p.parent, p.physicsWorld, p.stage, p.host, p.sectionIndex, p.start, p.end);
}

cocos2d::CCNode* buildSignField(const ObjectPlacement& p) {
  return NorthpoleField::create(p.parent, p.physicsWorld, p.stage, p.host, p.sectionIndex, p.start, p.end);
}

cocos2d::CCNode* buildRooftops(const ObjectPlacement& p) {
  // Rooftops also take firstSection, between the section index and the start point; the other
  // section classes here have no such argument, so this call can't be swapped for a copy of its
  // neighbours.
  return NorthpoleRooftops::create(p.parent, p.physicsWorld, p.stage, p.host, p.sectionIndex, p.firstSection, p.start,
                                   p.end);
}

// Not yet in the scene: the stage adds it behind the road.
cocos2d::CCNode* buildNeonDragon(const ObjectPlacement& p) { return NeonDragon::create(p.parent, p.physicsWorld); }
}  // namespace

void registerSpecialSectionCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add(object_names::kPumpkinField, nodeCreator(buildPumpkinField));
  factory.add(object_names::kGraveyard, nodeCreator(buildGraveyard));
  factory.add(object_names::kHauntedBridge, nodeCreator(buildHauntedBridge));
  factory.add(object_names::kWorkshop, nodeCreator(buildWorkshop));
  factory.add(object_names::kSignField, nodeCreator(buildSignField));
  factory.add(object_names::kRooftops, nodeCreator(buildRooftops));
  // The dragon gets just a parent and the physics world. The stage, host, section index and start
  // and end points of its placement have no effect on it.
  factory.add(object_names::kNeonDragon, nodeCreator(buildNeonDragon));
}
