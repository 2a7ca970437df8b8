#include "objects/SectionObjectCreators.h"

#include <map>
#include <optional>

#include "platform/JsonText.h"

#include "objects/Carrot.h"
#include "objects/FuelCanister.h"
#include "objects/Idol.h"
#include "objects/Wrench.h"
#include "world/IdolRegistry.h"
#include "world/scene/WorldSceneJson.h"

namespace {
std::map<std::string, SectionObjectCreator>& creators() {
  static std::map<std::string, SectionObjectCreator> table;
  return table;
}

CreatedObject made(cocos2d::CCNode* node) { return CreatedObject{node, nullptr}; }
}  // namespace

int sectionGemValue(const std::string& params) {
  if (params.empty()) return 1;
  const std::optional<Json::Value> root = platform::parseJson(params);
  if (!root || !root->isObject()) return 1;
  // A file cannot hand out a fortune: worth outside 1..kMaxGemValue counts as 1.
  constexpr int kMaxGemValue = 1000;
  const int value = scene_json::integer((*root)["value"], 1);
  return value >= 1 && value <= kMaxGemValue ? value : 1;
}

const std::vector<std::string>& sectionObjectNames() {
  static const std::vector<std::string> names = {
      "SandbagStack", "LogObstacle", "FuelCanister",        "Carrot",      "Gem",        "FactoryBelt",
      "NuclearBarrelStack", "ParticleSensor", "WreckedCar", "WreckedBus",  "TrapSensor", "CameraControlSensor",
      "JumpDistanceSensor", "Girder",        "FlameTrap",   "NitroControlSensor", "Idol"};
  return names;
}

void registerSectionObjectCreator(const std::string& name, SectionObjectCreator creator) {
  if (creator)
    creators()[name] = std::move(creator);
  else
    creators().erase(name);
}

bool hasSectionObjectCreator(const std::string& name) { return creators().count(name) != 0; }

CreatedObject createSectionObject(const std::string& name, const SectionObjectPlacement& placement) {
  auto it = creators().find(name);
  return it == creators().end() ? CreatedObject{} : it->second(placement);
}

void registerSectionPickupCreators() {
  auto fill = [](const char* name, SectionObjectCreator creator) {
    if (!hasSectionObjectCreator(name)) registerSectionObjectCreator(name, std::move(creator));
  };
  fill("FuelCanister", [](const SectionObjectPlacement& p) {
    return made(FuelCanister::create(p.layer, p.world, p.position));
  });
  fill("Carrot", [](const SectionObjectPlacement& p) {
    constexpr float kToxicCure = 30.0f;
    constexpr float kFuelGain = 20.0f;
    return made(Carrot::create(p.layer, p.world, kToxicCure, kFuelGain, p.position));
  });
  fill("Gem", [](const SectionObjectPlacement& p) {
    return made(Wrench::createFromJson(p.layer, p.world, sectionGemValue(p.params), p.position));
  });
  fill("Idol", [](const SectionObjectPlacement& p) -> CreatedObject {
    // A treasure found earlier in the process stays found.
    if (IdolRegistry::shared().isCollected(p.name)) return {};
    return made(Idol::createFromJson(p.layer, p.world, p.position, p.params, p.name));
  });
}
