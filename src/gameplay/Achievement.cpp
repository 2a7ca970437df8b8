#include "gameplay/Achievement.h"

#include <algorithm>

#include "foundation/SaveStore.h"
#include "foundation/SavedRecords.h"

std::map<int, Achievement> achievementTable;

namespace {

// Saved with the game-wide keys, in ascending id order; the save file does
// not carry them.
SavedRecords::Handlers achievementSavedRecords() {
  SavedRecords::Handlers handlers;
  handlers.write = [] {
    for (const auto& [id, achievement] : achievementTable) achievement.save();
  };
  handlers.savedWithGameState = true;
  return handlers;
}

const SavedRecords::Registration achievementRecordsRegistration(SavedRecords::Kind::achievements,
                                                                achievementSavedRecords());

}  // namespace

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
