#pragma once
// Process-wide numbers set at start-up from remote settings or by the loader.

// A remote price or reward: its key, the default and the least it may be.
// A remote value below the floor is a mistake of the server's, and the
// default is used instead (a price below 1 would give boosters away, a
// reward below 0 would take from the player; a reward of 0 hides its offer).
struct RemoteAmount {
  const char* key = "";
  int fallback = 0;
  int floor = 0;
};
inline constexpr RemoteAmount kBoosterPrice{"nitro_price", 30, 1};        // gems
inline constexpr RemoteAmount kVideoGemsReward{"reward.videoplay_gems", 15, 0};
inline constexpr RemoteAmount kVideoCoinsReward{"reward.videoplay", 15000, 0};
inline constexpr RemoteAmount kLikeCoinsReward{"reward.fblike", 5000, 0};

// `value` as read for `amount`; the default, with a log line, below the floor.
int checkedRemoteAmount(const RemoteAmount& amount, int value);
// The amount through a reader of (key, default) -> int.
template <class Reader>
int readRemoteAmount(const RemoteAmount& amount, Reader&& read) {
  return checkedRemoteAmount(amount, read(amount.key, amount.fallback));
}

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
