#include "gameplay/GameLayer.h"

GameLayer* currentGameLayer = nullptr;
