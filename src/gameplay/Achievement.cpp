#include "gameplay/Achievement.h"

#include <algorithm>

#include "foundation/SaveStore.h"

std::map<int, Achievement> achievementTable;

void Achievement::load() {
  unlocked = SaveStore::getBool((id + "_unlocked").c_str(), false);
  // A tampered store cannot push a record past its target or below zero.
  steps = std::max(0, SaveStore::getInt((id + "_steps").c_str(), 0));
  if (countsSteps && target > 0) steps = std::min(steps, target);
}

void Achievement::save() const {
  SaveStore::setBool((id + "_unlocked").c_str(), unlocked);
  SaveStore::setInt((id + "_steps").c_str(), steps);
}

Achievement* getAchievement(int id) {
  auto found = achievementTable.find(id);
  return found == achievementTable.end() ? nullptr : &found->second;
}
