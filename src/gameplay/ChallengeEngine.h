#pragma once
// The daily challenge. Start-up creates the one instance; it sets up the
// day's challenge when the challenge screens exist.
class ChallengeEngine {
 public:
  ChallengeEngine();
  ~ChallengeEngine();
  ChallengeEngine(const ChallengeEngine&) = delete;
  ChallengeEngine& operator=(const ChallengeEngine&) = delete;

  // The process-wide instance, null until start-up creates it.
  static ChallengeEngine* instance;
  // The instance, created on first use.
  static ChallengeEngine* getInstance();

  // The seed of today's challenge stage (0 until the day's challenges exist).
  unsigned getSeed() const { return seed; }

  // Metres driven in the running challenge run.
  int currentDistance = 0;
  // Today's goal has been reached, and whether that happened in this run.
  bool completed = false;
  bool completedThisRun = false;
  // Completing pays the challenge reward in gems.
  bool paysGems = false;
  // The periodic update looks for a new day only while set.
  bool dayCheckEnabled = true;
  bool serverTimeKnown = false;
  // On the challenge stage a gem comes with every gemInterval-th placement.
  int gemInterval = 0;

 private:
  unsigned seed = 0;
};
