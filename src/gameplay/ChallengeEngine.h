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

  // The seed of today's challenge stage.
  unsigned getSeed() const { return seed; }

 private:
  unsigned seed = 0;
};
