#include "gameplay/sensors/SensorCreators.h"

#include <string>
#include <utility>

#include "gameplay/sensors/CameraControlSensor.h"
#include "gameplay/sensors/FlameTrap.h"
#include "gameplay/sensors/JumpDistanceSensor.h"
#include "gameplay/sensors/NitroControlSensor.h"
#include "gameplay/sensors/TrapSensor.h"
#include "objects/SectionObjectCreators.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"

using namespace cocos2d;

namespace {
// "section 4 block press02 record s_trap0": where a refused outline came from.
std::string whereOf(const SectionObjectPlacement& p) {
  std::string where = "section " + std::to_string(p.sectionIndex);
  if (auto* section = dynamic_cast<JsonComponent*>(p.section); section && section->getBlock())
    where += " block " + section->getBlock()->name;
  return where + " record " + p.name;
}

// The areas' outlines are given around the section origin.
template <class Area>
SectionObjectCreator outlineArea(const char* kind) {
  return [kind](const SectionObjectPlacement& p) -> CreatedObject {
    const std::string where = whereOf(p);
    Area* made = Area::create(p.origin, p.vertices, p.physicsWorld, p.layer, p.params, where);
    if (!made) {
      CCLog("%s of %s not built", kind, where.c_str());
      return {};
    }
    return CreatedObject{made, nullptr};
  };
}
}  // namespace

void registerSensorCreators() {
  auto fill = [](const char* name, SectionObjectCreator creator) {
    if (!hasSectionObjectCreator(name)) registerSectionObjectCreator(name, std::move(creator));
  };
  fill("TrapSensor", outlineArea<TrapSensor>("Trap sensor"));
  fill("CameraControlSensor", outlineArea<CameraControlSensor>("Camera sensor"));
  fill("JumpDistanceSensor", outlineArea<JumpDistanceSensor>("Jump sensor"));
  fill("NitroControlSensor", outlineArea<NitroControlSensor>("Nitro sensor"));
  // The flame stands on its record's point.
  fill("FlameTrap", [](const SectionObjectPlacement& p) -> CreatedObject {
    FlameTrap* made = FlameTrap::create(p.position, p.vertices, p.physicsWorld, p.layer, p.params, whereOf(p));
    return CreatedObject{made, nullptr};
  });
}
