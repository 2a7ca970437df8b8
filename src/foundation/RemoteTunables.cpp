/*
 * Holds the process-wide tunable numbers and replaces remote amounts that fall below their floor.
 */
#include "foundation/RemoteTunables.h"

#include "cocos2d.h"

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

// Only the lower side is checked. With floor 1 and fallback 30, 0 gives 30 while 1 passes
// unchanged.
int checkedRemoteAmount(const RemoteAmount& amount, int value) {
  if (value >= amount.floor) return value;
  cocos2d::CCLog("remote setting %s is %d, below %d; using %d", amount.key, value, amount.floor, amount.fallback);
  return amount.fallback;
}
