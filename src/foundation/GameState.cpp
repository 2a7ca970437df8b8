/*
 * Defines the shared game values with their starting contents, which hold until other code assigns
 * them. Nothing here locks or announces a change, so readers see whatever was written last. Apart
 * from the plain variables there are a few reference aliases and one helper for adding to totals
 * without wrapping.
 */
#include "foundation/GameState.h"

#include <algorithm>
#include <limits>

int legacyStage = 0;
int totalCoins = 0;
int legacyHighscore = 0;
int legacyEngineLevel = 0;
int legacySuspensionLevel = 0;
int legacyAwdLevel = 0;
int legacyTractionLevel = 0;
int legacyBodyLevel = 0;
int selectedStageIndex = 0;
bool adFreeFlag = false;
bool adFreePurchased = false;
int totalGems = 0;
int pendingGoldChests = 0;
int pendingSilverChests = 0;
int pendingRedChests = 0;
int pendingGarageUnlocks = 0;
int pendingRewardBundle = 0;
int selectedGarageCar = 0;
int selectedCarIndex = 0;
bool autoSignIn = false;
bool renderDirt = false;
bool scrollingBackground = false;
bool halloweenContent = false;
bool musicEnabled = false;
bool soundEnabled = false;
bool mogaProGuideShown = false;
bool mogaPocketGuideShown = false;
int displayMode = 0;
int facebookLikeRewards = 0;
bool dailyDoubleUsed = false;
int previousDayInMonth = 0;
int showEulaCounter = 1;
bool eulaAccepted = false;
int adsWatchedToday = 0;
int offeredBundleIndex = 10;
int offeredBundleSince = 0;
int challengeCompleted = 0;
int challengeSlot = 0;
int challengeFreeAttempts = 0;
int challengeRunCount = 0;
int challengeGoal = 0;
int challengeReward = 0;
bool challengeVideoOffer = true;
int challengeDay = 0;
int lowriderHopRecord = 0;
int lowriderJumpRecord = 0;

int adsAllowed = 0;
bool newDay = false;
bool videoRewardReady = false;

// References, not copies: a write through either name shows under the other. They must stay below
// the variables they bind to, which are defined above.
bool& halloweenContentEnabled = halloweenContent;
int& challengeEntriesLeft = challengeFreeAttempts;
int& challengeStatus = challengeCompleted;
int& socialLikeRewardCount = facebookLikeRewards;

// Changes total in place; a negative amount subtracts and stops at the lowest int.
void addSaturating(int& total, std::int64_t amount) {
  constexpr std::int64_t lowest = std::numeric_limits<int>::min();
  constexpr std::int64_t highest = std::numeric_limits<int>::max();
  // Both operands fit in 64 bits with room to spare once amount is clamped.
  const std::int64_t sum = static_cast<std::int64_t>(total) + std::clamp(amount, 2 * lowest, 2 * highest);
  // A total of 2147483600 plus 100 would pass the int range, so it stays at 2147483647.
  total = static_cast<int>(std::clamp(sum, lowest, highest));
}
