#pragma once
// The daily challenge: which of the seven slots is today's, its goal and gem
// reward, the attempts, the price of an extra attempt, the video offer and
// the seed that builds the day's stage the same for every player. A check
// every second notices the change of day (never during a challenge run).
// The saved values (goal, reward, attempts, completion, video offer, day)
// are the Foundation's globals; the engine keeps no copy of them.
#include <cstdint>

#include "cocos2d.h"
#include "gameplay/ChallengeConfig.h"

class Stage;

class ChallengeEngine : public cocos2d::CCObject, public ChallengeConfig {
 public:
  // Told when the 1-second check has set up a new day's challenge.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onChallengeChanged() = 0;
  };

  // Reads the remote configuration, restores or generates today's challenge
  // and starts the 1-second check. Needs the saves and the stage list loaded.
  ChallengeEngine();
  ~ChallengeEngine() override;
  ChallengeEngine(const ChallengeEngine&) = delete;
  ChallengeEngine& operator=(const ChallengeEngine&) = delete;

  // The process-wide instance, null until start-up creates it.
  static ChallengeEngine* instance;
  // The instance, created on first use.
  static ChallengeEngine* getInstance();

  // Today's challenge stage, for the stage factory; null for a slot outside 0..6.
  static Stage* makeChallengeStage();

  // The seed of today's challenge stage.
  unsigned getSeed() const;
  // Gems for one more attempt today; never below the base fee.
  int getEntryFee() const;
  // Both video allowances have room and today's offer is unused.
  bool canOfferVideo() const;

  // Picks the clock (server time when known), sets secondsLeft and dayOfYear,
  // returns today's slot.
  int updateDay();
  // Local day of year (0 = 1 January) of the clock in use.
  int currentDayOfYear() const;
  // Restores the saved challenge of `day`, or draws and saves a new one.
  void generateChallenge(int slot, int day);
  void loadRemoteConfig();
  void checkDayChange(float dt);

  // Local day of year of a time in seconds since 1970, in the process's time zone.
  static int localDayOfYear(std::int64_t seconds);
  // Seconds from `seconds` to the next midnight UTC, 1..86400.
  static int secondsToMidnightUtc(std::int64_t seconds);

  int slotIndex = 0;
  int secondsLeft = 0;
  // The check may switch to a new day only while set; a challenge run clears it.
  bool dayCheckEnabled = true;
  Delegate* delegate = nullptr;
  int dayOfYear = 0;
  // Metres driven in the running challenge run.
  int currentDistance = 0;
  // Today's goal has been reached, and whether that happened in the last run.
  bool completed = false;
  // The day comes from the server's clock; only then does completing pay gems.
  bool serverTimeKnown = false;
  bool completedThisRun = false;

 private:
  // Today's goal and reward for `slot`, from the day's seed.
  ChallengeDraw drawToday(int slot) const;
  // "ChRS" as configured: every day's draw starts from it, whatever
  // randomSeed has moved on to.
  int configuredSeed = 1;
};
