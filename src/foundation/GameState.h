#pragma once
// The process-wide game state: one plain value per saved key, read by the
// whole game and written back by SaveData::save. Game thread only; work that
// finishes elsewhere posts itself to the game thread first (GameThread.h).
#include <cstdint>

extern int legacyStage;             // "stage"
extern int totalCoins;              // "coins"
extern int legacyHighscore;         // "highscore"
extern int legacyEngineLevel;       // "level_engine"
extern int legacySuspensionLevel;   // "level_suspension"
extern int legacyAwdLevel;          // "level_awd"
extern int legacyTractionLevel;     // "level_traction"
extern int legacyBodyLevel;         // "level_body"
extern int selectedStageIndex;      // "stage_selection"
extern bool adFreeFlag;             // "adfree"
extern bool adFreePurchased;        // "adFreeIAPPurchased"
extern int totalGems;               // "gems"
extern int pendingGoldChests;       // "chestg"
extern int pendingSilverChests;     // "chests"
extern int pendingRedChests;        // "chestr"
extern int pendingGarageUnlocks;    // "unlockg"
extern int pendingRewardBundle;     // "brew"
extern int selectedGarageCar;       // "garagecar_selection"
extern int selectedCarIndex;        // "car_selection"
extern bool autoSignIn;             // "auto_sign_in"
extern bool renderDirt;             // "render_dirt"
extern bool scrollingBackground;    // "scrolling_background"
extern bool halloweenContent;       // "halloween_content"
extern bool musicEnabled;           // "music"
extern bool soundEnabled;           // "sound"
extern bool mogaProGuideShown;      // "moga_pro_guide"
extern bool mogaPocketGuideShown;   // "moga_pocket_guide"
extern int displayMode;             // "display_mode": 1 hides the on-screen pedals
extern int facebookLikeRewards;     // "facebook_like_rewarded"
extern bool dailyDoubleUsed;        // "daily_double_used"
extern int previousDayInMonth;      // "previous_day_in_month"
extern int showEulaCounter;         // "show_eula_counter"
extern bool eulaAccepted;           // "eula_has_been_accepted"
extern int adsWatchedToday;         // "adsWatchedToday"
extern int offeredBundleIndex;      // "bundlea"
extern int offeredBundleSince;      // "bundlerefsh": seconds since 1970, low 32 bits
extern int challengeCompleted;      // "chal"
extern int challengeSlot;           // "chalc"
extern int challengeFreeAttempts;   // "chalfa"
extern int challengeRunCount;       // "chalrc"
extern int challengeGoal;           // "chalgoal"
extern int challengeReward;         // "chalrew"
extern bool challengeVideoOffer;    // "chalv"
extern int challengeDay;            // "chalprev"; kNoChallengeDay before the first draw
inline constexpr int kNoChallengeDay = -1;
extern int lowriderHopRecord;       // "lowrider_hop"
extern int lowriderJumpRecord;      // "lowrider_jump"

// Written by save, never read back.
extern int adsAllowed;  // "video_ads_enabled"
extern bool newDay;     // "new_day": load found a new day of the month

// Not stored: a watched video waiting to be reported to its screen.
extern bool videoRewardReady;

// Other names the game uses for the same values.
extern bool& halloweenContentEnabled;
extern int& challengeEntriesLeft;
extern int& challengeStatus;
extern int& socialLikeRewardCount;  // facebookLikeRewards

// Valid ranges of the two selections; a stored value outside takes the default.
inline constexpr int kStageCount = 32;
inline constexpr int kVehicleCount = 34;

// The one way to add to coin and gem totals: clamps at the int range instead
// of wrapping, so no amount of rewards turns a fortune negative.
void addSaturating(int& total, std::int64_t amount);
