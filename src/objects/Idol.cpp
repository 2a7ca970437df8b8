/*
 * Places a treasure pickup and keeps the shared registry in step with it. The factory sets up the
 * pickup, reads its JSON properties and then enters its name in the registry. On collection the
 * base class acts first and the registry marks the name next; the popup and the achievement test
 * come last because both read the remaining count.
 */
#include "objects/Idol.h"

#include <optional>

#include <json/value.h>

#include "foundation/DisplayFacts.h"
#include "foundation/SplashText.h"
#include "foundation/TranslatedFormat.h"
#include "platform/JsonText.h"
#include "vehicles/core/RunEvents.h"
#include "world/AchievementReporter.h"
#include "world/IdolRegistry.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr float kSize = 1.5f;
constexpr float kScaleFactor = 1.1f;
constexpr float kLowResolutionFactor = 0.5f;
constexpr int kTreasures = 10;
constexpr float kMessageY = 270.0f;
constexpr float kMessageHold = 9.0f;
constexpr float kMessageRestartAt = 0.75f;
constexpr int kMessageZ = 1;

struct IdolProperties {
  std::optional<int> numIdols;
};

// Scene properties are stage data: anything but an object whose "numIdols"
// (when present) is an integer counts as malformed.
std::optional<IdolProperties> readProperties(const std::string& text) {
  IdolProperties properties;
  // Empty text is valid and leaves the count unset, unlike text that does not parse.
  if (text.empty()) return properties;
  const std::optional<Json::Value> parsed = platform::parseJson(text);
  if (!parsed || !parsed->isObject()) return std::nullopt;
  const Json::Value& root = *parsed;
  // A missing key would read as null and fail the integer test, so absence is checked first.
  if (root.isMember("numIdols")) {
    const Json::Value& count = root["numIdols"];
    // JsonCpp takes 3.0 as an integer too; 3.5, "3" and null are refused.
    if (!count.isInt()) return std::nullopt;
    properties.numIdols = count.asInt();
  }
  return properties;
}

bool lowResolutionTier() { return displayFacts().resolutionTier == 0; }
}  // namespace

Idol* Idol::createFromJson(WorldHost* layer, b2World* world, const CCPoint& position,
                           const std::string& customProperties, const std::string& name) {
  auto* idol = new Idol();
  idol->initPickup(layer, world, "idol", position, CCSize(kSize, kSize), kFuelCategory, false);
  // The factors multiply the scale left by initPickup(), so that call must come first: 1.1 times
  // it, or 0.55 times it at tier 0.
  float scale = idol->getScale() * kScaleFactor;
  if (lowResolutionTier()) scale *= kLowResolutionFactor;
  idol->setScale(scale);

  const std::optional<IdolProperties> properties = readProperties(customProperties);
  if (!properties) {
    // The autoreleased idol goes with its body at the pool's next drain.
    CCLog("Idol %s left out: its custom properties are malformed", name.c_str());
    return nullptr;
  }
  IdolRegistry& registry = IdolRegistry::shared();
  // The count belongs to the whole registry, so the last idol that gives one wins.
  if (properties->numIdols) registry.idolsRemaining = *properties->numIdols;
  registry.add(name);
  idol->name = name;
  return idol;
}

void Idol::onCollected() {
  Pickup::onCollected();
  IdolRegistry& registry = IdolRegistry::shared();
  registry.markCollected(name);
  showFoundMessage();
  if (registry.idolsRemaining == 0) achievementReporter().unlockAchievement(kTreasureAchievement);
}

void Idol::showFoundMessage() {
  RunEvents* run = layer ? layer->runEvents() : nullptr;
  // Without a run there is no popup, but the idol still counts.
  if (!run) return;
  const float width = CCDirector::sharedDirector()->getWinSize().width;
  SplashText* popup = SplashText::create(true, 1.0f, 0.0f, CCPoint(width / 2.0f, kMessageY));
  if (!popup) return;
  popup->setColor(ccc3(255, 255, 255));
  popup->holdLength = kMessageHold;
  // With 7 still to find this gives 3, shown as "Treasure 3 / 10". The 10 is also spelled out in
  // the translated text, so the two must change together.
  const int found = kTreasures - IdolRegistry::shared().idolsRemaining;
  popup->show(formatTranslated("Treasure %d / 10 collected!", {found}).c_str(), true, true, kMessageRestartAt);
  run->addPopup(popup, kMessageZ);
}
