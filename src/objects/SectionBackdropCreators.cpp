/*
 * Holds one creator for weather and one for the season swapper, each in a static slot built on
 * first use. Registering replaces the slot's content, and the create calls go through whatever it
 * holds at that moment.
 */
#include "objects/SectionBackdropCreators.h"

#include "world/WorldObjectHooks.h"

namespace {
WeatherCreator& weather() {
  static WeatherCreator creator;
  return creator;
}
SwapperCreator& swapper() {
  static SwapperCreator creator;
  return creator;
}
}  // namespace

void registerWeatherCreator(WeatherCreator creator) { weather() = std::move(creator); }
void registerSwapperCreator(SwapperCreator creator) { swapper() = std::move(creator); }
bool hasWeatherCreator() { return static_cast<bool>(weather()); }
bool hasSwapperCreator() { return static_cast<bool>(swapper()); }

cocos2d::CCNode* createWeather(const WeatherPlacement& placement) {
  // Calling an empty std::function would throw, so an empty slot answers null instead.
  return weather() ? weather()(placement) : nullptr;
}

std::unique_ptr<WorldSeasonSwapper> createSwapper(const SwapperPlacement& placement) {
  return swapper() ? swapper()(placement) : nullptr;
}
