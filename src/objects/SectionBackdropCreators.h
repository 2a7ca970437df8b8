#pragma once
// Who builds the backdrop extras a track section asks for: the weather
// particles over a section and the swapper that cross-fades the sky into
// the next season. Without a creator the section goes without.
#include <functional>
#include <memory>

#include "cocos2d.h"

class GameContentLayer;
class WorldSeasonSwapper;

struct WeatherPlacement {
  cocos2d::CCPoint position;
  int kind = 0;  // the section's season answer
  float width = 0.0f;
};

struct SwapperPlacement {
  int index = 0;
  const char* skyTexture = nullptr;
  GameContentLayer* layer = nullptr;
  float swapDistance = 0.0f;
};

using WeatherCreator = std::function<cocos2d::CCNode*(const WeatherPlacement&)>;
using SwapperCreator = std::function<std::unique_ptr<WorldSeasonSwapper>(const SwapperPlacement&)>;

// An empty function removes the creator.
void registerWeatherCreator(WeatherCreator creator);
void registerSwapperCreator(SwapperCreator creator);
bool hasWeatherCreator();
bool hasSwapperCreator();
// The new node (autoreleased, not in the scene), or null.
cocos2d::CCNode* createWeather(const WeatherPlacement& placement);
std::unique_ptr<WorldSeasonSwapper> createSwapper(const SwapperPlacement& placement);
