#pragma once
// Process-wide numbers set at start-up from remote settings or by the loader.

// Gems a booster costs ("nitro_price", default 30).
extern int boosterPriceGems;

// The video-offer limits of the ads configuration.
extern int adsPerDay;               // "apd": rewarded videos a day
extern int adsPerSession;           // "aps": rewarded videos since start
extern int freeUpgradesPerSession;  // "ups": free upgrades by video since start
extern int upgradeOfferLevelLimit;  // "mul": highest level offered a free upgrade
// Free upgrades granted by video since the program started (not saved).
extern int freeUpgradesThisSession;
// Rewarded videos started since the program started (not saved), counted
// against adsPerSession.
extern int videosWatchedSinceStart;

void setVideoOfferLimits(int perDay, int perSession, int upgradesPerSession, int levelLimit);
