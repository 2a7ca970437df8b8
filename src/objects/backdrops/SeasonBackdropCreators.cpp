#include "objects/backdrops/SeasonBackdropCreators.h"

#include <memory>

#include "objects/SectionBackdropCreators.h"
#include "objects/backdrops/BackgroundParticles.h"
#include "objects/backdrops/BackgroundSwapper.h"
#include "world/WorldHost.h"

void registerSeasonBackdropCreators() {
  // A creator already in place (a test's) stays.
  if (!hasWeatherCreator())
    registerWeatherCreator([](const WeatherPlacement& placement) -> cocos2d::CCNode* {
      return BackgroundParticles::create(placement.position, placement.kind, placement.width);
    });
  if (!hasSwapperCreator())
    registerSwapperCreator([](const SwapperPlacement& placement) -> std::unique_ptr<WorldSeasonSwapper> {
      return std::make_unique<BackgroundSwapper>(placement.index, placement.skyTexture, worldHostOf(placement.layer),
                                                 placement.swapDistance);
    });
}
