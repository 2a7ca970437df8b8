#pragma once
// A treasure from a stage's scene file. Touching it fills the tank like a
// fuel canister; collecting it counts the treasure in the process-wide
// registry, shows how many have been found and, at the last one, unlocks
// the treasure achievement. A collected idol is not placed again.
#include <string>

#include "objects/Pickup.h"
#include "world/AchievementIds.h"

class Idol : public Pickup {
 public:
  static constexpr int kType = 4;
  static constexpr int kSubtype = 0;
  static constexpr int kTreasureAchievement = AchievementIds::TREASURE_HUNTER;

  // Autoreleased, or null when the custom properties (JSON text, may be
  // empty) are malformed or "numIdols" is not an integer. A given
  // "numIdols" sets the count still to find.
  static Idol* createFromJson(WorldHost* layer, b2World* world, const cocos2d::CCPoint& position,
                              const std::string& customProperties, const std::string& name);

  const std::string& getName() const { return name; }

 protected:
  Idol() : Pickup(kType, kSubtype, 0) {}
  void onCollected() override;
  // Idols take no lamp tint and do not bob.
  bool updateBeforeCollection(double) override { return false; }

 private:
  void showFoundMessage();

  std::string name;
};
