#include "foundation/RemoteTunables.h"

int boosterPriceGems = 30;
int adsPerDay = 0;
int adsPerSession = 0;
int freeUpgradesPerSession = 0;
int upgradeOfferLevelLimit = 0;
int freeUpgradesThisSession = 0;
int videosWatchedSinceStart = 0;

void setVideoOfferLimits(int perDay, int perSession, int upgradesPerSession, int levelLimit) {
  adsPerDay = perDay;
  adsPerSession = perSession;
  freeUpgradesPerSession = upgradesPerSession;
  upgradeOfferLevelLimit = levelLimit;
}
