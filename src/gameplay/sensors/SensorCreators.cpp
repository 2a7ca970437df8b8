/*
 * Registers a creator with the shared object factory for each sensor kind, under the name that
 * level records use. A creator unpacks the placement, adds a description of where the record came
 * from for log lines, and calls the class's own create. Four kinds share one template; the flame
 * has its own function because it is placed differently.
 */
#include "gameplay/sensors/SensorCreators.h"

#include <string>

#include "gameplay/sensors/CameraControlSensor.h"
#include "gameplay/sensors/FlameTrap.h"
#include "gameplay/sensors/JumpDistanceSensor.h"
#include "gameplay/sensors/NitroControlSensor.h"
#include "gameplay/sensors/TrapSensor.h"
#include "world/ObjectFactory.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"

using namespace cocos2d;

namespace {
// "section 4 block press02 record s_trap0": where a refused outline came from.
std::string whereOf(const ObjectPlacement& p) {
  std::string where = "section " + std::to_string(p.sectionIndex);
  // The block's name is added only when the section is a JsonComponent that has a block; otherwise
  // the text goes straight to the record.
  if (auto* section = dynamic_cast<JsonComponent*>(p.section); section && section->getBlock())
    where += " block " + section->getBlock()->name;
  return where + " record " + p.name;
}

// The areas' outlines are given around the section origin.
template <class Area>
ObjectCreator outlineArea(const char* kind) {
  // The lambda keeps the bare pointer, so kind must outlive the factory's entry; the callers pass
  // string literals.
  return nodeCreator([kind](const ObjectPlacement& p) -> CCNode* {
    const std::string where = whereOf(p);
    Area* made = Area::create(p.origin, p.vertices, p.physicsWorld, p.host, p.params, where);
    if (!made) CCLog("%s of %s not built", kind, where.c_str());
    return made;
  });
}

// The flame stands on its record's point.
CCNode* buildFlameTrap(const ObjectPlacement& p) {
  return FlameTrap::create(p.position, p.vertices, p.physicsWorld, p.host, p.params, whereOf(p));
}
}  // namespace

void registerSensorCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add("TrapSensor", outlineArea<TrapSensor>("Trap sensor"));
  factory.add("CameraControlSensor", outlineArea<CameraControlSensor>("Camera sensor"));
  factory.add("JumpDistanceSensor", outlineArea<JumpDistanceSensor>("Jump sensor"));
  factory.add("NitroControlSensor", outlineArea<NitroControlSensor>("Nitro sensor"));
  factory.add("FlameTrap", nodeCreator(buildFlameTrap));
}
