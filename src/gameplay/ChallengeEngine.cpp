#include "gameplay/ChallengeEngine.h"

ChallengeEngine* ChallengeEngine::instance = nullptr;

ChallengeEngine::ChallengeEngine() {
  if (!instance) instance = this;
}

ChallengeEngine::~ChallengeEngine() {
  if (instance == this) instance = nullptr;
}

ChallengeEngine* ChallengeEngine::getInstance() {
  if (!instance) new ChallengeEngine();
  return instance;
}
