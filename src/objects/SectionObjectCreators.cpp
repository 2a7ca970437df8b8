/*
 * Builds the pick-ups of terrain blocks from their placements and registers them with
 * ObjectFactory by name. The builders return plain nodes, which nodeCreator adapts to the factory.
 * Only the gem and the idol use the placement's settings text.
 */
#include "objects/SectionObjectCreators.h"

#include <optional>

#include "platform/JsonText.h"

#include "objects/Carrot.h"
#include "objects/FuelCanister.h"
#include "objects/Idol.h"
#include "objects/Wrench.h"
#include "world/IdolRegistry.h"
#include "world/ObjectFactory.h"
#include "world/WorldHost.h"
#include "world/scene/WorldSceneJson.h"

namespace {
cocos2d::CCNode* buildFuelCanister(const ObjectPlacement& p) {
  return FuelCanister::create(p.host, p.world, p.position);
}

cocos2d::CCNode* buildCarrot(const ObjectPlacement& p) {
  constexpr float kToxicCure = 30.0f;
  constexpr float kFuelGain = 20.0f;
  return Carrot::create(p.host, p.world, kToxicCure, kFuelGain, p.position);
}

cocos2d::CCNode* buildGem(const ObjectPlacement& p) {
  // The worth is settled before the gem exists, so Wrench receives a value from 1 to 1000 whatever
  // the settings say.
  return Wrench::createFromJson(p.host, p.world, sectionGemValue(p.params), p.position);
}

cocos2d::CCNode* buildIdol(const ObjectPlacement& p) {
  // A treasure found earlier in the process stays found.
  if (IdolRegistry::shared().isCollected(p.name)) return nullptr;
  // The name goes along because it is the key that the registry check above looks up.
  return Idol::createFromJson(p.host, p.world, p.position, p.params, p.name);
}
}  // namespace

int sectionGemValue(const std::string& params) {
  if (params.empty()) return 1;
  const std::optional<Json::Value> root = platform::parseJson(params);
  if (!root || !root->isObject()) return 1;
  // A file cannot hand out a fortune: worth outside 1..kMaxGemValue counts as 1.
  constexpr int kMaxGemValue = 1000;
  const int value = scene_json::integer((*root)["value"], 1);
  // Out-of-range values are replaced, not clamped: 1000 stays 1000, but 1001, 0 and -5 all become
  // 1.
  return value >= 1 && value <= kMaxGemValue ? value : 1;
}

void registerSectionPickupCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add("FuelCanister", nodeCreator(buildFuelCanister));
  factory.add("Carrot", nodeCreator(buildCarrot));
  factory.add("Gem", nodeCreator(buildGem));
  factory.add("Idol", nodeCreator(buildIdol));
}
