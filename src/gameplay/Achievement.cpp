#include "gameplay/Achievement.h"

#include "foundation/SaveStore.h"

std::map<int, Achievement> achievementTable;

void Achievement::save() const {
  SaveStore::setBool((id + "_unlocked").c_str(), unlocked);
  SaveStore::setInt((id + "_steps").c_str(), steps);
}
